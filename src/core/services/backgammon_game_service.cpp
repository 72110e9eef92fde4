/*
 * Connects the backgammon messages of the socket to the game screens. A session start stores the
 * game id and is announced; later state updates are passed on only while a game is held and only
 * if they do not name another one. A state response takes a separate path and hands its id and
 * state to restore. Moves go the other way, through send_move, which needs an active game.
 */
#include "core/services/backgammon_game_service.h"

#include "core/network/message_type.h"
#include "core/network/wire.h"

#include <QDebug>
#include <cstdio>

namespace {

// Reads Game.GameId. A state or Game that is missing or not an object reads as an empty object, so
// no step has to be tested.
QString game_of_state(const QJsonValue &state)
{
    return Wire::as_str(state.toObject().value("Game").toObject(), QStringLiteral("GameId"));
}

} // namespace

BackgammonGameService::BackgammonGameService(NetworkClient *net, QObject *parent) : GameServiceBase(net, parent)
{
    subscribe(MessageType::GAME_SESSION_START, [this](QJsonObject &m) { on_session_start(m); });
    subscribe(MessageType::GAME_STATE_UPDATE, [this](QJsonObject &m) { on_state_update(m); });
    subscribe(MessageType::GAME_STATE_RESPONSE, [this](QJsonObject &m) { on_state_response(m); });
}

void BackgammonGameService::send_move(int move_type, int from_position, int to_position, int dice_value,
                                      const QJsonArray &dice_sequence)
{
    if (!is_in_game()) {
        qCritical().noquote() << QStringLiteral("BackgammonGameService: no active game");
        return;
    }
    // The envelope names the sender; the server knows the game from it.
    send(MessageType::BACKGAMMON_GAME_MOVE, QJsonObject{{"MoveType", move_type},
                                                        {"FromPosition", from_position},
                                                        {"ToPosition", to_position},
                                                        {"DiceValue", dice_value},
                                                        {"DiceSequence", dice_sequence},
                                                        {"MoveTimestamp", now_ms()}});
}

void BackgammonGameService::on_session_start(QJsonObject &msg)
{
    // The session start message carries a game type, so starts of other games are left alone here.
    if (msg.value("GameType").toString() != u"Backgammon")
        return;
    const QString game_id = Wire::as_str(msg, QStringLiteral("GameId"));
    if (game_id.isEmpty())
        return;
    // Set before session_started is raised, so a slot already finds the new game id.
    current_game_id = game_id;
    const QJsonValue initial = msg.value("InitialGameState");
    const QString turn = Wire::as_str(initial.toObject().value("BoardState").toObject(), QStringLiteral("CurrentTurn"));
    // The five values go in through one arg() call, so a percent sign inside an id is not taken
    // for a marker.
    const QString line = QStringLiteral("BackgammonGameService.OnSessionStart gameId=%1 p1=%2 p2=%3 hasInitialState=%4 currentTurn=%5")
                             .arg(game_id, Wire::as_str(msg, "Player1Id"), Wire::as_str(msg, "Player2Id"),
                                  initial.isObject() ? QStringLiteral("true") : QStringLiteral("false"), turn);
    // The text is passed as an argument to "%s", not as the format, so percent signs in it print
    // as they are; the flush puts the line out at once.
    std::printf("%s\n", qPrintable(line));
    std::fflush(stdout);
    emit session_started(msg);
}

void BackgammonGameService::on_state_update(QJsonObject &msg)
{
    if (!is_in_game())
        return;
    // Keeps a late update of an earlier game from reaching the board of the current one.
    if (names_other_game(game_of_state(msg.value("GameState"))))
        return;
    emit state_updated(msg);
}

void BackgammonGameService::on_state_response(QJsonObject &msg)
{
    const QJsonValue state = msg.value("BackgammonState");
    // An answer without a state object holds nothing to restore, so it is dropped. Unlike in
    // on_state_update, no game has to be held already, as the state brings its own id.
    if (!state.isObject())
        return;
    restore(game_of_state(state), state.toObject());
}
