/*
 * Draws the board in a real window and judges it by grabbed pictures together with the positions
 * the board reports. Each test gets a fresh window and board from init, sets an opening state with
 * follow(..., true) and settles; those about a move then follow a second state and step time in
 * fixed frames until the moment to be pictured. around() turns stage points into picture pixels,
 * so the checks look at the spot where the board says something is drawn.
 */
#include "living/actor.h"
#include "living/snakes_and_ladders/living_ladder.h"
#include "living/snakes_and_ladders/living_snake.h"
#include "living/snakes_and_ladders/snl_living.h"
#include "support/screenshot.h"
#include "../living_rig.h"
#include "support/test_loop.h"
#include "support/window_fixture.h"

#include <QJsonArray>
#include <QSignalSpy>
#include <QTest>
#include <QtQml/qqmlextensionplugin.h>

#include <cmath>

// A statically linked QML plugin has to be named in the code, or the linker can drop it and the
// scene's import fails.
Q_IMPORT_QML_PLUGIN(Torva_UiPlugin)
Q_IMPORT_QML_PLUGIN(Torva_LivingPlugin)
Q_IMPORT_QML_PLUGIN(Torva_Living_CavePlugin)
Q_IMPORT_QML_PLUGIN(Torva_Living_SnakesPlugin)

// The snakes-and-ladders living board as the GPU draws it, with the built art: the start,
// a climb, a swallow, four pieces on one cell and a winner's celebration.
// TORVA_SCREENSHOT_DIR=<dir> ctest -R gpu_test_snl_living_look keeps each picture.

namespace {

constexpr double FRAME = 1.0 / 60;
// The order is that of the players in a state, so an index here is also the turn and the winner: r
// is 2, and state({0, 0, 25}, 3) puts red on 25 with g to play.
const QStringList IDS{"b", "y", "r", "g"};

// The tests depend on these cells: climb uses the ladder from 4, swallow the snake from 17, and
// start looks at ladder 42 and snake 87.
QJsonObject layout()
{
    QJsonArray ladders{QJsonObject{{"From", 4}, {"To", 25}}, QJsonObject{{"From", 42}, {"To", 63}}};
    QJsonArray snakes{QJsonObject{{"From", 17}, {"To", 7}}, QJsonObject{{"From", 87}, {"To", 36}},
                      QJsonObject{{"From", 62}, {"To", 19}}, QJsonObject{{"From", 99}, {"To", 78}}};
    return {{"Ladders", ladders}, {"Snakes", snakes}};
}

// Positions left out of the list read as 0, so an empty list puts all four at the start. A move
// also supplies the pending dice from its DiceValue; without one that key is absent.
QJsonObject state(const QList<int> &at, int turn, const QJsonValue &move = QJsonValue::Null, int won = -1)
{
    QJsonArray players;
    for (int i = 0; i < 4; ++i)
        players.append(QJsonObject{{"PlayerId", IDS[i]}, {"Position", at.value(i)}, {"HasWon", i == won}});
    QJsonObject b{{"Board", layout()}, {"Players", players}, {"CurrentTurnIndex", turn}, {"NeedsRoll", true}, {"LastMove", move}};
    if (move.isObject())
        b.insert("PendingDiceValues", QJsonArray{move.toObject().value("DiceValue")});
    return {{"BoardState", b}};
}

// landed is the cell the dice lead to, before a ladder or snake acts; the final cell stands in the
// state. Red's climb has landed 4 here and Position 25 there.
QJsonObject move(const QString &id, int from, int landed, int dice)
{
    return {{"PlayerId", id}, {"FromPosition", from}, {"LandedPosition", landed}, {"DiceValue", dice}};
}

const QByteArray SCENE = R"(import QtQuick
import Torva.Living.Snakes
SnlLivingBoard { width: 720; height: 405 }
)";

// How far two pictures differ inside a window rectangle (mean channel difference).
double differ(const QImage &a, const QImage &b, QRect r)
{
    // Clipping to both pictures keeps pixelColor inside their bounds.
    r = r.intersected(a.rect()).intersected(b.rect());
    double sum = 0;
    int n = 0;
    // Every second pixel of every second row is enough for a mean, at about a quarter of the
    // reads.
    for (int y = r.top(); y <= r.bottom(); y += 2)
        for (int x = r.left(); x <= r.right(); x += 2) {
            const QColor p = a.pixelColor(x, y), q = b.pixelColor(x, y);
            sum += std::abs(p.red() - q.red()) + std::abs(p.green() - q.green()) + std::abs(p.blue() - q.blue());
            ++n;
        }
    // One pixel differing by 30, 60 and 0 gives 90 / 3 = 30. A rectangle wholly outside the
    // pictures gives 0, so it fails the "greater than" checks instead of passing them.
    return n ? sum / (3 * n) : 0;
}

} // namespace

class GpuTestSnlLivingLook : public QObject
{
    Q_OBJECT
    std::unique_ptr<WindowFixture> w;
    // Clears itself if the board is destroyed elsewhere, which keeps the delete in cleanup
    // harmless.
    QPointer<SnlLiving> board;

    QImage shot()
    {
        // The short real wait lets the event loop deliver the requested update before the window
        // is grabbed.
        w->window->update();
        QTest::qWait(30);
        return w->window->grabWindow();
    }
    QRect around(QPointF stage_point, double r) const
    {
        // The grabbed picture is in device pixels, hence the ratio. Only the centre is scaled; r
        // is already in picture pixels.
        const QPointF c = board->screen_of(stage_point) * w->window->devicePixelRatio();
        return QRect(int(c.x() - r), int(c.y() - r), int(2 * r), int(2 * r));
    }
    bool settle(double max = 40) { return LivingRig::settle(board, max, FRAME); }

private slots:
    void initTestCase() { TestLoop::init_test_env(); }
    void init()
    {
        w = std::make_unique<WindowFixture>(1280, 720);
        board = LivingRig::make_board<SnlLiving>(*w, SCENE);
        QVERIFY(board);
        board->set_local_seat("red");
    }
    void cleanup()
    {
        // The board goes first, while its window still exists.
        delete board.data();
        w.reset();
    }

    // The start: every piece by the campfire, ladders and snakes drawn on the plate.
    void start()
    {
        TestLoop::step(0.3, FRAME);
        // Taken before any state is given, so that what differs later was drawn for the state and
        // not part of the bare scene.
        const QImage bare = shot();
        board->follow(state({}, 2), true);
        QVERIFY(settle());
        TestLoop::step(0.5, FRAME);
        const QImage img = shot();
        Screenshot::keep(img, "snl_living_start.png");
        QVERIFY(Screenshot::colourful(img) > 500);
        const QList<QPointF> body = board->snake_at(87)->points();
        QVERIFY(differ(bare, img, around(body[body.size() / 2], 10)) > 20);
        QVERIFY(differ(bare, img, around(board->ladder_at(42)->rung_point(2), 6)) > 20);
    }

    // Red climbs from 4 to 25: caught on the ladder, halfway up.
    void climb()
    {
        board->follow(state({0, 0, 0}, 2), true);
        QVERIFY(settle());
        const QImage before = shot();
        // The spy must listen before the move is followed, or an early cue would be missed.
        QSignalSpy cues(board, &LivingBoard::cue);
        board->follow(state({0, 0, 25}, 3, move("r", 0, 4, 4)));
        QVERIFY(TestLoop::step_until([&] {
            for (const auto &c : cues)
                if (c[0].toString() == u"ladder")
                    return true;
            return false;
        }, 20, FRAME));
        // The cue marks the ladder's start; this much later red should be well off the foot but
        // not yet at the top.
        TestLoop::step(0.6, FRAME);
        const QImage img = shot();
        Screenshot::keep(img, "snl_living_climb.png");
        const QPointF at = board->actor_of("red")->position();
        // y grows downward, so a smaller y is higher up: red must be over 20 stage units above its
        // place on cell 4.
        QVERIFY(at.y() < board->spot("red", 4).p.y() - 20);
        QVERIFY(differ(before, img, around(at - QPointF(0, 30), 12)) > 15);
        QVERIFY(settle());
    }

    // Red is swallowed at 17: the lump rides down the body toward 7.
    void swallow()
    {
        board->follow(state({0, 0, 12}, 2), true);
        QVERIFY(settle());
        board->follow(state({0, 0, 7}, 3, move("r", 12, 17, 5)));
        // Stops in mid-ride: the state already says 7, while the lump is still on its way from 17.
        QVERIFY(TestLoop::step_until([&] { return board->snake_at(17)->ride() > 0.4; }, 30, FRAME));
        const QImage img = shot();
        Screenshot::keep(img, "snl_living_swallow.png");
        const QList<QPointF> body = board->snake_at(17)->points();
        QVERIFY(Screenshot::colourful(img.copy(around(body[body.size() / 2], 30))) > 0);
        QVERIFY(settle());
        TestLoop::step(0.4, FRAME);
        // After the ride the actor must stand within one stage unit of its place on cell 7.
        QVERIFY(std::hypot(board->actor_of("red")->x() - board->spot("red", 7).p.x(),
                           board->actor_of("red")->y() - board->spot("red", 7).p.y()) < 1);
    }

    // Four pieces on one cell.
    void four_on_a_cell()
    {
        board->follow(state({30, 30, 30, 30}, 0), true);
        QVERIFY(settle());
        TestLoop::step(0.5, FRAME);
        const QImage img = shot();
        Screenshot::keep(img, "snl_living_four.png");
        for (const QString &seat : SnlLiving::SEATS) {
            const QRect r = around(board->actor_of(seat)->position() - QPointF(0, 20), 3);
            // Only the centre pixel is tested, 20 stage units above the piece's position; it must
            // match neither colour exactly, and a failure names the seat.
            const QColor c = img.pixelColor(r.center());
            QVERIFY2(c != QColor(0xF0, 0xDE, 0xB4) && c != QColor(0xD2, 0xA8, 0x6E), qPrintable(seat));
        }
    }

    // The local winner celebrates on 100.
    void result()
    {
        board->follow(state({0, 0, 96}, 2), true);
        QVERIFY(settle());
        // The last argument marks player 2, red, as the winner of the move 96 + 4 = 100.
        board->follow(state({0, 0, 100}, 3, move("r", 96, 100, 4), 2));
        // party_left above zero shows that the celebration has begun; the picture is taken a
        // little into it.
        QVERIFY(TestLoop::step_until([&] { return board->party_left() > 0; }, 30, FRAME));
        TestLoop::step(0.8, FRAME);
        const QImage img = shot();
        Screenshot::keep(img, "snl_living_result.png");
        QVERIFY(Screenshot::colourful(img) > 500);
        QVERIFY(settle());
        QCOMPARE(board->pos_of("red"), 100);
    }
};

QTEST_MAIN(GpuTestSnlLivingLook)
#include "gpu_test_snl_living_look.moc"
