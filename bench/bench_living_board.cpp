#include "benches.h"

#include "core/frame_ticker.h"
#include "living/recording_board.h"

#include <QElapsedTimer>
#include <QPointer>
#include <QQmlComponent>
#include <QQmlEngine>
#include <QQuickWindow>
#include <QTest>
#include <QtQml/qqmlextensionplugin.h>
#include <qcoro/qcorotask.h>

#include <cstdio>

Q_IMPORT_QML_PLUGIN(Torva_LivingPlugin)

// The living-board base's own work per frame against a 120 Hz frame (8.3 ms): the queue
// taking a new state every half second, four actors hopping cell to cell, two effects (a
// funnel and a swirl made again as each ends) and the ambience, each frame's ticker step
// plus the scene graph's sync, beside the same window with the board hidden. The plate's
// shader and the additive sprites need the GPU path for the picture, not for the figure:
// QT_QPA_PLATFORM=xcb tools/with_xvfb.sh torva_bench living_board.
namespace {

QCoro::Task<> hop_along(QPointer<Actor> a, QPointF from, int cells)
{
    for (int step = 0; a; ++step) {
        const int i = step % (2 * cells);
        const int cell = i < cells ? i : 2 * cells - i;
        const bool ok = co_await a->hop_to(from + QPointF(cell * 82.0, 0), 76);
        if (!ok || !a)
            co_return;
    }
}

} // namespace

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
    FrameTicker *ticker = FrameTicker::Instance();
    board->follow(RecordingBoard::state(1, QStringLiteral("blue"), true));
    for (int i = 0; i < 30; ++i)
        ticker->tick(1.0 / 60);
    const QStringList seats{"red", "blue", "yellow", "green"};
    for (int i = 0; i < seats.size(); ++i) {
        Actor *a = board->piece_node(seats[i], 0);
        a->place(QPointF(80, 460 + i * 150), 76);
        hop_along(a, a->position(), 7);
    }

    double sync_ns = 0;
    QElapsedTimer sync_clock;
    QObject::connect(&window, &QQuickWindow::beforeSynchronizing, &window, [&] { sync_clock.start(); }, Qt::DirectConnection);
    QObject::connect(&window, &QQuickWindow::afterSynchronizing, &window, [&] { sync_ns += double(sync_clock.nsecsElapsed()); },
                     Qt::DirectConnection);

    int frame = 0, state = 2;
    // One frame: a new state every 30 frames, the two effects kept going, the step, the
    // window drawn. The project's own part is the step and the sync.
    auto run = [&](int frames, double *own_ns) {
        double step_ns = 0;
        sync_ns = 0;
        QElapsedTimer t;
        for (int i = 0; i < frames; ++i, ++frame) {
            t.start();
            if (frame % 30 == 0)
                board->follow(RecordingBoard::state(state++, seats[frame / 30 % 4], true));
            if (frame % 60 == 0)
                board->_funnel(board->piece_node(QStringLiteral("yellow"), 0), 1.0);
            if (frame % 36 == 0)
                board->_swirl(QPointF(360, 300), 120);
            ticker->tick(1.0 / 60);
            step_ns += double(t.nsecsElapsed());
            window.grabWindow();
        }
        *own_ns = (step_ns + sync_ns) / frames;
    };
    const int n = 600;
    double warm = 0;
    run(120, &warm);
    // The baseline: the same window and frames with nothing of the board to draw or step.
    board->setVisible(false);
    board->setParentItem(nullptr);
    double bare = 0;
    {
        double step_ns = 0;
        sync_ns = 0;
        QElapsedTimer t;
        for (int i = 0; i < n; ++i) {
            t.start();
            ticker->tick(1.0 / 60);
            step_ns += double(t.nsecsElapsed());
            window.grabWindow();
        }
        bare = (step_ns + sync_ns) / n;
    }
    board->setParentItem(window.contentItem());
    board->setVisible(true);
    run(60, &warm);
    double shown = 0;
    run(n, &shown);
    bench_print(QStringLiteral("living board away: step + sync (baseline)"), bare, 8.3e6);
    bench_print(QStringLiteral("living board: queue, 4 hopping, 2 effects, ambience"), shown, 8.3e6);
    std::printf("%-48s %12s   ratio %.3f of an 8.3 ms frame (goal <= 0.15), %.1f x the baseline\n",
                "living board: the base's own work per frame", "", shown / 8.3e6, shown / std::max(bare, 1.0));
    delete board;
}
