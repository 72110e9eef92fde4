/*
 * Builds the JSON payloads of match, lobby and profile messages from a few parameters, with fixed
 * filler for the rest. Start and state-response builders share the same state records, so a change
 * to one of those shows up in both. Nothing is kept between calls, but records with a time stamp
 * read Clock as they are built. start_type and state_response_type pick the message type for a
 * game and must branch the same way as start_for and state_response, which build the payload to go
 * with it.
 */
#include "support/match_records.h"

#include "core/clock.h"
#include "core/network/message_type.h"

namespace MatchRecords {

QJsonObject backgammon_state(const QString &game_id, const Seats &seats, const QString &current_turn, int points_padding)
{
    QJsonArray points;
    for (int i = 0; i < 24; ++i) {
        // Eight points are occupied, four for each owner, and the others have owner 0 and no
        // pieces. Counts follow from the index: point 11 gets 2 + 11 % 4 = 5, point 16 gets 2 + 0
        // = 2.
        const int owner = (i == 0 || i == 11 || i == 16 || i == 18) ? 1 : (i == 5 || i == 7 || i == 12 || i == 23) ? 2 : 0;
        points.append(QJsonObject{{"Index", i}, {"Owner", owner}, {"Count", owner ? 2 + i % 4 : 0}});
    }
    QJsonArray history;
    // Padding only lengthens History and so the message; the board stays the same. Entry 22
    // belongs to p1 and goes from 22 to (22 + 3) % 24 = 1, so the positions stay within 0 to 23.
    // Zero leaves an empty array.
    for (int i = 0; i < points_padding; ++i)
        history.append(QJsonObject{{"Turn", i}, {"Player", i % 2 ? seats.p2 : seats.p1},
                                   {"From", i % 24}, {"To", (i + 3) % 24}, {"Dice", QJsonArray{3, 5}}});
    // Each key repeats the FromPosition of its moves, and each move fits a die of the [3, 5] roll:
    // 6 to 3 uses the three, 8 to 3 the five. The offer is the same whoever is to play, so change
    // the dice and the moves together.
    const QJsonObject moves{
        {"6", QJsonArray{QJsonObject{{"MoveType", 1}, {"FromPosition", 6}, {"ToPosition", 3}, {"DiceValue", 3}}}},
        {"8", QJsonArray{QJsonObject{{"MoveType", 1}, {"FromPosition", 8}, {"ToPosition", 3}, {"DiceValue", 5}}}},
    };
    return QJsonObject{
        {"Game", QJsonObject{{"GameId", game_id}, {"CurrentTurn", current_turn}, {"Player1Id", seats.p1},
                             {"Player2Id", seats.p2}, {"Status", "InProgress"}}},
        {"BoardState", QJsonObject{{"CurrentTurn", current_turn}, {"Points", points}, {"Dice", QJsonArray{3, 5}},
                                   {"Bar", QJsonObject{{"1", 0}, {"2", 0}}}, {"BorneOff", QJsonObject{{"1", 0}, {"2", 0}}}}},
        {"AvailableMovesByColumn", moves},
        {"Timing", QJsonObject{{"TurnStartTime", Clock::now_ms()}, {"TurnDurationSec", 30}}},
        {"History", history},
    };
}

// current_turn goes through to the nested state, where it appears under both Game and BoardState.
// It has to be one of the two seat ids for the turn to belong to a player.
QJsonObject backgammon_start(const QString &game_id, const Seats &seats, const QString &current_turn)
{
    return QJsonObject{{"GameId", game_id},
                       {"GameType", "Backgammon"},
                       {"Player1Id", seats.p1},
                       {"Player2Id", seats.p2},
                       {"Player1Name", seats.p1_name},
                       {"Player2Name", seats.p2_name},
                       {"Player1AvatarConfig", "char=ava;skin=2"},
                       {"Player2AvatarConfig", "char=bot;skin=1"},
                       {"Player1Level", 7},
                       {"Player2Level", 5},
                       {"Player1BeadSkin", "bead_gold"},
                       {"Player2BeadSkin", "bead_wood"},
                       {"Player1Cups", 120},
                       {"Player2Cups", 80},
                       {"Player1Arena", "desert"},
                       {"Player2Arena", "default"},
                       {"InitialGameState", backgammon_state(game_id, seats, current_turn)}};
}

// Seats 3 and 4 are always the same bots; Seats supplies only the first two players. The initial
// state holds just Game and an empty move table, with no BoardState, so tests that need pieces on
// the board should use LudoRecords instead. The turn is p1's.
QJsonObject ludo_start(const QString &game_id, const Seats &seats)
{
    return QJsonObject{{"GameId", game_id},
                       {"Player1Id", seats.p1},
                       {"Player2Id", seats.p2},
                       {"Player3Id", "AI_3"},
                       {"Player4Id", "AI_4"},
                       {"Player1Name", seats.p1_name},
                       {"Player2Name", seats.p2_name},
                       {"Player3Name", "ربات ۳"},
                       {"Player4Name", "ربات ۴"},
                       {"StartTimestamp", Clock::now_ms()},
                       {"Player1WinReward", QJsonObject{{"Coins", 200}, {"Cups", 10}}},
                       {"Player1LoseReward", QJsonObject{{"Coins", 0}, {"Cups", -5}}},
                       {"Player2WinReward", QJsonObject{{"Coins", 200}, {"Cups", 10}}},
                       {"Player2LoseReward", QJsonObject{{"Coins", 0}, {"Cups", -5}}},
                       {"Player1AvatarConfig", "char=ava;skin=2"},
                       {"Player2AvatarConfig", "char=bot;skin=1"},
                       {"Player1Level", 7},
                       {"Player2Level", 5},
                       {"Player1BeadSkin", "bead_gold"},
                       {"Player2BeadSkin", "bead_wood"},
                       {"Player1Cups", 40},
                       {"Player2Cups", 35},
                       {"Player1Arena", "forest"},
                       {"Player2Arena", "classic"},
                       {"Player3", QJsonObject{{"AvatarUrl", "bot3.png"}}},
                       {"Player4", QJsonObject{{"AvatarUrl", "bot4.png"}}},
                       {"InitialGameState", QJsonObject{{"Game", QJsonObject{{"GameId", game_id}, {"CurrentTurn", seats.p1}}},
                                                        {"AvailableMovesByToken", QJsonObject()}}}};
}

QJsonObject snl_start(const QString &game_id, const Seats &seats)
{
    // Fills the full record of a human seat, starting at position 0. Here ids and names sit inside
    // State, not at the top level as in the other start records, and the two bots carry nothing
    // but an avatar.
    const auto seat = [](const QString &id, const QString &name, int level, const QString &avatar) {
        return QJsonObject{{"PlayerId", id}, {"DisplayName", name}, {"Level", level}, {"AvatarUrl", avatar}, {"Position", 0}};
    };
    return QJsonObject{{"GameId", game_id},
                       {"Player1Cups", 15},
                       {"Player2Cups", 9},
                       {"Player1Arena", "jungle"},
                       {"Player2Arena", "classic"},
                       {"Player1BeadSkin", "bead_gold"},
                       {"Player2BeadSkin", "bead_wood"},
                       {"State", QJsonObject{{"Player1", seat(seats.p1, seats.p1_name, 7, "char=ava;skin=2")},
                                             {"Player2", seat(seats.p2, seats.p2_name, 5, "char=bot;skin=1")},
                                             {"Player3", QJsonObject{{"AvatarUrl", "bot3.png"}}},
                                             {"Player4", QJsonObject{{"AvatarUrl", "bot4.png"}}},
                                             {"CurrentTurn", seats.p1}}}};
}

int start_type(const QString &game_type)
{
    if (game_type == u"Ludo")
        return MessageType::LUDO_SESSION_START;
    if (game_type == u"SnakesAndLadders")
        return MessageType::SNL_SESSION_START;
    // Any other game type, a misspelt one included, counts as backgammon here and in the other
    // functions that choose by game type.
    return MessageType::GAME_SESSION_START;
}

QJsonObject start_for(const QString &game_type, const QString &game_id, const Seats &seats)
{
    if (game_type == u"Ludo")
        return ludo_start(game_id, seats);
    if (game_type == u"SnakesAndLadders")
        return snl_start(game_id, seats);
    // Backgammon opens with p1 to play, as the other two games do in their own builders.
    return backgammon_start(game_id, seats, seats.p1);
}

QJsonObject state_update(const QJsonObject &state)
{
    // The id is read from the state's Game record. A state without one, such as the State of
    // snl_start, gives an undefined value, and QJsonObject then leaves GameId out.
    return QJsonObject{{"GameId", state.value("Game").toObject().value("GameId")}, {"GameState", state}};
}

QJsonObject turn_change(const QString &current_turn, qint64 timestamp_ms, const QJsonArray &unused_dice)
{
    QJsonObject t{{"CurrentTurn", current_turn}, {"TurnTimestamp", timestamp_ms}};
    // An empty array and no dice at all give the same record, without the UnusedDice key.
    if (!unused_dice.isEmpty())
        t.insert("UnusedDice", unused_dice);
    return t;
}

int state_response_type(const QString &game_type)
{
    if (game_type == u"Ludo")
        return MessageType::LUDO_STATE_RESPONSE;
    if (game_type == u"SnakesAndLadders")
        return MessageType::SNL_STATE_RESPONSE;
    return MessageType::GAME_STATE_RESPONSE;
}

// For ludo and snakes and ladders the state is cut out of a freshly built start record, so turn
// has no effect and p1 is to play. Only backgammon honours turn.
QJsonObject state_response(const QString &game_type, const QString &game_id, const Seats &seats, const QString &turn)
{
    if (game_type == u"Ludo")
        return QJsonObject{{"LudoState", ludo_start(game_id, seats).value("InitialGameState")}};
    // GameId is added beside State because this state does not contain it; the other two carry it
    // in their Game record.
    if (game_type == u"SnakesAndLadders")
        return QJsonObject{{"GameId", game_id}, {"State", snl_start(game_id, seats).value("State")}};
    return QJsonObject{{"BackgammonState", backgammon_state(game_id, seats, turn)}};
}

QJsonObject conclusion(const QString &game_id, const QString &winner, const Seats &seats, const QString &reason)
{
    // NewCups is a fixed number, not a sum. It agrees with the cups in backgammon_start only when
    // p1 wins: 120 + 10 = 130 for p1 and 80 - 5 = 75 for p2.
    const auto rewards = [](bool won) {
        return QJsonObject{{"XPEarned", won ? 120 : 40}, {"CoinsEarned", won ? 200 : 0}, {"GemsEarned", won ? 2 : 0},
                           {"CupsChange", won ? 10 : -5},  {"NewCups", won ? 130 : 75},   {"LeveledUp", false},
                           {"NewLevel", 7}};
    };
    // Rewards are keyed by player id, so the two ids must differ or one entry replaces the other.
    // A winner that matches neither seat gives both players the losing rewards.
    QJsonObject out{{"WinnerId", winner},
                    {"Reason", reason},
                    {"PlayerRewards", QJsonObject{{seats.p1, rewards(winner == seats.p1)}, {seats.p2, rewards(winner == seats.p2)}}}};
    // Only a null QString leaves GameId out; an empty string that is not null is still written.
    if (!game_id.isNull())
        out.insert("GameId", game_id);
    return out;
}

// The numbers and stats_by_game go in unchanged, without a check that xp is below required_xp. The
// avatar has skin 3, while the start records give Player 1 skin 2, so the two sources can be told
// apart.
QJsonObject snapshot(qint64 coins, qint64 gems, qint64 level, qint64 xp, qint64 required_xp, const QJsonObject &stats_by_game)
{
    return QJsonObject{{"Coins", coins},         {"Gems", gems},       {"Level", level},
                       {"CurrentXP", xp},        {"RequiredXP", required_xp},
                       {"StatsByGame", stats_by_game},
                       {"AvatarUrl", "char=ava;skin=3"}, {"VipActive", false}, {"OwnedAvatars", QJsonArray{"ava"}}};
}

// One entry for the players array of lobby_state. Level and XP are the same for each row, so rows
// differ only by the four arguments.
QJsonObject player_row(const QString &id, const QString &name, bool host, bool ready)
{
    return QJsonObject{{"TitlePlayerId", id}, {"DisplayName", name}, {"IsHost", host}, {"IsReady", ready},
                       {"AvatarUrl", "char=ava;skin=1"}, {"UserLevel", 4}, {"UserCurrentXP", 100}, {"UserRequiredXP", 1000}};
}

QJsonObject lobby_state(const QString &lobby_id, const QJsonArray &players, int status, qint64 stake)
{
    // Two states built while the clock stands still carry equal UpdateTimestamps, so a test about
    // their order has to let time move on between them.
    return QJsonObject{{"LobbyId", lobby_id}, {"Status", status}, {"Players", players},
                       {"UpdateTimestamp", Clock::now_ms()}, {"StakeAmount", stake}, {"CountdownSeconds", 5}};
}

// The rewards repeat the amounts in ludo_start whatever game_type says, and CupsAtStake equals the
// 10 cups of WinReward, so these values should be changed together.
QJsonObject restore_prompt(const QString &game_id, const QString &game_type, const QString &opponent)
{
    return QJsonObject{{"GameId", game_id},
                       {"GameType", game_type},
                       {"OpponentName", opponent},
                       {"OpponentLevel", 5},
                       {"OpponentAvatarUrl", "char=bot;skin=1"},
                       {"Player1Score", 1},
                       {"Player2Score", 0},
                       {"WinReward", QJsonObject{{"Coins", 200}, {"Cups", 10}}},
                       {"LoseReward", QJsonObject{{"Coins", 0}, {"Cups", -5}}},
                       {"CupsAtStake", 10},
                       {"MmrAtStake", 12},
                       {"TurnTimeRemaining", 25}};
}

} // namespace MatchRecords
