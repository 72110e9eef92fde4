#pragma once

#include "game/room.h"

#include <QJsonObject>
#include <QList>
#include <QPair>
#include <QStringList>
#include <QVector>

// A stand-in match for the connection layer's tests: it sends a session start, records
// every frame its seats send, answers a resignation with a conclusion, and concludes,
// spends gems or answers a rejoin when a test tells it to. Not a game.
class TestRoom : public local_service::Room
{
    Q_OBJECT
public:
    TestRoom(const QString &game_type, const QString &game_id, const QVector<local_service::RoomSeat> &seats,
             local_service::RoomSink *sink);

    QString game_type() const override { return _type; }
    QString game_id() const override { return _id; }
    QVector<local_service::RoomSeat> seats() const override { return _seats; }
    void start() override;
    void handle(const QString &player_id, int type, const QJsonObject &data) override;
    void seat_offline(const QString &player_id) override { offline.append(player_id); }
    void seat_back(const QString &player_id) override;
    QJsonObject restore_prompt_for(const QString &player_id) const override;
    bool finished() const override { return _finished; }

    // Ends the match: GAME_CONCLUSION to every seat, then the results to the sink.
    void conclude(const QString &winner, int coins = 200, int xp = 120, int cups = 10);
    void conclude(const QVector<local_service::SeatResult> &results);
    bool spend(const QString &player_id, int gems) { return _sink->spend_gems(player_id, gems); }
    local_service::RoomSink::EmoteCharge emote(const QString &player_id, const QString &emote_id)
    {
        return _sink->charge_emote(player_id, emote_id);
    }

    QList<QPair<QString, int>> handled; // (player, type) in arrival order
    QStringList offline;
    QStringList back;

private:
    QString _type;
    QString _id;
    QVector<local_service::RoomSeat> _seats;
    local_service::RoomSink *_sink;
    bool _finished = false;
};
