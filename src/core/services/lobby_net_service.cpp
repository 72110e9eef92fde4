/*
 * Sends the player's lobby requests, mirrors the server's view of the lobby in current_lobby, and
 * turns session starts into game_session_started. Creating or joining does not fill current_lobby;
 * that happens when a state update arrives, and ready updates then patch it. Leaving, destruction
 * or a lost connection empties it through forget_lobby, while ids of left or destroyed lobbies are
 * remembered so that later updates are ignored. On a session start the bead skins and league data
 * are seeded first, and the record is emitted last.
 */
#include "core/services/lobby_net_service.h"

#include "core/clock.h"
#include "core/network/message_type.h"
#include "core/network/wire.h"
#include "core/services/game_context.h"
#include "core/services/match_league.h"

#include <QDebug>
#include <cstdio>

namespace {

// Flushed after each line because stdout is usually block buffered when it goes to a pipe or file,
// which would hold the lines back.
void out_line(const QString &line)
{
    std::printf("%s\n", qPrintable(line));
    std::fflush(stdout);
}

const char *truth(bool b)
{
    return b ? "true" : "false";
}

} // namespace

LobbyNetService::LobbyNetService(NetworkClient *net, const QString &display_name, QObject *parent)
    : NetworkService(net, parent), _display_name(display_name)
{
    subscribe(MessageType::LOBBY_STATE_UPDATE, [this](QJsonObject &m) { on_state_update(m); });
    subscribe(MessageType::PLAYER_READY_UPDATE, [this](QJsonObject &m) { on_ready_update(m); });
    subscribe(MessageType::ALL_PLAYERS_READY, [this](QJsonObject &m) { on_all_ready(m); });
    subscribe(MessageType::LOBBY_DESTROYED, [this](QJsonObject &m) { on_destroyed(m); });
    subscribe(MessageType::GAME_SESSION_START, [this](QJsonObject &m) { on_backgammon_start(m); });
    subscribe(MessageType::LUDO_SESSION_START, [this](QJsonObject &m) { on_ludo_start(m); });
    subscribe(MessageType::SNL_SESSION_START, [this](QJsonObject &m) { on_snl_start(m); });
    subscribe(MessageType::ERROR, [this](QJsonObject &m) { on_error(m); });
    if (net)
        _state_connection = connect(net, &NetworkClient::state_changed, this, &LobbyNetService::on_state_changed);
}

// Cuts the state signal through its stored handle. A service built without a client holds a
// default Connection, and disconnecting that does nothing.
void LobbyNetService::_on_disposed()
{
    disconnect(_state_connection);
}

QString LobbyNetService::local_id() const
{
    return GameContext::account_id();
}

QString LobbyNetService::display_name() const
{
    return _display_name.isEmpty() ? GameContext::display_name() : _display_name;
}

// More than a test: a failure is also logged and reported through lobby_error, with a separate
// reason for each case. The connection is checked first, so a missing client reads as
// "not_connected". Creating and joining go through this check; leaving, readiness and forced start
// depend on is_in_lobby instead.
bool LobbyNetService::socket_ready()
{
    if (!_net || !_net->is_connected_state()) {
        qCritical().noquote() << QStringLiteral("LobbyService: not connected");
        emit lobby_error(QStringLiteral("not_connected"));
        return false;
    }
    if (!_net->is_authenticated()) {
        qCritical().noquote() << QStringLiteral("LobbyService: not authenticated");
        emit lobby_error(QStringLiteral("not_authenticated"));
        return false;
    }
    return true;
}

void LobbyNetService::create_lobby(const QString &lobby_type, const QString &source_id, int wager_amount,
                                   const QString &game_type)
{
    if (!socket_ready())
        return;
    // Kept on the client because current_lobby, as on_state_update builds it, holds neither the
    // game type nor the lobby type.
    current_game_type = game_type;
    current_lobby_type = lobby_type;
    send(MessageType::CREATE_LOBBY, QJsonObject{{"LobbyType", lobby_type},
                                                {"SourceId", source_id},
                                                {"CreatorDisplayName", display_name()},
                                                {"WagerAmount", wager_amount},
                                                {"GameType", game_type}});
    out_line(QStringLiteral("LobbyService: CreateLobby type=%1 wager=%2 game=%3").arg(lobby_type).arg(wager_amount).arg(game_type));
}

void LobbyNetService::join_lobby(const QString &lobby_id)
{
    if (!socket_ready())
        return;
    // Joining again lifts the block set when this lobby was left. Without it on_state_update would
    // drop the lobby's updates and current_lobby would never be filled.
    _closed_lobbies.remove(lobby_id);
    send(MessageType::JOIN_LOBBY, QJsonObject{{"LobbyId", lobby_id}, {"PlayerDisplayName", display_name()}});
    out_line(QStringLiteral("LobbyService: JoinLobby %1").arg(lobby_id));
}

void LobbyNetService::leave_lobby(const QString &reason)
{
    if (!is_in_lobby()) {
        out_line(QStringLiteral("LobbyService: not in lobby, skip LeaveLobby"));
        return;
    }
    // Copied first, since forget_lobby empties current_lobby and the log line at the end still
    // needs the id.
    const QString id = Wire::as_str(current_lobby, "LobbyId");
    send(MessageType::LEAVE_LOBBY, QJsonObject{{"LobbyId", id}, {"Reason", reason}});
    _closed_lobbies.insert(id);
    forget_lobby();
    out_line(QStringLiteral("LobbyService: LeaveLobby %1 reason=%2").arg(id, reason));
}

void LobbyNetService::set_ready(bool ready)
{
    if (!is_in_lobby()) {
        out_line(QStringLiteral("LobbyService: not in lobby, skip SetReady"));
        return;
    }
    // The local IsReady flag is not changed here; it follows when a state or ready update comes
    // back from the server.
    send(MessageType::SET_PLAYER_READY, QJsonObject{{"LobbyId", Wire::as_str(current_lobby, "LobbyId")}, {"IsReady", ready}});
    out_line(QStringLiteral("LobbyService: SetReady %1").arg(truth(ready)));
}

void LobbyNetService::force_start_game()
{
    if (!is_in_lobby())
        return;
    // The host flag comes from the last state update. A guest gets an error signal, whereas a call
    // outside a lobby returns silently.
    if (!is_host()) {
        emit lobby_error(QStringLiteral("only_host_can_start"));
        return;
    }
    send(MessageType::START_GAME_REQUEST, QJsonObject{{"LobbyId", Wire::as_str(current_lobby, "LobbyId")}, {"ForceStart", true}});
    out_line(QStringLiteral("LobbyService: ForceStartGame"));
}

bool LobbyNetService::is_in_lobby() const
{
    return !current_lobby.isEmpty() && !Wire::as_str(current_lobby, "LobbyId").isEmpty();
}

// Reads the flag that on_state_update copied from the local player's row; with no lobby the key is
// missing and the result is false.
bool LobbyNetService::is_host() const
{
    return current_lobby.value("IsHost").toBool();
}

bool LobbyNetService::is_ready() const
{
    return current_lobby.value("IsReady").toBool();
}

// Returns the first row whose "is this me" answer equals self. With rows A and B and local id B,
// true gives B and false gives A. The result is {} without a lobby, an account id or a matching
// row; an empty account id is refused because otherwise any row with an id would pass as the other
// player.
QJsonObject LobbyNetService::player_row(bool self) const
{
    const QString me = local_id();
    if (!is_in_lobby() || me.isEmpty())
        return {};
    for (const QJsonValue &v : current_lobby.value("Players").toArray()) {
        const QJsonObject row = v.toObject();
        if ((Wire::as_str(row, "TitlePlayerId") == me) == self)
            return row;
    }
    return {};
}

QJsonObject LobbyNetService::get_other_player() const
{
    return player_row(false);
}

QJsonObject LobbyNetService::get_self_player() const
{
    return player_row(true);
}

// A stake of -1 means none is known. This also drops a value given through set_expected_stake,
// while the game type, lobby type and selector mode stay.
void LobbyNetService::forget_lobby()
{
    current_lobby = QJsonObject();
    current_stake_amount = -1;
}

void LobbyNetService::on_state_update(QJsonObject &msg)
{
    const QString id = Wire::as_str(msg, "LobbyId");
    // A lobby update must name a lobby; one the player has left or that is gone does
    // not put the player back in it.
    if (id.isEmpty() || _closed_lobbies.contains(id))
        return;
    const QJsonArray players = msg.value("Players").isArray() ? msg.value("Players").toArray() : QJsonArray();
    const QString me = local_id();
    bool host = false, ready = false;
    // Without an account id both flags stay false, so a row with an empty id cannot be taken for
    // the local player.
    if (!me.isEmpty()) {
        for (const QJsonValue &v : players) {
            const QJsonObject row = v.toObject();
            if (Wire::as_str(row, "TitlePlayerId") == me) {
                host = Wire::as_bool(row, "IsHost");
                ready = Wire::as_bool(row, "IsReady");
                break;
            }
        }
    }
    // The whole object is replaced, so nothing carries over from the previous update. IsHost and
    // IsReady at the top level are the client's own additions, lifted from the local player's row
    // for is_host and is_ready.
    current_lobby = QJsonObject{{"LobbyId", id},
                                {"Status", Wire::as_int(msg, "Status")},
                                {"Players", players},
                                {"UpdateTimestamp", Wire::as_int(msg, "UpdateTimestamp")},
                                {"IsHost", host},
                                {"IsReady", ready}};
    // Only a positive stake overwrites the known one: with 500 expected, an update carrying 0
    // leaves 500, and one carrying 200 sets 200.
    const qint64 stake = Wire::as_int(msg, "StakeAmount");
    if (stake > 0)
        current_stake_amount = stake;
    out_line(QStringLiteral("LobbyService: state update %1 status=%2 players=%3 stake=%4")
                 .arg(id)
                 .arg(Wire::as_int(msg, "Status"))
                 .arg(players.size())
                 .arg(current_stake_amount));
    // Slots receive the raw message, which lacks the added top-level flags; current_lobby is
    // already up to date by then.
    emit lobby_state_updated(msg);
}

void LobbyNetService::on_ready_update(QJsonObject &msg)
{
    const QString lobby = Wire::as_str(msg, "LobbyId");
    const QString who = Wire::as_str(msg, "TitlePlayerId");
    const bool flag = Wire::as_bool(msg, "IsReady");
    if (is_in_lobby() && lobby == Wire::as_str(current_lobby, "LobbyId")) {
        // Qt's JSON containers hand out copies, so the changed row has to be written back into the
        // array and the array into current_lobby, or the new flag would be lost.
        QJsonArray players = current_lobby.value("Players").toArray();
        for (int i = 0; i < players.size(); ++i) {
            QJsonObject row = players[i].toObject();
            if (Wire::as_str(row, "TitlePlayerId") == who) {
                row.insert("IsReady", flag);
                players[i] = row;
            }
        }
        current_lobby.insert("Players", players);
        // Keeps the top-level flag in step with the local player's row, since is_ready reads only
        // the former.
        if (!who.isEmpty() && who == local_id())
            current_lobby.insert("IsReady", flag);
    }
    out_line(QStringLiteral("LobbyService: ready update %1=%2").arg(Wire::as_str(msg, "DisplayName"), truth(flag)));
    // Emitted even when the update names a lobby other than the held one; only the patching above
    // is limited to the held lobby.
    emit player_ready_changed(msg);
}

void LobbyNetService::on_all_ready(QJsonObject &msg)
{
    out_line(QStringLiteral("LobbyService: all ready, countdown=%1ms").arg(Wire::as_int(msg, "GameStartCountdown")));
    emit all_players_ready(msg);
}

// The id is blocked whether or not it is the held lobby. While holding A, a message for B blocks B
// and leaves A in place, and the signal goes out in both cases.
void LobbyNetService::on_destroyed(QJsonObject &msg)
{
    const QString id = Wire::as_str(msg, "LobbyId");
    if (!id.isEmpty())
        _closed_lobbies.insert(id);
    if (is_in_lobby() && id == Wire::as_str(current_lobby, "LobbyId"))
        forget_lobby();
    out_line(QStringLiteral("LobbyService: lobby destroyed %1 reason=%2").arg(id, Wire::as_str(msg, "Reason")));
    emit lobby_destroyed(msg);
}

// Maps players to bead colours, and the two games do it in opposite ways: player 1 is yellow in
// Ludo but blue in SnakesAndLadders. Red and green are given empty skins so that none from an
// earlier match stays on them. Other game types return before anything is set.
void LobbyNetService::seed_bead_skins(const QString &game_type, const QString &p1_skin, const QString &p2_skin)
{
    // The setter may be unset, so each branch checks it before calling.
    const auto &set = MatchCosmetics::set_match_bead_skin;
    if (game_type == u"Ludo") {
        if (!set)
            return;
        set(QStringLiteral("yellow"), p1_skin);
        set(QStringLiteral("blue"), p2_skin);
    } else if (game_type == u"SnakesAndLadders") {
        if (!set)
            return;
        set(QStringLiteral("blue"), p1_skin);
        set(QStringLiteral("yellow"), p2_skin);
    } else {
        return;
    }
    set(QStringLiteral("red"), QString());
    set(QStringLiteral("green"), QString());
}

// Copies cups and arenas only when they were sent, so a missing or null field stays absent from
// the record. A cup value that is present but unreadable becomes -1, which keeps it apart from a
// real 0.
void LobbyNetService::copy_league_fields(const QJsonObject &msg, QJsonObject &record)
{
    for (const char *key : {"Player1Cups", "Player2Cups"}) {
        const QJsonValue v = msg.value(QLatin1String(key));
        if (v.isUndefined() || v.isNull())
            continue;
        const bool readable = v.isDouble() || (v.isString() && [&] {
                                  bool ok = false;
                                  v.toString().trimmed().toDouble(&ok);
                                  return ok;
                              }());
        record.insert(QLatin1String(key), readable ? Wire::_to_int(v) : qint64(-1));
    }
    for (const char *key : {"Player1Arena", "Player2Arena"}) {
        const QJsonValue v = msg.value(QLatin1String(key));
        if (v.isUndefined() || v.isNull())
            continue;
        record.insert(QLatin1String(key), Wire::as_str(msg, QLatin1String(key)));
    }
}

QJsonObject LobbyNetService::ludo_record(const QJsonObject &msg)
{
    QJsonObject r{{"GameId", Wire::as_str(msg, "GameId")},
                  {"GameType", "Ludo"},
                  {"Player1Id", Wire::as_str(msg, "Player1Id")},
                  {"Player2Id", Wire::as_str(msg, "Player2Id")},
                  {"Player1Name", Wire::as_str(msg, "Player1Name")},
                  {"Player2Name", Wire::as_str(msg, "Player2Name")},
                  {"StartTimestamp", Wire::as_int(msg, "StartTimestamp")},
                  {"Player1AvatarConfig", Wire::as_str(msg, "Player1AvatarConfig")},
                  {"Player2AvatarConfig", Wire::as_str(msg, "Player2AvatarConfig")},
                  {"Player1Level", Wire::as_int(msg, "Player1Level")},
                  {"Player2Level", Wire::as_int(msg, "Player2Level")}};
    // Rewards are copied as raw JSON values and their keys are kept in the record. Inserting an
    // undefined value into a QJsonObject removes the key, so a missing reward is written as null,
    // which also differs from a reward of 0.
    for (const char *key : {"Player1WinReward", "Player1LoseReward", "Player2WinReward", "Player2LoseReward"}) {
        const QJsonValue v = msg.value(QLatin1String(key));
        r.insert(QLatin1String(key), v.isUndefined() ? QJsonValue(QJsonValue::Null) : v);
    }
    copy_league_fields(msg, r);
    return r;
}

// Here the players are nested inside State and use other key names, such as DisplayName and
// AvatarUrl, which are mapped to the flat keys ludo_record produces. The start time is taken from
// the client's clock, the level defaults to 1, and no reward keys are added. Cups and arenas are
// still read from the top level of the message.
QJsonObject LobbyNetService::snl_record(const QJsonObject &msg)
{
    const QJsonValue state = msg.value("State");
    if (!state.isObject())
        return {};
    const QJsonObject p1 = state.toObject().value("Player1").toObject();
    const QJsonObject p2 = state.toObject().value("Player2").toObject();
    QJsonObject r{{"GameId", Wire::as_str(msg, "GameId")},
                  {"GameType", "SnakesAndLadders"},
                  {"Player1Id", Wire::as_str(p1, "PlayerId")},
                  {"Player2Id", Wire::as_str(p2, "PlayerId")},
                  {"Player1Name", Wire::as_str(p1, "DisplayName")},
                  {"Player2Name", Wire::as_str(p2, "DisplayName")},
                  {"StartTimestamp", Clock::now_ms()},
                  {"Player1AvatarConfig", Wire::as_str(p1, "AvatarUrl")},
                  {"Player2AvatarConfig", Wire::as_str(p2, "AvatarUrl")},
                  {"Player1Level", Wire::as_int(p1, "Level", 1)},
                  {"Player2Level", Wire::as_int(p2, "Level", 1)}};
    copy_league_fields(msg, r);
    return r;
}

// This message is emitted as it came, without building a record. Its own GameType decides the bead
// skins, so a type that seed_bead_skins does not know leaves them unchanged.
void LobbyNetService::on_backgammon_start(QJsonObject &msg)
{
    const QString game_type = Wire::as_str(msg, "GameType");
    out_line(QStringLiteral("LobbyService: game session start gameId=%1 type=%2").arg(Wire::as_str(msg, "GameId"), game_type));
    seed_bead_skins(game_type, Wire::as_str(msg, "Player1BeadSkin"), Wire::as_str(msg, "Player2BeadSkin"));
    // Seeded before the signal, so that slots reacting to the session start find this match's
    // league data in place.
    MatchLeague::seed(game_type, Wire::as_str(msg, "Player1Id"), Wire::as_str(msg, "Player2Id"), msg);
    emit game_session_started(msg);
}

void LobbyNetService::on_ludo_start(QJsonObject &msg)
{
    out_line(QStringLiteral("LobbyService: ludo session start gameId=%1").arg(Wire::as_str(msg, "GameId")));
    seed_bead_skins(QStringLiteral("Ludo"), Wire::as_str(msg, "Player1BeadSkin"), Wire::as_str(msg, "Player2BeadSkin"));
    const QJsonObject record = ludo_record(msg);
    // The ids come from the record, but the league data is read from the original message.
    MatchLeague::seed(QStringLiteral("Ludo"), record.value("Player1Id").toString(), record.value("Player2Id").toString(), msg);
    emit game_session_started(record);
}

void LobbyNetService::on_snl_start(QJsonObject &msg)
{
    out_line(QStringLiteral("LobbyService: snl session start gameId=%1").arg(Wire::as_str(msg, "GameId")));
    seed_bead_skins(QStringLiteral("SnakesAndLadders"), Wire::as_str(msg, "Player1BeadSkin"), Wire::as_str(msg, "Player2BeadSkin"));
    // snl_record would return {} for this message; checking first logs the problem and keeps an
    // empty record from being emitted.
    if (!msg.value("State").isObject()) {
        qCritical().noquote() << QStringLiteral("LobbyService: snl session start missing State, discarding");
        return;
    }
    const QJsonObject record = snl_record(msg);
    MatchLeague::seed(QStringLiteral("SnakesAndLadders"), record.value("Player1Id").toString(),
                      record.value("Player2Id").toString(), msg);
    emit game_session_started(record);
}

// Matches by substring, so a code such as "LOBBY_FULL" passes and errors of other services are
// ignored. Server errors are emitted as "code: description", while the reasons raised by this
// class itself are bare words such as "not_connected".
void LobbyNetService::on_error(QJsonObject &msg)
{
    const QString code = Wire::as_str(msg, "ErrorCode");
    if (code.isEmpty() || !(code.contains(u"LOBBY") || code.contains(u"READY")))
        return;
    const QString description = Wire::as_str(msg, "Description");
    qCritical().noquote() << QStringLiteral("LobbyService: error %1 %2").arg(code, description);
    emit lobby_error(code + QStringLiteral(": ") + description);
}

// Only the three states that mean a lost connection matter. Once RECONNECTING has emptied the
// lobby, a following FAILED stops at the is_in_lobby check, so "disconnected" is reported once.
// The id is not added to the closed lobbies, so a state update after reconnecting can fill the
// same lobby again.
void LobbyNetService::on_state_changed(int, int new_state)
{
    if (new_state != NetworkClient::DISCONNECTED && new_state != NetworkClient::FAILED
        && new_state != NetworkClient::RECONNECTING)
        return;
    if (!is_in_lobby())
        return;
    qInfo().noquote() << QStringLiteral("LobbyService: connection transitioned to %1, clearing lobby").arg(new_state);
    forget_lobby();
    emit lobby_error(QStringLiteral("disconnected"));
}
