#include "benches.h"
#include "bench_living_rig.h"

#include "core/frame_ticker.h"
#include "living/recording_board.h"

#include <QPointer>
#include <QQmlComponent>
#include <QQmlEngine>
#include <QQuickWindow>
#include <QTest>
#include <QtQml/qqmlextensionplugin.h>

#include <cstdio>

Q_IMPORT_QML_PLUGIN(Torva_LivingPlugin)

// The living-board base's own work per frame against a 120 Hz frame (8.3 ms): the queue
// taking a new state every half second, four actors hopping cell to cell, two effects (a
// funnel and a swirl made again as each ends) and the ambience, each frame's ticker step
// plus the scene graph's sync, beside the same window with the board hidden. The plate's
// shader and the additive sprites need the GPU path for the picture, not for the figure:
// QT_QPA_PLATFORM=xcb tools/with_xvfb.sh torva_bench living_board.

void bench_living_board()
{
    LivingRig::Pack pack;
    RecordingBoard::pack(pack);
    RecordingRig::register_types();
    QQmlEngine engine;
    engine.addImportPath(QStringLiteral("qrc:/qt/qml"));
    QQuickWindow window;
    window.resize(720, 1280);
    window.show();
    if (!QTest::qWaitForWindowExposed(&window)) {
        std::printf("living_board: no window\n");
        return;
    }
    QQmlComponent c(&engine);
    c.setData(RecordingRig::SCENE, QUrl(QStringLiteral("file:///bench/LivingBoard.qml")));
    auto *board = qobject_cast<RecordingBoard *>(c.create());
    if (!board) {
        std::printf("living_board: %s\n", qPrintable(c.errorString()));
        return;
    }
    board->setParentItem(window.contentItem());
    board->play_sec = 0.2;
    board->follow(RecordingBoard::state(1, QStringLiteral("blue"), true));
    for (int i = 0; i < 30; ++i)
        FrameTicker::Instance()->tick(1.0 / 60);
    const QStringList seats{"red", "blue", "yellow", "green"};
    for (int i = 0; i < seats.size(); ++i) {
        Actor *a = board->piece_node(seats[i], 0);
        a->place(QPointF(80, 460 + i * 150), 76);
        bench_walk(a, a->position(), 7, 82.0, 76);
    }

    BenchFrames frames(window);
    int state = 2;
    // A new state every 30 frames and the two effects kept going.
    auto play = [&](int frame) {
        if (frame % 30 == 0)
            board->follow(RecordingBoard::state(state++, seats[frame / 30 % 4], true));
        if (frame % 60 == 0)
            board->_funnel(board->piece_node(QStringLiteral("yellow"), 0), 1.0);
        if (frame % 36 == 0)
            board->_swirl(QPointF(360, 300), 120);
    };
    const int n = 600;
    // The baseline: the same window and frames with nothing of the board to draw or step.
    const auto [bare, shown] = bench_away_and_shown(frames, window, board, n, play);
    bench_print(QStringLiteral("living board away: step + sync (baseline)"), bare, 8.3e6);
    bench_print(QStringLiteral("living board: queue, 4 hopping, 2 effects, ambience"), shown, 8.3e6);
    std::printf("%-48s %12s   ratio %.3f of an 8.3 ms frame (goal <= 0.15), %.1f x the baseline\n",
                "living board: the base's own work per frame", "", shown / 8.3e6, shown / std::max(bare, 1.0));
    // The queue kept up: the last state sent is the one on screen.
    std::printf("%-48s %12d of %d\n", "living board: states shown by the end", board->shown_state().value("Id").toInt(), state - 1);
    delete board;
}
