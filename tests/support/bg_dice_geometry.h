#pragma once

// A classic board's geometry as records that honour the column contract (the living
// director hands the same kind of records to the director), and state records to feed it.
#include "game/backgammon/bg_dice_director.h"
#include "match/dice_throw/dice_throw.h"

#include <QJsonArray>
#include <QJsonObject>
#include <QQuickWindow>

#include <algorithm>
#include <cmath>

namespace bg_fixture {

// Board 1200 x 680 at (40, 20): left half, a 100-wide bar, right half, rails outside.
inline const QRectF BOARD(40, 20, 1200, 680);
inline const QRectF LEFT(90, 20, 500, 680);
inline const QRectF BAR(590, 20, 100, 680);
inline const QRectF RIGHT(690, 20, 500, 680);
constexpr double RAIL_X = 1190;
constexpr double ROW_H = 300;

// The stack of n checkers in a column, as the classic column lays them out.
inline QRectF stack_rect(const QRectF &col, bool top_down, int n)
{
    if (n <= 0)
        return {};
    const double b = std::min(std::floor(col.width() * 0.82), 140.0);
    const double s = b * 0.8;
    const int fit = std::max(1, int(std::floor((col.height() - b) / s)) + 1);
    const double step = n > fit ? (col.height() - b) / std::max(1, n - 1) : s;
    const double x = col.left() + col.width() / 2 - b / 2;
    const double span = (n - 1) * step + b;
    return top_down ? QRectF(x, col.top(), b, span) : QRectF(x, col.bottom() - span, b, span);
}

inline BgDiceDirector::Column column(const QRectF &r, bool top_down)
{
    BgDiceDirector::Column c;
    c.global_rect = r;
    c.stack_direction = top_down ? BgDiceDirector::TopDown : BgDiceDirector::BottomUp;
    c.stack_rect_global = [r, top_down](int n) { return stack_rect(r, top_down, n); };
    return c;
}

inline BgDiceDirector::Geo geo()
{
    BgDiceDirector::Geo g;
    g.valid = true;
    g.board = BOARD;
    g.play = BOARD.adjusted(0, BgDiceDirector::FRAME_IN, 0, -BgDiceDirector::FRAME_IN);
    g.half_local = RIGHT;
    g.half_opp = LEFT;
    g.bar = BAR;
    g.rail_x = RAIL_X;
    return g;
}

// Points as the classic board rows place them; `shift` moves every column (a board that
// is still being laid out).
inline BgDiceDirector::Columns columns(double shift = 0, int right_top = 6)
{
    BgDiceDirector::Columns cols;
    const double w = 500.0 / 6;
    for (int i = 0; i < 6; ++i) {
        const double lx = LEFT.left() + i * w + shift, rx = RIGHT.left() + i * w + shift;
        cols.insert(QString::number(12 + i), column(QRectF(lx, BOARD.top(), w, ROW_H), true));
        if (i < right_top)
            cols.insert(QString::number(18 + i), column(QRectF(rx, BOARD.top(), w, ROW_H), true));
        cols.insert(QString::number(11 - i), column(QRectF(lx, BOARD.bottom() - ROW_H, w, ROW_H), false));
        cols.insert(QString::number(5 - i), column(QRectF(rx, BOARD.bottom() - ROW_H, w, ROW_H), false));
    }
    cols.insert(QStringLiteral("bar_b"), column(QRectF(BAR.left(), BOARD.top(), BAR.width(), ROW_H), true));
    cols.insert(QStringLiteral("bar_w"), column(QRectF(BAR.left(), BOARD.bottom() - ROW_H, BAR.width(), ROW_H), false));
    return cols;
}

// A state: points as {index: [count, colour]}, colour 1 White, 2 Black.
inline QJsonObject state(const QString &turn, const QJsonArray &dice, const QMap<int, QPair<int, int>> &points = {},
                         int moves = 0, int rethrows1 = 0, int rethrows2 = 0, int bar_w = 0, int bar_b = 0)
{
    QJsonArray board;
    for (int i = 0; i < 24; ++i) {
        const QPair<int, int> p = points.value(i, {0, 0});
        board.append(QJsonObject{{"count", p.first}, {"color", p.second}});
    }
    QJsonArray made;
    for (int i = 0; i < moves; ++i)
        made.append(QJsonObject{{"MoveType", 1}, {"FromPosition", 0}, {"ToPosition", 3}, {"DiceValue", 3}});
    const QJsonObject bs{{"CurrentTurn", turn},
                         {"Board", board},
                         {"Dice", dice},
                         {"CurrentTurnMoves", made},
                         {"Player1State", QJsonObject{{"PlayerId", "P1"}, {"PiecesOnBar", bar_w}, {"GemRethrowsUsed", rethrows1}}},
                         {"Player2State", QJsonObject{{"PlayerId", "P2"}, {"PiecesOnBar", bar_b}, {"GemRethrowsUsed", rethrows2}}}};
    return {{"Game", QJsonObject{{"GameId", "G1"}, {"CurrentTurn", turn}}},
            {"Player1", QJsonObject{{"PlayerId", "P1"}}},
            {"Player2", QJsonObject{{"PlayerId", "P2"}}},
            {"BoardState", bs},
            {"AvailableMovesByColumn", QJsonObject{}}};
}

inline QMap<int, QPair<int, int>> starting()
{
    return {{0, {2, 1}}, {11, {5, 1}}, {16, {3, 1}}, {18, {5, 1}},
            {23, {2, 2}}, {12, {5, 2}}, {7, {3, 2}}, {5, {5, 2}}};
}

} // namespace bg_fixture

// The director over the fixture's geometry records.
class FixtureDirector : public BgDiceDirector
{
public:
    using BgDiceDirector::BgDiceDirector;
    using BgDiceDirector::_zone;
    bool ready = true;
    double shift = 0;
    int right_top = 6;

protected:
    Geo _geo() override { return ready ? bg_fixture::geo() : Geo{}; }
    Columns _columns() override { return bg_fixture::columns(shift, right_top); }
};

// The fixture director over real thrown dice in an offscreen window, its search seeded.
struct FixtureDirectorRig
{
    QQuickWindow win;
    DiceThrowBase *dice = nullptr;
    QQuickItem *board = nullptr;
    FixtureDirector *dir = nullptr;

    explicit FixtureDirectorRig(int seed)
    {
        win.resize(1280, 720);
        dice = new DiceThrowBase(win.contentItem());
        dice->setSize(QSizeF(1280, 720));
        board = new QQuickItem(win.contentItem());
        dir = new FixtureDirector(win.contentItem());
        dir->local_id = "P1";
        dir->seed_override = seed;
    }
    ~FixtureDirectorRig()
    {
        delete dir;
        delete dice;
        delete board;
    }
};
