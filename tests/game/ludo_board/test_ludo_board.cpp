/*
 * Checks the Ludo board's cell numbering and lookups, its turn for the local colour, and how it
 * answers pickups, highlights, taps and idle effects. The board tests each build their own window
 * and board, either the full generated one or a small hand-made one with a single centre, so none
 * relies on what another left behind. The layout and pulse tests need no window. Animated values
 * are read after stepping frames by a set time. The tests that change the pickup catalogue or the
 * debug flags, which outlive a board, put them back at their end.
 */
#include "core/dev_flags.h"
#include "core/frame_ticker.h"
#include "game/ludo/ludo_board.h"
#include "game/ludo/ludo_board_colors.h"
#include "game/ludo/ludo_cell.h"
#include "game/ludo/ludo_cell_config.h"
#include "game/ludo/ludo_token.h"
#include "match/ludo_power_catalog.h"
#include "shared/catalog/power_pickup_catalog.h"
#include "support/test_loop.h"
#include "support/window_fixture.h"

#include <QSignalSpy>
#include <QTest>

namespace {

// The size the unit figures below go with: half this width gives a pawn scale of 0.5, and a pawn's
// box is 64 units across.
const QByteArray BOARD = "import QtQuick\nimport Torva.Game.Ludo\nLudoBoard { width: 1040; height: 1040 }";

// A board with one shared centre cell, two ring cells and a yard slot of ours.
const QByteArray ONE_CENTRE = R"(import QtQuick
import Torva.Game.Ludo
LudoBoardBase {
    width: 640; height: 640
    LudoCell { objectName: "C"; type: LudoCellType.Center; x: 288; y: 288 }
    LudoCell { objectName: "T5"; type: LudoCellType.Track; track_index: 5; x: 0; y: 0 }
    LudoCell { objectName: "H52"; type: LudoCellType.HomePath; track_index: 52; x: 64; y: 0 }
    LudoCell { objectName: "S"; type: LudoCellType.StartPosition; cell_owner: 1; cell_index: 2; x: 128; y: 0 }
    Item { objectName: "PowerCellOverlayContainer"; anchors.fill: parent }
    Item { objectName: "TokenContainer"; anchors.fill: parent
        LudoToken { token_color: 1; token_index: 2 }
    }
})";

void frames(double seconds) { TestLoop::step(seconds, 1.0 / 60); }

} // namespace

class TestLudoBoard : public QObject
{
    Q_OBJECT
private slots:
    void initTestCase() { TestLoop::init_test_env(); }

    void generated_layout_follows_the_numbering();
    void board_indexes_every_cell_and_token();
    void one_centre_board_lights_its_centre();
    // Qt Test calls the _data slot first and then runs turns_for_each_colour once for each row it
    // added; the matching name is what ties them together.
    void turns_for_each_colour_data();
    void turns_for_each_colour();
    void pawn_scale_follows_width();
    void pickups_pop_only_new_cells();
    void pickup_icon_follows_the_chosen_look();
    void goal_marker_moves_between_centres();
    void highlight_pulses_and_dim_waits();
    void tap_on_pawn_above_its_cell();
    void cell_click_and_debug_labels();
    void idle_effects_start_and_stop();
    void f3_toggles_design_in_debug();
};

// Works on the plain list of cell configs: it gathers the numbers and grid positions in one pass,
// then checks the shape of the ring, the corners and the home paths from the positions.
void TestLudoBoard::generated_layout_follows_the_numbering()
{
    const QList<LudoCellConfig> cells = LudoCellLayout::generated();
    QSet<int> ring, home;
    QHash<int, QPoint> at;
    int yard_slots = 0, centres = 0;
    for (const LudoCellConfig &c : cells) {
        // The whole board fits a 15 x 15 grid, whose middle cell is (7, 7).
        QVERIFY(c.grid_x >= 0 && c.grid_x < 15 && c.grid_y >= 0 && c.grid_y < 15);
        if (c.type == LudoCellType::Track)
            ring.insert(c.track_index);
        if (c.type == LudoCellType::HomePath) {
            home.insert(c.track_index);
            // Each colour has five home steps after the 52 ring cells: owner 3 at step 2 is 52 +
            // 10 + 2 = 64, and the last, owner 4 at step 4, is 71.
            QCOMPARE(c.track_index, 52 + 5 * (c.owner - 1) + c.cell_index);
        }
        if (c.type == LudoCellType::Track || c.type == LudoCellType::HomePath)
            at.insert(c.track_index, QPoint(c.grid_x, c.grid_y));
        yard_slots += c.type == LudoCellType::StartPosition;
        centres += c.type == LudoCellType::Center;
    }
    // The sets drop duplicates, so these sizes count distinct numbers. A number used twice in
    // place of another would make a set too small.
    QCOMPARE(ring.size(), 52);
    QCOMPARE(home.size(), 20);
    QCOMPARE(yard_slots, 16);
    QCOMPARE(centres, 4);
    // The ring is one clockwise loop of neighbouring cells.
    for (int i = 0; i < 52; ++i) {
        // The modulo closes the loop from 51 back to 0. A step may be straight or diagonal by one
        // cell; a straight jump of two, which also has a Manhattan length of 2, fails.
        const QPoint d = at[(i + 1) % 52] - at[i];
        QVERIFY2(d.manhattanLength() == 1 || (std::abs(d.x()) == 1 && std::abs(d.y()) == 1),
                 qPrintable(QStringLiteral("gap after %1").arg(i)));
    }
    // Corners: Red's start top left, Blue's top right, Yellow's bottom right, Green's bottom left.
    QVERIFY(at[0].x() < 7 && at[0].y() < 7);
    // Taken with the unbroken loop, the corners at 0, 13, 26 and 39 give the ring its clockwise
    // direction.
    QVERIFY(at[13].x() > 7 && at[13].y() < 7);
    QVERIFY(at[26].x() > 7 && at[26].y() > 7);
    QVERIFY(at[39].x() < 7 && at[39].y() > 7);
    // Each home path's step 0 lies beside the ring cell where its colour turns in (the
    // middle cell of its arm's end, two before its start) and runs towards the centre.
    const int starts[] = {26, 13, 0, 39}; // Yellow, Blue, Red, Green
    for (int c = 1; c <= 4; ++c) {
        // Adding 50 modulo 52 steps back two cells without going below zero: Red's 0 gives 50,
        // Yellow's 26 gives 24.
        const QPoint entry = at[(starts[c - 1] + 50) % 52];
        QCOMPARE((at[LudoCellLayout::home_index(c, 0)] - entry).manhattanLength(), 1);
        const QPoint last = at[LudoCellLayout::home_index(c, 4)];
        // The last step stops one cell short of the middle: a path coming in from the left along
        // row 7 holds columns 1 to 5, and 7 - 5 = 2.
        QCOMPARE((last - QPoint(7, 7)).manhattanLength(), 2);
    }
}

void TestLudoBoard::board_indexes_every_cell_and_token()
{
    WindowFixture w(1100, 1100);
    auto *board = qobject_cast<LudoBoard *>(w.make(BOARD, w.host));
    QVERIFY(board);
    TestLoop::pump(1);
    QCOMPARE(board->all_cells().size(), 52 + 20 + 16 + 4);
    QCOMPARE(board->all_tokens().size(), 16);
    // Ring and home path share one run of numbers, 0 to 71, with no gap.
    for (int i = 0; i < 72; ++i)
        QVERIFY2(board->get_cell_by_track_index(i), qPrintable(QString::number(i)));
    // 72 means the centre when tracks are highlighted for a colour, but a lookup by number finds
    // no cell for it, just as for 99.
    QVERIFY(!board->get_cell_by_track_index(72));
    QVERIFY(!board->get_cell_by_track_index(99));
    for (int c = 1; c <= 4; ++c) {
        QCOMPARE(board->get_center_for_color(c)->cell_owner(), c);
        for (int s = 0; s < 4; ++s) {
            QVERIFY(board->get_start_slot(c, s));
            LudoToken *t = board->get_token(c, s);
            QVERIFY(t);
            // Until placed, a pawn waits on its yard slot, its top-left 32 units off the centre.
            QCOMPARE(t->position() + QPointF(32, 32), board->get_cell_center_local(board->get_start_slot(c, s)));
        }
    }
    // An owner or index out of range gives null and isn't clamped to the nearest valid one.
    QVERIFY(!board->get_start_slot(5, 0));
    QVERIFY(!board->get_token(1, 4));
    QCOMPARE(board->get_cell_by_track_index(26)->cell_owner(), int(LudoBoard::Yellow));
}

// Covers a board whose one centre has no owner: asking for a colour's centre falls back to it,
// while the trophy doesn't.
void TestLudoBoard::one_centre_board_lights_its_centre()
{
    WindowFixture w(700, 700);
    auto *board = qobject_cast<LudoBoard *>(w.make(ONE_CENTRE, w.host));
    QVERIFY(board);
    TestLoop::pump(1);
    auto *centre = qobject_cast<LudoCell *>(UiParts::find_item(board, QStringLiteral("C")));
    auto *t5 = qobject_cast<LudoCell *>(UiParts::find_item(board, QStringLiteral("T5")));
    QCOMPARE(board->get_center(), centre);
    QCOMPARE(board->get_center_for_color(LudoBoard::Red), centre);
    // With a colour given, 72 lights that colour's centre. 40 has no cell on this small board and
    // is passed over.
    board->highlight_tracks({5, 72, 40}, LudoBoard::Red);
    QVERIFY(centre->highlighted());
    QVERIFY(t5->highlighted());
    // A new call replaces the old highlights, so the centre and cell 5 go out without
    // clear_highlights().
    board->highlight_tracks({52});
    QVERIFY(!centre->highlighted());
    QVERIFY(!t5->highlighted());
    QVERIFY(board->get_cell_by_track_index(52)->highlighted());
    board->clear_highlights();
    for (LudoCell *c : board->all_cells())
        QVERIFY(!c->highlighted());
    // A colour without a centre of its own gets no trophy on the shared one.
    board->set_goal_marker(LudoBoard::Yellow);
    QVERIFY(centre->decal_source().isEmpty());
}

void TestLudoBoard::turns_for_each_colour_data()
{
    QTest::addColumn<int>("color");
    QTest::addColumn<double>("degrees");
    QTest::newRow("none") << 0 << 0.0;
    QTest::newRow("green") << 4 << 0.0;
    QTest::newRow("yellow") << 1 << 90.0;
    QTest::newRow("blue") << 2 << 180.0;
    QTest::newRow("red") << 3 << -90.0;
}

void TestLudoBoard::turns_for_each_colour()
{
    QFETCH(int, color);
    QFETCH(double, degrees);
    WindowFixture w(1100, 1100);
    auto *board = qobject_cast<LudoBoard *>(w.make(BOARD, w.host));
    TestLoop::pump(1);
    board->render_power_cells({QVariantMap{{"TrackIndex", 3}}});
    board->set_goal_marker(color);
    board->set_local_color(color);
    // The turn brings the local yard to the bottom left. Yellow's yard is bottom right, and a
    // positive angle turns clockwise, so a quarter turn does it; Red's is top left and needs -90.
    QCOMPARE(board->rotation(), degrees);
    QCOMPARE(board->transformOrigin(), QQuickItem::Center);
    // Pawns, pickups and trophy turn by the opposite angle, which cancels the board's and keeps
    // them upright on screen.
    for (LudoToken *t : board->all_tokens())
        QCOMPARE(t->upright_angle(), -degrees);
    QCOMPARE(board->pickup_images().first()->rotation(), -degrees);
    if (color) {
        LudoCell *goal = board->get_center_for_color(color);
        QVERIFY(!goal->decal_source().isEmpty());
        QCOMPARE(goal->decal_rotation(), -degrees);
    }
    // The local corner ends up bottom left on screen: its yard's first slot maps there.
    if (color) {
        w.settle();
        // (32, 32) is the middle of a 64-unit cell. The board turns about its centre, so the
        // centre of its scene box is a fixed point to compare against.
        const QPointF slot = board->get_start_slot(color, 0)->mapToScene(QPointF(32, 32));
        const QRectF on_screen = board->mapRectToScene(QRectF(0, 0, 1040, 1040));
        QVERIFY(slot.x() < on_screen.center().x());
        QVERIFY(slot.y() > on_screen.center().y());
    }
}

void TestLudoBoard::pawn_scale_follows_width()
{
    WindowFixture w(1100, 1100);
    auto *board = qobject_cast<LudoBoard *>(w.make(BOARD, w.host));
    TestLoop::pump(1);
    board->render_power_cells({QVariantMap{{"TrackIndex", 3}}});
    board->setWidth(520);
    board->setHeight(520);
    QCOMPARE(board->pawn_scale(), 0.5);
    LudoToken *t = board->get_token(1, 0);
    QCOMPARE(t->pawn_scale(), 0.5);
    QCOMPARE(t->upright_scale(), 0.5);
    // The pickup follows the new width without another render_power_cells(): half of 48 is 24.
    QCOMPARE(board->pickup_images().first()->width(), 24.0);
    board->setWidth(0);
    // A width of 0, as before layout, gives full scale and not zero.
    QCOMPARE(board->pawn_scale(), 1.0);
    t->set_pawn_scale(0.01);
    // The pawn's own setter has a floor of 0.1, so 0.01 is raised to it.
    QCOMPARE(t->pawn_scale(), 0.1);
}

// Reads each pickup's "pop" property, which runs from 0 when the pop starts to 1 when it is done.
// Only a cell that wasn't in the previous render may start from 0.
void TestLudoBoard::pickups_pop_only_new_cells()
{
    WindowFixture w(1100, 1100);
    auto *board = qobject_cast<LudoBoard *>(w.make(BOARD, w.host));
    TestLoop::pump(1);
    auto pops = [&] {
        QList<double> out;
        for (QQuickItem *p : board->pickup_images())
            out.append(p->property("pop").toDouble());
        return out;
    };
    board->render_power_cells({QVariantMap{{"TrackIndex", 3}}, QVariantMap{{"TrackIndex", 20}}});
    QCOMPARE(board->pickup_images().size(), 2);
    QCOMPARE(pops(), (QList<double>{1, 1})); // the first render pops nothing
    QCOMPARE(board->pickup_images()[0]->objectName(), QStringLiteral("PowerOverlay_0"));
    const QPointF c3 = board->get_cell_center_local(board->get_cell_by_track_index(3));
    QQuickItem *p0 = board->pickup_images()[0];
    // The pickup's position is in its container's space, so its middle is mapped to the board
    // before it is compared with the cell's centre.
    QCOMPARE(board->power_overlay_container()->mapToItem(board, p0->position() + QPointF(p0->width() / 2, p0->height() / 2)), c3);
    board->render_power_cells({QVariantMap{{"TrackIndex", 3}}, QVariantMap{{"TrackIndex", 20}}});
    QCOMPARE(pops(), (QList<double>{1, 1}));
    board->render_power_cells({QVariantMap{{"TrackIndex", 3}}, QVariantMap{{"TrackIndex", 20}}, QVariantMap{{"TrackIndex", 44}}});
    // Cells 3 and 20 were already shown and stay at 1; 44 is new and starts at 0.
    QCOMPARE(pops(), (QList<double>{1, 1, 0}));
    frames(0.4);
    QCOMPARE(pops()[2], 1.0);
    // Fewer cells hide the surplus; a pickup where no cell is hides too.
    board->render_power_cells({QVariantMap{{"TrackIndex", 99}}});
    // Pickup items are kept for reuse: the list stays at its largest size so far, and callers must
    // check visibility, not count.
    QCOMPARE(board->pickup_images().size(), 3);
    for (QQuickItem *p : board->pickup_images())
        QVERIFY(!p->isVisible());
    board->render_power_cells({});
    QCOMPARE(board->pickup_images().size(), 3);
}

void TestLudoBoard::pickup_icon_follows_the_chosen_look()
{
    WindowFixture w(1100, 1100);
    auto *board = qobject_cast<LudoBoard *>(w.make(BOARD, w.host));
    TestLoop::pump(1);
    PowerPickupCatalog::set_selected(QStringLiteral("gift"));
    board->render_power_cells({QVariantMap{{"TrackIndex", 3}}});
    QVERIFY(board->pickup_images()[0]->property("source").toUrl().toString().contains(u"icon_pickup_gift"));
    PowerPickupCatalog::set_selected(QStringLiteral("orb"));
    // Changing the look in the catalogue is followed by this call, which gives the pickup already
    // on the board its new icon without a new render.
    board->refresh_power_pickup_icons();
    QVERIFY(board->pickup_images()[0]->property("source").toUrl().toString().contains(u"icon_pickup_orb"));
    // The choice belongs to the catalogue and not to the board, so it would carry over into later
    // tests.
    PowerPickupCatalog::reset_for_test();
}

void TestLudoBoard::goal_marker_moves_between_centres()
{
    WindowFixture w(1100, 1100);
    auto *board = qobject_cast<LudoBoard *>(w.make(BOARD, w.host));
    TestLoop::pump(1);
    board->set_goal_marker(LudoBoard::Red);
    QVERIFY(board->get_center_for_color(LudoBoard::Red)->decal_source().toString().contains(u"icon_cup.png"));
    board->set_goal_marker(LudoBoard::Blue);
    QVERIFY(board->get_center_for_color(LudoBoard::Red)->decal_source().isEmpty());
    QVERIFY(!board->get_center_for_color(LudoBoard::Blue)->decal_source().isEmpty());
    // -1 stands for no colour and takes the trophy away.
    board->set_goal_marker(-1);
    QVERIFY(board->get_center_for_color(LudoBoard::Blue)->decal_source().isEmpty());
    // A design change keeps the trophy where it is.
    board->set_goal_marker(LudoBoard::Green);
    board->set_design(LudoBoardColors::Classic);
    QVERIFY(!board->get_center_for_color(LudoBoard::Green)->decal_source().isEmpty());
    // The board hands a new design on to its cells and pawns; one of each is checked.
    QCOMPARE(board->get_cell_by_track_index(0)->design(), int(LudoBoardColors::Classic));
    QCOMPARE(board->get_token(4, 0)->design(), int(LudoBoardColors::Classic));
}

// Uses a bare cell with no window or board, so the pulse has to run from the stepped frames alone.
void TestLudoBoard::highlight_pulses_and_dim_waits()
{
    LudoCell cell;
    cell.set_highlighted(true);
    // The pulse starts at its low end at once, and after 0.45 s it is at or near its high end.
    QCOMPARE(cell.modulate(), LudoCell::HIGHLIGHT_LOW);
    frames(0.45);
    QVERIFY((cell.modulate() - LudoCell::HIGHLIGHT_HIGH).length() < 0.05);
    cell.set_dimmed(true);
    // A highlight outranks dimming. The dimmed state is still remembered and shows as soon as the
    // highlight goes.
    QVERIFY(cell.modulate() != LudoCell::DIM_TINT);
    cell.set_highlighted(false);
    QCOMPARE(cell.modulate(), LudoCell::DIM_TINT);
    cell.set_dimmed(false);
    QCOMPARE(cell.modulate(), LudoCell::NO_TINT);
    QVERIFY(!cell.tinted());
}

void TestLudoBoard::tap_on_pawn_above_its_cell()
{
    WindowFixture w(1100, 1100);
    auto *board = qobject_cast<LudoBoard *>(w.make(BOARD, w.host));
    TestLoop::pump(1);
    LudoToken *t = board->get_token(3, 0);
    QSignalSpy taps(t, &LudoToken::clicked);
    w.settle();
    // The pawn's head rises above its 64 x 64 box: 40 units above the box's centre is
    // outside the box but inside the body.
    QQuickItem *upright = UiParts::find_item(t, QStringLiteral("Upright"));
    QVERIFY(upright);
    // The point is given in the coordinates of the Upright item, whose origin lies inside the
    // pawn, and mapped to the pawn, so it follows the pawn's upright turn and scale.
    const QPointF head_local = upright->mapToItem(t, QPointF(0, -44));
    QVERIFY(!QRectF(0, 0, t->width(), t->height()).contains(head_local));
    QVERIFY(t->contains(head_local));
    // The click goes through the window, so Qt's own hit test has to find the pawn by its
    // contains(), outside its box.
    QTest::mouseClick(w.window, Qt::LeftButton, {}, t->mapToScene(head_local).toPoint());
    QCOMPARE(taps.count(), 1);
    // At the same height but 40 units to the side the pawn isn't hit, so the tap area follows the
    // body and isn't just a taller box.
    QVERIFY(!t->contains(upright->mapToItem(t, QPointF(40, -44))));
}

void TestLudoBoard::cell_click_and_debug_labels()
{
    WindowFixture w(700, 700);
    auto *board = qobject_cast<LudoBoard *>(w.make(ONE_CENTRE, w.host));
    TestLoop::pump(1);
    auto *t5 = qobject_cast<LudoCell *>(UiParts::find_item(board, QStringLiteral("T5")));
    QSignalSpy clicks(t5, &LudoCell::clicked);
    w.click(t5);
    QCOMPARE(clicks.count(), 1);
    w.click(t5, Qt::RightButton);
    // The count stays at 1: the right button doesn't count as a click on a cell.
    QCOMPARE(clicks.count(), 1);
    QCOMPARE(t5->debug_text(), QString());
    struct Row
    {
        int type, track, index;
        QString label;
    } rows[] = {{1, 5, 0, "5"}, {3, 52, 0, "52"}, {3, -1, 2, "H2"}, {4, -1, 3, "St3"}, {7, -1, 1, "Pw1"}, {6, -1, 0, "Cn"}};
    // A track number wins where there is one, so home cell 52 shows "52". With -1 the label is a
    // prefix and the cell index, as in "H2", and the centre shows a bare "Cn". The label is
    // switched on before the config is applied, so it has to follow the config.
    for (const Row &r : rows) {
        LudoCell c;
        c.set_show_debug_label(true);
        LudoCellConfig cfg;
        cfg.type = r.type;
        cfg.track_index = r.track;
        cfg.cell_index = r.index;
        c.apply_config(cfg);
        QCOMPARE(c.debug_text(), r.label);
    }
}

void TestLudoBoard::idle_effects_start_and_stop()
{
    WindowFixture w(700, 700);
    auto *board = qobject_cast<LudoBoard *>(w.make(ONE_CENTRE, w.host));
    TestLoop::pump(1);
    auto *cell = qobject_cast<LudoCell *>(UiParts::find_item(board, QStringLiteral("T5")));
    // Nothing starts without an icon.
    cell->set_power_idle_fx(int(LudoPowerType::Tornado));
    QVERIFY(!cell->idle_tween_running());
    cell->set_power_icon(LudoPowerCatalog::icon_path_of(int(LudoPowerType::Tornado)));
    QVERIFY(cell->icon_visible());
    // Asked for again because the first request was dropped while the cell had no icon.
    cell->set_power_idle_fx(int(LudoPowerType::Tornado));
    frames(3.0);
    // Half a turn in 3 s, with 5 degrees allowed for the frame steps.
    QVERIFY(std::abs(cell->icon_rotation() - 180) < 5);
    cell->set_power_idle_fx(int(LudoPowerType::Thief));
    // Changing the effect puts back what the last one moved: the turn returns to 0 here, and the
    // alpha to 1 after the Thief's fade.
    QCOMPARE(cell->icon_rotation(), 0.0);
    frames(0.55);
    QVERIFY(std::abs(cell->icon_alpha() - 0.35) < 0.05);
    cell->set_power_idle_fx(int(LudoPowerType::Shield));
    QCOMPARE(cell->icon_alpha(), 1.0);
    QVERIFY(cell->idle_fx_item());
    QCOMPARE(cell->idle_fx_item()->property("variant").toInt(), 2);
    QCOMPARE(cell->idle_fx_item()->property("aura_radius").toDouble(), 22.0);
    QCOMPARE(cell->idle_fx_item()->scale(), 0.35);
    QCOMPARE(cell->idle_fx_item()->opacity(), 0.45);
    // The cell clips while it holds sparkles, so they don't spill over its neighbours; clipping
    // ends with the effect.
    QVERIFY(cell->clip());
    TestLoop::pump(1);
    // The sparkles are seen emitting after a pass of the event loop, hence the pump before this
    // check.
    QVERIFY(cell->idle_fx_item()->property("emitting").toBool());
    cell->set_power_idle_fx(int(LudoPowerType::DoubleDice));
    QVERIFY(cell->idle_fx_item());
    QCOMPARE(cell->idle_fx_item()->scale(), 0.7);
    // Hiding the icon stops the effect and frees its sparkles.
    QPointer<QQuickItem> sparkles = cell->idle_fx_item();
    cell->set_power_icon(QString());
    QVERIFY(!cell->idle_fx_item());
    QVERIFY(!cell->clip());
    TestLoop::pump(1);
    QVERIFY(!sparkles);
}

void TestLudoBoard::f3_toggles_design_in_debug()
{
    // The debug flag is on before the board is made, as F3 is a debug key, and it is switched off
    // again at the end for whatever runs after.
    DevFlags::reset_for_test({}, true);
    WindowFixture w(1100, 1100);
    auto *board = qobject_cast<LudoBoard *>(w.make(BOARD, w.host));
    TestLoop::pump(1);
    QCOMPARE(board->design(), int(LudoBoardColors::Premium));
    QTest::keyClick(w.window, Qt::Key_F3);
    QCOMPARE(board->design(), int(LudoBoardColors::Classic));
    DevFlags::reset_for_test({}, false);
}

// The class with Q_OBJECT is in this .cpp, so its moc file has to be included after it.
QTEST_MAIN(TestLudoBoard)
#include "test_ludo_board.moc"
