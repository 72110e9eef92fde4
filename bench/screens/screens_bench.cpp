// The home and lobby screens in the app's window against the local service, each figure
// beside its baseline in the same run:
//   home_first_frame   the home screen's first frame after the router's scene change,
//                      ÷ the same change to a bare scene (goal ≤ 2);
//   seat_search_frame  the worst frame while the waiting room's seat card searches,
//                      ÷ 8.3 ms (goal ≤ 0.25), with a bare scene's worst frame beside it;
//   home_wakeups       wake-ups a second of the main thread on the home screen with
//                      reduced motion on, on the real clock and frame timer (goal ≤ 2),
//                      beside a bare scene's and the home screen's with its cave hidden.
// Run from a Release build: build-release/bench/torva_bench_screens

#include "core/services/lobby_net_service.h"
#include "core/services/matchmaking_net_service.h"
#include "core/services/player_state.h"
#include "shared/ui/ui_motion.h"
#include "support/screen_fixture.h"

#include <QElapsedTimer>
#include <QEventLoop>
#include <QTimer>
#include <QFile>
#include <QGuiApplication>
#include <QTemporaryDir>
#include <algorithm>
#include <cstdio>
#include <unistd.h>
#include <vector>

namespace {

const QString BARE = QStringLiteral("scenes/bench/bare");

double median(std::vector<double> v)
{
    std::sort(v.begin(), v.end());
    return v.empty() ? 0.0 : v[v.size() / 2];
}

// The main thread's voluntary context switches: each is a sleep that something ended.
long wakeups()
{
    QFile f(QStringLiteral("/proc/self/task/%1/status").arg(getpid()));
    if (!f.open(QIODevice::ReadOnly))
        return -1;
    for (const QByteArray &line : f.readAll().split('\n'))
        if (line.startsWith("voluntary_ctxt_switches:"))
            return line.mid(24).trimmed().toLong();
    return -1;
}

// Milliseconds of one scene change and the frame that shows it.
double change_ms(ScreenFixture &fx, const QString &path)
{
    QElapsedTimer t;
    t.start();
    SceneRouter::change_scene(fx.window.data(), path);
    fx.window->grabWindow();
    return t.nsecsElapsed() / 1e6;
}

// The worst of `frames` stepped frames (ticker and drawing) on the scene shown now.
struct FrameCost
{
    double worst = 0.0;       // ticker and drawing, the worst frame
    double worst_step = 0.0;  // the ticker's step alone, the worst frame
    double median = 0.0;
};
FrameCost worst_frame_ms(ScreenFixture &fx, int frames)
{
    FrameCost c;
    std::vector<double> all;
    for (int i = 0; i < frames; ++i) {
        TestLoop::pump(0);
        QElapsedTimer t;
        t.start();
        Clock::advance(TaskRunner::FRAME);
        FrameTicker::Instance()->tick(TaskRunner::FRAME);
        c.worst_step = std::max(c.worst_step, t.nsecsElapsed() / 1e6);
        fx.window->grabWindow();
        all.push_back(t.nsecsElapsed() / 1e6);
        c.worst = std::max(c.worst, all.back());
    }
    c.median = median(all);
    return c;
}

// Wake-ups a second of the main thread over `seconds` of real time on the scene shown now.
double wakeups_per_sec(double seconds)
{
    QEventLoop loop;
    QTimer::singleShot(int(seconds * 1000), &loop, &QEventLoop::quit);
    const long before = wakeups();
    QElapsedTimer t;
    t.start();
    loop.exec();
    // The bench's own timer is one of them.
    return double(wakeups() - before - 1) / (t.elapsed() / 1000.0);
}

} // namespace

int main(int argc, char **argv)
{
    qputenv("QT_QPA_PLATFORM", qgetenv("QT_QPA_PLATFORM").isEmpty() ? QByteArray("offscreen") : qgetenv("QT_QPA_PLATFORM"));
    QGuiApplication app(argc, argv);
    QTemporaryDir dir;
    QFile bare(dir.filePath(QStringLiteral("Bare.qml")));
    if (!bare.open(QIODevice::WriteOnly))
        return 1;
    bare.write("import QtQuick\nItem { objectName: \"BareScene\" }\n");
    bare.close();

    ScreenFixture fx;
    SceneRegistry::add(BARE, QUrl::fromLocalFile(bare.fileName()));
    if (fx.sign_in_as_guest().isEmpty())
        return 1;
    fx.until([&] { return fx.gm->PlayerState->has_loaded; }, 30.0);

    // The home screen's first frame ÷ a bare scene's, alternated, medians of 15.
    std::vector<double> home, base;
    for (int i = 0; i < 15; ++i) {
        change_ms(fx, BARE);
        fx.frames(2);
        base.push_back(change_ms(fx, BARE));
        fx.frames(2);
        home.push_back(change_ms(fx, routes::HOME));
        fx.frames(2);
    }
    std::printf("home_first_frame: %.2f ms, bare scene %.2f ms, ratio %.2f (goal <= 2)\n", median(home), median(base),
                median(home) / std::max(0.001, median(base)));

    // The seat card searching: 10 s of frames, beside a bare scene's.
    fx.open(BARE);
    const FrameCost bare_cost = worst_frame_ms(fx, 600);
    fx.gm->Lobby->set_expected_game_type(QStringLiteral("Ludo"));
    fx.gm->Lobby->set_expected_lobby_type(QStringLiteral("matchmaking"));
    fx.gm->Lobby->set_expected_selector_mode(QStringLiteral("online"));
    fx.gm->Matchmaking->start_matchmaking(QStringLiteral("Ludo"));
    fx.open(routes::WAITING_ROOM);
    fx.step(1.0);
    const FrameCost search = worst_frame_ms(fx, 600);
    fx.gm->Matchmaking->cancel();
    std::printf("seat_search_frame: worst %.2f ms (median %.2f, worst ticker step %.2f), ratio to 8.3 ms %.2f "
                "(goal <= 0.25); bare scene worst %.2f ms (median %.2f)\n",
                search.worst, search.median, search.worst_step, search.worst / 8.3, bare_cost.worst, bare_cost.median);

    // Wake-ups on the real clock and frame timer, reduced motion on.
    UIMotion::set_reduced_motion(true);
    fx.open(BARE);
    Clock::set_real();
    FrameTicker::Instance()->start_timer();
    wakeups_per_sec(2.0);
    const double bare_wakes = wakeups_per_sec(10.0);
    SceneRouter::change_scene(fx.window.data(), routes::HOME);
    wakeups_per_sec(3.0); // the reveal and the first loads
    int ticks = 0, swaps = 0;
    const auto tick_c = QObject::connect(FrameTicker::Instance(), &FrameTicker::ticked, [&] { ++ticks; });
    const auto swap_c = QObject::connect(fx.window.data(), &QQuickWindow::afterRendering, [&] { ++swaps; });
    const double home_wakes = wakeups_per_sec(10.0);
    QObject::disconnect(tick_c);
    QObject::disconnect(swap_c);
    // The same screen with its backdrop hidden: what home's own parts ask for.
    double bare_home_wakes = -1.0;
    if (QQuickItem *backdrop = fx.item(QStringLiteral("CaveBackground"))) {
        backdrop->setVisible(false);
        wakeups_per_sec(1.0);
        swaps = 0;
        const auto swap_hidden = QObject::connect(fx.window.data(), &QQuickWindow::afterRendering, [&] { ++swaps; });
        bare_home_wakes = wakeups_per_sec(10.0);
        QObject::disconnect(swap_hidden);
        std::printf("home_wakeups: with the cave hidden, frames drawn %.1f a second\n", swaps / 10.0);
        backdrop->setVisible(true);
    }
    std::printf("home_wakeups: frame ticker %.1f a second, frames drawn %.1f a second; with the cave hidden %.1f "
                "wake-ups a second\n",
                ticks / 10.0, swaps / 10.0, bare_home_wakes);
    std::printf("home_wakeups: %.1f a second (goal <= 2), bare scene %.1f a second\n", home_wakes, bare_wakes);
    FrameTicker::Instance()->stop_timer();
    UIMotion::set_reduced_motion(false);
    return 0;
}
