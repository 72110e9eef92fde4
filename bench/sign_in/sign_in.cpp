// The guest sign-in figure: the client's own start-up (AppStart) in a window, against the
// local service on loopback with ADDED_DELAY_SEC added to every answer, real time and the
// app's frame timer. Each round signs a guest in from the login panel with a real click
// and times it to the first frame of the home screen; beside it, in the same round, one
// bare request to the same delayed service. Prints one line per round and the medians.
#include "app/app_start.h"
#include "core/app_paths.h"
#include "core/backend/backend_session.h"
#include "core/frame_ticker.h"
#include "game/room.h"
#include "http/http_server.h"
#include "screens/account/auth_shell.h"
#include "screens/account/login_controller.h"
#include "service/local_service.h"
#include "shared/ui/navigation/routes.h"
#include "shared/ui/navigation/scene_router.h"
#include "shared/ui/ui_parts.h"
#include "shared/ui/ui_tree.h"
#include "singletons/game_manager.h"

#include <QElapsedTimer>
#include <QEventLoop>
#include <QGuiApplication>
#include <QNetworkAccessManager>
#include <QNetworkReply>
#include <QQmlApplicationEngine>
#include <QQuickWindow>
#include <QStandardPaths>
#include <QTemporaryDir>
#include <QTest>
#include <algorithm>
#include <cstdio>
#include <functional>
#include <vector>

namespace {

constexpr double ADDED_DELAY_SEC = 0.05;
constexpr int ROUNDS = 9;

bool wait_until(const std::function<bool()> &cond, int timeout_ms = 20000)
{
    QElapsedTimer t;
    t.start();
    while (!cond()) {
        if (t.elapsed() > timeout_ms)
            return false;
        QCoreApplication::processEvents(QEventLoop::AllEvents | QEventLoop::WaitForMoreEvents, 5);
    }
    return true;
}

double median(std::vector<double> v)
{
    std::sort(v.begin(), v.end());
    return v.empty() ? 0.0 : v[v.size() / 2];
}

} // namespace

int main(int argc, char *argv[])
{
    QGuiApplication app(argc, argv);
    QStandardPaths::setTestModeEnabled(true);
    QTemporaryDir client_data, service_data;
    AppPaths::set_data_dir(client_data.path());
    qputenv("TORVA_SENTRY_DSN", "http://key@127.0.0.1:9/1");
    qputenv("TORVA_SEQ_URL", "http://127.0.0.1:9");
    // The testers' report button would float over the login panel the bench clicks.
    qputenv("TORVA_NO_FAB", "1");

    local_service::LocalService service(&local_service::Room::create);
    local_service::LocalService::Options options;
    options.data_dir = service_data.filePath(QStringLiteral("service"));
    options.backend_port = 0;
    options.game_port = 0;
    QString why;
    if (!service.start(options, &why)) {
        std::fprintf(stderr, "sign_in: the local service did not start: %s\n", qPrintable(why));
        return 1;
    }
    service.http()->added_delay_sec = ADDED_DELAY_SEC;
    const QString base = QStringLiteral("http://127.0.0.1:%1").arg(service.backend_port());
    qputenv("TORVA_BACKEND_URL", base.toUtf8());

    AppStart::start_services(app);
    QQmlApplicationEngine engine;
    QQuickWindow *window = AppStart::start_window(engine);
    if (!window)
        return 1;
    AppStart::open_first_screen(window);
    AppStart::start_after_first_frame(window);
    FrameTicker::Instance()->start_timer();
    GameManager *gm = GameManager::Instance();
    QNetworkAccessManager nam;

    std::vector<double> signin_ms, request_ms;
    for (int round = 0; round < ROUNDS; ++round) {
        // A fresh device each round: the service makes a new guest for it.
        if (gm->IsLoggedIn)
            gm->logout();
        QFile::remove(BackendSession::device_path());
        wait_until([] { return !SceneRouter::navigating(); });
        SceneRouter::change_scene(window, routes::LOGIN);
        LoginController *panel = nullptr;
        QQuickItem *guest = nullptr;
        const bool ready = wait_until([&] {
            auto *shell = qobject_cast<AuthShell *>(UiTree::current_screen(window));
            panel = shell ? qobject_cast<LoginController *>(shell->login_panel()) : nullptr;
            guest = panel ? UiParts::find_item(panel, QStringLiteral("GuestButton")) : nullptr;
            return guest && panel->isVisible() && panel->opacity() >= 1.0 && panel->scale() >= 1.0;
        });
        if (!ready) {
            std::printf("round %d: the login panel did not show\n", round);
            continue;
        }
        QTest::qWait(200);

        // The baseline: one bare request to the same service, same delay.
        QElapsedTimer bare;
        bare.start();
        QNetworkReply *reply = nam.get(QNetworkRequest(QUrl(base + QStringLiteral("/app/bootstrap"))));
        wait_until([reply] { return reply->isFinished(); });
        request_ms.push_back(double(bare.nsecsElapsed()) / 1e6);
        reply->deleteLater();

        // Guest sign-in: a real click, then the first frame with home on screen.
        bool home_drawn = false;
        const auto conn = QObject::connect(window, &QQuickWindow::frameSwapped, window, [&] {
            QQuickItem *s = UiTree::current_screen(window);
            if (s && s->objectName() == u"HomeScreen")
                home_drawn = true;
        });
        window->grabWindow(); // laid out, so the click lands where the button is drawn
        const QPointF c = guest->mapToScene(QPointF(guest->width() / 2, guest->height() / 2));
        QElapsedTimer t;
        t.start();
        QTest::mouseClick(window, Qt::LeftButton, {}, c.toPoint());
        const bool arrived = wait_until([&] { return home_drawn; });
        const double ms = double(t.nsecsElapsed()) / 1e6;
        QObject::disconnect(conn);
        if (!arrived) {
            std::printf("round %d: home did not arrive\n", round);
            request_ms.pop_back();
            continue;
        }
        signin_ms.push_back(ms);
        std::printf("round %d: sign-in to home %.1f ms, bare request %.1f ms\n", round, ms, request_ms.back());
    }
    if (signin_ms.empty())
        return 1;
    std::vector<double> ratios;
    for (size_t i = 0; i < signin_ms.size(); ++i)
        ratios.push_back(signin_ms[i] / request_ms[i]);
    std::printf("guest sign-in to home's first frame, %.0f ms added %10.1f ms\n", ADDED_DELAY_SEC * 1000, median(signin_ms));
    std::printf("    %-40s %7.1f ms   ratio %.2f (median of %d)   goal 8.0\n", "one bare request to the delayed service",
                median(request_ms), median(ratios), int(ratios.size()));
    std::printf("    %-40s %7.1f ms   ratio %.2f\n", "the added delay itself", ADDED_DELAY_SEC * 1000,
                median(signin_ms) / (ADDED_DELAY_SEC * 1000));
    std::fflush(stdout);
    std::_Exit(0);
}
