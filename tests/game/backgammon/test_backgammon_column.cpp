/*
 * Shows a single column in a window of a chosen size and checks the geometry, highlights and taps
 * it produces. The tests set the code and stacking direction with configure(), then the number of
 * checkers, and let the scene settle before they read positions, since the layout depends on the
 * column's size. Expected values are worked out from the column's width and height, so changing a
 * scene size means changing the numbers that go with it.
 */
#include "backgammon_scene_fixture.h"

#include <QSignalSpy>
#include <QTest>

using namespace bg_test;
using Backgammon::PieceColor;
using C = BackgammonColumn;

namespace {

// Positions are sums and products of fractions such as 0.8 and 0.82, so they are compared with a
// small tolerance instead of exactly.
bool near(double a, double b) { return std::abs(a - b) < 0.01; }

} // namespace

class TestBackgammonColumn : public QObject
{
    Q_OBJECT
private slots:
    void initTestCase() { TestLoop::init_test_env(); }

    void checker_size_data();
    void checker_size();
    void fifteen_checkers_fill_the_column();
    void tray_stacks_slices();
    void markers_and_raised_top();
    void stack_rect_and_detach();
    void layout_waits_for_a_size();
    void tap_reports_the_code();
};

void TestBackgammonColumn::checker_size_data()
{
    QTest::addColumn<double>("width");
    QTest::addColumn<double>("size");
    // A checker takes 0.82 of the width, so 100 gives 82. At 200 the same rule would give 164, and
    // the cap of 140 applies.
    QTest::newRow("100 wide") << 100.0 << 82.0;
    QTest::newRow("200 wide (the cap)") << 200.0 << 140.0;
}

void TestBackgammonColumn::checker_size()
{
    QFETCH(double, width);
    Scene s(COLUMN, QSizeF(width, 700));
    auto *col = qobject_cast<BackgammonColumn *>(s.root.data());
    QVERIFY(col);
    col->configure(5, C::BottomUp);
    col->set_beads(3, PieceColor::Black, false);
    s.settle();
    QCOMPARE(col->bead_count(), 3);
    QTEST(col->beads().at(0)->width(), "size");
    // Centred, the base on the bottom edge, each next one 0.8 of a checker above.
    const double b = col->beads().at(0)->width();
    // For the column 100 wide this means x = 50 - 41 = 9 and y = 700 - 82 = 618 for the base, and
    // y = 618 - 65.6 = 552.4 for the second checker.
    QVERIFY(near(col->beads().at(0)->x(), width / 2 - b / 2));
    QVERIFY(near(col->beads().at(0)->y(), 700 - b));
    QVERIFY(near(col->beads().at(1)->y(), 700 - b - 0.8 * b));
    QCOMPARE(col->beads().at(2)->color(), PieceColor::Black);
    s.keep(QStringLiteral("column_%1").arg(int(width)));
}

void TestBackgammonColumn::fifteen_checkers_fill_the_column()
{
    // 82-wide checkers at a step of 65.6 in 410: six fit at the normal step.
    Scene s(COLUMN, QSizeF(100, 410));
    auto *col = qobject_cast<BackgammonColumn *>(s.root.data());
    col->configure(12, C::TopDown);
    // Six checkers need 82 + 5 * 65.6 = 410, exactly the height. Fifteen would need 1000.4, so the
    // step shrinks to (410 - 82) / 14, about 23.4, while the checkers keep their size.
    col->set_beads(15, PieceColor::White, false);
    s.settle();
    QCOMPARE(col->bead_count(), 15);
    QVERIFY(near(col->beads().first()->y(), 0));
    QVERIFY(near(col->beads().last()->y() + col->beads().last()->height(), 410));
    // A lower checker is drawn over the one above it, in both directions.
    QVERIFY(near(col->slot(14, 15).y() - col->slot(13, 15).y(), (410.0 - 82) / 14));
    s.keep(QStringLiteral("column_fifteen"));
    // Lowering the count drops the surplus beads at once, without waiting for a layout.
    col->set_beads(2, PieceColor::White, false);
    QCOMPARE(col->bead_count(), 2);
}

void TestBackgammonColumn::tray_stacks_slices()
{
    Scene s(COLUMN, QSizeF(86, 400));
    auto *col = qobject_cast<BackgammonColumn *>(s.root.data());
    // The flag is set before configure() and set_beads(), so the beads are made and placed as
    // slices from the start.
    col->tray = true;
    col->configure(30, C::TopDown);
    col->set_beads(15, PieceColor::White, false);
    s.settle();
    // Checker size floor(86 * 0.82) = 70; a slice 70 * 40/86 tall, 70 * 27/86 apart.
    const double b = 70;
    const QRectF first = col->slot(0, 15);
    const QRectF second = col->slot(1, 15);
    QVERIFY(near(first.height(), b * 40 / 86));
    // A slice is about 32.6 tall and the next one starts about 22.0 further on, so they overlap.
    // Fifteen take 14 * 22.0 + 32.6, about 340, which fits the column without a smaller step.
    QVERIFY(near(second.y() - first.y(), b * 27 / 86));
    QCOMPARE(col->beads().at(0)->shown_image(), QStringLiteral("WhiteSlice"));
    QCOMPARE(col->beads().at(0)->shadow_image(), QStringLiteral("TrayShadow"));
    // Fifteen slices fit in 400 - 0.3 of a slice at the normal step.
    QVERIFY(col->slot(14, 15).bottom() <= 400 - 0.3 * first.height() + 0.01);
    s.keep(QStringLiteral("column_tray"));
}

void TestBackgammonColumn::markers_and_raised_top()
{
    Scene s(COLUMN, QSizeF(100, 500));
    auto *col = qobject_cast<BackgammonColumn *>(s.root.data());
    col->configure(3, C::BottomUp);
    col->set_state(C::Available);
    QVERIFY(!col->marker_visible()); // nothing to frame on an empty column
    // The pulse depends on the state alone, so it runs even while there is no marker to show.
    QVERIFY(col->pulsing());
    col->set_state(C::Destination);
    QVERIFY(col->marker_visible());
    // On an empty column the marker frames the place the first checker would take, widened by 4 on
    // every side.
    QCOMPARE(col->marker_rect(), col->slot(0, 1).adjusted(-4, -4, 4, 4));
    col->set_beads(2, PieceColor::White, false);
    col->set_state(C::Available);
    // With checkers present, the available state frames the top one: the second of two, which is
    // slot 1.
    QCOMPARE(col->marker_rect(), col->slot(1, 2).adjusted(-4, -4, 4, 4));
    col->set_state(C::Selected);
    col->set_top_selected(true);
    // The ring around the raised checker takes the place of the marker, so the two are not shown
    // together.
    QVERIFY(!col->marker_visible());
    QVERIFY(col->ring_visible());
    QCOMPARE(col->beads().last()->scale(), C::TOP_SELECTED_SCALE);
    // The higher z draws the enlarged top checker over its neighbours in the stack.
    QCOMPARE(col->beads().last()->z(), 1.0);
    // The pulse breathes the fill between 0.65 and 1 of its alpha.
    QList<double> alphas;
    for (int i = 0; i < 40; ++i) {
        frames(1);
        alphas << col->fill_color().alphaF();
    }
    const double top = *std::max_element(alphas.begin(), alphas.end());
    const double low = *std::min_element(alphas.begin(), alphas.end());
    // The samples need not hit the ends of the pulse exactly. They must stay within its range, and
    // the highest must differ from the lowest, which a fill that stands still would fail.
    QVERIFY(top <= C::SELECTED_COLOR.alphaF() + 0.01 && low >= C::SELECTED_COLOR.alphaF() * 0.65 - 0.01 && top > low);
    s.keep(QStringLiteral("column_selected"));
    col->set_state(C::Normal);
    QVERIFY(!col->pulsing());
    QCOMPARE(col->fill_color().alphaF(), 0.0);
    // Raising the top checker is switched by its own call, separate from the state. Ending it
    // restores the scale and hides the ring.
    col->set_top_selected(false);
    QCOMPARE(col->beads().last()->scale(), 1.0);
    QVERIFY(!col->ring_visible());
}

void TestBackgammonColumn::stack_rect_and_detach()
{
    Scene s(COLUMN, QSizeF(100, 500));
    auto *col = qobject_cast<BackgammonColumn *>(s.root.data());
    col->configure(7, C::BottomUp);
    QVERIFY(col->stack_rect_global(0).isEmpty());
    // The rectangle is worked out for the count passed in, not for the beads present; the column
    // is still empty here.
    const QRectF three = col->stack_rect_global(3);
    const QPointF origin = col->mapToScene(QPointF(0, 0));
    // The left edge is (100 - 82) / 2 = 9. Three checkers are 82 + 2 * 65.6 = 213.2 tall and stand
    // on the bottom edge, so the top is at 286.8.
    QCOMPARE(three, QRectF(origin + QPointF(9, 500 - 82 - 2 * 65.6), QSizeF(82, 82 + 2 * 65.6)));
    // An empty column has no top: the position is an empty optional and detaching returns null, so
    // callers must test both.
    QVERIFY(!col->get_top_bead_global_position());
    QCOMPARE(col->detach_top_bead(s.w.host), nullptr);
    col->set_beads(2, PieceColor::Black, false);
    s.settle();
    const QPointF top = *col->get_top_bead_global_position();
    BackgammonBead *bead = col->detach_top_bead(s.w.host);
    QVERIFY(bead);
    QCOMPARE(col->bead_count(), 1);
    QCOMPARE(bead->parentItem(), s.w.host);
    // The bead changes its parent item but keeps its place in the scene, so a flight can start
    // from there without a jump.
    QCOMPARE(bead->mapToScene(QPointF(0, 0)), top);
    const auto next = col->get_next_bead_global_position();
    // With one checker left, the next free place is the one just vacated, and its size is that of
    // a whole checker.
    QCOMPARE(next.first, top);
    QCOMPARE(next.second, QSizeF(82, 82));
    // The column no longer counts the detached bead, so the test that took it also deletes it.
    delete bead;
}

void TestBackgammonColumn::layout_waits_for_a_size()
{
    Scene s(COLUMN, QSizeF(0, 0));
    auto *col = qobject_cast<BackgammonColumn *>(s.root.data());
    col->configure(2, C::BottomUp);
    col->set_beads(2, PieceColor::White, false);
    // The beads exist and are counted before the column has a size, but their width must not yet
    // be the 82 that belongs to a column 100 wide.
    QVERIFY(col->beads().at(0)->width() != 82.0); // not laid out yet
    col->setSize(QSizeF(100, 400));
    s.settle();
    QCOMPARE(col->beads().at(0)->width(), 82.0);
    QVERIFY(near(col->beads().at(0)->y(), 400 - 82));
}

void TestBackgammonColumn::tap_reports_the_code()
{
    Scene s(COLUMN, QSizeF(100, 400));
    auto *col = qobject_cast<BackgammonColumn *>(s.root.data());
    // A negative bar code must arrive in the signal unchanged, just like a point index.
    col->configure(-30, C::BottomUp);
    QSignalSpy taps(col, &BackgammonColumn::column_clicked);
    s.w.click(col);
    QCOMPARE(taps.count(), 1);
    QCOMPARE(taps.at(0).at(0).toInt(), -30);
    // Only the left button counts as a tap, so the number of signals stays at 1.
    s.w.click(col, Qt::RightButton);
    QCOMPARE(taps.count(), 1);
}

QTEST_MAIN(TestBackgammonColumn)
#include "test_backgammon_column.moc"
