#include "benches.h"

#include "core/diagnostics/screenshot_capture.h"
#include "shared/ui/ui_fonts.h"

#include <QCoroTask>
#include <QElapsedTimer>
#include <QQmlComponent>
#include <QQmlEngine>
#include <QQuickItem>
#include <QQuickWindow>
#include <QTimer>
#include <algorithm>
#include <cstdio>

namespace {

// The main thread's longest gap between the beats of a 1 ms timer while fn runs (fn runs
// the event loop itself); a gap is time the main thread could not draw.
double longest_stall_ms(const std::function<void()> &fn)
{
    QElapsedTimer clock;
    qint64 last = 0, longest = 0;
    QTimer beat;
    beat.setTimerType(Qt::PreciseTimer);
    beat.setInterval(1);
    QObject::connect(&beat, &QTimer::timeout, [&] {
        const qint64 now = clock.nsecsElapsed();
        longest = std::max(longest, now - last);
        last = now;
    });
    clock.start();
    beat.start();
    fn();
    longest = std::max(longest, clock.nsecsElapsed() - last);
    return double(longest) / 1e6;
}

void spin(qint64 ms)
{
    QElapsedTimer t;
    t.start();
    while (t.elapsed() < ms)
        QCoreApplication::processEvents(QEventLoop::AllEvents, 1);
}

} // namespace

// The report's screenshot (the window grabbed, scaled and encoded as the report dialog
// takes it) against the main thread: its longest stall as a share of a 16.7 ms frame,
// beside the same window's longest stall over the same time with no screenshot.
void bench_report_shot()
{
    constexpr double FRAME_MS = 16.7;
    constexpr int ROUNDS = 5;
    UiFonts::load();
    QQmlEngine engine;
    QQuickWindow window;
    // A large phone: wider than the report's 1280 px, so the scaling runs too.
    window.resize(1440, 3120);
    QQmlComponent c(&engine);
    c.setData(R"(
import QtQuick
Item {
    width: 1440; height: 3120
    Rectangle { anchors.fill: parent; gradient: Gradient { GradientStop { position: 0; color: "#241845" } GradientStop { position: 1; color: "#120c24" } } }
    Repeater {
        model: 60
        Rectangle {
            required property int index
            x: (index % 4) * 350 + 20; y: Math.floor(index / 4) * 200 + 20
            width: 330; height: 180; radius: 24; color: Qt.hsla(index / 60, 0.5, 0.4, 1)
            Text { anchors.centerIn: parent; text: "پروفایل " + parent.index; font.pixelSize: 40; color: "white" }
        }
    }
    // A spinner keeps frames coming, as a busy screen's would.
    Rectangle {
        x: 640; y: 2900; width: 160; height: 160; radius: 80; color: "#ffd68c"
        RotationAnimation on rotation { from: 0; to: 360; duration: 1000; loops: Animation.Infinite }
        Rectangle { width: 40; height: 40; color: "#241845" }
    }
}
)", QUrl(QStringLiteral("file:///bench/ReportShot.qml")));
    auto *root = qobject_cast<QQuickItem *>(c.create());
    if (!root) {
        std::printf("bench_report_shot: %s\n", qPrintable(c.errorString()));
        return;
    }
    root->setParentItem(window.contentItem());
    window.show();
    spin(500);

    double shot_ms = 0, base_ms = 0, took_ms = 0;
    qsizetype bytes = 0;
    for (int round = 0; round < ROUNDS; ++round) {
        QElapsedTimer took;
        QByteArray jpeg;
        const double stall = longest_stall_ms([&] {
            took.start();
            jpeg = QCoro::waitFor(ScreenshotCapture::capture_async(&window));
        });
        const qint64 length = took.elapsed();
        // The baseline: the same window drawing for as long, no screenshot.
        const double base = longest_stall_ms([&] { spin(length); });
        shot_ms = std::max(shot_ms, stall);
        base_ms = std::max(base_ms, base);
        took_ms = std::max(took_ms, double(length));
        bytes = jpeg.size();
    }
    std::printf("%-48s %9.2f ms   %.3f of a 16.7 ms frame (no report %.2f ms, %.3f; shot in %.0f ms, %lld bytes)\n",
                "report screenshot: main thread's longest stall", shot_ms, shot_ms / FRAME_MS, base_ms,
                base_ms / FRAME_MS, took_ms, qlonglong(bytes));
    delete root;
}
