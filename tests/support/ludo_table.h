#pragma once

#include "support/game_server_peer.h"
#include "support/ludo_records.h"

#include <QJsonObject>
#include <QList>
#include <QObject>
#include <functional>

// A scripted ludo table over a GameServerPeer, built on LudoRecords: it answers the state
// request (80 -> 29), a roll (30 with MoveType 0 -> 28 with the next scripted value and
// the moves offered for it; two values while DoubleDiceActive), a move equal to an
// offered record key by key (-> the next 28; anything else -> ERROR "INVALID_MOVE" and no
// state), a power activation (35 -> 28 with the scripted LastPowerEvent, null again in the
// state after) and the gem actions (45, 47 -> 28 with GemRethrowsUsed or GemPowerBuysUsed
// + 1; the match server sends 48).
class LudoTable : public QObject
{
    Q_OBJECT
public:
    explicit LudoTable(GameServerPeer &peer, QObject *parent = nullptr);

    QString game_id = QStringLiteral("g1");
    LudoRecords::Desc desc = LudoRecords::four_seats();
    // The values the next rolls show, in order, and the moves each offers.
    QList<int> rolls;
    std::function<void(LudoRecords::Desc &, int value)> offer_for_roll;
    // What an accepted move does to the state (default: the token goes to ToTrackIndex,
    // the dice are used, the turn passes on).
    std::function<void(LudoRecords::Desc &, const QJsonObject &move)> apply_move;
    // The event of the next activation, and what the activation does to the state first.
    QJsonObject next_event;
    std::function<void(LudoRecords::Desc &, const QJsonObject &activation)> apply_activation;
    QJsonObject session_extra;
    // The state's Timing record (left out when empty).
    QJsonObject timing;

    // Display names by seat (1..4); the state carries Player1..Player4 records built from
    // the seats and these.
    QStringList names{QStringLiteral("Sara"), QStringLiteral("Nima"), QStringLiteral("Bot R"), QStringLiteral("Bot G")};
    QJsonObject state() const;
    void start_session();
    void push_state();
    int states_sent() const { return _states; }

private:
    void on_frame(int type);
    void answer_move(const QJsonObject &data);

    GameServerPeer &_peer;
    int _states = 0;
};
