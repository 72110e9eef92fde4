// The social screens' figures in the app's window against the local service on loopback,
// each beside a baseline timed in the same run:
//   - the worst frame while 50 leaderboard rows fill, against the 8.3 ms budget and an idle
//     frame of the same window;
//   - a press on a cached board until its podium is drawn, in frames and against one frame
//     (16.7 ms) and an idle frame;
//   - a friends list of 200 rows built and scrolled, the worst frame as above;
//   - the texture memory of the 50 rows' avatar crops against one full avatar picture.
// A frame here is what the app's frame does: the loopback I/O, the ticker's step, and the
// window drawn (polish, sync, render).
//
//   torva_bench_social
#include "core/backend/backend_leaderboard.h"
#include "core/asset_resolver.h"
#include "core/network/network_client.h"
#include "core/services/player_state.h"
#include "screens/social/friends_screen.h"
#include "screens/social/leaderboard_screen.h"
#include "shared/catalog/avatar_display.h"
#include "support/screen_fixture.h"

#include <QElapsedTimer>
#include <QGuiApplication>
#include <QImageReader>
#include <QQuickPaintedItem>
#include <QSet>
#include <cstdio>

namespace {

constexpr double BUDGET_MS = 8.3;
constexpr double FRAME_MS = 1000.0 / 60.0;

// One frame of the app, timed (ms).
double frame(ScreenFixture &fx)
{
    QElapsedTimer t;
    t.start();
    fx.frames(1);
    fx.settle();
    return double(t.nsecsElapsed()) / 1e6;
}

// The median of `n` frames of the window at rest (ms).
double idle_frame(ScreenFixture &fx, int n = 60)
{
    QList<double> ms;
    for (int i = 0; i < n; ++i)
        ms << frame(fx);
    std::sort(ms.begin(), ms.end());
    return ms[ms.size() / 2];
}

bool sign_in(ScreenFixture &fx, const QString &username)
{
    if (fx.sign_in(username + QStringLiteral("@example.com"), QStringLiteral("password1")).isEmpty())
        return false;
    return fx.until([&] { return fx.gm->Network->is_authenticated() && fx.gm->PlayerState->has_loaded; }, 30.0)
           && fx.until_at_rest();
}

QString add(ScreenFixture &fx, const QString &username)
{
    return fx.add_account(username + QStringLiteral("@example.com"), QStringLiteral("password1"), username);
}

template <typename T> QList<T *> below(QQuickItem *root)
{
    QList<T *> out;
    for (QQuickItem *c : root->childItems()) {
        if (auto *t = qobject_cast<T *>(c))
            out << t;
        out << below<T>(c);
    }
    return out;
}

void leaderboard(ScreenFixture &fx)
{
    const QString stat = QStringLiteral("backgammon_cups");
    for (int i = 0; i < 60; ++i)
        fx.store().set_stat(add(fx, QStringLiteral("lb%1").arg(i)), stat, 100 * (i + 1));
    const QString me = add(fx, QStringLiteral("lbme"));
    fx.store().set_stat(me, stat, 50);
    if (!sign_in(fx, QStringLiteral("lbme"))) {
        std::printf("leaderboard: sign-in failed\n");
        return;
    }
    fx.open(routes::LEADERBOARD);
    auto *screen = fx.screen_as<LeaderboardScreen>();
    if (!screen || !fx.until([&] { return screen->board_state() == LeaderboardScreen::BOARD && screen->shown_rows() == LeaderboardScreen::MAX_ENTRIES - 3; })) {
        std::printf("leaderboard: the board did not come (%d, %d rows)\n", screen ? screen->board_state() : -1, screen ? screen->shown_rows() : -1);
        return;
    }
    // Every board the tabs reach cached; then the window at rest on home.
    screen->press_game(QStringLiteral("ludo"));
    fx.until([&] { return screen->board_state() != LeaderboardScreen::LOADING && fx.http().held_count() == 0; });
    fx.step(2.0);
    fx.open(routes::HOME);
    fx.step(1.0);
    const double idle = idle_frame(fx);

    // The board opened from the cache: the scene's first frame, then the rows filling.
    const int rows_wanted = LeaderboardScreen::MAX_ENTRIES - 3;
    QElapsedTimer t;
    t.start();
    SceneRouter::change_scene(fx.window.data(), routes::LEADERBOARD);
    fx.frames(1);
    fx.settle();
    const double open_ms = double(t.nsecsElapsed()) / 1e6;
    screen = fx.screen_as<LeaderboardScreen>();
    double worst_fill = 0;
    int fill_frames = 1;
    while (screen && screen->shown_rows() < rows_wanted && fill_frames < 120) {
        worst_fill = std::max(worst_fill, frame(fx));
        ++fill_frames;
    }
    for (int i = 0; i < 10; ++i)
        worst_fill = std::max(worst_fill, frame(fx));
    std::printf("leaderboard 50 entries fill: %d frames, the scene's first %.2f ms, worst after it %.2f ms, ratio to %.1f ms %.2f (goal <= 0.25); idle frame %.2f ms, ratio %.2f\n",
                fill_frames, open_ms, worst_fill, BUDGET_MS, worst_fill / BUDGET_MS, idle, worst_fill / idle);

    // A press on a cached board until its podium is drawn.
    screen->press_game(QStringLiteral("ludo"));
    fx.step(1.0);
    int podium_frames = 0;
    t.restart();
    screen->press_game(QStringLiteral("backgammon"));
    do {
        frame(fx);
        ++podium_frames;
    } while (!(screen->board_state() == LeaderboardScreen::BOARD && !screen->podium().value(0).toMap().isEmpty()) && podium_frames < 120);
    const double press_ms = double(t.nsecsElapsed()) / 1e6;
    std::printf("press to podium from the cache: drawn in frame %d, %.2f ms, ratio to one frame (%.1f ms) %.2f (goal <= 2); idle frame %.2f ms, ratio %.2f\n",
                podium_frames, press_ms, FRAME_MS, press_ms / FRAME_MS, idle, press_ms / idle);
    for (int i = 0; i < 30; ++i)
        frame(fx);

    // The avatar crops of the 50 entries (47 rows and the podium): each row's painted texture, and the decoded
    // pictures they share, against one full avatar picture as its file holds it.
    QQuickItem *rows = fx.item(QStringLiteral("Scroll"));
    qint64 textures = 0, shared = 0, full = 0;
    QSet<qint64> seen;
    int n = 0;
    for (AvatarDisplay *a : below<AvatarDisplay>(rows)) {
        if (!a->isVisible())
            continue;
        ++n;
        for (QQuickPaintedItem *p : below<QQuickPaintedItem>(a)) {
            const QSize s = p->textureSize().isEmpty() ? QSize(qCeil(p->width()), qCeil(p->height())) : p->textureSize();
            const double dpr = fx.window->effectiveDevicePixelRatio();
            textures += qint64(s.width() * dpr) * qint64(s.height() * dpr) * 4;
        }
        const QImage img = a->image();
        if (!seen.contains(img.cacheKey())) {
            seen.insert(img.cacheKey());
            shared += img.sizeInBytes();
        }
        if (full == 0) {
            QImageReader reader(AssetResolver::resolve(a->image_path()));
            const QSize native = reader.size();
            full = qint64(native.width()) * native.height() * 4;
        }
    }
    std::printf("avatar crops of %d rows: textures %lld B + shared pictures %lld B; one full avatar picture %lld B; ratio %.2f (goal <= 3)\n",
                n, textures, shared, full, full > 0 ? double(textures + shared) / double(full) : 0.0);
}

void friends(ScreenFixture &fx)
{
    const QString me = add(fx, QStringLiteral("frme"));
    for (int i = 0; i < 200; ++i) {
        const QString other = add(fx, QStringLiteral("pal%1").arg(i));
        fx.store().add_friend(me, other);
        fx.store().add_friend(other, me);
    }
    if (!sign_in(fx, QStringLiteral("frme"))) {
        std::printf("friends: sign-in failed\n");
        return;
    }
    fx.open(routes::HOME);
    fx.step(1.0);
    const double idle = idle_frame(fx);
    double worst_build = 0;
    int build_frames = 0;
    // The scene change builds the screen: it counts as the first frame.
    {
        QElapsedTimer t;
        t.start();
        SceneRouter::change_scene(fx.window.data(), routes::FRIENDS);
        fx.frames(1);
        fx.settle();
        worst_build = double(t.nsecsElapsed()) / 1e6;
        build_frames = 1;
    }
    auto built = [&] {
        auto *s = fx.screen_as<FriendsScreen>();
        return s && !s->loading() && s->rows_model()->count() == 200;
    };
    while (!built() && build_frames < 600) {
        worst_build = std::max(worst_build, frame(fx));
        ++build_frames;
    }
    QQuickItem *list = fx.item(QStringLiteral("ScrollContainer"));
    double worst_scroll = 0;
    int scroll_frames = 0;
    if (list) {
        // Down the whole list and back at 60 px a frame, as a steady fling.
        const double end = list->property("contentHeight").toDouble() - list->height();
        for (double y = 0; y <= end; y += 60, ++scroll_frames) {
            list->setProperty("contentY", y);
            worst_scroll = std::max(worst_scroll, frame(fx));
        }
        for (double y = end; y >= 0; y -= 60, ++scroll_frames) {
            list->setProperty("contentY", y);
            worst_scroll = std::max(worst_scroll, frame(fx));
        }
    }
    const double worst = std::max(worst_build, worst_scroll);
    std::printf("friends 200 rows: built in %d frames (worst %.2f ms), scrolled over %d frames (worst %.2f ms); worst %.2f ms, ratio to %.1f ms %.2f (goal <= 0.25); idle frame %.2f ms, ratio %.2f\n",
                build_frames, worst_build, scroll_frames, worst_scroll, worst, BUDGET_MS, worst / BUDGET_MS, idle, worst / idle);
}

} // namespace

int main(int argc, char *argv[])
{
    // As the look tests draw: offscreen, the software renderer.
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    if (qEnvironmentVariableIsEmpty("QT_QUICK_BACKEND"))
        qputenv("QT_QUICK_BACKEND", "software");
    QGuiApplication app(argc, argv);
    std::setvbuf(stdout, nullptr, _IOLBF, 0);
    {
        ScreenFixture fx;
        leaderboard(fx);
        fx.reset();
        friends(fx);
    }
    return 0;
}
