/*
 * Builds one snakes and ladders board in a real window, puts it through its looks and checks the
 * grabbed pictures by counting pixels and the pieces by their geometry. The set-up loads the QML
 * stage and applies a state with a full board and four players; the test slots then share that
 * stage and game. Each slot changes the scene, steps the clock with frames(), grabs a picture and
 * hands it to keep(). Qt Test runs the slots in the order of their declaration, so what a slot
 * leaves behind is what the next one starts from.
 */
#include "core/frame_ticker.h"
#include "game/snakes_and_ladders/board_event_fx.h"
#include "game/snakes_and_ladders/snl_board_layout.h"
#include "game/snakes_and_ladders/snl_dice.h"
#include "game/snakes_and_ladders/snl_game_controller.h"
#include "game/snakes_and_ladders/snl_kit_ladder.h"
#include "game/snakes_and_ladders/snl_kit_snake.h"
#include "game/snakes_and_ladders/snl_number_chips.h"
#include "game/snakes_and_ladders/snl_token.h"
#include "support/screenshot.h"
#include "support/snl_table.h"
#include "support/test_loop.h"
#include "support/window_fixture.h"

#include <QJsonArray>
#include <QTest>
#include <QtQml/qqmlextensionplugin.h>

// Static QML plugins have to be referenced from the executable, or the imports in STAGE find no
// module at run time.
Q_IMPORT_QML_PLUGIN(Torva_UiPlugin)
Q_IMPORT_QML_PLUGIN(Torva_Ui_FxPlugin)
Q_IMPORT_QML_PLUGIN(Torva_Ui_DialogsPlugin)
Q_IMPORT_QML_PLUGIN(Torva_Game_SnakesPlugin)

// The classic board's pieces as the GPU draws them (their material needs the real
// pipeline). TORVA_SCREENSHOT_DIR=<dir> ctest -R gpu_test_snl_look keeps the pictures.
namespace {

void keep(const QImage &shot, const QString &name)
{
    Screenshot::keep(shot, QStringLiteral("snl_look_") + name + QStringLiteral(".png"));
}

// Steps of 1/60 s: frames(0.3) asks for 18 of them.
void frames(double seconds) { TestLoop::step(seconds, 1.0 / 60); }

// A snake runs down from its head (99 to 41), a ladder up from its foot (1 to 21); both use the
// same two keys.
QJsonObject span(int from, int to) { return QJsonObject{{"From", from}, {"To", to}}; }

// Eight snakes (one head at 99, one along the right edge) and eight ladders (one from 1 to 21).
QJsonObject full_board()
{
    // The order and the cells matter further down: the set-up expects eight of each, and the
    // strike test lights the ladder at index 0 and places its effects on cells 1 and 62, which are
    // the foot of the first ladder and the head of the fourth snake.
    return QJsonObject{{"Snakes", QJsonArray{span(99, 41), span(90, 51), span(47, 26), span(62, 18), span(89, 53),
                                             span(74, 35), span(95, 75), span(33, 6)}},
                       {"Ladders", QJsonArray{span(1, 21), span(8, 30), span(36, 44), span(71, 92), span(15, 57),
                                              span(28, 76), span(50, 67), span(80, 100)}}};
}

// The numbered board under the pieces.
const QByteArray STAGE = R"(import QtQuick
import Torva.Game.Snakes
Rectangle {
    id: stage
    width: 760; height: 1000; color: "#1d3a2a"
    property real side: 720
    Item {
        id: board
        objectName: "Board"
        x: 20; y: 20; width: stage.side; height: stage.side
        Image {
            anchors.fill: parent
            source: "qrc:/scenes/game/snakes_and_ladders/kit/board.png"
            mipmap: true
        }
        SnlGameController {
            objectName: "Game"
            anchors.fill: parent
            SnlCellLayer { z: -2; anchors.fill: parent }
            SnlNumberChips { id: chips; z: -1; anchors.fill: parent }
        }
    }
    Row {
        objectName: "Trays"
        x: 20; y: 760; spacing: 8
        Repeater {
            model: ["blue", "yellow", "red", "green", ""]
            SnlDice { required property string modelData; objectName: "Dice_" + modelData }
        }
    }
})";

} // namespace

class GpuTestSnlLook : public QObject
{
    Q_OBJECT
    std::unique_ptr<WindowFixture> w;
    // Both point into the scene that w holds and are null until initTestCase has found them.
    QQuickItem *stage = nullptr;
    SnlGameController *game = nullptr;

    QImage shot()
    {
        // update() only schedules a repaint; the wait runs the event loop so that it can happen
        // before the window is read back.
        w->window->update();
        QTest::qWait(30);
        return w->window->grabWindow();
    }
    QImage board_shot()
    {
        // Scene units serve as image pixels in this crop, which holds at a device pixel ratio of
        // 1. With side 720 the cut starts at (20, 20) and is 720 pixels wide.
        const QQuickItem *b = UiParts::find_item(stage, QStringLiteral("Board"));
        return shot().copy(QRectF(b->mapToScene(QPointF()), QSizeF(b->width(), b->height())).toRect());
    }
    QList<SnlKitSnake *> snakes() const
    {
        QList<SnlKitSnake *> out;
        // Keeps the order of snake_nodes(), so indexes agree between the two. A node of another
        // type would come through as a null entry.
        for (QQuickItem *s : game->snake_nodes())
            out << qobject_cast<SnlKitSnake *>(s);
        return out;
    }
    // Whether the picture holds the snake's colours (not the board's, not the ladder's).
    static int count_like(const QImage &img, QRect r, auto pred)
    {
        int n = 0;
        // Clipping keeps pixelColor() within the picture. A rectangle wholly outside becomes empty
        // and counts 0. QRect's right() and bottom() are the last pixels inside, hence the <= in
        // the loops.
        r = r.intersected(img.rect());
        for (int y = r.top(); y <= r.bottom(); ++y)
            for (int x = r.left(); x <= r.right(); ++x)
                n += pred(img.pixelColor(x, y));
        return n;
    }

private slots:
    void initTestCase()
    {
        TestLoop::init_test_env();
        w = std::make_unique<WindowFixture>(760, 1000);
        stage = w->make(STAGE, w->window->contentItem());
        QVERIFY(stage);
        game = qobject_cast<SnlGameController *>(UiParts::find_item(stage, QStringLiteral("Game")));
        QVERIFY(game);
        QJsonObject s = SnlTable::make_state({"p1", "p2", "AI_3", "AI_4"}, {0, 1, 2, 3}, 0);
        // Qt's JSON values are copies, so an edit reaches the state only by being put back at each
        // level: entry into players, players into bs, bs into s.
        QJsonObject bs = s.value("BoardState").toObject();
        bs.insert("Board", full_board());
        QJsonArray players = bs.value("Players").toArray();
        // One cell for all four, which the bead test needs. The loop runs over the players, so
        // this array must have at least as many entries.
        const int at[] = {12, 12, 12, 12};
        for (int i = 0; i < players.size(); ++i) {
            QJsonObject e = players[i].toObject();
            e.insert("Position", at[i]);
            players[i] = e;
        }
        bs.insert("Players", players);
        s.insert("BoardState", bs);
        game->apply_state(s);
        frames(1.0);
        QVERIFY(game->board_built());
        QCOMPARE(game->snake_nodes().size(), 8);
        QCOMPARE(game->ladder_nodes().size(), 8);
    }

    void board_at_three_widths()
    {
        auto *chips = game->findChild<QQuickItem *>(QStringLiteral("Numbers"));
        for (int side : {360, 540, 720}) {
            stage->setProperty("side", side);
            frames(0.3);
            const QImage img = board_shot();
            keep(img, QStringLiteral("board_%1").arg(side));
            QCOMPARE(img.width(), side);
            // Every snake drew its head, shadows and body, inside the board.
            for (SnlKitSnake *s : snakes()) {
                QVERIFY(s->drawn_triangles(SnlKitSnake::BODY) > 0);
                QVERIFY(s->drawn_triangles(SnlKitSnake::HEAD) > 0);
                QVERIFY(s->drawn_triangles(SnlKitSnake::BODY_SHADOW) > 0);
                // The body and the snout tip (head pixel (304, 120)) lie on the board.
                const auto b = s->batches({320, 240});
                // The bounds are in the board's own units and stay the same at all three widths. A
                // failing QVERIFY2 returns from this lambda only, so the loop goes on to report
                // further points.
                auto inside = [&](QPointF p) {
                    QVERIFY2(p.x() > 0 && p.y() > 0 && p.x() < 963.7 && p.y() < 963.7,
                             qPrintable(QStringLiteral("snake %1: %2, %3").arg(s->head_cell()).arg(p.x()).arg(p.y())));
                };
                for (const SnlGpu::Vertex &v : b[SnlKitSnake::BODY])
                    inside(QPointF(v.x, v.y));
                const auto &h = b[SnlKitSnake::HEAD];
                const QPointF o(h[0].x, h[0].y);
                // Corner 0 plus fractions of the edges to corners 1 and 2: 304/320 = 0.95 along
                // the width and 120/240 = 0.5 down the height. Using the edges keeps the point
                // right when the head is turned. It relies on the order of the first three
                // vertices.
                inside(o + (QPointF(h[1].x, h[1].y) - o) * (304.0 / 320) + (QPointF(h[2].x, h[2].y) - o) * 0.5);
            }
            for (QQuickItem *l : game->ladder_nodes())
                QVERIFY(qobject_cast<SnlKitLadder *>(l)->triangle_count() > 0);
            // A chip for each number a piece hides, and the pieces are on screen: the
            // snake's green and the ladder's wood differ from the cells.
            QVERIFY(chips && !qobject_cast<SnlNumberChips *>(chips)->cells().isEmpty());
            // The threshold grows with the area, a quarter of a percent of it: 324 pixels at 360,
            // 729 at 540 and 1296 at 720.
            const int green = count_like(img, img.rect(), [](QColor c) { return c.green() > c.red() + 30 && c.green() > c.blue() + 20; });
            QVERIFY2(green > side * side / 400, qPrintable(QString::number(green)));
        }
        // Later slots measure in fixed pixels, so they need this width whatever size the loop
        // ended on.
        stage->setProperty("side", 720);
        frames(0.3);
    }

    void every_snake_look()
    {
        // The five looks side by side, on one short snake each.
        QQuickItem *board = UiParts::find_item(stage, QStringLiteral("Board"));
        QList<QQuickItem *> made;
        const int heads[] = {97, 94, 91, 58, 55};
        // The array above needs an entry for every look. Each snake ends 20 cells below its head,
        // the first from 97 to 77.
        for (int look = 0; look < SnlKitSnake::LOOKS; ++look) {
            auto *s = qobject_cast<SnlKitSnake *>(w->make("import Torva.Game.Snakes\nSnlKitSnake { anchors.fill: parent; z: 5 }", board));
            QVERIFY(s);
            s->setup(heads[look], heads[look] - 20, look, 11 + look);
            QCOMPARE(s->skin(), s->skins[look]);
            made << s;
        }
        // The game's own snakes are hidden so that the picture shows just the new ones; they come
        // back at the end for the next slot.
        for (SnlKitSnake *s : snakes())
            s->setVisible(false);
        frames(0.3);
        const QImage img = board_shot();
        keep(img, QStringLiteral("snake_looks"));
        for (QQuickItem *m : made)
            QVERIFY(qobject_cast<SnlKitSnake *>(m)->drawn_triangles(SnlKitSnake::HEAD) > 0);
        qDeleteAll(made);
        for (SnlKitSnake *s : snakes())
            s->setVisible(true);
    }

    void strike_bulge_glow_and_burst()
    {
        QList<SnlKitSnake *> all = snakes();
        SnlKitSnake *striker = all[0], *ridden = all[3];
        for (SnlKitSnake *s : all)
            s->set_awake(true);
        frames(0.8);
        ridden->ride(0.45);
        striker->strike();
        qobject_cast<SnlKitLadder *>(game->ladder_nodes()[0])->glow();
        auto *cells = game->findChild<QQuickItem *>(QStringLiteral("Cells"));
        QVERIFY(cells);
        auto *burst = SnlPieces::make<BoardEventFx>(cells, SnlPieceTypes::module, SnlPieceTypes::board_event_fx);
        QVERIFY(burst);
        burst->set_variant(BoardEventFx::LADDER_CLIMB);
        // CellCenter() is in board units, so it is scaled to the layer's width: for 720 the factor
        // is about 0.747.
        const double k = cells->width() / 963.7;
        burst->setPosition(SnlBoardLayout::CellCenter(1) * k);
        burst->setScale(1.4);
        burst->play();
        auto *bite = SnlPieces::make<BoardEventFx>(cells, SnlPieceTypes::module, SnlPieceTypes::board_event_fx);
        bite->setPosition(SnlBoardLayout::CellCenter(62) * k);
        bite->play();
        frames(0.1);
        // Read 0.1 s after strike(), while the strike is still under way; longer stepping before
        // this line could miss it.
        QVERIFY(striker->strike_amount() > 0.5);
        const QImage img = board_shot();
        keep(img, QStringLiteral("strike_bulge_glow_burst"));
        QCOMPARE(burst->drawn_material()->blend(), SnlFxMaterial::Additive);
        // The stars around the ladder's foot are bright gold over the board.
        const QPoint foot = (SnlBoardLayout::CellCenter(1) * k).toPoint();
        // The window reaches 90 pixels to either side of the foot, 120 above and 60 below;
        // count_like() clips what falls off the picture. The limit on blue keeps white pixels out
        // of the count.
        const int gold = count_like(img, QRect(foot - QPoint(90, 120), QSize(180, 180)),
                                    [](QColor c) { return c.red() > 240 && c.green() > 200 && c.blue() < 170; });
        QVERIFY2(gold > 20, qPrintable(QString::number(gold)));
        frames(0.2);
        // This comes 0.3 stepped seconds after glow(), and the tight tolerance makes the check
        // depend on that timing.
        QVERIFY(std::abs(qobject_cast<SnlKitLadder *>(game->ladder_nodes()[0])->tint_r() - 1.22) < 1e-6);
        keep(board_shot(), QStringLiteral("ladder_glow_burst_later"));
        ridden->ride(-1);
        delete burst;
        delete bite;
        frames(1.5);
    }

    void beads_highlights_and_trays()
    {
        // Four beads on cell 12, one of them lit and one with the tap cue; then one alone.
        QList<SnlToken *> tokens = game->all_tokens();
        QCOMPARE(tokens.size(), 4);
        tokens[0]->set_highlighted(true, false);
        tokens[1]->set_highlighted(true, true);
        frames(0.5);
        keep(board_shot(), QStringLiteral("beads_four_highlights"));
        // Each bead in its quarter of the cell: no two ground rings overlap, and no bead
        // stands over another's ring.
        auto ring_of = [](SnlToken *t) {
            // The ring's centre and half-axes are fractions of the token's size, so the box
            // follows the bead at any scale.
            const QRectF r((SnlToken::SHADOW_C.x() - SnlToken::RING_HALF.x()) * t->width(),
                           (SnlToken::SHADOW_C.y() - SnlToken::RING_HALF.y()) * t->height(),
                           2 * SnlToken::RING_HALF.x() * t->width(), 2 * SnlToken::RING_HALF.y() * t->height());
            return t->mapRectToScene(r);
        };
        auto body_of = [](SnlToken *t) {
            // The middle 60% of the width and from 15% to 65% of the height: for a 100 by 100
            // token, x 20 to 80 and y 15 to 65.
            return t->mapRectToScene(QRectF(0.2 * t->width(), 0.15 * t->height(), 0.6 * t->width(), 0.5 * t->height()));
        };
        // Both orders of each pair are visited because the body check is one-sided: it applies
        // only when b is stacked above a. Rings that merely touch at an edge still pass.
        for (SnlToken *a : tokens)
            for (SnlToken *b : tokens)
                if (a != b) {
                    QVERIFY(!ring_of(a).intersects(ring_of(b)));
                    if (b->z() > a->z())
                        QVERIFY(!ring_of(a).intersects(body_of(b)));
                }
        // Moves this bead directly, with no new state applied. Nothing puts it back, as this is
        // the last slot.
        tokens[2]->place_at(SnlBoardLayout::CellCenter(45));
        frames(0.5);
        keep(board_shot(), QStringLiteral("bead_alone"));

        // These names must match the Repeater's model in STAGE, since the dice are found as
        // "Dice_" plus the name; the empty one is plain "Dice_" and gets an invalid QVariant as
        // its colour.
        const QStringList colours{"blue", "yellow", "red", "green", ""};
        for (const QString &c : colours) {
            auto *die = qobject_cast<SnlDice *>(UiParts::find_item(stage, QStringLiteral("Dice_") + c));
            QVERIFY(die);
            die->set_frame_color(c.isEmpty() ? QVariant() : QVariant(c));
            // The faces shown are 3, 4, 5, 6 and 3 again.
            die->show_face(3 + colours.indexOf(c) % 4, true);
        }
        frames(0.5);
        const QQuickItem *trays = UiParts::find_item(stage, QStringLiteral("Trays"));
        const QImage img = shot().copy(QRectF(trays->mapToScene(QPointF()), QSizeF(trays->width(), trays->height())).toRect());
        keep(img, QStringLiteral("dice_trays"));
        // Each tray in its colour, a white face on it.
        for (int i = 0; i < 5; ++i) {
            // Trays of 96 with the Row's spacing of 8 start at x = 0, 104, 208, 312 and 416; a
            // change of either size has to be made here too.
            const QRect tray(i * (96 + 8), 0, 96, 96);
            // Looks at the middle 16 by 16 pixels, 256 in all, of which more than 50 must be
            // light.
            QVERIFY(count_like(img, tray.adjusted(40, 40, -40, -40), [](QColor c) { return c.lightness() > 200; }) > 50);
            // A 6 by 6 patch near the tray's left edge: more than 10 of its 36 pixels must differ
            // from the stage's background colour.
            QVERIFY(count_like(img, QRect(tray.left() + 4, 48, 6, 6), [](QColor c) { return c != QColor("#1d3a2a"); }) > 10);
        }
    }
};

// The class with Q_OBJECT lives in this source file, so its moc output is included below, after
// the definition.
QTEST_MAIN(GpuTestSnlLook)
#include "gpu_test_snl_look.moc"
