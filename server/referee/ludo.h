#pragma once

#include "referee/power_bag.h"
#include "referee/referee.h"

#include <optional>

// The ludo referee. Seat k plays colour k + 1 (Yellow, Blue, Red, Green) and the seats
// take turns in that order. A bead enters on its colour's start cell with a six (under
// the free start, any number when no bead on the board can use it), goes 51 cells round
// the ring, five up its home path and reaches the centre only by the exact number. Two
// beads of one colour never share a cell; landing on another colour's bead off the eight
// safe cells sends it back to its nest. A six and a capture each give another roll, a
// third six in a row gives none. A bead that ends on a power cell picks up a power (at
// most three held); a player who went PowerPityTurns turns without one gets one at the
// roll. The first to bring BeadsToWin beads home wins.
namespace local_service {

struct LudoRules
{
    int beads_to_win = 4;
    int entry_rule = 0; // 0 free start, 1 six only, 2 one bead starts on the board
    int pity_turns = 6;
    int power_cells = 4;
};

class LudoReferee : public Referee
{
public:
    enum MoveType { RollDice = 0, StartToken = 1, MoveOnTrack = 2, EnterHomePath = 3, MoveInHomePath = 4, EnterHome = 5 };
    enum Power { NoPower = 0, Tornado, Swap, Shield, Thief, DoubleDice, Freeze, Reverse, SpeedBoost };
    enum EntryRule { FreeStart = 0, SixOnly = 1, OneBeadStart = 2 };
    // A bead's progress along its colour's path: -1 in the nest, 0..50 the ring from its
    // start cell, 51..55 the home path, 56 the centre.
    static constexpr int NEST = -1, LAST_RING = 50, HOME = 56, RING = 52;

    struct Player : PowerBag::Holder
    {
        int tokens[4] = {NEST, NEST, NEST, NEST};
        int rethrows = 0;
        int home() const;
    };
    struct Move
    {
        int type = MoveOnTrack;
        int color = 0;
        int token = 0;
        int from = NEST; // progress
        int to = NEST;
        int die = 0;
        QJsonObject to_json() const;
    };
    struct Event
    {
        int attacker = 0;
        int victim = 0;
        int power = 0;
        int outcome = PowerBag::Applied;
        int stolen = 0;
        int slot = 0;
    };
    // An activation as read from its record.
    struct Target
    {
        int power = 0;
        int token = -1;
        int victim = 0;
        int victim_token = -1;
        int stolen = 0;
        int slot = -1;
    };

    LudoReferee(Table table, std::unique_ptr<DiceSource> dice, LudoRules rules = {});
    std::unique_ptr<Referee> clone() const override { return std::make_unique<LudoReferee>(*this); }

    static int start_cell(int color);
    static int track_of(int color, int progress);
    static bool is_safe(int track);
    static int color_of_seat(int seat) { return seat + 1; }

    // Tests shape the board through these.
    Player &player(int seat) { return _players[seat]; }
    const Player &player(int seat) const { return _players[seat]; }
    void set_turn(int seat);
    void set_power_cells(const QList<int> &tracks) { _power_cells = tracks; }
    const QList<int> &power_cells() const { return _power_cells; }
    const std::optional<Event> &last_event() const { return _event; }
    const QList<int> &pending_dice() const { return _pending; }
    bool needs_roll() const { return _needs_roll; }
    int consecutive_sixes() const { return _sixes; }
    QList<Move> legal_moves() const;

    int current_seat() const override { return _winner >= 0 ? -1 : _turn; }
    int winner() const override { return _winner; }
    bool accepts(int type) const override;
    QList<Intent> intents() const override;
    QString apply(int seat, const Intent &intent) override;
    TurnEnd turn_end() const override;
    QList<int> next_turn() override;
    QJsonObject record(const QJsonObject &timing) const override;
    QStringList problems() const override;
    double evaluate(int seat, bool lookahead) const override;
    double progress(int seat) const override;
    int score(int seat) const override { return _players[seat].home(); }

    QString can_rethrow(int seat) const override;
    void rethrow(int seat) override;
    int rethrows_used(int seat) const override { return _players[seat].rethrows; }
    QString can_grant(int seat, int power) const override
    {
        return PowerBag::purchase_refusal(_players[seat], power, SpeedBoost, over());
    }
    void grant(int seat, int power) override { PowerBag::buy(_players[seat], power); }
    int power_buys_used(int seat) const override { return _players[seat].buys; }
    QString power_name(int power) const override
    {
        return PowerBag::name_of({"Tornado", "Swap", "Shield", "Thief", "DoubleDice", "Freeze", "Reverse", "SpeedBoost"}, power);
    }

private:
    QString roll(int seat);
    QString move(int seat, const QJsonObject &sent);
    QString activate(int seat, const QJsonObject &activation);
    std::optional<Move> move_for(int color, int token, int die) const;
    bool own_bead_at(int color, int progress, int except_token = -1) const;
    // Sends home every other colour's bead on that ring cell (none on a safe cell).
    bool capture_at(int color, int track);
    void pick_up(int seat, int track);
    void spawn_power_cell();
    QList<int> free_ring_cells(int except_color = 0, int except_token = -1) const;
    void settle();
    void reset_turn();
    bool in_game(int color) const { return color >= 1 && color <= seat_count(); }
    bool on_ring(int color, int token) const;
    int outcome(int color, const Target &t) const;
    void perform(int color, const Target &t, int outcome);
    QList<Target> targets_for(int color, int power) const;
    static QJsonObject activation_json(int color, const Target &t);
    int random_power() { return dice().pick(8) + 1; }

    LudoRules _rules;
    QVector<Player> _players;
    int _turn = 0;
    bool _needs_roll = true;
    QList<int> _pending;
    int _dice_value = 0;
    bool _consumed = false;
    bool _double_dice = false;
    int _sixes = 0;
    bool _has_six = false;
    bool _captured = false;
    bool _turn_done = false;
    bool _gained = false;
    QList<int> _power_cells;
    std::optional<Event> _event;
    int _winner = -1;
};

} // namespace local_service
