/*
 * Lets a test drive a room by hand and look at what comes out of it. The seat builders make
 * players with fixed, recognisable values, scripted_room seats them in a room whose dice are known
 * in advance, and RecordingSink stands at the other end, storing frames and results in arrival
 * order. A test sets gems and emote_charge to decide what the sink answers when the room asks for
 * payment, then reads the outcome through of and last. The room is given the sink's address, so
 * declare the sink first and let it outlive the room.
 */
#pragma once

#include "game/game_room.h"

#include <QJsonObject>
#include <QList>
#include <memory>

// A room's sink that keeps every frame it is given, with a wallet of gems per player,
// and the seats and rooms the room tests start from.
struct RecordingSink : local_service::RoomSink
{
    struct Frame
    {
        QString to;
        int type = 0;
        QJsonObject data;
    };
    QList<Frame> frames;
    QHash<QString, int> gems;
    QList<QVector<local_service::SeatResult>> conclusions;
    EmoteCharge emote_charge;

    void send(const QString &player_id, int type, const QJsonObject &data) override { frames << Frame{player_id, type, data}; }
    bool spend_gems(const QString &player_id, int amount) override
    {
        // A player with no entry counts as having 0 gems. The balance is checked before anything
        // is taken, so a refused spend leaves the map as it was.
        if (gems.value(player_id) < amount)
            return false;
        gems[player_id] -= amount;
        return true;
    }
    void concluded(const QString &, const QVector<local_service::SeatResult> &results) override { conclusions << results; }
    EmoteCharge charge_emote(const QString &, const QString &) override { return emote_charge; }

    // The frames of one type, to one player ("" for anyone).
    QList<Frame> of(int type, const QString &to = {}) const
    {
        QList<Frame> out;
        for (const Frame &f : frames)
            if (f.type == type && (to.isEmpty() || f.to == to))
                out << f;
        return out;
    }
    QJsonObject last(int type, const QString &to) const
    {
        // With no matching frame the result is an empty object, so reading a field gives a missing
        // value instead of running off an empty list.
        const QList<Frame> list = of(type, to);
        return list.isEmpty() ? QJsonObject() : list.last().data;
    }
};

inline local_service::RoomSeat person(const QString &id, int cups = 0, int stake = 0)
{
    local_service::RoomSeat s;
    s.player_id = id;
    s.display_name = QStringLiteral("name of ") + id;
    s.avatar_url = QStringLiteral("look of ") + id;
    s.league_cups = cups;
    s.stake = stake;
    s.level = 4;
    s.cosmetics = QJsonObject{{"BeadSkin", "bead_gold"}, {"ArenaByGame", QJsonObject{{"backgammon", "desert"}, {"ludo", "forest"}}}};
    return s;
}

inline local_service::RoomSeat bot(const QString &id, int difficulty = 1)
{
    local_service::RoomSeat s = person(id);
    s.bot = true;
    s.bot_difficulty = difficulty;
    return s;
}

// A room whose referee rolls the scripted dice.
template <class R, class... Rules>
std::unique_ptr<local_service::GameRoom> scripted_room(local_service::GameKind game, const QString &type, RecordingSink &sink,
                                                       const QVector<local_service::RoomSeat> &seats, QList<int> rolls,
                                                       Rules... rules)
{
    const local_service::Table table = local_service::GameRoom::table_for(QStringLiteral("g-1"), seats);
    auto referee = std::make_unique<R>(table, std::make_unique<local_service::ScriptedDice>(rolls), rules...);
    return std::make_unique<local_service::GameRoom>(game, type, QStringLiteral("g-1"), seats, &sink, std::move(referee), 1);
}
