/*
 * Drives a test's event loop against a manual clock. Real time is spent only on letting events
 * through, while step and step_until move Clock and FrameTicker by the same amount for each frame.
 * wait_for and step_until build on pump, whose zero-length tick handles arrivals without moving
 * time.
 */
#include "support/test_loop.h"

#include "core/app_paths.h"
#include "core/clock.h"
#include "core/frame_ticker.h"

#include <QCoreApplication>
#include <QDir>
#include <QElapsedTimer>
#include <QStandardPaths>
#include <QTemporaryDir>
#include <QTest>

namespace TestLoop {

void init_test_env()
{
    QStandardPaths::setTestModeEnabled(true);
    static QTemporaryDir dir;
    AppPaths::set_data_dir(dir.path());
    Clock::set_manual();
}

void pump(int real_ms)
{
    QElapsedTimer t;
    t.start();
    do {
        QCoreApplication::processEvents(QEventLoop::AllEvents, 2);
        // processEvents alone does not deliver deferred deletes, so objects released with
        // deleteLater would outlive the pump without this.
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        QTest::qSleep(1);
    } while (t.elapsed() < real_ms);
    FrameTicker::Instance()->tick(0.0);
}

void let_io_through(int real_ms)
{
    QElapsedTimer t;
    t.start();
    while (t.elapsed() < real_ms) {
        QCoreApplication::processEvents(QEventLoop::AllEvents, 5);
        QTest::qSleep(1);
    }
}

void step(double seconds, double dt)
{
    double done = 0.0;
    // The tolerance absorbs rounding in the sum, which could otherwise add a tiny extra frame. The
    // last frame is cut to fit: 0.12 s at 0.05 runs 0.05, 0.05, 0.02.
    while (done + 1e-9 < seconds) {
        const double d = qMin(dt, seconds - done);
        QCoreApplication::processEvents(QEventLoop::AllEvents, 2);
        Clock::advance(d);
        FrameTicker::Instance()->tick(d);
        done += d;
    }
    QCoreApplication::processEvents(QEventLoop::AllEvents, 2);
}

bool wait_for(const std::function<bool()> &cond, int real_timeout_ms)
{
    QElapsedTimer t;
    t.start();
    while (!cond()) {
        if (t.elapsed() > real_timeout_ms)
            return false;
        pump(2);
    }
    return true;
}

bool step_until(const std::function<bool()> &cond, double max_seconds, double dt)
{
    double done = 0.0;
    while (!cond()) {
        if (done >= max_seconds)
            return false;
        pump(1);
        // The pump may already have met the condition, so it is checked again before time moves.
        if (cond())
            return true;
        Clock::advance(dt);
        FrameTicker::Instance()->tick(dt);
        done += dt;
    }
    return true;
}

} // namespace TestLoop
