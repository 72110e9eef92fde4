/*
 * Checks how BgDiceDirector turns a position and a roll into landing candidates for the dice
 * planner. The path runs from the estimate of where checkers may land (landings_for), through the
 * size each stack is given for it (_grow_to), to the free band between the top and bottom stacks
 * (_zone), and ends in the job that on_state leaves pending. The first tests call these steps
 * directly, the later ones feed whole states to a Rig and read pending_job. A test that leaves a
 * job pending calls stop and then join_all before its Rig goes out of scope.
 */
#include "support/bg_dice_geometry.h"

#include "match/dice_throw/dice_throw.h"
#include "support/log_capture.h"
#include "support/test_loop.h"

#include <QQuickWindow>
#include <QtTest>

using namespace bg_fixture;

// QTest::addColumn and QFETCH carry table values by metatype, so both types have to be declared
// before the data tables use them.
Q_DECLARE_METATYPE(BgDiceDirector::Position)
Q_DECLARE_METATYPE(BgDiceDirector::Reach)

namespace {

BgDiceDirector::Position position(const QMap<QString, BgDiceDirector::Stack> &set)
{
    BgDiceDirector::Position p;
    // Every point and both bars get an entry, so a test only names the stacks it cares about; a
    // key in set then replaces its empty entry.
    for (int i = 0; i < 24; ++i)
        p.insert(QString::number(i), {});
    p.insert("bar_w", {0, "w"});
    p.insert("bar_b", {0, "b"});
    for (auto it = set.cbegin(); it != set.cend(); ++it)
        p.insert(it.key(), it.value());
    return p;
}

// A director wired to fixture dice and board. The 9 is the seed that windows_scores_and_the_bar
// finds again in the job.
struct Rig : FixtureDirectorRig
{
    Rig() : FixtureDirectorRig(9) { dir->setup(dice, board, nullptr); }
    QStringList tags() const
    {
        QStringList out;
        for (const BgLandingCand &c : *dir->pending_job().planner.cands)
            out << c.tag;
        return out;
    }
};

} // namespace

class TestBgDiceZones : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase() { TestLoop::init_test_env(); }

    void reach_estimate_data()
    {
        QTest::addColumn<BgDiceDirector::Position>("pos");
        QTest::addColumn<QString>("mover");
        QTest::addColumn<int>("a");
        QTest::addColumn<int>("b");
        QTest::addColumn<BgDiceDirector::Reach>("want");
        // From 0 the 3 is blocked by two black checkers, but the 5 is open and the 3 can follow
        // it: 0 to 5 to 8. Each count is the most checkers that could land on that point, not a
        // set of landings that happen together.
        QTest::newRow("3 blocked, 5, then 5 and 3")
            << position({{"0", {1, "w"}}, {"3", {2, "b"}}}) << "w" << 3 << 5 << BgDiceDirector::Reach{{"5", 1}, {"8", 1}};
        // A double gives four steps of 2. Three checkers can take one step each, two can take two,
        // and only one can take three or four, which gives 3, 2, 1 and 1.
        QTest::newRow("double 2 from three checkers")
            << position({{"0", {3, "w"}}}) << "w" << 2 << 2
            << BgDiceDirector::Reach{{"2", 3}, {"4", 2}, {"6", 1}, {"8", 1}};
        // A hit adds to the opponent's bar as well as to the point, since the bar's stack grows
        // too.
        QTest::newRow("a hit")
            << position({{"0", {1, "w"}}, {"3", {1, "b"}}}) << "w" << 3 << 5
            << BgDiceDirector::Reach{{"3", 1}, {"5", 1}, {"8", 1}, {"bar_b", 1}};
        QTest::newRow("two hits, capped at two")
            << position({{"0", {2, "w"}}, {"3", {1, "b"}}, {"5", {1, "b"}}}) << "w" << 3 << 5
            << BgDiceDirector::Reach{{"3", 1}, {"5", 1}, {"8", 1}, {"bar_b", 2}};
        // Point 5 is reached by the 5 from 0 and by the 3 from 2, so it counts 2; the other points
        // have one way in each.
        QTest::newRow("two sources, capped at two")
            << position({{"0", {2, "w"}}, {"2", {2, "w"}}}) << "w" << 3 << 5
            << BgDiceDirector::Reach{{"3", 1}, {"5", 2}, {"7", 1}, {"8", 1}, {"10", 1}};
        // Black moves towards lower numbers and enters as if from 24: 24 - 2, 24 - 4, and 24 - 6
        // with both dice.
        QTest::newRow("black enters from 24")
            << position({{"bar_b", {1, "b"}}}) << "b" << 2 << 4
            << BgDiceDirector::Reach{{"22", 1}, {"20", 1}, {"18", 1}};
        // From 21 the 2 lands on 23, the last point; the 5, alone or after it, would leave the
        // board and needs no room.
        QTest::newRow("bearing off is not counted")
            << position({{"21", {1, "w"}}}) << "w" << 2 << 5 << BgDiceDirector::Reach{{"23", 1}};
    }
    void reach_estimate()
    {
        QFETCH(BgDiceDirector::Position, pos);
        QFETCH(QString, mover);
        QFETCH(int, a);
        QFETCH(int, b);
        QFETCH(BgDiceDirector::Reach, want);
        QCOMPARE(BgDiceDirector::landings_for(pos, mover, a, b), want);
    }

    void grow_to_data()
    {
        QTest::addColumn<QString>("key");
        QTest::addColumn<int>("n");
        QTest::addColumn<QString>("colour");
        QTest::addColumn<int>("estimate");
        QTest::addColumn<int>("want");
        // The mover's own bar keeps its count whatever the estimate says, while the opponent's bar
        // grows by the hits.
        QTest::newRow("own bar") << "bar_w" << 2 << "w" << 3 << 2;
        QTest::newRow("opponent's bar") << "bar_b" << 1 << "b" << 2 << 3;
        QTest::newRow("empty point") << "4" << 0 << "" << 2 << 2;
        QTest::newRow("own point") << "4" << 3 << "w" << 2 << 5;
        QTest::newRow("one opponent checker") << "4" << 1 << "b" << 0 << 1;
        // A lone opponent checker leaves when it is hit, so two arrivals make a stack of 2 and not
        // 3. With no arrival it stays at 1, as in the row before.
        QTest::newRow("one opponent checker, reached") << "4" << 1 << "b" << 2 << 2;
        // Two or more opponent checkers block the point, so the estimate is ignored.
        QTest::newRow("opponent's block") << "4" << 3 << "b" << 2 << 3;
    }
    void grow_to()
    {
        QFETCH(QString, key);
        QFETCH(int, n);
        QFETCH(QString, colour);
        QFETCH(int, estimate);
        QFETCH(int, want);
        QCOMPARE(BgDiceDirector::_grow_to(key, n, colour, "w", estimate), want);
    }

    // A stack blocks its part of the band only as far as its projection reaches.
    void zone_band()
    {
        FixtureDirector d;
        const BgDiceDirector::Geo g = geo();
        const BgDiceDirector::Columns cols = columns();
        // The span covers the first four of the half's six columns.
        const double x0 = RIGHT.left(), x1 = RIGHT.left() + 4 * 500.0 / 6;
        const BgDiceDirector::Zone empty = d._zone(g, cols, x0, x1, position({}), "w", {});
        QCOMPARE(empty.h, 400.0);
        QCOMPARE(empty.rect, QRectF(x0, 160, x1 - x0, 400));
        // Point 19 (top row) holds 15: its stack fills the column; point 3 (bottom) holds 2
        // and grows by the estimate to 4.
        const BgDiceDirector::Position pos = position({{"19", {15, "w"}}, {"3", {2, "w"}}});
        const BgDiceDirector::Zone z = d._zone(g, cols, x0, x1, pos, "w", {{"3", 2}});
        // The band starts 3 pixels below the full stack and, at the other end, stops 3 pixels
        // above the grown one.
        QCOMPARE(z.rect.top(), 20 + ROW_H + 3);
        QCOMPARE(z.rect.bottom(), stack_rect(cols["3"].global_rect, false, 4).top() - 3);
        // A neighbour column that only touches the span does not count.
        const BgDiceDirector::Zone next = d._zone(g, cols, x1, RIGHT.right(), position({{"21", {15, "w"}}}), "w", {});
        // Point 21 is the fourth column, and its right edge is exactly x1, where this span begins.
        // Counting a shared edge as overlap would shrink the band here.
        QCOMPARE(next.h, 400.0);
    }

    // An empty board: windows by width in WINS order, each width by score, then the bar.
    void windows_scores_and_the_bar()
    {
        Rig r;
        r.dir->on_state(state("P1", {}));
        r.dir->on_state(state("P1", {3, 5}));
        QVERIFY(r.dir->has_pending_job());
        // A tag is the first column and the number of columns, so "1+4" covers columns 1 to 4 of
        // the half. The widths come in the order 4, 3, 5, 2, 6 with 3, 4, 2, 5 and 1 possible
        // starts, which makes 15 windows before the bar.
        QCOMPARE(r.tags(), (QStringList{"1+4", "0+4", "2+4", "1+3", "2+3", "0+3", "3+3", "0+5", "1+5", "2+2", "1+2",
                                        "3+2", "0+2", "4+2", "0+6", "bar"}));
        const BgDiceJob &j = r.dir->pending_job().planner;
        const BgLandingCand &first = j.cands->front();
        QCOMPARE(first.mode, QStringLiteral("field"));
        QCOMPARE(first.landing.height(), 400.0);
        QCOMPARE(first.dirs.size(), 11);
        QCOMPARE(j.cands->back().mode, QStringLiteral("bar"));
        QCOMPARE(j.cands->back().landing, QRectF(BAR.center().x() - 75, 160, 150, 400));
        QCOMPARE(j.axis, QPointF(0, -1));
        QCOMPARE(j.die_px, 72.0);
        QCOMPARE(j.seed, std::uint64_t(9));
        QCOMPARE(j.mirror, r.dice->rattle_mirror()); // the local rattle began with the roll
        QVERIFY(j.mirror >= 0);
        QCOMPARE(j.center, BOARD.center());
        const std::int64_t left = j.deadline_usec - BgDicePlanner::now_usec();
        // The planner gets at most 220 ms, counted on the same clock as now_usec; part of it has
        // already passed when the test reads it.
        QVERIFY(left > 0 && left <= 220000);
        QCOMPARE(int(j.rects->size()), 2); // nothing on the board: the two sides
        // One rectangle ends at the board's left edge and the other begins at the rail, so throws
        // that cross either side meet an obstacle.
        QCOMPARE(j.rects->front().right(), BOARD.left());
        QCOMPARE(j.rects->back().left(), RAIL_X);
        // The opponent's throw goes down, over its own half.
        r.dir->on_state(state("P2", {2, 6}, starting()));
        const BgDiceJob &o = r.dir->pending_job().planner;
        QCOMPARE(o.axis, QPointF(0, 1));
        for (const BgLandingCand &c : *o.cands)
            if (c.mode == QLatin1String("field"))
                QVERIFY(LEFT.contains(c.landing.center()) && c.landing.height() >= BgDicePlanner::zone_min(72));
        // The starting position occupies eight points, each giving one rectangle, and the two
        // sides are added to them.
        QCOMPARE(int(o.rects->size()), 8 + 2);
        r.dir->stop();
        r.dir->join_all();
    }

    // No window tall enough: one "tight" candidate of the least height, on the 4-wide window
    // with the most room.
    void tight_candidate()
    {
        Rig r;
        // Fills both rows of the right half with five checkers of player 2 on each point, so the
        // columns there leave equal room and the usual first choice, "1+4", wins.
        QMap<int, QPair<int, int>> crowd;
        for (int p : {0, 1, 2, 3, 4, 5, 18, 19, 20, 21, 22, 23})
            crowd.insert(p, {5, 2});
        r.dir->on_state(state("P1", {3, 5}, crowd, 0, 0, 0, 5, 5));
        QCOMPARE(r.tags(), QStringList{"1+4"});
        const BgLandingCand &c = r.dir->pending_job().planner.cands->front();
        QCOMPARE(c.mode, QStringLiteral("tight"));
        QVERIFY(std::abs(c.landing.height() - BgDicePlanner::zone_min(72)) < 1e-9);
        // These are player 2's blocks, which do not grow, so the gap is measured from the plain
        // stacks of five. The landing sits on the middle of that gap and is taller than the room
        // there.
        const double top = stack_rect(columns()["19"].global_rect, true, 5).bottom() + 3;
        const double bottom = stack_rect(columns()["4"].global_rect, false, 5).top() - 3;
        QVERIFY(std::abs(c.landing.center().y() - (top + bottom) / 2) < 1e-9);
        QCOMPARE(c.landing.left(), columns()["19"].global_rect.left());
        QCOMPARE(c.landing.right(), columns()["22"].global_rect.right());
        r.dir->stop();
        r.dir->join_all();
    }

    // An offered move that the estimate misses still reserves its point: two checkers on
    // point 21 stay above the band, a third would reach into it.
    void offered_move_reserves_its_point()
    {
        Rig r;
        QJsonObject s = state("P1", {3, 5}, {{21, {2, 1}}});
        r.dir->on_state(s);
        QCOMPARE(r.dir->pending_job().planner.cands->front().landing.height(), 400.0);
        // The only checkers stand on 21 itself, so no roll in the estimate can land one there.
        // Only this offered move can raise the stack to 3.
        s["AvailableMovesByColumn"] = QJsonObject{{"16", QJsonArray{QJsonObject{{"ToPosition", 21}}}}};
        // toObject returns a copy, so the changed BoardState has to be written back into s to take
        // effect.
        QJsonObject bs = s["BoardState"].toObject();
        bs["Dice"] = QJsonArray{2, 6};
        s["BoardState"] = bs;
        r.dir->on_state(s); // the dice changed before any move: a new roll
        const BgLandingCand &first = r.dir->pending_job().planner.cands->front();
        QCOMPARE(first.tag, QStringLiteral("1+4"));
        const double top = stack_rect(columns()["21"].global_rect, true, 3).bottom() + 3;
        // Window "1+4" spans points 19 to 22 in the top row and so includes 21.
        QCOMPARE(first.landing.top(), top);
        r.dir->stop();
        r.dir->join_all();
    }

    void no_job_without_six_top_row_columns_data()
    {
        QTest::addColumn<bool>("ready");
        QTest::addColumn<int>("right_top");
        QTest::newRow("board not laid out") << false << 6;
        QTest::newRow("five columns in the half") << true << 5;
    }
    void no_job_without_six_top_row_columns()
    {
        QFETCH(bool, ready);
        QFETCH(int, right_top);
        // Declared before the Rig so that it also captures what is logged while the Rig is set up,
        // and outlives it.
        LogCapture log;
        Rig r;
        r.dir->ready = ready;
        r.dir->right_top = right_top;
        r.dir->on_state(state("P1", {3, 5}));
        QVERIFY(!r.dir->has_pending_job());
        // Both causes end in the same single line, whether the board is not ready or a column is
        // lacking.
        QCOMPARE(log.matching("[I] BG-DICE no landing job for [3, 5] (board geometry not ready)").size(), 1);
    }
};

QTEST_MAIN(TestBgDiceZones)
#include "test_bg_dice_zones.moc"
