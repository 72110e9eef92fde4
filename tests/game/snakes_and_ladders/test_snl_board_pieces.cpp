/*
 * Drives the snakes and ladders board pieces directly: layout arithmetic, cell markers, tokens,
 * dice, number chips, ladders and the event burst. Pieces that need drawing or presses are made
 * from QML text inside a WindowFixture and cast back to their C++ class, while the others are
 * plain locals. Time moves when step() ticks the shared FrameTicker, so an animation is checked at
 * a chosen moment by stepping part of its length. Positions are in board units, 963.7 to a side,
 * whatever the item's pixel size. Skins and reduced motion are global settings, so the tests that
 * change them set them back before they end.
 */
#include "core/asset_resolver.h"
#include "core/frame_ticker.h"
#include "game/snakes_and_ladders/board_event_fx.h"
#include "game/snakes_and_ladders/snl_board_layout.h"
#include "game/snakes_and_ladders/snl_board_seam.h"
#include "game/snakes_and_ladders/snl_cell_layer.h"
#include "game/snakes_and_ladders/snl_dice.h"
#include "game/snakes_and_ladders/snl_game_controller.h"
#include "game/snakes_and_ladders/snl_kit_snake.h"
#include "game/snakes_and_ladders/snl_kit_ladder.h"
#include "game/snakes_and_ladders/snl_number_chips.h"
#include "game/snakes_and_ladders/snl_token.h"
#include "shared/catalog/cosmetic_catalog.h"
#include "shared/ui/ui_motion.h"
#include "support/snl_table.h"
#include "support/test_loop.h"
#include "support/window_fixture.h"

#include <QSignalSpy>
#include <QTest>
#include <QtQml/qqmlextensionplugin.h>

// The QML modules are linked as static plugins. Nothing else here names their plugin classes, so
// without these macros the linker may leave them out and the QML snippets below could not import
// Torva.Game.Snakes.
Q_IMPORT_QML_PLUGIN(Torva_UiPlugin)
Q_IMPORT_QML_PLUGIN(Torva_Ui_FxPlugin)
Q_IMPORT_QML_PLUGIN(Torva_Ui_DialogsPlugin)
Q_IMPORT_QML_PLUGIN(Torva_Game_SnakesPlugin)

static void step(double seconds)
{
    // Whole ticks of 1/60 s are sent, rounding up: 0.1 s is 6 ticks, and 0.16 s is 10 ticks, or
    // about 0.167 s. The 1e-9 absorbs the rounding error of repeated addition, which could
    // otherwise add one more tick when the length is an exact number of frames.
    for (double t = 0; t < seconds - 1e-9; t += 1.0 / 60)
        FrameTicker::Instance()->tick(1.0 / 60);
}

static bool near(QPointF a, QPointF b, double eps = 1e-3)
{
    // Each axis is compared by itself against an absolute tolerance in the caller's units.
    // QCOMPARE on points is too strict for centres that come out of multiplied cell sizes.
    return std::abs(a.x() - b.x()) < eps && std::abs(a.y() - b.y()) < eps;
}

class TestSnlBoardPieces : public QObject
{
    Q_OBJECT

private slots:
    void grid_positions()
    {
        // Converting each cell to its grid place and back must return the same number, which also
        // proves that no two cells share a place.
        for (int n = 1; n <= 100; ++n) {
            const QPoint g = SnlBoardLayout::GridPos(n);
            QCOMPARE(SnlBoardLayout::CellFromGridPos(g.x(), g.y()), n);
        }
        // Numbers outside 1 to 100 are clamped: 0 and -5 land on cell 1 at (0, 0), and 101 lands
        // on cell 100 at (0, 9).
        QCOMPARE(SnlBoardLayout::GridPos(0), QPoint(0, 0));
        QCOMPARE(SnlBoardLayout::GridPos(-5), QPoint(0, 0));
        QCOMPARE(SnlBoardLayout::GridPos(101), QPoint(0, 9));
        QCOMPARE(SnlBoardLayout::GridPos(10), QPoint(9, 0));
        // Rows count from the bottom and change direction each time. Cell 10 ends row 0 at column
        // 9, 11 sits directly above it at column 9 of row 1, and that row runs back to 20 at
        // column 0.
        QCOMPARE(SnlBoardLayout::CellFromGridPos(0, 1), 20);
        QCOMPARE(SnlBoardLayout::CellFromGridPos(9, 1), 11);
        // A cell is 963.7 / 10 = 96.37 units wide, so its centre is 48.185 in from its edges. Grid
        // rows count up while y counts down: cell 1 has y = 963.7 - 48.185 = 915.515, and cell 11,
        // one row higher, has 915.515 - 96.37 = 819.145.
        QVERIFY(near(SnlBoardLayout::CellCenter(1), QPointF(48.185, 915.515)));
        QVERIFY(near(SnlBoardLayout::CellCenter(11), QPointF(915.515, 819.145)));
        QVERIFY(near(SnlBoardLayout::CellCenter(100), QPointF(48.185, 48.185)));
        const QVariantMap empty = SnlBoardLayout::GenerateRandom();
        QCOMPARE(empty.value("Snakes").toList().size(), 0);
        QCOMPARE(empty.value("Ladders").toList().size(), 0);
    }

    void attach_points_data()
    {
        QTest::addColumn<int>("from");
        QTest::addColumn<int>("to");
        QTest::addColumn<QPointF>("want");
        // A fifth of a cell: 0.2 * 96.37 = 19.274. An attach point is moved by this much on both
        // axes, towards one corner of its cell.
        const double o = 19.274;
        const QPointF c45 = SnlBoardLayout::CellCenter(45);
        // Cells 1 and 100 share column 0, so this goes straight up and takes the top-left corner:
        // 48.185 - 19.274 = 28.911 and 915.515 - 19.274 = 896.241.
        QTest::newRow("1 to 100") << 1 << 100 << QPointF(28.911, 896.241);
        QTest::newRow("same cell") << 45 << 45 << c45;
        const QPointF c41 = SnlBoardLayout::CellCenter(41), c60 = SnlBoardLayout::CellCenter(60);
        const QPointF c42 = SnlBoardLayout::CellCenter(42);
        // Along a straight line one axis has no direction of its own, so these rows fix which side
        // is taken. Cells 41 and 60 are both in column 0, with 60 one row above; 41 and 42 are
        // neighbours in one row.
        QTest::newRow("straight up: top-left") << 41 << 60 << c41 + QPointF(-o, -o);
        QTest::newRow("straight down: bottom-right") << 60 << 41 << c60 + QPointF(o, o);
        QTest::newRow("straight right: top-right") << 41 << 42 << c41 + QPointF(o, -o);
        QTest::newRow("straight left: top-left") << 42 << 41 << c42 + QPointF(-o, -o);
    }
    void attach_points()
    {
        QFETCH(int, from);
        QFETCH(int, to);
        QFETCH(QPointF, want);
            QVERIFY(near(SnlBoardLayout::CellAttachPoint(from, to), want, 2e-3));
    }

    void cell_markers()
    {
        WindowFixture w;
        QQuickItem *layer = w.make("import QtQuick\nimport Torva.Game.Snakes\nSnlCellLayer { width: 963.7; height: 963.7 }", w.window->contentItem());
        auto *cells = qobject_cast<SnlCellLayer *>(layer);
        QVERIFY(cells);
        // A number off the board gives null and makes no marker. The count of 0 afterwards also
        // shows that markers are made on the first request for a cell, not when the layer is
        // created.
        QCOMPARE(cells->get_cell(0), nullptr);
        QCOMPARE(cells->get_cell(101), nullptr);
        QCOMPARE(cells->get_cell(250), nullptr);
        QCOMPARE(cells->marker_count(), 0);
        QQuickItem *m = cells->get_cell(11);
        QVERIFY(m);
        QCOMPARE(cells->get_cell(11), m);
        QCOMPARE(m->objectName(), QStringLiteral("Cell11"));
        // Cell 11 is column 9 of the second row from the bottom. Its marker's top-left corner is
        // therefore 9 cells across and 8 cells down.
        QCOMPARE(m->x(), 963.7 * 0.9);
        QCOMPARE(m->y(), 963.7 * 0.8);
        auto *marker = qobject_cast<SnlCellMarker *>(m);
        QVERIFY(marker);
        // Being occupied and being a power cell are separate flags, so setting the first must
        // leave the second off.
        marker->set_occupied(true);
        QVERIFY(!marker->is_power_cell());
        marker->set_power_cell(true);
        QVERIFY(marker->is_power_cell());
        marker->set_power_cell(false);
        QVERIFY(!marker->is_power_cell());
        QVERIFY(near(cells->to_px(QPointF(963.7, 963.7)), QPointF(963.7, 963.7)));
        // The height stays at 963.7, so this shows that the scale is taken from the width: 481.85
        // / 963.7 = 0.5 pixels per unit.
        cells->setWidth(481.85);
        QCOMPARE(cells->px_per_unit(), 0.5);
        cells->clear();
        QCOMPARE(cells->marker_count(), 0);
        // A freed marker is made again.
        QQuickItem *again = cells->get_cell(11);
        QVERIFY(again);
        delete again;
        QVERIFY(cells->get_cell(11));

        // A layer built directly in C++, with no QML engine or window behind it, returns null even
        // for a valid cell, so callers have to expect null there too.
        SnlCellLayer bare;
        QCOMPARE(bare.get_cell(5), nullptr);
    }

    void token_layout()
    {
        WindowFixture w;
        QQuickItem *board = w.make("import QtQuick\nItem { width: 963.7; height: 963.7 }", w.window->contentItem());
        QQuickItem *item = w.make("import Torva.Game.Snakes\nSnlToken {}", board);
        auto *t = qobject_cast<SnlToken *>(item);
        QVERIFY(t);
        QCOMPARE(t->hop_duration(), 0.22);
        QVERIFY(near(t->board_center(), QPointF(48.185, 915.515)));
        // The edges are checked as shares of the board side. From -0.0013 to 0.1015 is about 0.103
        // of 963.7, or 99 units, which is a little wider than the 96.37 cell; that is why a token
        // on cell 1 reaches just past the board's left edge.
        QVERIFY(std::abs(t->x() / 963.7 - -0.0013) < 1e-3);
        QVERIFY(std::abs((t->x() + t->width()) / 963.7 - 0.1015) < 1e-3);
        QVERIFY(std::abs(t->y() / 963.7 - 0.8795) < 1e-3);
        QVERIFY(std::abs((t->y() + t->height()) / 963.7 - 0.9823) < 1e-3);
        // Depth follows the y of the token's centre, so tokens lower on the board are drawn in
        // front. Cell 1 gives floor(915.515 / 8) = 114, while cell 100 gives floor(48.185 / 8) =
        // 6.
        QCOMPARE(t->z(), std::floor(915.515 / 8));
        // A token that shares its cell shrinks to 0.78 of its size: 99 * 0.78 = 77.22 units.
        t->set_solo(false);
        QVERIFY(std::abs(t->width() - 99 * 0.78) < 1e-6);
        t->set_solo(true);
        // Lifting the token makes its shadow fainter and changes its width. At a lift of 20 the
        // alpha is half of its 0.55, which is 0.275.
        t->set_lift(20);
        QCOMPARE(t->shadow_alpha(), 0.55 * 0.5);
        QVERIFY(std::abs(t->shadow_rect().width() - 0.33875) < 1e-9);
        t->set_lift(0);
        QCOMPARE(t->base_local_px(), QPointF(t->width() * 0.499, t->height() * 0.686));
    }

    void token_highlight()
    {
        WindowFixture w;
        QQuickItem *board = w.make("import QtQuick\nItem { width: 963.7; height: 963.7 }", w.window->contentItem());
        auto *t = qobject_cast<SnlToken *>(w.make("import Torva.Game.Snakes\nSnlToken {}", board));
        QVERIFY(t);
        UIMotion::set_reduced_motion(false);
        t->set_highlighted(true, true);
        QVERIFY(t->tap_cue());
        QVERIFY(t->hop_running());
        // The extra 130 is more than the largest plain depth of 114, so even a highlighted token
        // on cell 100, at 6 + 130 = 136, is drawn over a plain one on cell 1.
        QCOMPARE(t->z(), std::floor(915.515 / 8) + 130);
        QCOMPARE(t->ring_points().size(), 49);
        // These 10 ticks, about 0.167 s, stop inside the first 0.22 s hop, so the token is caught
        // in the air.
        step(0.16);
        QVERIFY(t->lift() > 0);
        // The current point leaves the hop running.
        t->place_at(t->board_center());
        QVERIFY(t->hop_running());
        // Dropping the cue while keeping the highlight must end the hop and also put the token
        // back on the ground, or it would stay drawn at the height where the hop stopped.
        t->set_highlighted(true, false);
        QVERIFY(!t->tap_cue());
        QVERIFY(!t->hop_running());
        QCOMPARE(t->lift(), 0.0);
        // rgb() leaves out the alpha, so these compare the hue and do not depend on how opaque the
        // halo or ring is at this moment.
        QCOMPARE(t->halo_color().rgb(), QColor::fromRgbF(1, 0.72, 0.16).rgb());
        QCOMPARE(t->ring_color().rgb(), SnlToken::TargetGold.rgb());
        t->set_highlighted(true, false);
        QVERIFY(t->halo_visible());
        t->set_highlighted(false);
        QCOMPARE(t->ring_alpha(), 0.0);
        QVERIFY(t->ring_points().isEmpty());

        // With reduced motion the tap cue is still reported but the hop does not start. Code that
        // asks whether a token is waiting for a tap must therefore read tap_cue() and not
        // hop_running().
        UIMotion::set_reduced_motion(true);
        t->set_highlighted(true, true);
        QVERIFY(t->tap_cue());
        QVERIFY(!t->hop_running());
        UIMotion::set_reduced_motion(false);

        QSignalSpy clicks(t, &SnlToken::clicked);
        // The same press is made twice. Only the one after set_targetable(true) may emit clicked;
        // being highlighted earlier does not make a token pressable.
        w.click(t);
        QCOMPARE(clicks.count(), 0);
        t->set_targetable(true);
        w.click(t);
        QCOMPARE(clicks.count(), 1);
    }

    void token_moves()
    {
        WindowFixture w;
        QQuickItem *board = w.make("import QtQuick\nItem { width: 963.7; height: 963.7 }", w.window->contentItem());
        auto *t = qobject_cast<SnlToken *>(w.make("import Torva.Game.Snakes\nSnlToken {}", board));
        bool done = false;
        // The lambda stays in a named variable because a coroutine lambda reads its captures
        // through the closure object, which has to outlive the suspended body.
        auto task = [&]() -> QCoro::Task<> {
            co_await t->move_to_center_async(SnlBoardLayout::CellCenter(2), 0.5, PieceBase::Sine, PieceBase::InOut, {}, true);
            done = true;
        };
        auto running = task();
        // Half of the 0.5 s move, where the lift is expected to be high. The following 0.3 s
        // brings the total to 0.55 s, just past the end, so the awaiting code has resumed and the
        // token is down again.
        step(0.25);
        QVERIFY(t->lift() > 15);
        step(0.3);
        QVERIFY(done);
        QCOMPARE(t->lift(), 0.0);
        QVERIFY(near(t->board_center(), SnlBoardLayout::CellCenter(2)));
        // place_at stops a running move.
        auto walk = t->walk_along_async({SnlBoardLayout::CellCenter(3), SnlBoardLayout::CellCenter(4)}, 0.2);
        step(0.1);
        t->place_at(SnlBoardLayout::CellCenter(9));
        // Long enough for the replaced walk to have moved on to cell 3 or 4 if it were still
        // running, so staying on cell 9 shows that it was cancelled and not just overtaken.
        step(0.5);
        QVERIFY(near(t->board_center(), SnlBoardLayout::CellCenter(9)));

        // The controller's seam moves beads through the same operations.
        QVERIFY(SnlTokenMoves::move_to_center);
        auto seam_move = SnlTokenMoves::move_to_center(t, SnlBoardLayout::CellCenter(12), 0.2, PieceBase::Linear,
                                                       PieceBase::InOut, QString(), false);
        step(0.3);
        QVERIFY(near(t->board_center(), SnlBoardLayout::CellCenter(12)));
        // The seam takes any QQuickItem. For one that is not an SnlToken the call just has to
        // return, with no result to check.
        QQuickItem plain;
        auto ignored = SnlTokenMoves::move_to_center(&plain, QPointF(), 0, PieceBase::Linear, PieceBase::InOut, QString(), false);
    }

    void skins()
    {
        // The match skins are static and could hold values from earlier code, so they are cleared
        // before the first lookup and again at the end.
        CosmeticCatalog::clear_match_bead_skins();
        QCOMPARE(SnlToken::skin_texture_path(QStringLiteral("blue")), QString());
        // A value with a parent-directory step gives an empty path in both roles: here as the
        // colour that is looked up, and below as the skin id stored for a valid colour.
        QCOMPARE(SnlToken::skin_texture_path(QStringLiteral("../x")), QString());
        CosmeticCatalog::set_match_bead_skin(QStringLiteral("blue"), QStringLiteral("../x"));
        QCOMPARE(SnlToken::skin_texture_path(QStringLiteral("blue")), QString());
        CosmeticCatalog::clear_match_bead_skins();

        SnlToken t;
        t.set_pawns({QStringLiteral("qrc:/a.png"), QStringLiteral("qrc:/b.png")});
        QCOMPARE(t.sprite_source(), QUrl("qrc:/a.png"));
        t.set_player_index(1);
        QCOMPARE(t.sprite_source(), QUrl("qrc:/b.png"));
        // No entry for the colour leaves the last picture.
        t.set_player_index(9);
        QCOMPARE(t.sprite_source(), QUrl("qrc:/b.png"));
    }

    void dice()
    {
        SnlDice d;
        d.setProperty("faces", QVariantList{QUrl("qrc:/f1.png"), QUrl("qrc:/f2.png"), QUrl("qrc:/f3.png"),
                                            QUrl("qrc:/f4.png"), QUrl("qrc:/f5.png"), QUrl("qrc:/f6.png")});
        QCOMPARE(d.shown_face(), 0);
        QCOMPARE(d.die_tint(), SnlDice::DimColor);
        d.set_clickable(true, QColor(Qt::blue));
        // Making the die clickable shows the prompt face at full white, in place of the dimmed
        // idle face 0, and starts the glow at its low point of 0.45.
        QCOMPARE(d.shown_face(), SnlDice::PromptFace);
        QCOMPARE(d.die_tint(), QColor(Qt::white));
        QVERIFY(d.glow_running());
        QCOMPARE(d.glow_alpha(), 0.45);
        step(0.55);
        QVERIFY(d.glow_alpha() > 0.95);
        // A second call while the glow is running changes its colour without stopping it. Pure red
        // has no green, so the expected green of 0.45 * 0.85 = 0.3825 shows that the glow is a
        // lightened form of the colour passed in.
        d.set_clickable(true, QColor(Qt::red));
        QVERIFY(d.glow_running());
        QVERIFY(std::abs(d.glow_tint().redF() - 1.0) < 0.01);
        QVERIFY(std::abs(d.glow_tint().greenF() - 0.45 * 0.85) < 0.01);
        // Rolled values are clamped to 1 to 6, so 9 shows 6 and 0 shows 1. Face 0 means idle and
        // is reached through show_idle().
        d.show_face(9);
        QCOMPARE(d.shown_face(), 6);
        d.show_face(0);
        QCOMPARE(d.shown_face(), 1);
        d.set_clickable(false);
        QVERIFY(!d.glow_running());
        d.show_idle();
        QCOMPARE(d.shown_face(), 0);
        // With fewer than six pictures the die cannot show every value, so show_face(3) leaves it
        // on the idle face and does not look past the end of the list.
        d.setProperty("faces", QVariantList{QUrl("qrc:/f1.png")});
        d.show_face(3);
        QCOMPARE(d.shown_face(), 0);

        d.setProperty("tray_blue", QUrl("qrc:/tb.png"));
        d.setProperty("tray_none", QUrl("qrc:/tn.png"));
        d.set_frame_color(QStringLiteral("blue"));
        QCOMPARE(d.tray_source(), QUrl("qrc:/tb.png"));
        // A colour that is not text, or one without a tray picture such as purple, falls back to
        // tray_none.
        d.set_frame_color(7);
        QCOMPARE(d.tray_source(), QUrl("qrc:/tn.png"));
        d.set_frame_color(QStringLiteral("purple"));
        QCOMPARE(d.tray_source(), QUrl("qrc:/tn.png"));
    }

    void dice_taps()
    {
        WindowFixture w;
        auto *d = qobject_cast<SnlDice *>(w.make("import Torva.Game.Snakes\nSnlDice {}", w.window->contentItem()));
        QVERIFY(d);
        QSignalSpy clicks(d, &SnlDice::clicked);
        w.click(d);
        QCOMPARE(clicks.count(), 0);
        d->set_clickable(true);
        w.click(d);
        QCOMPARE(clicks.count(), 1);
    }

    void chips()
    {
        SnlNumberChips c;
        // The list keeps whole numbers from 1 to 100, once each and in rising order. The second 5,
        // the out-of-range 0 and 101, the fraction 2.5 and the text are dropped, which leaves 3
        // and 5.
        c.set_cells({5, 5, 0, 101, 3, 2.5, QStringLiteral("x")});
        QCOMPARE(c.get_cells(), (QVariantList{3, 5}));
        QCOMPARE(SnlNumberChips::number_rect_of(0), SnlNumberChips::number_rect_of(1));
        QCOMPARE(SnlNumberChips::number_rect_of(250), SnlNumberChips::number_rect_of(100));
        const QRectF r1 = SnlNumberChips::number_rect_of(1);
        QVERIFY(std::abs(r1.left() - 74.1) < 0.1);
        QVERIFY(std::abs(r1.right() - 81.7) < 0.1);
        // The table holds four doubles per cell, x, y, width and height, as shares of the board
        // side. Index 4 * 99 + 2 is the width for cell 100: 0.0432 * 963.7 is about 41.6 units.
        QCOMPARE(SnlNumberChips::NUMBER_RECTS[4 * 99 + 2], 0.0432);
        // Every printed box lies in its own cell, near the cell's bottom edge.
        for (int n = 1; n <= 100; ++n) {
            const QRectF r = SnlNumberChips::number_rect_of(n);
            const QPointF centre = SnlBoardLayout::CellCenter(n);
            // Half a cell is 48.185, rounded here to 48.2. The box must start below the centre and
            // end before the cell's lower edge.
            QVERIFY2(std::abs(r.center().x() - centre.x()) < 48.2 && r.top() > centre.y() && r.bottom() < centre.y() + 48.2,
                     qPrintable(QString::number(n)));
        }
    }

    // The board picture inks each number inside the box the chips cover, and nowhere
    // around it, so a chip hides the whole numeral.
    void board_picture_prints_into_the_boxes()
    {
        const QImage board(QStringLiteral(":/scenes/game/snakes_and_ladders/kit/board.png"));
        // An image that fails to load has size 0 by 0, so this check ends the test before the
        // pixel reads below.
        QCOMPARE(board.size(), QSize(1024, 1024));
        const auto ink = [&](const QRect &r) {
            int count = 0;
            // QRect::bottom() and right() name the last row and column inside the rectangle, hence
            // the <= in both loops.
            for (int y = r.top(); y <= r.bottom(); ++y)
                for (int x = r.left(); x <= r.right(); ++x)
                    count += qRed(board.pixel(x, y)) < 0x90;
            // Dark pixels are counted by the red channel alone: below 0x90, which is 144 of 255,
            // counts as ink.
            return count;
        };
        const double side = board.width();
        for (int n = 1; n <= 100; ++n) {
            const double *b = SnlNumberChips::NUMBER_RECTS + 4 * (n - 1);
            // toAlignedRect() grows the box outwards to whole pixels, so a numeral's edge pixel
            // that the box covers in part still counts as inside.
            const QRect box = QRectF(b[0] * side, b[1] * side, b[2] * side, b[3] * side).toAlignedRect();
            const int inside = ink(box);
            // The ink in a box 4 pixels larger on each side, less the ink inside, is what lies in
            // the surrounding frame. Any there would show around a chip. Inside, an average of two
            // dark pixels per row is enough, so a thin 1 passes too.
            const int around = ink(box.adjusted(-4, -4, 4, 4)) - inside;
            QVERIFY2(inside >= 2 * box.height() && around == 0,
                     qPrintable(QStringLiteral("%1: %2 inked inside, %3 around").arg(n).arg(inside).arg(around)));
        }
    }

    void chips_drawn_data()
    {
        QTest::addColumn<int>("width");
        QTest::newRow("360") << 360;
        QTest::newRow("720") << 720;
        QTest::newRow("1080") << 1080;
    }
    void chips_drawn()
    {
        QFETCH(int, width);
        WindowFixture w(1100, 1100);
        // The second width in this QML text is the item's own property, so the item stays square
        // at each size. The window is 1100 wide to hold the largest case.
        auto *c = qobject_cast<SnlNumberChips *>(w.make(QByteArray("import Torva.Game.Snakes\nSnlNumberChips { width: ") + QByteArray::number(width) + "; height: width }", w.window->contentItem()));
        QVERIFY(c);
        w.settle();
        QCOMPARE(c->mesh_vertex_count(), 0);
        c->set_cells({1, 10, 55, 100});
        w.settle();
        QVERIFY(c->mesh_vertex_count() > 0);
        QCOMPARE(c->numerals().size(), 4);
        // The numeral is 0.255 of a cell, rounded, and at least 8 pixels: 360 gives 9.18 and so 9,
        // 720 gives 18, and 1080 gives 27.54 and so 28.
        QCOMPARE(c->font_pixel_size(), std::max(8, int(std::lround(width / 10.0 * 0.255))));
    }

    void ladders()
    {
        SnlKitLadder l;
        l.setup(1, 21);
        QCOMPARE(l.from_cell(), 1);
        // Cells 1 and 21 are two rows apart in one column, 2 * 96.37 = 192.74 between centres; the
        // rails are 24 units longer than that.
        QVERIFY(std::abs(l.rail_length() - 216.74) < 1e-6);
        QCOMPARE(l.rung_count(), 6);
        const QList<QPointF> rungs = l.rung_centers();
        // The rungs sit in the middle of equal sections. With 6 rungs the first is half a section
        // in, at 1/12 of the way, and the last is at 11/12.
        QVERIFY(near(rungs.first(), l.from_c() + (l.to_c() - l.from_c()) / 12));
        QVERIFY(near(rungs.last(), l.from_c() + (l.to_c() - l.from_c()) * 11 / 12));
        QVERIFY(l.covers(SnlNumberChips::number_rect_of(1)));
        // Cell 11 is in a row this ladder crosses but at the opposite side of the board, and cell
        // 60 is in its column but above its top. Sharing a row or column is not enough to be
        // covered.
        QVERIFY(!l.covers(SnlNumberChips::number_rect_of(11)));
        QVERIFY(!l.covers(SnlNumberChips::number_rect_of(60)));
        l.setup(1, 2);
        QCOMPARE(l.rung_count(), 3);
        // A ladder from a cell to itself has no direction. It gets no rungs and covers nothing,
        // not even a rectangle as large as the board.
        l.setup(7, 7);
        QCOMPARE(l.rung_count(), 0);
        QVERIFY(!l.covers(QRectF(0, 0, 963.7, 963.7)));
    }

    // The burst as the game controller makes it: made in a shown layer, its variant set
    // after it is complete, then played.
    void burst_variant_applied_once_when_ready_data()
    {
        QTest::addColumn<int>("variant");
        QTest::addColumn<bool>("own_material");
        QTest::addColumn<QString>("picture");
        QTest::addColumn<QColor>("colour");
        QTest::addColumn<QPointF>("direction");
        QTest::addColumn<double>("spread");
        QTest::addColumn<int>("blend"); // -1: drawn mixed, without a material
        QTest::newRow("bite") << 0 << false << BoardEventFx::SLASH << QColor::fromRgbF(0.1f, 0.65f, 0.25f, 1.0f)
                              << QPointF(0, 1) << 60.0 << -1;
        QTest::newRow("climb: the star material") << 1 << false << BoardEventFx::STAR
                                                  << QColor::fromRgbF(1.0f, 0.82f, 0.1f, 1.0f) << QPointF(0, -1) << 50.0
                                                  << int(SnlFxMaterial::Additive);
        QTest::newRow("climb keeps its own material") << 1 << true << BoardEventFx::STAR
                                                      << QColor::fromRgbF(1.0f, 0.82f, 0.1f, 1.0f) << QPointF(0, -1)
                                                      << 50.0 << int(SnlFxMaterial::Mix);
    }
    void burst_variant_applied_once_when_ready()
    {
        QFETCH(int, variant);
        QFETCH(bool, own_material);
        QFETCH(QString, picture);
        QFETCH(QColor, colour);
        QFETCH(QPointF, direction);
        QFETCH(double, spread);
        QFETCH(int, blend);
        WindowFixture w(720, 720);
        QQuickItem *layer = w.make("import QtQuick\nItem { width: 720; height: 720 }", w.window->contentItem());
        auto *fx = SnlPieces::make<BoardEventFx>(layer, SnlPieceTypes::module, SnlPieceTypes::board_event_fx);
        QVERIFY(fx);
        // The piece is not ready on creation, which leaves the caller time to set a material and
        // variant. play() makes it ready, so both have to be set before that call.
        QVERIFY(!fx->is_ready());
        QVERIFY(fx->star_material()); // the scene's additive light
        SnlFxMaterial own;
        if (own_material)
            fx->set_material(&own);
        fx->set_variant(variant);
        fx->play();
        QVERIFY(fx->is_ready());
        QCOMPARE(fx->texture(), AssetResolver::resolve_url(picture));
        QVERIFY(SnlGpu::has_picture(fx->texture()));
        QCOMPARE(fx->color(), colour);
        QCOMPARE(fx->direction(), direction);
        QCOMPARE(fx->spread(), spread);
        QCOMPARE(fx->drawn_material() ? int(fx->drawn_material()->blend()) : -1, blend);
        // Fixed once ready: a later variant changes nothing drawn.
        fx->set_variant(1 - variant);
        w.settle();
        QCOMPARE(fx->texture(), AssetResolver::resolve_url(picture));
        QCOMPARE(fx->direction(), direction);
        // The burst may still point at own, and own is destroyed before the window fixture because
        // it was declared later. Deleting the burst here keeps it from outliving its material.
        delete fx;
    }

    void burst_ready_at_its_first_frame_and_play_restarts()
    {
        WindowFixture w(720, 720);
        auto *fx = qobject_cast<BoardEventFx *>(w.make("import Torva.Game.Snakes\nBoardEventFx { variant: BoardEventEmitter.LADDER_CLIMB }",
                                                       w.window->contentItem()));
        QVERIFY(fx);
        // The variant came from QML and play() has not been called, so it is the first frame that
        // makes this burst ready.
        w.settle();
        QVERIFY(fx->is_ready());
        QCOMPARE(fx->direction(), QPointF(0, -1));
        QCOMPARE(fx->live_count(), 0); // nothing until played
        fx->play();
        step(0.1);
        QCOMPARE(fx->live_count(), fx->amount);
        // Now 0.8 s after the first play some particles have ended. A second play() must bring
        // back the full amount instead of adding to those left, and 1.3 s after it none remain.
        step(0.7);
        const int thinning = fx->live_count();
        QVERIFY(thinning < fx->amount);
        fx->play();
        QCOMPARE(fx->plays(), 2);
        step(0.1);
        QCOMPARE(fx->live_count(), fx->amount);
        step(1.2);
        QCOMPARE(fx->live_count(), 0);
    }

    // Four batches in drawing order; the rail's pattern keeps its scale (one repeat every
    // 22.4 units), only the number of repeats grows with the ladder.
    void ladder_batches_data()
    {
        QTest::addColumn<int>("from");
        QTest::addColumn<int>("to");
        QTest::addColumn<int>("rungs");
        QTest::newRow("1 to 21") << 1 << 21 << 6;
        QTest::newRow("adjacent") << 1 << 2 << 3;
        // Cells 8 and 93 share a column 9 rows apart, so 27 rungs is 3 for each cell of distance,
        // the same as 6 over two rows and 3 between neighbours.
        QTest::newRow("long") << 8 << 93 << 27;
        QTest::newRow("diagonal") << 15 << 57 << 13;
    }
    void ladder_batches()
    {
        QFETCH(int, from);
        QFETCH(int, to);
        QFETCH(int, rungs);
        SnlKitLadder l;
        l.setup(from, to);
        QCOMPARE(l.rung_count(), rungs);
        const QSizeF rung_px(472, 64), cap_px(64, 64);
        const auto b = l.batches(rung_px, cap_px);
        // Each quad is two triangles, or 6 vertices. Shadows are drawn for the 2 rails and the
        // rungs but not for the caps, so the ladder with 6 rungs has 8 shadow quads and 48
        // vertices.
        QCOMPARE(b[SnlKitLadder::SHADOWS].size(), 6 * (2 + rungs));
        QCOMPARE(b[SnlKitLadder::RUNGS].size(), 6 * rungs);
        QCOMPARE(b[SnlKitLadder::RAILS].size(), 6 * 2);
        QCOMPARE(b[SnlKitLadder::CAPS].size(), 6 * 4);
        float u1 = 0;
        for (const SnlGpu::Vertex &v : b[SnlKitLadder::RAILS])
            u1 = std::max(u1, v.u);
        // The largest u is the number of pattern repeats along the rail. For 1 to 21 that is
        // 216.74 / 22.4, about 9.68; a fixed count would stretch the pattern on long ladders.
        QVERIFY(std::abs(u1 - l.rail_length() / 22.4) < 1e-4);
        // A rung is its picture's width times 0.12748 long, across the ladder.
        const auto &r = b[SnlKitLadder::RUNGS];
        const double rung_len = std::hypot(r[2].x - r[0].x, r[2].y - r[0].y);
        QVERIFY(std::abs(rung_len - 472 * 30.1 / (170 * 25.0 / 18)) < 1e-3);
        // A cap is 16.70 units wide and upright, whatever the ladder's slope.
        const auto &c = b[SnlKitLadder::CAPS];
        QVERIFY(std::abs(c[2].x - c[0].x - 16.70) < 0.01);
        QVERIFY(std::abs(c[2].y - c[0].y) < 1e-4);
        // The rail's shadow lies under it, offset (1.5, 4) down-right.
        auto mid = [](const SnlGpu::Vertices &v) { return QPointF((v[0].x + v[1].x) / 2, (v[0].y + v[1].y) / 2); };
        // The first shadow quad belongs to the first rail. Midpoints of the same edge are compared
        // because they stay put if the shadow is wider by the same amount on both sides.
        QVERIFY(near(mid(b[SnlKitLadder::SHADOWS]) - mid(b[SnlKitLadder::RAILS]), QPointF(1.5, 4.0)));
        QCOMPARE(b[SnlKitLadder::RAILS][0].a, uchar(255));
        QCOMPARE(b[SnlKitLadder::SHADOWS][0].a, uchar(qRound(0.45 * 255)));
    }

    void ladder_without_a_picture_draws_nothing_data()
    {
        QTest::addColumn<QString>("which");
        QTest::newRow("rail") << "rail_tex";
        QTest::newRow("rung") << "rung_tex";
        QTest::newRow("cap") << "cap_tex";
        QTest::newRow("shadow") << "shadow_tex";
    }
    void ladder_without_a_picture_draws_nothing()
    {
        QFETCH(QString, which);
        WindowFixture w(480, 480);
        auto *l = qobject_cast<SnlKitLadder *>(w.make("import Torva.Game.Snakes\nSnlKitLadder { width: 480; height: 480 }",
                                                      w.window->contentItem()));
        QVERIFY(l);
        l->setup(1, 21);
        QVERIFY(l->pictures_ready());
        w.settle();
        // Two triangles per quad: 8 shadows, 6 rungs, 2 rails and 4 caps make 20 quads and 40
        // triangles.
        QCOMPARE(l->triangle_count(), 2 * (2 + 6) + 2 * 6 + 2 * 2 + 2 * 4);
        // Losing any one of the four pictures must remove the whole ladder, so that a ladder is
        // not drawn with parts missing.
        l->setProperty(qPrintable(which), QUrl::fromLocalFile(QStringLiteral("/nonexistent/picture.png")));
        QVERIFY(!l->pictures_ready());
        w.settle();
        QCOMPARE(l->triangle_count(), 0);
    }

    // The board's first state puts a chip on every printed number a snake or ladder hides,
    // and on no other.
    void chips_on_the_numbers_the_pieces_hide()
    {
        WindowFixture w(720, 720);
        auto *game = qobject_cast<SnlGameController *>(w.make(R"(import QtQuick
import Torva.Game.Snakes
SnlGameController {
    width: 720; height: 720
    SnlCellLayer { z: -2; anchors.fill: parent }
    SnlNumberChips { z: -1; anchors.fill: parent }
})", w.window->contentItem()));
        QVERIFY(game);
        game->apply_state(SnlTable::make_state({"p1", "p2"}, {0, 1}, 0));
        QVERIFY(game->board_built());
        auto *chips = game->findChild<SnlNumberChips *>();
        QVERIFY(chips);
        QList<int> want;
        for (int n = 1; n <= 100; ++n) {
            bool hid = false;
            for (QQuickItem *s : game->snake_nodes())
                hid = hid || qobject_cast<SnlKitSnake *>(s)->covers(SnlNumberChips::number_rect_of(n));
            for (QQuickItem *l : game->ladder_nodes())
                hid = hid || qobject_cast<SnlKitLadder *>(l)->covers(SnlNumberChips::number_rect_of(n));
            if (hid)
                want << n;
        }
        // Comparing two empty lists would pass without proving anything, so the board must hide a
        // fair number of numerals first. The list was filled in rising order, which is the order
        // the chips keep.
        QVERIFY(want.size() > 4);
        QCOMPARE(chips->cells(), want);
    }

    void ladder_glow_and_look()
    {
        WindowFixture w(720, 720);
        QQuickItem *board = w.make("import QtQuick\nRectangle { width: 720; height: 720; color: '#e8d3a8' }", w.window->contentItem());
        auto *l = qobject_cast<SnlKitLadder *>(w.make("import QtQuick\nimport Torva.Game.Snakes\nSnlKitLadder { anchors.fill: parent }", board));
        QVERIFY(l);
        l->setup(1, 21);
        auto *l2 = qobject_cast<SnlKitLadder *>(w.make("import QtQuick\nimport Torva.Game.Snakes\nSnlKitLadder { anchors.fill: parent }", board));
        l2->setup(34, 77);
        w.settle();
        QVERIFY(l->triangle_count() > 0);
        l->glow();
        // By 0.3 s the glow holds its peak tint of 1.22 red and 1.14 green. At 1.6 s in total it
        // has returned to exactly 1, so no trace of the tint stays on the ladder.
        step(0.3);
        QVERIFY(std::abs(l->tint_r() - 1.22) < 1e-6);
        QVERIFY(std::abs(l->tint_g() - 1.14) < 1e-6);
        step(1.3);
        QCOMPARE(l->tint_r(), 1.0);
    }
};

// The .moc include after this line is needed because the Q_OBJECT class is defined in a .cpp file,
// where its generated code has no header to build from.
QTEST_MAIN(TestSnlBoardPieces)
#include "test_snl_board_pieces.moc"
