#pragma once

#include "game/bot.h"
#include "game/room.h"
#include "game/wire_records.h"
#include "referee/referee.h"

#include <functional>
#include <random>

// A match on the local game server: one referee, the seats and their sockets (through
// the sink), the turn clocks with their reserves, the bots, the gem actions, chat and
// emotes. Every intent is checked by the referee before anything is sent; a refused one
// answers its sender with ERROR "INVALID_MOVE" and changes nothing.
namespace local_service {

class GameRoom : public Room
{
    Q_OBJECT
public:
    // A bot waits this long before it acts, so people see each step.
    static constexpr double BOT_THINK_SECONDS = 0.8;
    // A roll that no move can use stays on the table this long (a rethrow may still save it).
    static constexpr double BLOCKED_PASS_SECONDS = 2.0;
    static constexpr qint64 RESERVE_MS = 60000;

    GameRoom(GameKind game, QString game_type, QString game_id, QVector<RoomSeat> seats, RoomSink *sink,
             std::unique_ptr<Referee> referee, quint64 seed);

    QString game_type() const override { return _game_type; }
    QString game_id() const override { return _game_id; }
    QVector<RoomSeat> seats() const override { return _seats; }
    void start() override;
    void handle(const QString &player_id, int type, const QJsonObject &data) override;
    void seat_offline(const QString &player_id) override;
    void seat_back(const QString &player_id) override;
    QJsonObject restore_prompt_for(const QString &player_id) const override;
    bool finished() const override { return _finished; }

    // The referee's view of the seats.
    static Table table_for(const QString &game_id, const QVector<RoomSeat> &seats);

    const Referee &referee() const { return *_referee; }

private:
    void send(int seat, int type, const QJsonObject &data);
    // To every seat that a person holds and that is still in the match.
    void broadcast(int type, const QJsonObject &data);
    void refuse(const QString &player_id, const QString &code, const QString &description);
    void play(int seat, const Intent &intent);
    void changed();
    void pass_turn();
    void start_turn_clock();
    void schedule_bot();
    void bot_step(quint64 generation);
    void leave(int seat, const QString &reason);
    void conclude(int winner, const QString &reason);
    void rethrow(int seat);
    void buy_power(int seat, int power);
    // The checks of a gem action in order, the charge, the deed and its event.
    void gem_action(int seat, const QString &refusal, int used, int limit, int price, const QString &action, int power,
                    const std::function<void()> &deed);
    void chat(int seat, const QJsonObject &data);
    void emote(int seat, const QJsonObject &data);
    QJsonObject timing() const;
    QJsonObject state() const { return _referee->record(timing()); }
    // winner: the seat that won, -1 for none.
    QJsonObject conclusion_rewards(int seat, int winner) const;
    SeatResult result_of(int seat, int winner) const;
    bool by_bot(int seat) const { return _seats[seat].bot || _left[seat]; }
    qint64 reserve_left(int seat) const;

    GameKind _game;
    QString _game_type;
    QString _game_id;
    QVector<RoomSeat> _seats;
    RoomSink *_sink;
    std::unique_ptr<Referee> _referee;
    std::mt19937_64 _bot_rng;
    qint64 _turn_ms;
    bool _started = false;
    bool _finished = false;
    QVector<bool> _left;      // resigned or out of time: a bot plays the seat on
    QVector<bool> _told_end;  // the seat has had its GAME_CONCLUSION
    QVector<qint64> _reserve_ms;
    QVector<double> _emote_ready_at;
    int _clock_seat = -1;
    qint64 _turn_start_ms = 0;
    quint64 _generation = 0; // every change of the match
    quint64 _turn_serial = 0;
    quint64 _timeout_call = 0;
    quint64 _bot_call = 0;
    quint64 _pass_call = 0;
};

} // namespace local_service
