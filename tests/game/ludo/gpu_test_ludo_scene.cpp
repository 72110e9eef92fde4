/*
 * Runs the classic Ludo controller in a window with the real board and dice, and checks what ends
 * up on the screen. init builds a new scene for each test and connects it to the rig's service;
 * push then sends a record from the rig's peer and waits for the controller's state to change.
 * From there the tests compare token positions with target_of, advance animations through
 * TestLoop, and measure pictures grabbed from the window. Most start from scene_state and edit
 * their own copy before pushing the next update.
 */
#include "core/network/message_type.h"
#include "core/services/match_toast.h"
#include "game/ludo/ludo_board.h"
#include "game/ludo/ludo_cell.h"
#include "game/ludo/ludo_dice.h"
#include "game/ludo/ludo_focus_controller.h"
#include "game/ludo/ludo_game_controller.h"
#include "game/ludo/ludo_token.h"
#include "match/powers/power_fx.h"
#include "support/ludo_records.h"
#include "support/picture_measure.h"
#include "support/screenshot.h"
#include "support/service_rig.h"
#include "support/window_fixture.h"

#include <QtQml/qqmlextensionplugin.h>

// The QML text below imports Torva.Game.Ludo, and a plugin linked in statically has to be imported
// in code before the engine can find its module.
Q_IMPORT_QML_PLUGIN(Torva_UiPlugin)
Q_IMPORT_QML_PLUGIN(Torva_Game_LudoPlugin)

using namespace LudoGameState;
using LudoRecords::Desc;
using LudoRecords::move;

namespace {

// The classic controller on the real board, with the local colour the match controller
// would seat (Yellow).
class SceneCtrl : public LudoGameController
{
public:
    // Static because QML creates the controller, so a test has no constructor through which to
    // pass a colour.
    static inline int me = Yellow;
    // Sets the pending index directly, as no power is played in these tests. It has to be called
    // before the state that moves the token is pushed.
    void boost_next_move_of(int token_index) { _pending_speed_boost_token_index = token_index; }

protected:
    int _my_color() const override { return me; }
};

// TestLudoController is the name under which initTestCase registers SceneCtrl. The dice hang 12
// pixels below the 700-pixel controller, outside the board; stacked_tokens_lower_foot_on_top
// checks that they stay clear of it.
const QByteArray SCENE = R"(import QtQuick
import Torva.Game.Ludo
import Test.Ludo
TestLudoController {
    objectName: "Inner"
    width: 700; height: 700
    board: board
    dice_visual: dice
    LudoBoard { id: board; objectName: "Board"; anchors.fill: parent }
    LudoDice { id: dice; objectName: "DiceVisual"; anchors { top: parent.bottom; topMargin: 12; horizontalCenter: parent.horizontalCenter } }
})";

// Yellow after a 6 with a Blue token on 36 and two Red tokens on one cell.
Desc scene_state()
{
    Desc d = LudoRecords::four_seats();
    d.turn = Yellow;
    d.needs_roll = 0;
    d.dice = 6;
    // Track -1 is the start slot and 72 the centre, as target_of maps them; other numbers are
    // cells of the track.
    d.seats[Yellow].tracks = {-1, 5, 30, -1};
    d.seats[Blue].tracks = {36, -1, -1, 72};
    // Three Red tokens share cell 10, which gives the stacking test its slots 0, 1 and 2.
    d.seats[Red].tracks = {10, 10, 10, -1};
    LudoRecords::offer(d, move(StartToken, Yellow, 0, -1, 26));
    // Token 2 goes from 30 to 36 with the 6, onto the cell where Blue token 0 stands. The MoveId
    // lets the tap test see that the offered move is sent back whole.
    LudoRecords::offer(d, move(MoveOnTrack, Yellow, 2, 30, 36, {{"MoveId", "m7"}}));
    return d;
}

} // namespace

class GpuTestLudoScene : public QObject
{
    Q_OBJECT
private slots:
    void initTestCase()
    {
        TestLoop::init_test_env();
        // Has to happen before the first init, since the import of Test.Ludo in the scene finds
        // nothing until the type is registered.
        qmlRegisterType<SceneCtrl>("Test.Ludo", 1, 0, "TestLudoController");
    }
    void init()
    {
        ui = std::make_unique<WindowFixture>();
        QVERIFY(rig.start());
        // The controller becomes a child of ui->host but is also deleted by hand in cleanup, which
        // is why it is held in a QPointer.
        ctrl = qobject_cast<LudoGameController *>(ui->make(SCENE, ui->host));
        QVERIFY(ctrl && ctrl->board());
        ctrl->set_service(rig.ludo.get());
        // The sink is static and captures this test object, so cleanup has to reset it.
        MatchToast::sink = [this](const QString &m, int) { toasts << m; };
        toasts.clear();
    }
    void cleanup()
    {
        MatchToast::sink = nullptr;
        // The controller holds a plain pointer to the rig's service, so it goes first, then the
        // rig, then the window. Deleting it also takes it out of its parent, so ui.reset does not
        // delete it again.
        delete ctrl.data();
        rig.stop();
        ui.reset();
    }

    void first_state_placed_then_moves_and_captures();
    void speed_boost_move_leaves_a_trail();
    void stacked_tokens_lower_foot_on_top();
    void real_taps_send_the_offered_move();
    void selection_lights_and_focus();
    void focus_dims_and_lets_taps_through();

private:
    // The wait ends only when the state differs from the one before, so a record that changes
    // nothing fails here after the timeout. A failed QVERIFY returns from this helper alone; the
    // calling test goes on and has its own checks to stop it.
    void push(int type, const QJsonObject &data)
    {
        const QJsonObject before = ctrl->state();
        rig.peer->push(type, data);
        QVERIFY(TestLoop::wait_for([&] { return ctrl->state() != before; }));
    }
    // Gives the position a token should have at rest, in the board's coordinates. A track without
    // a cell, such as 99, must not be passed in, because no cell would be found for it.
    QPointF target_of(int color, int index, int track) const
    {
        LudoBoard *b = ctrl->board();
        LudoCell *c = track == -1 ? b->get_start_slot(color, index)
                                  : (track == 72 ? b->get_center_for_color(color) : b->get_cell_by_track_index(track));
        // A token's position is its top left corner, so half its size, 32 pixels each way, is
        // taken from the cell's centre.
        return b->get_cell_center_local(c) - QPointF(32, 32);
    }
    QImage shot(const QString &name)
    {
        // Settling first lets pending changes reach the picture; otherwise the grab could show the
        // scene as it was before the last step.
        ui->settle();
        const QImage img = ui->window->grabWindow();
        Screenshot::keep(img, QStringLiteral("ludo_scene_") + name + ".png");
        return img;
    }
    static QRect box_of(QQuickItem *item)
    {
        return item->mapRectToScene(QRectF(0, 0, item->width(), item->height())).toAlignedRect();
    }
    // A pawn drawn: its art's box holds coloured pixels.
    static bool pawn_drawn(const QImage &img, LudoToken *t)
    {
        // Only the art's box is measured, so the colours of the cells round the pawn do not count.
        QQuickItem *art = UiParts::find_item(t, QStringLiteral("Art"));
        return art && Screenshot::colourful(img.copy(box_of(art))) > 15;
    }

    std::unique_ptr<WindowFixture> ui;
    ServiceRig rig;
    QPointer<LudoGameController> ctrl;
    QStringList toasts;
};

void GpuTestLudoScene::first_state_placed_then_moves_and_captures()
{
    Desc d = scene_state();
    // 99 is neither a start slot, the centre nor a cell of the track, so the board has nowhere to
    // put this token.
    d.seats[Green].tracks = {99, -1, -1, -1};
    push(MessageType::LUDO_SESSION_START, LudoRecords::session_start("g1", LudoRecords::state(d)));
    LudoBoard *b = ctrl->board();
    // Placed at once, without animation.
    QCOMPARE(b->get_token(Yellow, 1)->position(), target_of(Yellow, 1, 5));
    QCOMPARE(b->get_token(Blue, 0)->position(), target_of(Blue, 0, 36));
    QVERIFY(b->get_token(Blue, 3)->finished());
    QVERIFY(!b->get_token(Blue, 0)->finished());
    // A track with no cell leaves the token where it stood.
    const QPointF green_before = b->get_token(Green, 0)->position();
    QCOMPARE(green_before, target_of(Green, 0, -1));
    const QImage first = shot("first_state");
    // The board's art fills its box, and the pawns stand on it.
    const QRect board_box = box_of(b);
    // A pixel near the top right corner of the window serves as the background colour. The ink
    // must then fill the board's box as far as that box lies inside the picture, since rounding
    // outwards can push it past the edge.
    QCOMPARE(PictureMeasure::ink_box(first, board_box, first.pixelColor(first.width() - 4, 4)).size(),
             board_box.intersected(first.rect()).size());
    for (int colour : {Yellow, Blue, Red})
        QVERIFY2(pawn_drawn(first, b->get_token(colour, 0)), qPrintable(QString::number(colour)));

    // Yellow 1 is captured (5 -> -1), Yellow 2 moves on.
    d.seats[Yellow].tracks = {-1, -1, 36, -1};
    d.turn = Blue;
    d.moves = {};
    push(MessageType::LUDO_STATE_UPDATE, LudoRecords::update(LudoRecords::state(d)));
    // Stops part of the way through the animations for a picture; the two seconds after it let the
    // moves and the capture finish before positions are compared.
    TestLoop::step(0.2);
    shot("capture_midway");
    TestLoop::step(2.0);
    QCOMPARE(b->get_token(Yellow, 1)->position(), target_of(Yellow, 1, -1));
    // A captured token must end fully opaque, whatever the capture effect did to it on the way.
    QCOMPARE(b->get_token(Yellow, 1)->opacity(), 1.0);
    QCOMPARE(b->get_token(Yellow, 2)->position(), target_of(Yellow, 2, 36));
    QCOMPARE(b->get_token(Green, 0)->position(), green_before);
}

void GpuTestLudoScene::speed_boost_move_leaves_a_trail()
{
    Desc d = scene_state();
    push(MessageType::LUDO_SESSION_START, LudoRecords::session_start("g1", LudoRecords::state(d)));
    // ctrl is typed as the base controller, but the scene always creates a SceneCtrl, so the cast
    // holds.
    static_cast<SceneCtrl *>(ctrl.data())->boost_next_move_of(2);
    // Yellow 2 moves under the boost, Yellow 1 beside it without one.
    d.seats[Yellow].tracks = {-1, 9, 36, -1};
    d.turn = Blue;
    d.moves = {};
    push(MessageType::LUDO_STATE_UPDATE, LudoRecords::update(LudoRecords::state(d)));
    LudoToken *boosted = ctrl->board()->get_token(Yellow, 2);
    LudoToken *plain = ctrl->board()->get_token(Yellow, 1);
    TestLoop::step(0.1);
    QPointer<TrailFx> trail = boosted->findChild<TrailFx *>(QStringLiteral("SpeedBoostTrail"));
    QVERIFY(trail);
    QCOMPARE(trail->variant(), int(TrailFx::SpeedBoost));
    QVERIFY(trail->emitting());
    // Particles live in the space of the token's parent, so those already emitted stay behind
    // while the token moves on. In the token's own space they would travel along with it.
    QCOMPARE(trail->particle_space(), boosted->parentItem());
    QVERIFY(!plain->findChild<TrailFx *>());
    // It stops when the token arrives and is gone half a second later.
    QVERIFY(TestLoop::step_until([&] { return boosted->position() == target_of(Yellow, 2, 36); }, 3.0, 1.0 / 60));
    // One more frame after arrival gives the token's end of move time to reach the trail.
    TestLoop::step(1.0 / 60);
    QVERIFY(trail && !trail->emitting());
    TestLoop::step(0.6, 1.0 / 60);
    // The QPointer turns null once the trail is really deleted, which may need the event loop to
    // run and not just the animation clock.
    QVERIFY(TestLoop::wait_for([&] { return trail.isNull(); }));
    // The boost was for one move only.
    d.seats[Yellow].tracks = {-1, 9, 40, -1};
    // Yellow 2 moves again, from 36 to 40, so a boost that had not been used up would show as a
    // new trail.
    push(MessageType::LUDO_STATE_UPDATE, LudoRecords::update(LudoRecords::state(d)));
    TestLoop::step(0.1);
    QVERIFY(!boosted->findChild<TrailFx *>());
}

void GpuTestLudoScene::stacked_tokens_lower_foot_on_top()
{
    push(MessageType::LUDO_SESSION_START, LudoRecords::session_start("g1", LudoRecords::state(scene_state())));
    LudoBoard *b = ctrl->board();
    QList<LudoToken *> red{b->get_token(Red, 0), b->get_token(Red, 1), b->get_token(Red, 2)};
    for (int j = 0; j < 3; ++j) {
        // Slots follow the token index within the cell.
        QCOMPARE(red[j]->stack_slot(), j);
        QCOMPARE(red[j]->stack_count(), 3);
    }
    // The token whose foot is lower on the screen is drawn over the others.
    QList<LudoToken *> by_foot = red;
    std::sort(by_foot.begin(), by_foot.end(), [&](LudoToken *x, LudoToken *y) {
        // All three share the same cell centre, so only stack_offset decides the order. Feet at
        // the same height are ordered by x, with the one further right on top.
        const QPointF fx = b->mapToScene(target_of(Red, 0, 10) + QPointF(32, 32)) + x->stack_offset();
        const QPointF fy = b->mapToScene(target_of(Red, 0, 10) + QPointF(32, 32)) + y->stack_offset();
        return fx.y() != fy.y() ? fx.y() < fy.y() : fx.x() < fy.x();
    });
    QVERIFY(by_foot[0]->z() < by_foot[1]->z());
    QVERIFY(by_foot[1]->z() < by_foot[2]->z());
    // Yellow 0 and Yellow 3 are both at the start but have a slot each, so neither counts as
    // stacked.
    QCOMPARE(b->get_token(Yellow, 0)->stack_count(), 1);
    // The flat dice stand off the board, clear of its centre.
    QQuickItem *dice = ctrl->dice_visual();
    QVERIFY(dice->isVisible());
    QVERIFY(!dice->mapRectToScene(QRectF(0, 0, dice->width(), dice->height()))
                 .intersects(b->mapRectToScene(QRectF(0, 0, b->width(), b->height()))));
    // The three stand on their cell (an edge cell of the track): none reaches past it
    // by more than a few pixels, none off the board.
    LudoCell *cell = b->get_cell_by_track_index(10);
    const QRectF cell_box = cell->mapRectToScene(QRectF(0, 0, cell->width(), cell->height())).adjusted(-4, -4, 4, 4);
    for (LudoToken *t : red) {
        QQuickItem *art = UiParts::find_item(t, QStringLiteral("Art"));
        QVERIFY(art);
        const QRectF art_box = art->mapRectToScene(QRectF(0, 0, art->width(), art->height()));
        // The drawn pawn fills the middle of its box: its sides and top hold no pawn.
        const QRectF pawn = art_box.adjusted(art_box.width() * 0.2, art_box.height() * 0.2, -art_box.width() * 0.2, 0);
        // The trimmed box loses a fifth of its width on each side and a fifth of its height at the
        // top, but keeps its bottom, where the foot stands. A box of 50 by 50 leaves 30 by 40,
        // which must lie inside the cell grown by 4 pixels.
        QVERIFY2(cell_box.contains(pawn), qPrintable(QStringLiteral("pawn %1,%2 %3x%4 cell %5,%6 %7x%8")
                                                         .arg(pawn.x()).arg(pawn.y()).arg(pawn.width()).arg(pawn.height())
                                                         .arg(cell_box.x()).arg(cell_box.y()).arg(cell_box.width()).arg(cell_box.height())));
    }
    const QImage three = shot("three_on_a_cell");
    for (LudoToken *t : red)
        QVERIFY(pawn_drawn(three, t));
}

void GpuTestLudoScene::real_taps_send_the_offered_move()
{
    push(MessageType::LUDO_SESSION_START, LudoRecords::session_start("g1", LudoRecords::state(scene_state())));
    LudoBoard *b = ctrl->board();
    emit b->get_token(Yellow, 2)->clicked(b->get_token(Yellow, 2));
    emit b->get_cell_by_track_index(40)->clicked(b->get_cell_by_track_index(40)); // unlit
    // Frames reach the peer through the event loop, so it has to run for a moment before an empty
    // list proves that nothing was sent.
    TestLoop::pump(20);
    QVERIFY(rig.peer->frames_of(MessageType::LUDO_GAME_MOVE).empty());
    LudoCell *dest = b->get_cell_by_track_index(36);
    emit dest->clicked(dest);
    QVERIFY(rig.until_frames(MessageType::LUDO_GAME_MOVE));
    const QJsonObject sent = rig.peer->frames_of(MessageType::LUDO_GAME_MOVE).front().env.data.value("Move").toObject();
    // The whole object is compared, so a move rebuilt from the tapped cell without its MoveId
    // would fail.
    QCOMPARE(sent, move(MoveOnTrack, Yellow, 2, 30, 36, {{"MoveId", "m7"}}));
}

void GpuTestLudoScene::selection_lights_and_focus()
{
    push(MessageType::LUDO_SESSION_START, LudoRecords::session_start("g1", LudoRecords::state(scene_state())));
    LudoBoard *b = ctrl->board();
    LudoToken *t = b->get_token(Yellow, 2);
    const QImage unlit = shot("before_selection");
    emit t->clicked(t);
    QVERIFY(b->get_cell_by_track_index(36)->highlighted());
    QVERIFY(!b->get_cell_by_track_index(40)->highlighted());
    // Gives the light time to come up before the picture is taken.
    TestLoop::step(0.5);
    const QImage lit = shot("selection");
    // The destination is lit on the board; a cell not offered looks as it did.
    const QRect dest = box_of(b->get_cell_by_track_index(36));
    const QRect other = box_of(b->get_cell_by_track_index(40));
    // At least a quarter of the cell's pixels must change: in a cell of 40 by 40, more than 400 of
    // 1600. The Blue token on 36 covers part of the cell, so the whole of it cannot be expected
    // to.
    QVERIFY2(PictureMeasure::changed(unlit, lit, dest) > dest.width() * dest.height() / 4,
             qPrintable(QString::number(PictureMeasure::changed(unlit, lit, dest))));
    QCOMPARE(PictureMeasure::changed(unlit, lit, other), 0);
    // A new state clears the selection and the lights.
    Desc next = scene_state();
    // push needs a state that differs from the last one, and the count of sixes is enough for that
    // while the tokens and offered moves stay the same.
    next.sixes = 1;
    push(MessageType::LUDO_STATE_UPDATE, LudoRecords::update(LudoRecords::state(next)));
    QVERIFY(!b->get_cell_by_track_index(36)->highlighted());
    QCOMPARE(ctrl->selected_token().index, -1);
}

void GpuTestLudoScene::focus_dims_and_lets_taps_through()
{
    LudoBoard *b = ctrl->board();
    const QImage bright = shot("before_focus");
    // The test drives its own focus controller on the board. No state has been pushed, so the
    // tokens are still where the scene first put them.
    LudoFocusController focus(b, nullptr, ctrl->dice_visual());
    // Leaving while off touches nothing.
    b->get_token(Red, 0)->set_dimmed(true);
    // The dim set by hand on Red 0 acts as a marker: an exit that reset the board without an
    // active focus would clear it.
    focus.exit_focus();
    QVERIFY(b->get_token(Red, 0)->dimmed());
    b->get_token(Red, 0)->set_dimmed(false);

    // Three empty lists: every cell and token dimmed and not taking taps.
    focus.enter_focus();
    QVERIFY(focus.is_active());
    for (LudoCell *c : b->all_cells()) {
        QVERIFY(c->dimmed());
        // Dimmed cells accept no buttons, so a tap on them falls through to whatever lies beneath.
        QCOMPARE(c->acceptedMouseButtons(), Qt::NoButton);
    }
    for (LudoToken *t : b->all_tokens())
        QVERIFY(t->dimmed() && t->acceptedMouseButtons() == Qt::NoButton);
    // The picture and the pickup layer take the dim; the flat dice stay readable.
    QCOMPARE(b->background()->property("tint").value<QColor>(), LudoFocusController::DIM);
    QCOMPARE(b->power_overlay_container()->property("tint").value<QColor>(), LudoFocusController::DIM);
    const QImage dimmed = shot("focus_all_dimmed");
    // Still drawn (the board's art fills its box, the pawns stand on it), and dimmed: most
    // of the board differs from the bright one.
    const QRect board_box = box_of(b).intersected(dimmed.rect());
    QCOMPARE(PictureMeasure::ink_box(dimmed, board_box, dimmed.pixelColor(dimmed.width() - 4, 4)).size(), board_box.size());
    QVERIFY(pawn_drawn(dimmed, b->get_token(Red, 0)));
    QVERIFY(PictureMeasure::changed(bright, dimmed, board_box) > board_box.width() * board_box.height() / 2);

    // Again with other lists: exactly the second set is bright.
    LudoToken *yellow2 = b->get_token(Yellow, 2);
    LudoCell *c36 = b->get_cell_by_track_index(36);
    // The second call comes without an exit in between. It has to dim what the first one left
    // bright, or Yellow 0 and cell 5 would stay lit.
    focus.enter_focus({b->get_token(Yellow, 0)}, {}, {b->get_cell_by_track_index(5)});
    focus.enter_focus({yellow2}, {}, {c36});
    for (LudoToken *t : b->all_tokens())
        QCOMPARE(t->dimmed(), t != yellow2);
    for (LudoCell *c : b->all_cells())
        QCOMPARE(c->dimmed(), c != c36);
    // A bright cell must take taps again, even though the first call to enter_focus had switched
    // them off.
    QCOMPARE(c36->acceptedMouseButtons(), Qt::LeftButton);
    QVERIFY(b->get_cell_by_track_index(5)->dimmed());

    focus.exit_focus();
    QVERIFY(!focus.is_active());
    // White is the tint of an undimmed layer, so both layers have to return to it along with the
    // cells and tokens.
    QCOMPARE(b->background()->property("tint").value<QColor>(), QColor(Qt::white));
    QCOMPARE(b->power_overlay_container()->property("tint").value<QColor>(), QColor(Qt::white));
    for (LudoCell *c : b->all_cells())
        QVERIFY(!c->dimmed() && c->acceptedMouseButtons() == Qt::LeftButton);
    for (LudoToken *t : b->all_tokens())
        QVERIFY(!t->dimmed() && t->acceptedMouseButtons() == Qt::LeftButton);
}

QTEST_MAIN(GpuTestLudoScene)
#include "gpu_test_ludo_scene.moc"
