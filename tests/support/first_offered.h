#pragma once

#include "core/network/message_type.h"
#include "core/services/backgammon_game_service.h"
#include "core/services/ludo_game_service.h"
#include "core/services/snl_game_service.h"
#include "game/backgammon/backgammon_records.h"
#include "game/ludo/ludo_game_state.h"
#include "game/snakes_and_ladders/snl_state.h"

#include <QJsonArray>
#include <QJsonObject>
#include <QObject>
#include <QPair>
#include <QStringList>
#include <optional>

// A person who presses the first thing a match offers: each state of a game, read with
// the client's own record readers, gives at most one press, sent through the client's
// game service the way the screens send it (or as the same raw frame, for clients of the
// service that are not the app). Header only.
namespace FirstOffered {

// The latest state of one game as its service handed it on, every one checked by the
// client's reader of that game.
struct Seen
{
    QJsonObject state;
    int count = 0;  // states seen
    int acted = -1; // the count at the last intent sent
    QStringList problems;

    // True once for each new state: the moment to act on it.
    bool fresh() const { return acted != count; }
};

template <class Service>
void follow(QObject *context, Service *service, const QString &start_key, const QString &update_key,
            QStringList (*problems)(const QJsonObject &), Seen &seen)
{
    const auto take = [problems, &seen](const QJsonObject &s) {
        seen.problems += problems(s);
        seen.state = s;
        ++seen.count;
    };
    QObject::connect(service, &Service::session_started, context, [take, start_key](const QJsonObject &m) { take(m[start_key].toObject()); });
    QObject::connect(service, &Service::state_updated, context, [take, update_key](const QJsonObject &m) { take(m[update_key].toObject()); });
}

inline void follow(QObject *context, BackgammonGameService *s, Seen &seen)
{
    follow(context, s, QStringLiteral("InitialGameState"), QStringLiteral("GameState"), &Backgammon::problems, seen);
}
inline void follow(QObject *context, LudoGameService *s, Seen &seen)
{
    follow(context, s, QStringLiteral("InitialGameState"), QStringLiteral("GameState"), &LudoGameState::problems, seen);
}
inline void follow(QObject *context, SnlGameService *s, Seen &seen)
{
    follow(context, s, QStringLiteral("State"), QStringLiteral("State"), &SnlState::problems, seen);
}

// What the person presses for the state, when it is their turn and something is offered.
struct Press
{
    enum Kind { BackgammonMove, LudoRoll, LudoMove, SnlRoll, SnlCommit, SnlDraft };
    Kind kind;
    QJsonObject move; // the backgammon intent's five fields, or the offered ludo move
    int value = 0;    // the ludo colour that rolls, the snakes power drafted
};

// A roll no move can use gives nothing: the room passes it.
inline std::optional<Press> backgammon_press(const QJsonObject &state, const QString &me)
{
    if (!Backgammon::is_my_turn(state, me))
        return std::nullopt;
    if (Backgammon::must_roll(state, me))
        return Press{Press::BackgammonMove, QJsonObject{{"MoveType", BackgammonGameService::ROLL_DICE}, {"FromPosition", 0},
                                                        {"ToPosition", 0}, {"DiceValue", 0}, {"DiceSequence", QJsonArray()}}};
    const QJsonObject offered = Backgammon::available_moves(state);
    if (offered.isEmpty())
        return std::nullopt;
    const QJsonObject m = offered.begin().value().toArray().first().toObject();
    return Press{Press::BackgammonMove,
                 QJsonObject{{"MoveType", Backgammon::move_type(m)}, {"FromPosition", Backgammon::from_position(m)},
                             {"ToPosition", Backgammon::to_position(m, 0)}, {"DiceValue", Backgammon::dice_value(m)},
                             {"DiceSequence", m["DiceSequence"].toArray()}}};
}

inline std::optional<Press> ludo_press(const QJsonObject &state, const QString &me)
{
    const QJsonObject bs = LudoGameState::board_state(state);
    const int colour = LudoGameState::current_turn_color(bs);
    if (LudoGameState::player_id(LudoGameState::player(bs, colour)) != me)
        return std::nullopt;
    if (LudoGameState::needs_roll(bs, true))
        return Press{Press::LudoRoll, {}, colour};
    for (int token = 0; token < 4; ++token)
        if (const QList<QJsonObject> moves = LudoGameState::moves_for_token(state, token); !moves.isEmpty())
            return Press{Press::LudoMove, moves.first()};
    return std::nullopt;
}

inline std::optional<Press> snl_press(const QJsonObject &state, const QString &me)
{
    const QJsonObject bs = SnlState::board_state(state);
    const auto current = SnlState::current_player(bs);
    if (!current || SnlState::player_id(*current) != me || SnlState::is_game_over(bs))
        return std::nullopt;
    if (SnlState::is_draft_pending(bs))
        return Press{Press::SnlDraft, {}, SnlState::pending_draft_choices(bs).first()};
    if (SnlState::awaiting_commit(bs))
        return Press{Press::SnlCommit, {}, 0};
    if (SnlState::needs_roll(bs))
        return Press{Press::SnlRoll, {}, 0};
    return std::nullopt;
}

// By wire game type.
inline std::optional<Press> press_for(const QString &game_type, const QJsonObject &state, const QString &me)
{
    if (game_type == u"Backgammon")
        return backgammon_press(state, me);
    if (game_type == u"Ludo")
        return ludo_press(state, me);
    return snl_press(state, me);
}

// The press as the client's game service sends it.
inline void send(GameServiceBase &service, const Press &p)
{
    switch (p.kind) {
    case Press::BackgammonMove:
        static_cast<BackgammonGameService &>(service).send_move(p.move["MoveType"].toInt(), p.move["FromPosition"].toInt(),
                                                                p.move["ToPosition"].toInt(), p.move["DiceValue"].toInt(),
                                                                p.move["DiceSequence"].toArray());
        return;
    case Press::LudoRoll:
        static_cast<LudoGameService &>(service).send_dice_roll(p.value);
        return;
    case Press::LudoMove:
        static_cast<LudoGameService &>(service).send_token_move(p.move);
        return;
    case Press::SnlRoll:
        static_cast<SnlGameService &>(service).send_roll();
        return;
    case Press::SnlCommit:
        static_cast<SnlGameService &>(service).send_commit_move();
        return;
    case Press::SnlDraft:
        static_cast<SnlGameService &>(service).send_power_draft_choice(p.value);
        return;
    }
}

// The same press as a raw frame's type and data, for clients of the service that are not
// the app (the envelope adds the sender).
inline QPair<int, QJsonObject> frame(const Press &p, const QString &game_id, const QString &me, qint64 now_ms)
{
    const QJsonObject ids{{"GameId", game_id}, {"PlayerId", me}};
    const auto with = [&](std::initializer_list<QPair<QString, QJsonValue>> more) {
        QJsonObject d = ids;
        for (const auto &kv : more)
            d.insert(kv.first, kv.second);
        return d;
    };
    switch (p.kind) {
    case Press::BackgammonMove: {
        QJsonObject d = p.move;
        d.insert("MoveTimestamp", now_ms);
        return {MessageType::BACKGAMMON_GAME_MOVE, d};
    }
    case Press::LudoRoll:
        return {MessageType::LUDO_GAME_MOVE,
                with({{"Move", QJsonObject{{"MoveType", int(LudoGameService::ROLL_DICE)}, {"PlayerColor", p.value}}}, {"MoveTimestamp", now_ms}})};
    case Press::LudoMove:
        return {MessageType::LUDO_GAME_MOVE, with({{"Move", p.move}, {"MoveTimestamp", now_ms}})};
    case Press::SnlRoll:
        return {MessageType::SNL_GAME_MOVE, with({{"Timestamp", now_ms}})};
    case Press::SnlCommit:
        return {MessageType::SNL_GAME_COMMIT_MOVE, with({{"Timestamp", now_ms}})};
    case Press::SnlDraft:
        return {MessageType::SNL_POWER_DRAFT_CHOOSE, with({{"ChosenPower", p.value}, {"Timestamp", now_ms}})};
    }
    return {};
}

// Presses `me`'s move for the latest state through the service when the state is new;
// true when an intent went out.
template <class Service>
bool play(Service &service, Seen &seen, const QString &me,
          std::optional<Press> (*decide)(const QJsonObject &, const QString &))
{
    if (!seen.fresh())
        return false;
    const std::optional<Press> p = decide(seen.state, me);
    if (!p)
        return false;
    seen.acted = seen.count;
    send(service, *p);
    return true;
}
inline bool play(BackgammonGameService &s, Seen &seen, const QString &me) { return play(s, seen, me, &backgammon_press); }
inline bool play(LudoGameService &s, Seen &seen, const QString &me) { return play(s, seen, me, &ludo_press); }
inline bool play(SnlGameService &s, Seen &seen, const QString &me) { return play(s, seen, me, &snl_press); }

} // namespace FirstOffered
