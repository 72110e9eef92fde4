// The baselines of the start-up and memory figures, a bare Qt Quick window of the
// client's size: empty, or (--persian) loaded from QML and showing one Persian line in
// the system's font. Prints "first-frame" when its first frame is on screen, then ends
// (with --stay it keeps running, for a memory reading).
// With --pulse <seconds> it is the baseline of a match at rest instead: a window of the
// match's size with one item of a seat card's glow's size pulsing its opacity and scale at
// the frame timer's rate, and it prints the CPU it took over that time
// ("cpu <s> wall <s> frames <n>"), then ends.
#include "../bench_proc.h"

#include <QGuiApplication>
#include <QQmlApplicationEngine>
#include <QQuickWindow>
#include <QElapsedTimer>
#include <QTimer>
#include <cstdio>
#include <cstdlib>
#include <memory>

namespace {

// The pulse of a glow behind a seat card (0.9 to 1.1 in scale, 0.3 to 0.7 in opacity),
// stepped by a 16 ms timer as the client's frame ticker steps its pulses.
int pulse(QGuiApplication &app, int seconds)
{
    QQmlApplicationEngine engine;
    engine.loadData(QByteArrayLiteral(R"(
import QtQuick
Window {
    id: win
    width: 720
    height: 1280
    visible: true
    color: "#10161d"
    property real phase: 0
    Rectangle {
        x: 210; y: 406; width: 300; height: 468
        radius: 40
        color: "#ffe066"
        opacity: 0.5 + 0.2 * Math.sin(win.phase)
        scale: 1.0 + 0.1 * Math.sin(win.phase)
    }
    Timer {
        interval: 16; repeat: true; running: true
        onTriggered: win.phase += 0.016 * 2.2
    }
}
)"));
    auto *window = qobject_cast<QQuickWindow *>(engine.rootObjects().value(0));
    if (!window)
        return 1;
    int frames = 0;
    QObject::connect(window, &QQuickWindow::frameSwapped, &app, [&frames] { ++frames; });
    // Settled as the match is before its count.
    QEventLoop settle;
    QTimer::singleShot(3000, &settle, &QEventLoop::quit);
    settle.exec();
    frames = 0;
    QElapsedTimer wall;
    const double cpu0 = bench_proc::cpu_seconds();
    wall.start();
    QEventLoop loop;
    QTimer::singleShot(seconds * 1000, Qt::PreciseTimer, &loop, &QEventLoop::quit);
    loop.exec();
    std::printf("cpu %.4f wall %.4f frames %d\n", bench_proc::cpu_seconds() - cpu0, double(wall.nsecsElapsed()) / 1e9, frames);
    std::fflush(stdout);
    return 0;
}

} // namespace

int main(int argc, char *argv[])
{
    QGuiApplication app(argc, argv);
    const int pulse_at = int(app.arguments().indexOf(QStringLiteral("--pulse")));
    if (pulse_at > 0)
        return pulse(app, qMax(1, app.arguments().value(pulse_at + 1).toInt()));
    const bool stay = app.arguments().contains(QStringLiteral("--stay"));
    std::unique_ptr<QQuickWindow> bare;
    std::unique_ptr<QQmlApplicationEngine> engine;
    QQuickWindow *window = nullptr;
    if (app.arguments().contains(QStringLiteral("--persian"))) {
        engine = std::make_unique<QQmlApplicationEngine>();
        engine->loadData(QByteArrayLiteral(R"(
import QtQuick
Window {
    width: 432
    height: 936
    visible: true
    color: "#1b1230"
    Text {
        anchors.centerIn: parent
        color: "white"
        font.pixelSize: 28
        text: "سلام، بازی به زودی شروع می‌شود"
    }
}
)"));
        window = qobject_cast<QQuickWindow *>(engine->rootObjects().value(0));
    } else {
        bare = std::make_unique<QQuickWindow>();
        bare->resize(432, 936);
        bare->show();
        window = bare.get();
    }
    if (!window)
        return 1;
    QObject::connect(window, &QQuickWindow::frameSwapped, &app, [stay] {
        std::printf("first-frame\n");
        std::fflush(stdout);
        if (!stay)
            std::_Exit(0); // at once: an instruction count of the run stops here
    }, Qt::ConnectionType(Qt::QueuedConnection | Qt::SingleShotConnection));
    return app.exec();
}
