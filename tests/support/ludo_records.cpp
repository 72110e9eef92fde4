/*
 * Turns a plain description of a ludo table into the JSON records and frame bodies that carry it.
 * Tests fill in a Desc, state() renders it, and session_start, update and response each wrap the
 * result differently. Nothing is checked against the rules of ludo, so a Desc may describe an
 * impossible position. Only offer changes its argument; the other builders return new values.
 */
#include "support/ludo_records.h"

namespace LudoRecords {

namespace {

// Names the BoardState key of a seat. Colours outside 1 to 4 give an empty key, so the seats of a
// Desc should stay within that range.
QString key_of(int color)
{
    switch (color) {
    case 1:
        return QStringLiteral("YellowPlayer");
    case 2:
        return QStringLiteral("BluePlayer");
    case 3:
        return QStringLiteral("RedPlayer");
    case 4:
        return QStringLiteral("GreenPlayer");
    }
    return {};
}

QJsonArray ints(const QList<int> &v)
{
    QJsonArray a;
    for (int i : v)
        a.append(i);
    return a;
}

} // namespace

Desc four_seats()
{
    Desc d;
    d.seats.insert(1, Seat{QStringLiteral("acc-1")});
    d.seats.insert(2, Seat{QStringLiteral("p2")});
    d.seats.insert(3, Seat{QStringLiteral("AI_r")});
    d.seats.insert(4, Seat{QStringLiteral("AI_g")});
    return d;
}

QJsonObject state(const Desc &d)
{
    QJsonObject bs;
    bs.insert(QStringLiteral("CurrentTurnColor"), d.turn);
    // Leaving the key out lets a test tell a missing NeedsRoll from an explicit false.
    if (d.needs_roll >= 0)
        bs.insert(QStringLiteral("NeedsRoll"), d.needs_roll == 1);
    bs.insert(QStringLiteral("CurrentDiceValue"), d.dice);
    bs.insert(QStringLiteral("PendingDiceValues"), ints(d.pending));
    bs.insert(QStringLiteral("TurnDiceConsumed"), d.consumed);
    bs.insert(QStringLiteral("DoubleDiceActive"), d.double_dice);
    bs.insert(QStringLiteral("ConsecutiveSixes"), d.sixes);
    bs.insert(QStringLiteral("TurnHasSix"), d.has_six);
    QJsonArray cells;
    for (int t : d.power_cells)
        cells.append(QJsonObject{{QStringLiteral("TrackIndex"), t}});
    bs.insert(QStringLiteral("PowerCells"), cells);
    // A null event stays in the record as an explicit null; an undefined QJsonValue would make
    // insert drop the key instead.
    bs.insert(QStringLiteral("LastPowerEvent"), d.event);
    // QHash has no fixed order, which does no harm here because each seat goes in under its own
    // key.
    for (auto it = d.seats.begin(); it != d.seats.end(); ++it) {
        const Seat &s = it.value();
        QJsonArray toks;
        // The position in tracks is the TokenIndex, so {34, 54, -1, 72} puts token 1 on 54.
        // IsInSafeZone is false whatever the track.
        for (int i = 0; i < s.tracks.size(); ++i) {
            toks.append(QJsonObject{{QStringLiteral("TokenIndex"), i},
                                    {QStringLiteral("TrackIndex"), s.tracks.at(i)},
                                    {QStringLiteral("IsInSafeZone"), false}});
        }
        QJsonArray inv;
        for (int p : s.powers)
            inv.append(QJsonObject{{QStringLiteral("PowerType"), p}});
        bs.insert(key_of(it.key()),
                  QJsonObject{{QStringLiteral("PlayerId"), s.id},
                              {QStringLiteral("Tokens"), toks},
                              {QStringLiteral("TokensInHome"), s.in_home},
                              {QStringLiteral("PowerInventory"), inv},
                              {QStringLiteral("IsFrozen"), s.frozen},
                              {QStringLiteral("HasShield"), s.shield},
                              {QStringLiteral("HasWon"), s.won},
                              {QStringLiteral("TurnsSincePower"), s.turns_since_power},
                              {QStringLiteral("GemRethrowsUsed"), s.gem_rethrows},
                              {QStringLiteral("GemPowerBuysUsed"), s.gem_buys}});
    }
    QJsonObject st;
    st.insert(QStringLiteral("BoardState"), bs);
    st.insert(QStringLiteral("AvailableMovesByToken"), d.moves);
    st.insert(QStringLiteral("BeadsToWin"), d.beads);
    st.insert(QStringLiteral("EntryRule"), d.entry);
    st.insert(QStringLiteral("PowerPityTurns"), d.pity);
    return st;
}

QJsonObject move(int type, int color, int token, int from, int to, const QJsonObject &extra)
{
    QJsonObject m{{QStringLiteral("MoveType"), type},
                  {QStringLiteral("PlayerColor"), color},
                  {QStringLiteral("TokenIndex"), token},
                  {QStringLiteral("FromTrackIndex"), from},
                  {QStringLiteral("ToTrackIndex"), to}};
    // Extra fields go in last, so they can replace a standard field as well as add one.
    for (auto it = extra.begin(); it != extra.end(); ++it)
        m.insert(it.key(), it.value());
    return m;
}

QJsonObject power_event(int attacker, int victim, int power, int outcome, int stolen, int slot)
{
    return {{QStringLiteral("Attacker"), attacker}, {QStringLiteral("Victim"), victim},
            {QStringLiteral("Power"), power},       {QStringLiteral("Outcome"), outcome},
            {QStringLiteral("StolenPower"), stolen}, {QStringLiteral("VictimSlotIndex"), slot}};
}

void offer(Desc &d, const QJsonObject &m)
{
    const QString key = QString::number(m.value(QLatin1String("TokenIndex")).toInt());
    // A QJsonObject hands out its arrays as copies, so the extended list has to be inserted again.
    // The first offer for a token starts from an empty array; a second for token 0 leaves both
    // under "0", in the order offered.
    QJsonArray list = d.moves.value(key).toArray();
    list.append(m);
    d.moves.insert(key, list);
}

// The player ids are fixed to those of four_seats and are not read from st, so a Desc with other
// ids will disagree with this frame.
QJsonObject session_start(const QString &game_id, const QJsonObject &st)
{
    return {{QStringLiteral("GameId"), game_id},
            {QStringLiteral("Player1Id"), QStringLiteral("acc-1")},
            {QStringLiteral("Player2Id"), QStringLiteral("p2")},
            {QStringLiteral("Player3Id"), QStringLiteral("AI_r")},
            {QStringLiteral("Player4Id"), QStringLiteral("AI_g")},
            {QStringLiteral("InitialGameState"), st}};
}

QJsonObject update(const QJsonObject &st)
{
    return {{QStringLiteral("GameState"), st}};
}

QJsonObject response(const QString &game_id, const QJsonObject &st)
{
    // Game is added to a copy, which leaves the caller's state without it.
    QJsonObject s = st;
    s.insert(QStringLiteral("Game"), QJsonObject{{QStringLiteral("GameId"), game_id}});
    return {{QStringLiteral("LudoState"), s}};
}

} // namespace LudoRecords
