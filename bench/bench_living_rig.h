#pragma once

#include "benches.h"
#include "core/frame_ticker.h"
#include "living/actor.h"

#include <QElapsedTimer>
#include <QPointer>
#include <QQuickWindow>
#include <QTest>
#include <cstdio>
#include <functional>
#include <qcoro/qcorotask.h>

// What the living benches share: actors kept walking, and the project's own work per frame.

// Back and forth along a row of cells, one hop a cell, as a board walks a token.
inline QCoro::Task<> bench_walk(QPointer<Actor> a, QPointF from, int cells, double step, double cell_w)
{
    for (int i = 0; a; ++i) {
        const int k = i % (2 * cells);
        const int cell = k < cells ? k : 2 * cells - k;
        const bool ok = co_await a->hop_to(from + QPointF(cell * step, 0), cell_w);
        if (!ok || !a)
            co_return;
    }
}

// Frames of 1/60 s in a shown window: `before(frame)`, the ticker's step, the window drawn.
// The project's own part of a frame is the step and the scene graph's sync.
class BenchFrames
{
public:
    explicit BenchFrames(QQuickWindow &window) : _window(window)
    {
        QObject::connect(&window, &QQuickWindow::beforeSynchronizing, &window, [this] { _sync_clock.start(); },
                         Qt::DirectConnection);
        QObject::connect(&window, &QQuickWindow::afterSynchronizing, &window,
                         [this] { _sync_ns += double(_sync_clock.nsecsElapsed()); }, Qt::DirectConnection);
    }
    // Nanoseconds of own work per frame over `frames` frames.
    double run(int frames, const std::function<void(int)> &before = {})
    {
        double step_ns = 0;
        _sync_ns = 0;
        QElapsedTimer t;
        for (int i = 0; i < frames; ++i, ++_frame) {
            t.start();
            if (before)
                before(_frame);
            FrameTicker::Instance()->tick(1.0 / 60);
            step_ns += double(t.nsecsElapsed());
            _window.grabWindow();
        }
        return (step_ns + _sync_ns) / frames;
    }

private:
    QQuickWindow &_window;
    QElapsedTimer _sync_clock;
    double _sync_ns = 0;
    int _frame = 0;
};

// The window shown at w x h; false, with a line under the bench's name, when it is not.
inline bool bench_show(QQuickWindow &window, int w, int h, const char *name)
{
    window.resize(w, h);
    window.show();
    if (QTest::qWaitForWindowExposed(&window))
        return true;
    std::printf("%s: no window\n", name);
    return false;
}

// The own work per frame of `item` played by `play`, beside the same frames with `item`
// out of the window (the baseline): {baseline, shown}, each over n frames after a warm-up.
inline std::pair<double, double> bench_away_and_shown(BenchFrames &frames, QQuickWindow &window, QQuickItem *item, int n,
                                                      const std::function<void(int)> &play)
{
    frames.run(120, play);
    item->setVisible(false);
    item->setParentItem(nullptr);
    const double bare = frames.run(n);
    item->setParentItem(window.contentItem());
    item->setVisible(true);
    frames.run(60, play);
    const double shown = frames.run(n, play);
    return {bare, shown};
}

// A living board's figures against a 120 Hz frame (8.3 ms): the baseline, the board's
// busiest frame and the classic board's, and the ratios (goal <= 0.15).
inline void bench_print_living(const char *board, const QString &shown_what, const QString &classic_what, double bare,
                               double shown, double classic)
{
    bench_print(QStringLiteral("%1 away: step + sync (baseline)").arg(QLatin1String(board)), bare, 8.3e6);
    bench_print(QStringLiteral("%1: %2").arg(QLatin1String(board), shown_what), shown, 8.3e6);
    bench_print(classic_what, classic, 8.3e6);
    std::printf("%-48s %12s   ratio %.3f of an 8.3 ms frame (goal <= 0.15), %.1f x the baseline, %.2f x the classic\n",
                qPrintable(QStringLiteral("%1: the busiest frame's own work").arg(QLatin1String(board))), "", shown / 8.3e6,
                shown / std::max(bare, 1.0), shown / std::max(classic, 1.0));
}
