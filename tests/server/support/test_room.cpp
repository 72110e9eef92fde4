/*
 * Plays the part of a match by talking only to its RoomSink. start() sends one session start to
 * the seats, handle() logs what they send, and a resignation leads to conclude(), which marks the
 * room finished, sends the conclusion and hands the results to the sink. The sink is a raw pointer
 * that the room does not own, so it must outlive the room's calls.
 */
#include "test_room.h"

#include "core/network/message_type.h"

using local_service::RoomSeat;
using local_service::SeatResult;

TestRoom::TestRoom(const QString &game_type, const QString &game_id, const QVector<RoomSeat> &seats,
                   local_service::RoomSink *sink)
    : _type(game_type), _id(game_id), _seats(seats), _sink(sink)
{
}

void TestRoom::start()
{
    // A type that is neither Ludo nor SnakesAndLadders gets the general session start.
    const int type = _type == u"Ludo"               ? MessageType::LUDO_SESSION_START
                     : _type == u"SnakesAndLadders" ? MessageType::SNL_SESSION_START
                                                    : MessageType::GAME_SESSION_START;
    QJsonObject start{{"GameId", _id}, {"GameType", _type}};
    for (int i = 0; i < _seats.size(); ++i) {
        const QString n = QString::number(i + 1);
        start.insert("Player" + n + "Id", _seats[i].player_id);
        start.insert("Player" + n + "Name", _seats[i].display_name);
        start.insert("Player" + n + "Cups", _seats[i].league_cups);
    }
    // This start also carries a State object, with the seats keyed from Player1 upwards.
    if (type == MessageType::SNL_SESSION_START) {
        QJsonObject state;
        for (int i = 0; i < _seats.size(); ++i)
            state.insert("Player" + QString::number(i + 1),
                         QJsonObject{{"PlayerId", _seats[i].player_id}, {"DisplayName", _seats[i].display_name}});
        start.insert("State", state);
    }
    for (const RoomSeat &s : _seats)
        _sink->send(s.player_id, type, start);
}

void TestRoom::handle(const QString &player_id, int type, const QJsonObject &)
{
    handled.append({player_id, type});
    // The first seat in order that did not resign wins; with three seats, a resignation of the
    // second gives the first the win. Once finished, frames are still logged but conclude nothing.
    if (type == MessageType::RESIGN_FROM_GAME && !_finished) {
        for (const RoomSeat &s : _seats)
            if (s.player_id != player_id) {
                conclude(s.player_id);
                return;
            }
    }
}

void TestRoom::seat_back(const QString &player_id)
{
    back.append(player_id);
    _sink->send(player_id, MessageType::GAME_RESTORE_RESPONSE,
                QJsonObject{{"Success", true}, {"Action", "joined"}, {"GameId", _id}, {"Message", ""}});
}

QJsonObject TestRoom::restore_prompt_for(const QString &player_id) const
{
    // With more than two seats the last other one gives the name.
    QString opponent;
    for (const RoomSeat &s : _seats)
        if (s.player_id != player_id)
            opponent = s.display_name;
    return {{"GameId", _id}, {"GameType", _type}, {"OpponentName", opponent}};
}

void TestRoom::conclude(const QString &winner, int coins, int xp, int cups)
{
    QVector<SeatResult> results;
    for (const RoomSeat &s : _seats) {
        const bool won = s.player_id == winner;
        SeatResult r;
        r.player_id = s.player_id;
        r.winner = won;
        // With the defaults the winner gets 200 coins, 120 XP and 10 cups, and any other seat 0
        // coins, 40 XP and -5 cups. Both divisions drop the fraction: 5 cups would cost a loser 2.
        r.coins = won ? coins : 0;
        r.xp = won ? xp : xp / 3;
        r.cups = won ? cups : -cups / 2;
        results.append(r);
    }
    conclude(results);
}

void TestRoom::conclude(const QVector<SeatResult> &results)
{
    // Set before anything is sent, so a resignation that arrives during the sends does not
    // conclude the match again.
    _finished = true;
    QString winner;
    QJsonObject rewards;
    for (const SeatResult &r : results) {
        if (r.winner)
            winner = r.player_id;
        rewards.insert(r.player_id, QJsonObject{{"CoinsEarned", r.coins}, {"XPEarned", r.xp}, {"CupsChange", r.cups}});
    }
    const QJsonObject conclusion{{"GameId", _id}, {"WinnerId", winner}, {"Reason", "Resignation"}, {"PlayerRewards", rewards}};
    for (const RoomSeat &s : _seats)
        _sink->send(s.player_id, MessageType::GAME_CONCLUSION, conclusion);
    _sink->concluded(_id, results);
}
