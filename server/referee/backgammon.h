#pragma once

#include "referee/referee.h"

#include <optional>

// The backgammon referee. Seat 0 plays White from point 0 toward 23 (home 18..23, bar
// -30, tray 30); seat 1 Black from 23 toward 0 (home 0..5, bar -31, tray 31). The first
// seat starts and rolls; a double is played four times; a checker on the bar enters
// before anything else moves; both dice are played when they can be, else the larger
// when either could; a turn no move can use passes; a seat undoes its moves within the
// turn; the first to bear off fifteen wins.
namespace local_service {

class BackgammonReferee : public Referee
{
public:
    static constexpr int WHITE_BAR = -30, BLACK_BAR = -31, WHITE_TRAY = 30, BLACK_TRAY = 31;
    enum MoveType { RollDice = 0, MovePiece = 1, ReenterFromBar = 2, BearOff = 3, EndTurn = 4, Undo = 5 };

    struct Position
    {
        int points[24] = {}; // > 0 White checkers, < 0 Black checkers
        int bar[2] = {};     // White, Black
        int off[2] = {};
    };
    // One move: a single step, or one checker over several dice (its legs).
    struct Move
    {
        int type = MovePiece;
        int from = 0;
        int to = 0;
        int die = 0; // 0 for a compound move
        QList<int> sequence;
        QList<Move> legs;
        bool captured = false;
        QJsonObject to_json() const;
        bool same_intent(const QJsonObject &sent) const;
    };

    static Position starting_position();

    BackgammonReferee(Table table, std::unique_ptr<DiceSource> dice);
    std::unique_ptr<Referee> clone() const override { return std::make_unique<BackgammonReferee>(*this); }

    // Tests: a position with the given side to act, before its roll.
    void set_position(const Position &p, int side);
    const Position &position() const { return _pos; }
    const QList<int> &dice_left() const { return _dice; }
    // The legal moves of the seat to act with the dice left (empty before the roll).
    const QList<Move> &legal_moves() const;

    int current_seat() const override { return _winner >= 0 ? -1 : _side; }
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
    int score(int seat) const override { return _pos.off[seat]; }

    QString can_rethrow(int seat) const override;
    void rethrow(int seat) override;
    int rethrows_used(int seat) const override { return _rethrows[seat]; }

    // Rules over any position, shared by the referee and its bots.
    static QList<Move> singles(const Position &p, int side, int die);
    static void play_leg(Position &p, int side, Move &leg);
    static int pips(const Position &p, int side);
    static bool can_bear_off(const Position &p, int side);

private:
    void roll_dice();
    void start_turn(int side);
    void invalidate() { _legal.reset(); }
    void collect_compounds(const Position &p, const QList<int> &dice, int best, Move chain, QList<Move> &out) const;
    bool leg_keeps_best(const Position &p, const QList<int> &dice, const Move &m, int best) const;

    Position _pos;
    int _side = 0;
    bool _rolled = false;
    QList<int> _dice;
    QList<Move> _played;
    struct Saved
    {
        Position pos;
        QList<int> dice;
    };
    QList<Saved> _undo;
    int _rethrows[2] = {};
    int _winner = -1;
    mutable std::optional<QList<Move>> _legal;
};

} // namespace local_service
