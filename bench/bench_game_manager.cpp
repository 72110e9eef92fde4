#include "benches.h"

#include "core/backend/backend_auth.h"
#include "core/backend/backend_session.h"
#include "core/clock.h"
#include "core/dev_flags.h"
#include "core/network/network_client.h"
#include "singletons/game_manager.h"
#include "support/backend_peer.h"
#include "support/backend_routes.h"
#include "support/game_server_peer.h"
#include "support/log_capture.h"
#include "support/match_server.h"
#include "support/task_runner.h"
#include "support/test_loop.h"

#include <QFile>
#include <cstdio>

namespace {

constexpr double ADDED_DELAY_SEC = 0.05;

// Steps manual time in 5 ms frames (real I/O in between) until cond holds; the manual
// seconds it took, or -1.
double manual_seconds_until(const std::function<bool()> &cond, double max_seconds = 30.0)
{
    const double start = Clock::monotonic_sec();
    if (!TestLoop::step_until(cond, max_seconds, 0.005))
        return -1.0;
    return Clock::monotonic_sec() - start;
}

} // namespace

// A sign-in against a backend whose every answer takes 50 ms more: how many round trips
// deep the way to an authenticated socket and to the end of the warm-up is, and how many
// requests were in flight at once.
void bench_game_manager()
{
    TestLoop::init_test_env();
    DevFlags::reset_for_test({}, true);
    QFile::remove(BackendSession::path());
    BackendPeer backend;
    GameServerPeer server;
    if (!backend.listen() || !server.listen()) {
        std::printf("bench_game_manager: cannot listen\n");
        return;
    }
    BackendRoutes routes(backend);
    routes.app_settings.insert("serverPort", server.port());
    MatchServer match(server);
    backend.add_account("sara@example.com", "secret1", "Sara", "sara");
    qputenv("TORVA_BACKEND_URL", backend.base_url().toUtf8());
    {
        GameManager gm(nullptr);
        auto login = TaskRunner::start(gm.Auth->login("sara@example.com", "secret1"));
        TestLoop::step_until([&] { return login->has_value(); }, 10.0, 0.005);
        const QJsonObject result = login->value_or(QJsonObject{}).value("login").toObject();

        backend.added_delay_sec = ADDED_DELAY_SEC;
        // One request's round trip, the unit of the ratios.
        auto one = TaskRunner::start(gm.http()->get_json(QStringLiteral("/app/bootstrap"), false));
        const double round_trip = manual_seconds_until([&] { return one->has_value(); });

        LogCapture log;
        const int before = backend.request_count();
        gm.on_logged_in(result);
        const double start = Clock::monotonic_sec();
        double to_auth = -1.0, to_warm = -1.0;
        TestLoop::step_until([&] {
            const double now = Clock::monotonic_sec() - start;
            if (to_auth < 0 && gm.Network->state() == NetworkClient::AUTHENTICATED)
                to_auth = now;
            if (to_warm < 0 && log.count("GameManager: cache prefetch complete") > 0)
                to_warm = now;
            return to_auth >= 0 && to_warm >= 0;
        }, 30.0, 0.005);
        std::printf("%-48s %12.1f ms   ratio %.2f\n", "sign-in to AUTHENTICATED (+50 ms/answer)", to_auth * 1000.0,
                    round_trip > 0 ? to_auth / round_trip : 0.0);
        std::printf("%-48s %12.1f ms   ratio %.2f\n", "sign-in to warm-up end (+50 ms/answer)", to_warm * 1000.0,
                    round_trip > 0 ? to_warm / round_trip : 0.0);
        std::printf("%-48s %12d   (%d requests)\n", "peak backend requests in flight", backend.max_open(),
                    backend.request_count() - before);
    }
    qunsetenv("TORVA_BACKEND_URL");
}
