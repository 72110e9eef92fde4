/*
 * Builds a full board in a real window, then times the same one_frame step in four conditions, the
 * first with the game hidden as the baseline for the ratios. A second set of timings swaps drawing
 * for cpu_frame, which only ticks and rebuilds vertices. The lambdas share the frame counter, the
 * ticker and the snakes' state, so the order of the phases matters: each starts from what the
 * previous one left behind.
 */
#include "benches.h"

#include "core/frame_ticker.h"
#include "game/snakes_and_ladders/snl_board_layout.h"
#include "game/snakes_and_ladders/snl_game_controller.h"
#include "game/snakes_and_ladders/snl_kit_snake.h"
#include "game/snakes_and_ladders/snl_token.h"
#include "shared/ui/ui_parts.h"
#include "support/snl_table.h"

#include <QJsonArray>
#include <QQmlComponent>
#include <QQmlEngine>
#include <QQuickWindow>
#include <QTest>

// One frame of the classic board (the frame step and the drawing of it), as a ratio to a
// 16.7 ms frame, beside the same window with the pieces hidden: ten snakes idle, all
// awake, one ridden while another strikes; eight ladders, the chips and a walking bead.
// Needs the GPU path: QT_QPA_PLATFORM=xcb tools/with_xvfb.sh torva_bench snl_board.
void bench_snl_board()
{
    QQmlEngine engine;
    engine.addImportPath(QStringLiteral("qrc:/qt/qml"));
    QQuickWindow window;
    window.resize(720, 720);
    window.show();
    // grabWindow below has to render a real frame, so nothing is timed until the window is on
    // screen.
    if (!QTest::qWaitForWindowExposed(&window)) {
        std::printf("snl_board: no window\n");
        return;
    }
    QQmlComponent c(&engine);
    c.setData(R"(import QtQuick
import Torva.Game.Snakes
Item {
    width: 720; height: 720
    Grid {
        anchors.fill: parent; columns: 10
        Repeater { model: 100; Rectangle { required property int index; width: 72; height: 72
            color: (index + Math.floor(index / 10)) % 2 ? "#f3dfae" : "#e2c27e" } }
    }
    SnlGameController {
        objectName: "Game"
        anchors.fill: parent
        SnlCellLayer { z: -2; anchors.fill: parent }
        SnlNumberChips { z: -1; anchors.fill: parent }
    }
})", QUrl());
    auto *root = qobject_cast<QQuickItem *>(c.create());
    if (!root) {
        std::printf("snl_board: %s\n", qPrintable(c.errorString()));
        return;
    }
    root->setParentItem(window.contentItem());
    auto *game = qobject_cast<SnlGameController *>(UiParts::find_item(root, QStringLiteral("Game")));
    const auto span = [](int from, int to) { return QJsonObject{{"From", from}, {"To", to}}; };
    QJsonObject s = SnlTable::make_state({"p1", "p2"}, {0, 1}, 0);
    QJsonObject bs = s.value("BoardState").toObject();
    bs.insert("Board", QJsonObject{{"Snakes", QJsonArray{span(99, 41), span(90, 51), span(47, 26), span(62, 18),
                                                        span(89, 53), span(74, 35), span(95, 75), span(33, 6),
                                                        span(86, 65), span(58, 39)}},
                                   {"Ladders", QJsonArray{span(1, 21), span(8, 30), span(36, 44), span(71, 92),
                                                         span(15, 57), span(28, 76), span(50, 67), span(80, 100)}}});
    s.insert("BoardState", bs);
    game->apply_state(s);
    // Sixty ticks of 1/60 s advance the pieces by one simulated second before the first timing.
    FrameTicker *ticker = FrameTicker::Instance();
    for (int i = 0; i < 60; ++i)
        ticker->tick(1.0 / 60);
    QList<SnlKitSnake *> snakes;
    for (QQuickItem *n : game->snake_nodes())
        snakes << qobject_cast<SnlKitSnake *>(n);
    auto *bead = qobject_cast<SnlToken *>(game->all_tokens().value(0));
    // The ride and the strike below index snakes 2 and 5, and one_frame moves the bead
    // unconditionally, so an incomplete board stops here.
    if (snakes.size() != 10 || !bead) {
        std::printf("snl_board: board not built (%d snakes)\n", int(snakes.size()));
        delete root;
        return;
    }

    int frame = 0;
    // One frame: the step, a bead one hop further along the cells, the window drawn.
    auto one_frame = [&] {
        ticker->tick(1.0 / 60);
        // The bead takes 6 frames per cell and starts over after 600. At frame 45, f is 7.5: cell
        // is 8 and the bead sits halfway to cell 9. The highest f is about 99.8, in cell 100,
        // where the min below keeps the next cell from becoming 101.
        const double f = (frame++ % 600) / 6.0;
        const int cell = 1 + int(f);
        const QPointF a = SnlBoardLayout::CellCenter(cell), b = SnlBoardLayout::CellCenter(std::min(cell + 1, 100));
        bead->place_at(a + (b - a) * (f - int(f)));
        window.grabWindow();
    };
    // The frame counter runs on between phases, so the four timings use 480 frames and the bead
    // doesn't wrap back to cell 1.
    const int n = 120;
    // Only the controller and its children disappear; the grid of 100 rectangles is its sibling
    // and is still drawn, so its cost is in the baseline too.
    game->setVisible(false);
    const double base = bench_ns(n, one_frame);
    bench_print(QStringLiteral("snl board frame, pieces hidden (baseline)"), base, 16.7e6);
    game->setVisible(true);
    const double idle = bench_ns(n, one_frame);
    bench_print(QStringLiteral("snl board frame, 10 snakes idle"), idle, 16.7e6);
    for (SnlKitSnake *sn : snakes)
        sn->set_awake(true);
    // One simulated second passes after waking, outside the timing.
    for (int i = 0; i < 60; ++i)
        ticker->tick(1.0 / 60);
    const double awake = bench_ns(n, one_frame);
    bench_print(QStringLiteral("snl board frame, 10 snakes awake"), awake, 16.7e6);
    int k = 0;
    const double ride = bench_ns(n, [&] {
        // The ride fraction climbs from 0 to 59/60 and restarts every 60 frames; the strike is
        // triggered at k = 0, 30, 60 and 90.
        snakes[2]->ride((k % 60) / 60.0);
        if (k++ % 30 == 0)
            snakes[5]->strike();
        one_frame();
    });
    bench_print(QStringLiteral("snl board frame, one ridden, one striking"), ride, 16.7e6);
    std::printf("%-48s %12s   ratio %.2f / %.2f / %.2f to the baseline\n", "snl board frame: idle / awake / ridden", "",
                idle / base, awake / base, ride / base);

    // The pieces' own share of a frame, without drawing: the frame step and the vertices
    // of every snake that asked to be redrawn (what the scene graph's sync builds).
    QList<int> seen(snakes.size(), 0);
    // A snake's vertices are built only when its redraw counter differs from the value last seen,
    // so a snake that didn't change costs one comparison.
    auto cpu_frame = [&] {
        ticker->tick(1.0 / 60);
        for (int i = 0; i < snakes.size(); ++i)
            if (snakes[i]->redraws() != seen[i]) {
                seen[i] = snakes[i]->redraws();
                snakes[i]->batches({320, 240});
            }
    };
    // Undoes the previous phase before the idle timing: the snakes are put back to not awake, and
    // the ride, left at 59/60, gets -1, outside the 0 to 1 range used while riding. Two simulated
    // seconds then pass untimed.
    for (SnlKitSnake *sn : snakes)
        sn->set_awake(false);
    snakes[2]->ride(-1);
    for (int i = 0; i < 120; ++i)
        ticker->tick(1.0 / 60);
    const double cpu_idle = bench_ns(600, cpu_frame);
    bench_print(QStringLiteral("snl pieces' step and vertices, 10 idle"), cpu_idle, 16.7e6);
    for (SnlKitSnake *sn : snakes)
        sn->set_awake(true);
    const double cpu_awake = bench_ns(600, cpu_frame);
    bench_print(QStringLiteral("snl pieces' step and vertices, 10 awake"), cpu_awake, 16.7e6);
    // Restarts the ride at 0 and makes the first timed frame trigger a strike, as in the drawn
    // version.
    k = 0;
    const double cpu_ride = bench_ns(600, [&] {
        snakes[2]->ride((k % 60) / 60.0);
        if (k++ % 30 == 0)
            snakes[5]->strike();
        cpu_frame();
    });
    bench_print(QStringLiteral("snl pieces' step and vertices, ridden+strike"), cpu_ride, 16.7e6);
    delete root;
}
