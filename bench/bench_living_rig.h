#pragma once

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
