/*
 * Builds a read-only JSON snapshot of a ludo match from the inside out. The shared turn state goes
 * in first, then each seat's beads and powers under its colour key, and last the outer object that
 * sets the board beside the seat cards and moves. Qt's JSON objects and arrays are values, so each
 * part must be complete before it is inserted; a later change to the local one would not reach the
 * record.
 */
#include "referee/ludo.h"

#include <QJsonArray>

// The LudoGameState record the clients render: the board with one record per colour in
// play, the legal moves of the seat to act grouped by bead, and the rules of the match.
namespace local_service {

namespace {

// Indexed directly by colour number, so the order of the names is fixed and a colour must lie
// between 0 and 4.
const char *const PLAYER_KEYS[] = {"", "YellowPlayer", "BluePlayer", "RedPlayer", "GreenPlayer"};

// The tests run upwards and each relies on the ones before it: LAST_RING itself still counts as
// track, and HOME or anything above it as home.
QString location_of(int progress)
{
    if (progress < 0)
        return QStringLiteral("Start");
    if (progress <= LudoReferee::LAST_RING)
        return QStringLiteral("Track");
    return progress < LudoReferee::HOME ? QStringLiteral("HomePath") : QStringLiteral("Home");
}

} // namespace

QJsonObject LudoReferee::record(const QJsonObject &timing) const
{
    // The turn colour still follows _turn after a win, but NeedsRoll is then false, so a finished
    // game asks for no roll.
    QJsonObject bs{{"CurrentTurnColor", color_of_seat(_turn)},
                   {"NeedsRoll", _needs_roll && _winner < 0},
                   {"CurrentDiceValue", _dice_value},
                   {"PendingDiceValues", json_ints(_pending)},
                   {"TurnDiceConsumed", _consumed},
                   {"DoubleDiceActive", _double_dice},
                   {"ConsecutiveSixes", _sixes},
                   {"TurnHasSix", _has_six}};
    QJsonArray cells;
    for (int t : _power_cells)
        cells.append(QJsonObject{{"TrackIndex", t}});
    bs.insert("PowerCells", cells);
    // The key is present either way; an explicit null tells that there is no event.
    if (_event)
        bs.insert("LastPowerEvent", QJsonObject{{"Attacker", _event->attacker},
                                                {"Victim", _event->victim},
                                                {"Power", _event->power},
                                                {"Outcome", _event->outcome},
                                                {"StolenPower", _event->stolen},
                                                {"VictimSlotIndex", _event->slot}});
    else
        bs.insert("LastPowerEvent", QJsonValue(QJsonValue::Null));
    QJsonObject top;
    for (int seat = 0; seat < seat_count(); ++seat) {
        const Player &p = _players[seat];
        const int color = color_of_seat(seat);
        QJsonArray tokens;
        for (int i = 0; i < 4; ++i) {
            const int track = track_of(color, p.tokens[i]);
            // A bead past LAST_RING is safe without a cell lookup. For the others is_safe is asked
            // only about a track index of 0 or more.
            tokens.append(QJsonObject{{"TokenIndex", i},
                                      {"TrackIndex", track},
                                      {"Location", location_of(p.tokens[i])},
                                      {"IsInSafeZone", p.tokens[i] > LAST_RING || (track >= 0 && is_safe(track))}});
        }
        const SeatCard &card = table().seats[seat];
        bs.insert(QLatin1String(PLAYER_KEYS[color]), QJsonObject{{"PlayerId", card.id},
                                                                 {"Tokens", tokens},
                                                                 {"TokensInHome", p.home()},
                                                                 {"PowerInventory", PowerBag::to_json(p.bag)},
                                                                 {"IsFrozen", p.frozen},
                                                                 {"HasShield", p.bag.contains(Shield)},
                                                                 {"HasWon", p.won},
                                                                 {"TurnsSincePower", p.turns_since_power},
                                                                 {"GemRethrowsUsed", p.rethrows},
                                                                 {"GemPowerBuysUsed", p.buys}});
    }
    insert_seat_records(top);
    QJsonObject moves;
    // JSON keys are strings, so the bead number becomes one. A bead without a legal move gets no
    // entry.
    for (const Move &m : legal_moves())
        append_grouped(moves, QString::number(m.token), m.to_json());
    top.insert("BoardState", bs);
    top.insert("AvailableMovesByToken", moves);
    top.insert("BeadsToWin", _rules.beads_to_win);
    top.insert("EntryRule", _rules.entry_rule);
    top.insert("PowerPityTurns", _rules.pity_turns);
    top.insert("Timing", timing);
    return top;
}

} // namespace local_service
