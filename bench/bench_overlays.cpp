/*
 * Builds four seat cards from inline QML and times the frame ticker's step with their turns
 * running, after timing the same step before any turn is started. The window is never shown or
 * grabbed, so the figures cover the step's work and no rendering.
 */
#include "benches.h"

#include "core/frame_ticker.h"
#include "match/overlays/player_panel.h"
#include "shared/ui/ui_fonts.h"

#include <QQmlComponent>
#include <QQmlEngine>
#include <QQuickItem>
#include <QQuickWindow>
#include <cstdio>

// Four seat cards' frame step (clocks running, rings breathing) as a share of a frame,
// beside the bare frame ticker's step in the same run.
void bench_overlays()
{
    constexpr double FRAME_NS = 16.7e6;
    UiFonts::load();
    QQmlEngine engine;
    engine.addImportPath(QStringLiteral("qrc:/qt/qml"));
    QQuickWindow window;
    window.resize(720, 1280);
    QQmlComponent c(&engine);
    c.setData(R"(
import QtQuick
import Torva.Match.Overlays
Item {
    width: 720; height: 1280
    Repeater { model: 4; PlayerPanel { x: index * 180; panelColor: index } }
}
)", QUrl(QStringLiteral("file:///bench/Seats.qml")));
    auto *root = qobject_cast<QQuickItem *>(c.create());
    if (!root) {
        std::printf("bench_overlays: %s\n", qPrintable(c.errorString()));
        return;
    }
    root->setParentItem(window.contentItem());
    FrameTicker *ticker = FrameTicker::Instance();
    const double bare_ns = bench_ns(20000, [&] { ticker->tick(1.0 / 60.0); });
    QList<PlayerPanel *> seats;
    // The Repeater is itself a child item of root, so the cast drops it and keeps the cards.
    for (QQuickItem *i : root->childItems())
        if (auto *p = qobject_cast<PlayerPanel *>(i))
            seats.append(p);
    int frames = 0;
    auto restart = [&] {
        for (PlayerPanel *p : seats) {
            p->set_active(true);
            p->start_turn(30, 300);
        }
    };
    restart();
    const double step_ns = bench_ns(20000, [&] {
        // 1800 steps of 1/60 s are 30 s, the first number given to start_turn, so turns are
        // started afresh at that pace throughout the 22001 calls, warm-up included.
        if (++frames % 1800 == 0)
            restart();
        ticker->tick(1.0 / 60.0);
    });
    // The share is of the whole step, with the bare ticker's cost still in it: 16700 ns would
    // print as 16.7 us and 0.00100.
    std::printf("%-48s %12.1f us   %.5f of a 16.7 ms frame (bare ticker %.1f us)\n",
                "four seat cards' frame step", step_ns / 1000.0, step_ns / FRAME_NS, bare_ns / 1000.0);
    // setParentItem sets only the visual parent and gives no ownership, so root is deleted by
    // hand, while the window and engine are still alive.
    delete root;
}
