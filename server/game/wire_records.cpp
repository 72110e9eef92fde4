/*
 * Turns a game's state record into the frames its clients read, and maps between wire game types
 * and GameKind. The three games use different message numbers and different JSON layouts, so each
 * function chooses by GameKind and the caller needs no knowledge of the shapes. The state goes
 * through as given, apart from the changes that a Ludo response makes to its own copy. Nothing is
 * kept between calls.
 */
#include "game/wire_records.h"

#include "core/clock.h"
#include "core/network/message_type.h"
#include "game/economy.h"

namespace local_service {

std::optional<GameKind> game_kind(const QString &game_type)
{
    // The match is exact and case-sensitive, so "ludo" gives no game.
    if (game_type == u"Backgammon")
        return GameKind::Backgammon;
    if (game_type == u"Ludo")
        return GameKind::Ludo;
    if (game_type == u"SnakesAndLadders")
        return GameKind::Snakes;
    return std::nullopt;
}

namespace WireRecords {

namespace {

// The inverse of game_kind. Both must spell the names alike, since this text goes to clients and
// to Economy::outcome.
QString wire_type(GameKind game)
{
    switch (game) {
    case GameKind::Backgammon: return QStringLiteral("Backgammon");
    case GameKind::Ludo: return QStringLiteral("Ludo");
    case GameKind::Snakes: return QStringLiteral("SnakesAndLadders");
    }
    return {};
}

// The game's key in a player's arenas by game.
QString arena_key(GameKind game)
{
    // These keys differ from the wire types: a client stores its Snakes arena under "snakeLadder".
    // A key spelled otherwise would find nothing and leave the arena empty.
    switch (game) {
    case GameKind::Backgammon: return QStringLiteral("backgammon");
    case GameKind::Ludo: return QStringLiteral("ludo");
    case GameKind::Snakes: return QStringLiteral("snakeLadder");
    }
    return {};
}

} // namespace

int session_start_type(GameKind game)
{
    switch (game) {
    case GameKind::Backgammon: return MessageType::GAME_SESSION_START;
    case GameKind::Ludo: return MessageType::LUDO_SESSION_START;
    case GameKind::Snakes: return MessageType::SNL_SESSION_START;
    }
    return 0;
}

int update_type(GameKind game)
{
    switch (game) {
    case GameKind::Backgammon: return MessageType::GAME_STATE_UPDATE;
    case GameKind::Ludo: return MessageType::LUDO_STATE_UPDATE;
    case GameKind::Snakes: return MessageType::SNL_STATE_UPDATE;
    }
    return 0;
}

int response_type(GameKind game)
{
    switch (game) {
    case GameKind::Backgammon: return MessageType::GAME_STATE_RESPONSE;
    case GameKind::Ludo: return MessageType::LUDO_STATE_RESPONSE;
    case GameKind::Snakes: return MessageType::SNL_STATE_RESPONSE;
    }
    return 0;
}

QJsonObject session_start(GameKind game, const QString &game_id, const QVector<RoomSeat> &seats, const QJsonObject &state)
{
    QJsonObject start{{"GameId", game_id}};
    for (int i = 0; i < seats.size(); ++i) {
        const RoomSeat &s = seats[i];
        // Seats count from 0 and the wire from 1, so seat 0 fills "Player1Id", "Player1Name" and
        // so on.
        const QString p = QStringLiteral("Player%1").arg(i + 1);
        start.insert(p + "Id", s.player_id);
        start.insert(p + "Name", s.display_name);
        start.insert(p + "AvatarConfig", s.avatar_url);
        start.insert(p + "Level", s.level);
        start.insert(p + "Cups", s.league_cups);
        start.insert(p + "BeadSkin", s.cosmetics.value("BeadSkin").toString());
        // A missing key at either level reads as an empty string, which is what a bot without
        // cosmetics gets.
        start.insert(p + "Arena", s.cosmetics.value("ArenaByGame").toObject().value(arena_key(game)).toString());
        if (game == GameKind::Ludo) {
            // Any other seat stands for the winner of a loss: the seat's result is the same.
            const Economy::Outcome win = Economy::outcome(wire_type(game), seats, i, i);
            // Seat 0 loses to seat 1 and the others lose to seat 0. This needs at least two seats,
            // which Room::create ensures for Ludo.
            const Economy::Outcome loss = Economy::outcome(wire_type(game), seats, i, i == 0 ? 1 : 0);
            start.insert(p + "WinReward", QJsonObject{{"Coins", win.coins}, {"Cups", win.cups}});
            start.insert(p + "LoseReward", QJsonObject{{"Coins", loss.coins}, {"Cups", loss.cups}});
        }
    }
    switch (game) {
    case GameKind::Backgammon:
        start.insert("GameType", wire_type(game));
        start.insert("InitialGameState", state);
        break;
    case GameKind::Ludo:
        start.insert("StartTimestamp", Clock::now_ms());
        start.insert("InitialGameState", state);
        break;
    case GameKind::Snakes:
        start.insert("State", state);
        break;
    }
    return start;
}

QJsonObject update(GameKind game, const QString &game_id, const QJsonObject &state)
{
    // Only the key of the state differs between the games: "State" for Snakes, "GameState" for the
    // other two.
    return QJsonObject{{"GameId", game_id}, {game == GameKind::Snakes ? "State" : "GameState", state}};
}

QJsonObject response(GameKind game, const QString &game_id, const QJsonObject &state)
{
    switch (game) {
    case GameKind::Backgammon:
        return QJsonObject{{"BackgammonState", state}};
    case GameKind::Ludo: {
        QJsonObject s = state;
        s.insert("Game", QJsonObject{{"GameId", game_id}});
        // A restored board shows where things stand; the event was told when it happened.
        QJsonObject bs = s.value("BoardState").toObject();
        // toObject gave a copy, so the changed board has to be inserted into s again to take
        // effect.
        bs.insert("LastPowerEvent", QJsonValue(QJsonValue::Null));
        s.insert("BoardState", bs);
        return QJsonObject{{"LudoState", s}};
    }
    case GameKind::Snakes:
        return QJsonObject{{"GameId", game_id}, {"State", state}};
    }
    return {};
}

} // namespace WireRecords
} // namespace local_service
