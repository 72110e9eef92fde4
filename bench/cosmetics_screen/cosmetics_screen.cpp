// The cosmetics screen's frames in the app's window against the local service on loopback:
// the worst frame while a kind's cells fade in one after another with its preview running
// (the dice loop; the bead kind's four pieces), beside the same screen on the power kind
// settled, in the same run; and the pixels the avatar portraits decode against the pixels
// of the cells that show them (regions of the looks' pictures, not copies). Run from a
// Release build, under Xvfb for the GPU path: tools/with_xvfb.sh build-release/bench/torva_bench_cosmetics
#include "support/screen_fixture.h"

#include "screens/cosmetics/cosmetics_controller.h"

#include <QElapsedTimer>
#include <QGuiApplication>
#include <QTest>
#include <algorithm>
#include <cstdio>

namespace {

constexpr int FRAMES = 600;
constexpr double FRAME_MS = 8.3;

struct Frames
{
    double worst_ms = 0;
    double mean_ms = 0;
};

// Each frame as the app runs it: the ticker's step, the events between, the window drawn;
// the scene's own animations run on the wall clock meanwhile.
Frames measure(ScreenFixture &fx, int frames)
{
    Frames out;
    double total = 0;
    QElapsedTimer t;
    for (int i = 0; i < frames; ++i) {
        fx.window->update();
        t.start();
        fx.frames(1);
        const double ms = double(t.nsecsElapsed()) / 1e6;
        out.worst_ms = std::max(out.worst_ms, ms);
        total += ms;
    }
    out.mean_ms = total / frames;
    return out;
}

QList<QQuickItem *> icons(QQuickItem *in)
{
    QList<QQuickItem *> out;
    for (QQuickItem *c : in->childItems()) {
        if (c->objectName() == u"Icon" && c->isVisible())
            out << c;
        out += icons(c);
    }
    return out;
}

} // namespace

int main(int argc, char *argv[])
{
    QGuiApplication app(argc, argv);
    ScreenFixture fx;
    const QString email = QStringLiteral("bench@example.com");
    fx.add_account(email, QStringLiteral("correct horse"));
    fx.sign_in(email, QStringLiteral("correct horse"));
    fx.open(routes::COSMETICS);
    auto *screen = fx.screen_as<CosmeticsController>();
    if (!screen || !fx.until([&] { return screen->rebuilds() > 0 && screen->store_ready(); }, 60.0)) {
        std::printf("cosmetics: no cells\n");
        return 1;
    }
    fx.step(5.0); // the connection notice and its toast gone
    std::printf("%s, %d frames each\n", qPrintable(QGuiApplication::platformName()), FRAMES);
    for (const QString &kind : {QStringLiteral("dice"), QStringLiteral("bead"), QStringLiteral("avatar")}) {
        screen->select_tab(QStringLiteral("power"));
        QTest::qWait(800);
        const Frames base = measure(fx, FRAMES);
        screen->select_tab(kind); // the rebuild: every cell fades in, 0.04 s apart
        const Frames shown = measure(fx, FRAMES);
        std::printf("%-30s worst %7.2f ms (%.3f of %.1f ms; goal <= 0.25)  mean %6.2f ms"
                    "  | baseline (power, settled) worst %6.2f ms mean %6.2f ms\n",
                    qPrintable(QStringLiteral("cosmetics, %1 kind").arg(kind)), shown.worst_ms, shown.worst_ms / FRAME_MS,
                    FRAME_MS, shown.mean_ms, base.worst_ms, base.mean_ms);
    }

    // The portrait grid: decoded pixels of every visible portrait over its cell's pixels.
    screen->select_tab(QStringLiteral("avatar"));
    fx.frames(5);
    fx.window->grabWindow();
    double decoded = 0, shown = 0;
    const QList<QQuickItem *> portraits = icons(fx.item_in(screen, QStringLiteral("CosmeticGrid")));
    for (QQuickItem *icon : portraits) {
        decoded += icon->implicitWidth() * icon->implicitHeight();
        shown += icon->width() * icon->height();
    }
    std::printf("%-30s %d portraits, decoded %.0f px over shown %.0f px = %.2f (goal <= 2)\n", "portrait grid",
                int(portraits.size()), decoded, shown, shown > 0 ? decoded / shown : 0.0);
    return 0;
}
