#include "benches.h"
#include "bench_proc.h"

#include "core/backend/backend_auth.h"
#include "core/backend/backend_session.h"
#include "core/clock.h"
#include "core/dev_flags.h"
#include "core/frame_ticker.h"
#include "core/network/message_type.h"
#include "core/network/network_client.h"
#include "singletons/game_manager.h"
#include "support/backend_peer.h"
#include "support/backend_routes.h"
#include "support/game_server_peer.h"
#include "support/match_server.h"
#include "support/task_runner.h"
#include "support/test_loop.h"

#include <QCoreApplication>
#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QThread>
#include <QTimer>
#include <atomic>
#include <cstdio>
#include <future>
#include <map>
#include <unistd.h>

namespace {

// The backend and the game server, on a thread of their own: their wake-ups are not
// the client's.
class PeerThread : public QThread
{
public:
    std::promise<bool> ready;
    QString backend_url;
    std::atomic<long> tid{0};
    std::atomic<int> heartbeats{0};

protected:
    void run() override
    {
        tid = long(gettid());
        BackendPeer backend;
        GameServerPeer server;
        if (!backend.listen() || !server.listen()) {
            ready.set_value(false);
            return;
        }
        BackendRoutes routes(backend);
        routes.app_settings.insert("serverPort", server.port());
        MatchServer match(server);
        backend.add_account("sara@example.com", "secret1", "Sara", "sara");
        QObject::connect(&server, &GameServerPeer::frame_received, &server, [this](int type) {
            if (type == MessageType::HEARTBEAT)
                ++heartbeats;
        });
        backend_url = backend.base_url();
        ready.set_value(true);
        exec();
    }
};

// Voluntary context switches by thread of this process, but for one thread: each is a
// sleep in the kernel that something ended, a wake-up.
std::map<long, long> wakeups_by_thread(long skip_tid)
{
    std::map<long, long> out;
    const QStringList tasks = QDir(QStringLiteral("/proc/self/task")).entryList(QDir::Dirs | QDir::NoDotAndDotDot);
    for (const QString &task : tasks) {
        if (task.toLong() == skip_tid)
            continue;
        QFile f(QStringLiteral("/proc/self/task/%1/status").arg(task));
        if (!f.open(QIODevice::ReadOnly))
            continue;
        for (const QByteArray &line : f.readAll().split('\n'))
            if (line.startsWith("voluntary_ctxt_switches:"))
                out[task.toLong()] = line.mid(24).trimmed().toLong();
    }
    return out;
}

} // namespace

// Wake-ups a second of a client signed in on loopback with nothing on screen, on the
// real frame timer and the real clock, counted in the kernel (every thread of the
// client): only the heartbeat and its pong should wake it.
void bench_idle()
{
    using bench_proc::run_until;
    TestLoop::init_test_env();
    Clock::set_real();
    DevFlags::reset_for_test({}, true);
    QFile::remove(BackendSession::path());
    PeerThread peers;
    auto ready = peers.ready.get_future();
    peers.start();
    if (!ready.get()) {
        std::printf("bench_idle: cannot listen on loopback\n");
        peers.wait();
        return;
    }
    qputenv("TORVA_BACKEND_URL", peers.backend_url.toUtf8());
    FrameTicker *ticker = FrameTicker::Instance();
    ticker->start_timer();
    {
        GameManager gm(nullptr);
        auto login = TaskRunner::start(gm.Auth->login("sara@example.com", "secret1"));
        run_until([&] { return login->has_value(); }, 10000);
        gm.on_logged_in(login->value_or(QJsonObject{}).value("login").toObject());
        if (!run_until([&] { return gm.Network->is_authenticated(); }, 10000)) {
            std::printf("bench_idle: not authenticated\n");
        } else {
            // The warm-up's answers and the first frames after the authentication pass.
            run_until([&] { return !ticker->awake(); }, 3000);
            QEventLoop settle;
            QTimer::singleShot(2000, &settle, &QEventLoop::quit);
            settle.exec();
            int frames = 0;
            QObject counter;
            QObject::connect(ticker, &FrameTicker::ticked, &counter, [&frames] { ++frames; });
            const int beats_before = peers.heartbeats;
            const int seconds = 20;
            QEventLoop loop;
            std::map<long, long> at_end;
            double elapsed = 0.0;
            QElapsedTimer t;
            QTimer::singleShot(seconds * 1000, Qt::PreciseTimer, &loop, [&] {
                at_end = wakeups_by_thread(peers.tid);
                elapsed = double(t.nsecsElapsed()) / 1e9;
                loop.quit();
            });
            const std::map<long, long> at_start = wakeups_by_thread(peers.tid);
            t.start();
            loop.exec();
            // The main thread's count less the wake-up of the timer that ends the count.
            const long main_tid = long(getpid());
            long on_main = -1, others = 0;
            for (const auto &[tid, n] : at_end) {
                const auto before = at_start.find(tid);
                const long d = n - (before == at_start.end() ? 0 : before->second);
                (tid == main_tid ? on_main : others) += d;
            }
            const long wakeups = on_main + others;
            std::printf("%-44s %7.2f /s   (%ld in %.1f s: main thread %ld, others %ld; %d heartbeats, %d ticker "
                        "frames)   goal 0.5\n",
                        "idle wake-ups, signed in on loopback", double(wakeups) / elapsed, wakeups, elapsed, on_main, others,
                        int(peers.heartbeats) - beats_before, frames);
            if (!gm.Network->is_authenticated())
                std::printf("bench_idle: the connection was lost during the count\n");
        }
    }
    ticker->stop_timer();
    peers.quit();
    peers.wait();
    qunsetenv("TORVA_BACKEND_URL");
    Clock::set_manual();
}
