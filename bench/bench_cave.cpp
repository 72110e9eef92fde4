#include "benches.h"

#include "core/clock.h"
#include "core/frame_ticker.h"
#include "living/cave/b_background.h"
#include "living/cave/b_bg_bats.h"
#include "living/cave/b_hangout.h"
#include "shared/ui/ui_fonts.h"
#include "shared/ui/ui_motion.h"

#include <QCoreApplication>
#include <QElapsedTimer>
#include <QFile>
#include <QQmlComponent>
#include <QQmlEngine>
#include <QQuickWindow>
#include <QTest>
#include <QtQml/qqmlextensionplugin.h>

#include <cstdio>
#include <unistd.h>

Q_IMPORT_QML_PLUGIN(Torva_LivingPlugin)
Q_IMPORT_QML_PLUGIN(Torva_Living_CavePlugin)

// The cave backdrop at 1280 x 720: its own work per frame (the frame step of the backdrop,
// the hangout and its cast, the bats, swarms, moth, fish and fire, plus the scene graph's
// sync of their nodes) against a 120 Hz frame (8.3 ms), beside the same window with the cave
// hidden, in home mode with everything alive and in login mode; the frame ticker's wake-ups
// a second in login mode under reduced motion on the real timer; and the resident memory the
// backdrop adds against its five layers' pixels. The layers and the pieces are shaders:
// QT_QPA_PLATFORM=xcb tools/with_xvfb.sh torva_bench cave.
namespace {

qint64 resident_bytes()
{
    QFile f(QStringLiteral("/proc/self/statm"));
    if (!f.open(QIODevice::ReadOnly))
        return 0;
    const QList<QByteArray> fields = f.readAll().split(' ');
    return fields.size() > 1 ? fields.at(1).toLongLong() * sysconf(_SC_PAGESIZE) : 0;
}

} // namespace

void bench_cave()
{
    UiFonts::load();
    UIMotion::set_reduced_motion(false);
    QQmlEngine engine;
    engine.addImportPath(QStringLiteral("qrc:/qt/qml"));
    QQuickWindow window;
    window.resize(1280, 720);
    window.show();
    if (!QTest::qWaitForWindowExposed(&window)) {
        std::printf("cave: no window\n");
        return;
    }
    window.grabWindow();
    FrameTicker *ticker = FrameTicker::Instance();
    for (int i = 0; i < 10; ++i) {
        ticker->tick(1.0 / 60);
        window.grabWindow();
    }
    const qint64 before = resident_bytes();

    QQmlComponent c(&engine);
    c.setData("import QtQuick\nimport Torva.Living.Cave\nBBackground { width: 1280; height: 720 }",
              QUrl(QStringLiteral("file:///bench/Cave.qml")));
    auto *cave = qobject_cast<BBackground *>(c.create());
    if (!cave) {
        std::printf("cave: %s\n", qPrintable(c.errorString()));
        return;
    }
    cave->setParentItem(window.contentItem());
    cave->set_gravity_source([] { return QVector3D(); });
    BHangout *hangout = cave->hangout();
    QElapsedTimer wait;
    wait.start();
    while (!hangout->complete() && wait.elapsed() < 20000) {
        QCoreApplication::processEvents(QEventLoop::AllEvents, 5);
        ticker->tick(1.0 / 60);
        window.grabWindow();
    }
    for (int i = 0; i < 60; ++i) {
        ticker->tick(1.0 / 60);
        window.grabWindow();
    }
    const qint64 after = resident_bytes();

    double sync_ns = 0;
    QElapsedTimer sync_clock;
    QObject::connect(&window, &QQuickWindow::beforeSynchronizing, &window, [&] { sync_clock.start(); }, Qt::DirectConnection);
    QObject::connect(&window, &QQuickWindow::afterSynchronizing, &window, [&] { sync_ns += double(sync_clock.nsecsElapsed()); },
                     Qt::DirectConnection);
    QList<BBgBats *> flocks = cave->flocks();
    int frame = 0;
    // One frame: bats sent out again every three seconds, the step, the window drawn; the
    // project's own part is the step and the sync.
    auto run = [&](int frames) {
        double step_ns = 0;
        sync_ns = 0;
        QElapsedTimer t;
        for (int i = 0; i < frames; ++i, ++frame) {
            if (frame % 180 == 0)
                for (BBgBats *b : flocks)
                    b->fly();
            t.start();
            ticker->tick(1.0 / 60);
            step_ns += double(t.nsecsElapsed());
            window.grabWindow();
        }
        return (step_ns + sync_ns) / frames;
    };
    const int n = 600;
    run(120);
    cave->setVisible(false);
    const double hidden = run(n);
    cave->setVisible(true);
    const double home = run(n);
    cave->set_mode(QStringLiteral("login"));
    run(60);
    const double login = run(n);
    bench_print(QStringLiteral("cave hidden: step + sync (baseline)"), hidden, 8.3e6);
    bench_print(QStringLiteral("cave home, all alive: step + sync"), home, 8.3e6);
    bench_print(QStringLiteral("cave login: step + sync"), login, 8.3e6);
    std::printf("%-48s %12s   ratio %.3f of an 8.3 ms frame (goal <= 0.15), %.1f x the hidden baseline\n",
                "cave: home mode's own work per frame", "", home / 8.3e6, home / std::max(hidden, 1.0));
    std::printf("%-48s %12s   ratio %.3f of an 8.3 ms frame (goal <= 0.05), %.1f x the hidden baseline\n",
                "cave: login mode's own work per frame", "", login / 8.3e6, login / std::max(hidden, 1.0));

    // Wake-ups on the real timer and clock: login mode, reduced motion.
    UIMotion::set_reduced_motion(true);
    cave->apply_motion_preference();
    Clock::set_real();
    int ticks = 0;
    QObject counter;
    QObject::connect(ticker, &FrameTicker::ticked, &counter, [&ticks] { ++ticks; });
    ticker->start_timer();
    QElapsedTimer t;
    t.start();
    while (t.elapsed() < 2000)
        QCoreApplication::processEvents(QEventLoop::WaitForMoreEvents, 50);
    ticks = 0;
    t.start();
    const int seconds = 10;
    while (t.elapsed() < seconds * 1000)
        QCoreApplication::processEvents(QEventLoop::WaitForMoreEvents, 50);
    ticker->stop_timer();
    const double elapsed = double(t.nsecsElapsed()) / 1e9;
    std::printf("%-48s %9.2f /s   (goal <= 10; a 16 ms timer would be %.0f /s)\n",
                "cave: wake-ups, login mode, reduced motion", ticks / elapsed, 1000.0 / 16.0);
    UIMotion::set_reduced_motion(false);

    const double layers = 5.0 * 2560 * 1440 * 4;
    std::printf("%-48s %9.1f MiB   ratio %.2f to the five layers' %.1f MiB of pixels (goal <= 1.5)\n",
                "cave: resident memory it adds", double(after - before) / (1 << 20), double(after - before) / layers,
                layers / (1 << 20));
    delete cave;
}
