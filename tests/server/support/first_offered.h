#pragma once

#include "core/services/backgammon_game_service.h"
#include "core/services/ludo_game_service.h"
#include "core/services/snl_game_service.h"
#include "game/backgammon/backgammon_records.h"
#include "game/ludo/ludo_game_state.h"
#include "game/snakes_and_ladders/snl_state.h"

#include <QJsonArray>
#include <QJsonObject>
#include <QObject>
#include <QStringList>
#include <optional>

// A person who presses the first thing a match offers: each state the client's game
// service hands on, read with the client's own record readers, gives at most one intent,
// sent the way the screens send it. Header only.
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

// The backgammon intent's fields for `me` in this state; nothing when it is not my turn or
// nothing is offered (a roll no move can use: the room passes it).
inline std::optional<QJsonObject> backgammon_move(const QJsonObject &state, const QString &me)
{
    if (!Backgammon::is_my_turn(state, me))
        return std::nullopt;
    if (Backgammon::must_roll(state, me))
        return QJsonObject{{"MoveType", BackgammonGameService::ROLL_DICE}, {"FromPosition", 0}, {"ToPosition", 0},
                           {"DiceValue", 0}, {"DiceSequence", QJsonArray()}};
    const QJsonObject offered = Backgammon::available_moves(state);
    if (offered.isEmpty())
        return std::nullopt;
    const QJsonObject m = offered.begin().value().toArray().first().toObject();
    return QJsonObject{{"MoveType", Backgammon::move_type(m)}, {"FromPosition", Backgammon::from_position(m)},
                       {"ToPosition", Backgammon::to_position(m, 0)}, {"DiceValue", Backgammon::dice_value(m)},
                       {"DiceSequence", m["DiceSequence"].toArray()}};
}

// Each plays `me`'s move for the latest state when it is new; true when an intent went out.
inline bool play(BackgammonGameService &service, Seen &seen, const QString &me)
{
    const std::optional<QJsonObject> m = seen.fresh() ? backgammon_move(seen.state, me) : std::nullopt;
    if (!m)
        return false;
    seen.acted = seen.count;
    service.send_move(m->value("MoveType").toInt(), m->value("FromPosition").toInt(), m->value("ToPosition").toInt(),
                      m->value("DiceValue").toInt(), m->value("DiceSequence").toArray());
    return true;
}

inline bool play(LudoGameService &service, Seen &seen, const QString &me)
{
    const QJsonObject bs = LudoGameState::board_state(seen.state);
    const int colour = LudoGameState::current_turn_color(bs);
    if (!seen.fresh() || LudoGameState::player_id(LudoGameState::player(bs, colour)) != me)
        return false;
    if (LudoGameState::needs_roll(bs, true)) {
        seen.acted = seen.count;
        service.send_dice_roll(colour);
        return true;
    }
    for (int token = 0; token < 4; ++token)
        if (const QList<QJsonObject> moves = LudoGameState::moves_for_token(seen.state, token); !moves.isEmpty()) {
            seen.acted = seen.count;
            service.send_token_move(moves.first());
            return true;
        }
    return false;
}

inline bool play(SnlGameService &service, Seen &seen, const QString &me)
{
    const QJsonObject bs = SnlState::board_state(seen.state);
    const auto current = SnlState::current_player(bs);
    if (!seen.fresh() || !current || SnlState::player_id(*current) != me || SnlState::is_game_over(bs))
        return false;
    if (SnlState::is_draft_pending(bs))
        service.send_power_draft_choice(SnlState::pending_draft_choices(bs).first());
    else if (SnlState::awaiting_commit(bs))
        service.send_commit_move();
    else if (SnlState::needs_roll(bs))
        service.send_roll();
    else
        return false;
    seen.acted = seen.count;
    return true;
}

} // namespace FirstOffered
