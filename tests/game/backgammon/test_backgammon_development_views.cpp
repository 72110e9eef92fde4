/*
 * Opens the board and the game view by themselves in development mode and checks the aids that
 * appear there, and separately drives the tool that edits the positions of the board's halves.
 * Both views are created in two steps, so the development flag, the window and the size are in
 * place before the component completes and the view starts up.
 */
#include "backgammon_scene_fixture.h"
#include "game/backgammon/debug_board_adjuster.h"
#include "game/backgammon/debug_board_bounds.h"
#include "support/log_capture.h"
#include "support/screenshot.h"

#include <QKeyEvent>
#include <QTest>

using namespace bg_test;
using namespace Backgammon;
using M = MockBackgammonScenes;

class TestBackgammonDevelopmentViews : public QObject
{
    Q_OBJECT
private slots:
    void initTestCase() { TestLoop::init_test_env(); }
    void board_alone_shows_its_aids();
    void adjuster_edits_the_halves();
    void game_view_alone_runs_the_fixtures();
};

void TestBackgammonDevelopmentViews::board_alone_shows_its_aids()
{
    WindowFixture w;
    QQmlComponent c(w.engine.get(), BOARD);
    // beginCreate() returns the object before its completion handlers have run. The flag has to be
    // set in that gap, and completeCreate() must follow to finish the object.
    auto *board = qobject_cast<BackgammonBoard *>(c.beginCreate(w.engine->rootContext()));
    QVERIFY2(board, qPrintable(c.errorString()));
    board->set_development_view(true);
    w.show(board);
    board->setSize(QSizeF(720, 506));
    c.completeCreate();
    frames(3);
    w.settle();
    QVERIFY(board->development_aids());
    QVERIFY(board->column_for(0)->label_visible());
    // Labels count from one, so point 0 reads "1". The bar is not a point and shows no label.
    QCOMPARE(board->column_for(0)->label_text(), QStringLiteral("1"));
    QVERIFY(!board->column_for(-30)->label_visible());
    QCOMPARE(board->column_for(11)->bead_count(), 5); // the starting position, at once
    QVERIFY(!board->animating());
    QVERIFY(UiParts::find_item(board, QStringLiteral("DebugOverlay"))->isVisible());
    QVERIFY(UiParts::find_item(board, QStringLiteral("BarOverlay"))->isVisible());
    auto *adjuster = board->findChild<DebugBoardAdjuster *>();
    // An adjuster that merely exists would have nothing to edit; it must also have been bound to
    // the board's halves.
    QVERIFY(adjuster && adjuster->bound());
    Screenshot::keep(w.window, QStringLiteral("board_development_view.png"));
    // An object created through a QQmlComponent belongs to the caller. It is deleted here, while
    // the engine and window of the fixture still exist.
    delete board;
}

void TestBackgammonDevelopmentViews::adjuster_edits_the_halves()
{
    QQuickItem left, right;
    // The adjuster reads and writes the anchors as properties by name, so plain items with four
    // dynamic properties can stand for the board's halves.
    for (QQuickItem *half : {&left, &right})
        for (const char *p : {"anchor_left", "anchor_right", "anchor_top", "anchor_bottom"})
            half->setProperty(p, 0.5);
    DebugBoardAdjuster a;
    a.bind(&left, &right);
    a.set_value(DebugBoardAdjuster::IDX_LEFT_L, 0.02);
    a.recenter();
    // Recentring puts the range 0.05 to each side of the value. For 0.02 that would be -0.03 to
    // 0.07, and the lower end is held at 0.
    QCOMPARE(a.span(DebugBoardAdjuster::IDX_LEFT_L), qMakePair(0.0, 0.07));
    // Top is a single value shared by both halves, whereas the left and right edges belong to one
    // half each, as the next change shows.
    a.set_value(DebugBoardAdjuster::IDX_TOP, 0.07);
    QCOMPARE(left.property("anchor_top").toDouble(), 0.07);
    QCOMPARE(right.property("anchor_top").toDouble(), 0.07);
    a.set_value(DebugBoardAdjuster::IDX_RIGHT_R, 0.9);
    QCOMPARE(right.property("anchor_right").toDouble(), 0.9);
    QCOMPARE(left.property("anchor_right").toDouble(), 0.5);
    a.reset_defaults();
    QCOMPARE(left.property("anchor_left").toDouble(), 0.1544);
    QCOMPARE(right.property("anchor_bottom").toDouble(), 0.9186);
    // Resetting also recentres the ranges, so this one lies around the default 0.5535 without a
    // call to recenter().
    QCOMPARE(a.span(DebugBoardAdjuster::IDX_RIGHT_L), qMakePair(0.5535 - 0.05, 0.5535 + 0.05));
    // The capture has to exist before print_values() runs, since it is what collects the printed
    // lines.
    LogCapture log;
    a.print_values();
    QStringList texts;
    for (const auto &l : log.lines())
        texts << l.text;
    QVERIFY2(texts.join('\n').contains(QStringLiteral("LeftSide: left=0.1544 top=0.0608 right=0.4884 bottom=0.9186")),
             qPrintable(texts.join('\n')));
    // Bounds: nothing without halves.
    DebugBoardBounds bounds;
    QCOMPARE(bounds.half(QStringLiteral("LeftSide")), nullptr);
}

void TestBackgammonDevelopmentViews::game_view_alone_runs_the_fixtures()
{
    WindowFixture w;
    QQmlComponent c(w.engine.get(), GAME_VIEW);
    auto *view = qobject_cast<BackgammonGameController *>(c.beginCreate(w.engine->rootContext()));
    QVERIFY2(view, qPrintable(c.errorString()));
    view->set_development_view(true);
    w.show(view);
    view->setSize(QSizeF(720, 620));
    c.completeCreate();
    frames(3);
    w.settle();
    QVERIFY(view->state_loaded());
    // Two White checkers off the board identify the fixture that the view loads first.
    QCOMPARE(seat(board_state(view->state()), PieceColor::White).pieces_off_board, 2); // WhiteBearOff
    QKeyEvent f4(QEvent::KeyPress, Qt::Key_F4, Qt::NoModifier);
    // sendEvent() delivers the key straight to the view and returns after it is handled. No
    // keyboard focus is needed, and the new selection can be checked on the next line.
    QCoreApplication::sendEvent(view, &f4);
    QCOMPARE(view->selected_from(), -30); // BarPlusDiceThrow: the bar selected with 2 and 5
    QCOMPARE(view->board()->column_for(2)->visual_state(), int(BackgammonColumn::Destination));
    QCOMPARE(view->board()->column_for(5)->visual_state(), int(BackgammonColumn::Destination));
    delete view;
}

QTEST_MAIN(TestBackgammonDevelopmentViews)
#include "test_backgammon_development_views.moc"
