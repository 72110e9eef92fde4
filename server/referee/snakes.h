#pragma once

#include "referee/power_bag.h"
#include "referee/referee.h"

#include <optional>

// The snakes-and-ladders referee. Seats take turns in order; a bead starts off the board
// and moves by the die from the first roll. A roll is committed by the mover; a roll that
// would pass 100 leaves the bead where it is, and the first to stand exactly on 100 wins.
// A ladder's foot lifts a bead, a snake's head drops it, and the cell reached is not
// looked at again. A six gives no extra roll; beads share cells and nobody is captured.
// Ending on a power cell offers a draft of three powers (at most three held); a seat
// that went PowerPityTurns turns without a power is offered one at its roll. A shield
// stops the next attack or one snake bite.
namespace local_service {

struct SnlSpan
{
    int from = 0;
    int to = 0;
};

struct SnlRules
{
    int pity_turns = 5;
    int power_cells = 6;
    QList<SnlSpan> snakes;  // empty: the classic board
    QList<SnlSpan> ladders;
};

class SnakesReferee : public Referee
{
public:
    enum Power { NoPower = 0, SpeedBoost, Reverse, Freeze, DoubleDice, Shield, Thief };
    static constexpr int GOAL = 100;

    struct Player : PowerBag::Holder
    {
        int position = 0; // 0 off the board, else the cell
    };
    struct LastMove
    {
        int seat = 0;
        int from = 0;
        int landed = 0;
        int final = 0;
        bool snake = false;
        bool ladder = false;
        bool no_move = false;
        int dice = 0;
    };
    struct Event
    {
        int power = 0;
        int outcome = PowerBag::Applied;
        int victim = -1; // seats; -1 for none
        int attacker = -1;
    };

    static QList<SnlSpan> classic_snakes();
    static QList<SnlSpan> classic_ladders();

    SnakesReferee(Table table, std::unique_ptr<DiceSource> dice, SnlRules rules = {});
    std::unique_ptr<Referee> clone() const override { return std::make_unique<SnakesReferee>(*this); }

    // Tests shape the game through these.
    Player &player(int seat) { return _players[seat]; }
    const Player &player(int seat) const { return _players[seat]; }
    void set_turn(int seat);
    void set_power_cells(const QList<int> &cells) { _power_cells = cells; }
    const QList<int> &power_cells() const { return _power_cells; }
    const std::optional<Event> &last_event() const { return _event; }
    const std::optional<LastMove> &last_move() const { return _last_move; }
    const QList<int> &draft_choices() const { return _draft; }
    bool needs_roll() const { return _needs_roll; }
    bool awaiting_commit() const { return _awaiting_commit; }
    // Where a bead that reaches `cell` comes to rest.
    int rest_of(int cell, bool *snake = nullptr, bool *ladder = nullptr) const;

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
    double progress(int seat) const override { return _players[seat].position / double(GOAL); }
    int score(int seat) const override { return _players[seat].position; }

    QString can_grant(int seat, int power) const override
    {
        return PowerBag::purchase_refusal(_players[seat], power, Thief, over());
    }
    void grant(int seat, int power) override { PowerBag::buy(_players[seat], power); }
    int power_buys_used(int seat) const override { return _players[seat].buys; }
    QString power_name(int power) const override
    {
        return PowerBag::name_of({"SpeedBoost", "Reverse", "Freeze", "DoubleDice", "Shield", "Thief"}, power);
    }

private:
    QString roll(int seat);
    QString commit(int seat);
    QString choose(int seat, int power);
    QString activate(int seat, const QJsonObject &activation);
    int outcome(int seat, int power, int victim, int stolen, int slot) const;
    void open_draft(bool after_move);
    void spawn_power_cell();
    void reset_turn();
    bool is_end(int cell) const;

    SnlRules _rules;
    QVector<Player> _players;
    int _turn = 0;
    bool _needs_roll = true;
    bool _awaiting_commit = false;
    QList<int> _pending;
    int _last_dice = 0;
    bool _double_dice = false;
    QList<int> _draft;
    bool _draft_after_move = false;
    bool _turn_done = false;
    bool _gained = false;
    QList<int> _unused;
    QList<int> _power_cells;
    std::optional<LastMove> _last_move;
    std::optional<Event> _event;
    int _winner = -1;
};

} // namespace local_service
