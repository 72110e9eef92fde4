/*
 * Starts the service as a child process, reads its two ports from its output, measures pings on it
 * while idle, then loads it with clients and prints latency and CPU figures. A client runs on
 * callbacks: guest login, socket, authentication, matchmaking, then a loop in which a state update
 * leads to the next move. The clients add to one shared Totals without locks, because their
 * handlers, the pings and the waits share one thread and its event loop. Waiting must therefore go
 * through run_for, run_until or pings, which keep that loop turning; a blocking call would stop
 * the clients.
 */
#include "benches.h"

#include "core/network/message_type.h"
#include "core/network/wire.h"
#include "support/first_offered.h"

#include <QElapsedTimer>
#include <QFile>
#include <QEventLoop>
#include <QJsonDocument>
#include <QNetworkAccessManager>
#include <QNetworkReply>
#include <QProcess>
#include <QRegularExpression>
#include <QTemporaryDir>
#include <QTimer>
#include <QWebSocket>
#include <algorithm>
#include <cstdio>
#include <memory>
#include <sys/resource.h>
#include <unistd.h>
#include <vector>

// The local service under load, in its own process as a person starts it: 200 small
// clients of this bench (raw WebSockets speaking the envelope, not the app) sign in as
// guests over HTTP and play practice games against bots at once, each pressing the first
// move offered. Timed: an intent to the state update that answers it, beside a bare
// WebSocket ping to the same service in the same run; and the service's CPU over the
// measured window per move.
namespace {

using MT = MessageType;

// Dealt out by client index modulo 3, so 200 clients split 67, 67 and 66.
const QStringList GAMES = {QStringLiteral("Backgammon"), QStringLiteral("Ludo"), QStringLiteral("SnakesAndLadders")};

// One instance is held by reference in the clients, so it has to outlive them. The counts and
// timings grow only while measuring is set; playing is kept up to date throughout, since the start
// of the measured window waits on it.
struct Totals
{
    std::vector<double> intent_ms; // each intent to its state update
    bool measuring = false;
    qint64 intents = 0;            // answered while measuring
    qint64 updates = 0;            // state updates received while measuring (people's, bots' and passes)
    qint64 update_bytes = 0;
    qint64 refused = 0;
    qint64 games_finished = 0;
    int playing = 0;               // clients in a game
};

class BenchClient : public QObject
{
public:
    // Only posts the login; the rest follows in callbacks once the event loop runs. Clients built
    // in a plain loop therefore sign in at the same time rather than one after another.
    BenchClient(int index, int backend_port, int game_port, QNetworkAccessManager &nam, Totals &totals)
        : _game_type(GAMES[index % GAMES.size()]), _game_port(game_port), _totals(totals)
    {
        QNetworkRequest req(QUrl(QStringLiteral("http://127.0.0.1:%1/auth/guest").arg(backend_port)));
        req.setHeader(QNetworkRequest::ContentTypeHeader, "application/json");
        const QByteArray body = QJsonDocument(QJsonObject{{"customId", QStringLiteral("bench-device-%1").arg(index)}}).toJson();
        QNetworkReply *reply = nam.post(req, body);
        connect(reply, &QNetworkReply::finished, this, [this, reply] {
            reply->deleteLater();
            const QJsonObject login = QJsonDocument::fromJson(reply->readAll()).object();
            _me = login.value("accountId").toString();
            _token = login.value("token").toString();
            // Without an account id no socket is opened. Such a client never counts as playing,
            // and the wait for all clients then runs to its time limit.
            if (_me.isEmpty())
                return;
            connect(&_socket, &QWebSocket::connected, this, [this] {
                send(MT::PLAYER_AUTHENTICATE, QJsonObject{{"TitlePlayerId", _me}, {"DisplayName", "bench"}, {"SessionToken", _token},
                                                          {"IsGuest", true}, {"IsRefresh", false}});
            });
            connect(&_socket, &QWebSocket::textMessageReceived, this, &BenchClient::on_text);
            _socket.open(QUrl(QStringLiteral("ws://127.0.0.1:%1/ws").arg(_game_port)));
        });
    }

    bool in_game() const { return !_game_id.isEmpty(); }

private:
    void send(int type, const QJsonObject &data) { _socket.sendTextMessage(Wire::encode(type, _me, data)); }

    void find_game()
    {
        send(MT::START_MATCHMAKING, QJsonObject{{"GameType", _game_type}, {"VsBot", true}, {"BotDifficulty", "easy"}});
    }

    void on_text(const QString &text)
    {
        const Wire::Envelope env = Wire::decode(text);
        // Bytes are taken here, where the raw text is at hand, and as UTF-8, because a QString's
        // own size counts UTF-16 units. The same three types reach updated(), which counts the
        // updates, so the two totals divide to a mean size.
        if (_totals.measuring && (env.type == MT::GAME_STATE_UPDATE || env.type == MT::LUDO_STATE_UPDATE || env.type == MT::SNL_STATE_UPDATE))
            _totals.update_bytes += text.toUtf8().size();
        switch (env.type) {
        case MT::AUTHENTICATION_RESPONSE:
            if (env.data.value("Success").toBool())
                find_game();
            return;
        case MT::GAME_SESSION_START:
        case MT::LUDO_SESSION_START:
            started(env.data, env.data.value("InitialGameState").toObject());
            return;
        // Snakes and ladders carries its state under "State" in both start and update; the other
        // games use "InitialGameState" and then "GameState".
        case MT::SNL_SESSION_START:
            started(env.data, env.data.value("State").toObject());
            return;
        case MT::GAME_STATE_UPDATE:
        case MT::LUDO_STATE_UPDATE:
            updated(env.data.value("GameState").toObject());
            return;
        case MT::SNL_STATE_UPDATE:
            updated(env.data.value("State").toObject());
            return;
        case MT::GAME_CONCLUSION:
            if (env.data.value("GameId").toString() != _game_id)
                return;
            // Clearing the id makes in_game() false until the next start. An intent still in
            // flight is dropped with the game, as a pending flag left set would keep act() from
            // moving in the next one.
            _game_id.clear();
            _pending = false;
            --_totals.playing;
            if (_totals.measuring)
                ++_totals.games_finished;
            find_game();
            return;
        case MT::ERROR:
            // A refusal frees the slot but sends nothing new; the next try comes with the next
            // state update. The refused intent leaves no timing behind.
            if (_pending) {
                _pending = false;
                if (_totals.measuring)
                    ++_totals.refused;
            }
            return;
        }
    }

    void started(const QJsonObject &start, const QJsonObject &state)
    {
        _game_id = start.value("GameId").toString();
        ++_totals.playing;
        _state = state;
        act();
    }

    void updated(const QJsonObject &state)
    {
        if (_totals.measuring)
            ++_totals.updates;
        // The first state update after a send closes the timing. Whether it counts depends on when
        // the answer arrives, so an intent sent just before the window and answered inside it is
        // included.
        if (_pending) {
            _pending = false;
            if (_totals.measuring) {
                _totals.intent_ms.push_back(double(_sent.nsecsElapsed()) / 1e6);
                ++_totals.intents;
            }
        }
        _state = state;
        act();
    }

    // One intent in flight at a time, as a person waits for the board.
    void act()
    {
        // Called after a start and after each update, so it often finds nothing to do: an intent
        // is still out, or the game is over.
        if (_pending || !in_game())
            return;
        const std::optional<FirstOffered::Press> press = FirstOffered::press_for(_game_type, _state, _me);
        // No press for this state means waiting; the next update calls act() again.
        if (!press)
            return;
        const auto [type, data] = FirstOffered::frame(*press, _game_id, _me, Wire::now_ms());
        _pending = true;
        // Started before the send, so encoding the frame and handing it to the socket are part of
        // the measured time.
        _sent.start();
        send(type, data);
    }

    QString _game_type;
    int _game_port;
    Totals &_totals;
    QString _me, _token, _game_id;
    QWebSocket _socket;
    QJsonObject _state;
    bool _pending = false;
    QElapsedTimer _sent;
};

// User and system CPU of a process so far, in seconds.
double cpu_seconds(qint64 pid)
{
    // The kernel's per-process line gives CPU time in clock ticks since the process began, so
    // callers subtract two readings to get a span.
    QFile f(QStringLiteral("/proc/%1/stat").arg(pid));
    if (!f.open(QIODevice::ReadOnly))
        return -1.0;
    const QByteArray line = f.readAll();
    // Fields after the command's closing parenthesis: state is the 3rd, utime the 14th.
    const QList<QByteArray> fields = line.mid(line.lastIndexOf(')') + 2).split(' ');
    // The list starts at field 3, so field 14 (user time) is index 11 and field 15 (system time)
    // is index 12; 13 entries are the least that hold both.
    if (fields.size() < 13)
        return -1.0;
    return double(fields[11].toLongLong() + fields[12].toLongLong()) / double(sysconf(_SC_CLK_TCK));
}

// This process's own CPU so far (the clients' side), in seconds.
double own_cpu_seconds()
{
    rusage u{};
    getrusage(RUSAGE_SELF, &u);
    return double(u.ru_utime.tv_sec + u.ru_stime.tv_sec) + double(u.ru_utime.tv_usec + u.ru_stime.tv_usec) / 1e6;
}

// Takes the samples by value, so sorting leaves the caller's order alone. The index is p times the
// size, rounded down: 300 samples at 0.5 give index 150. The cap keeps p = 1 inside the vector,
// and no samples give 0.
double percentile(std::vector<double> v, double p)
{
    if (v.empty())
        return 0.0;
    std::sort(v.begin(), v.end());
    return v[std::min(v.size() - 1, size_t(p * double(v.size())))];
}

// Spins a nested event loop instead of sleeping, so sockets, timers and the child process's output
// are still served meanwhile.
void run_for(double seconds)
{
    QEventLoop loop;
    QTimer::singleShot(int(seconds * 1000.0), &loop, &QEventLoop::quit);
    loop.exec();
}

// Tests the condition first, then about every 10 ms, so a wait can end that much late. False means
// the time ran out with the condition still unmet.
bool run_until(const std::function<bool()> &cond, double max_seconds)
{
    QElapsedTimer t;
    t.start();
    while (!cond()) {
        if (t.elapsed() > max_seconds * 1000.0)
            return false;
        run_for(0.01);
    }
    return true;
}

// Bare ping round trips to the service on a socket of its own: the loopback baseline.
std::vector<double> pings(QWebSocket &socket, int count, double gap_seconds)
{
    std::vector<double> ms;
    QElapsedTimer t;
    QEventLoop wait;
    QTimer give_up;
    give_up.setSingleShot(true);
    QObject::connect(&give_up, &QTimer::timeout, &wait, &QEventLoop::quit);
    // Timed where the pong is heard, not where the loop wakes.
    const QMetaObject::Connection c = QObject::connect(&socket, &QWebSocket::pong, &wait, [&] {
        ms.push_back(double(t.nsecsElapsed()) / 1e6);
        wait.quit();
    });
    for (int i = 0; i < count; ++i) {
        const size_t before = ms.size();
        t.start();
        socket.ping();
        give_up.start(5000);
        wait.exec();
        // No new sample means the 5 s timer ended the wait. The rounds stop there, and the caller
        // gets a shorter list, possibly an empty one.
        if (ms.size() == before)
            break;
        if (gap_seconds > 0)
            run_for(gap_seconds);
    }
    // The socket outlives this call and is used for several, while the handler writes to this
    // call's locals.
    QObject::disconnect(c);
    return ms;
}

} // namespace

void bench_local_service()
{
    // Unset, non-numeric, zero and negative values all fall back to the default.
    const int clients = qEnvironmentVariableIntValue("TORVA_BENCH_CLIENTS") > 0 ? qEnvironmentVariableIntValue("TORVA_BENCH_CLIENTS") : 200;
    const double seconds = qEnvironmentVariableIntValue("TORVA_BENCH_SECONDS") > 0 ? qEnvironmentVariableIntValue("TORVA_BENCH_SECONDS") : 30;

    // Declared before the process so that it is destroyed after it: the directory stays until the
    // service has ended, on the early returns too.
    QTemporaryDir data;
    QProcess service;
    service.setProcessChannelMode(QProcess::SeparateChannels);
    service.start(QStringLiteral(TORVA_BENCH_LOCAL_SERVICE),
                  {"--data", data.filePath("data"), "--backend-port", "0", "--game-port", "0"});
    const QRegularExpression ready("ready: backend http://127\\.0\\.0\\.1:(\\d+) game ws://127\\.0\\.0\\.1:(\\d+)/ws");
    QByteArray out;
    int backend_port = 0, game_port = 0;
    run_until([&] {
        // Output can arrive in pieces, so it is gathered and the whole of it matched again each
        // time.
        out += service.readAllStandardOutput();
        if (const auto m = ready.match(QString::fromUtf8(out)); m.hasMatch()) {
            backend_port = m.captured(1).toInt();
            game_port = m.captured(2).toInt();
        }
        // A process that has exited ends the wait at once instead of using up the 20 s.
        return game_port > 0 || service.state() == QProcess::NotRunning;
    }, 20.0);
    if (game_port <= 0) {
        std::printf("bench_local_service: the service did not start: %s\n", service.readAllStandardError().constData());
        return;
    }

    // The baseline, on the idle service.
    QWebSocket pinger;
    pinger.open(QUrl(QStringLiteral("ws://127.0.0.1:%1/ws").arg(game_port)));
    if (!run_until([&] { return pinger.state() == QAbstractSocket::ConnectedState; }, 10.0)) {
        std::printf("bench_local_service: no socket to the service\n");
        return;
    }
    pings(pinger, 20, 0.0); // warm up
    const std::vector<double> idle_ping = pings(pinger, 300, 0.0);

    // This and the totals are declared before the clients, which are thus destroyed first on
    // leaving the function.
    QNetworkAccessManager nam;
    Totals totals;
    std::vector<std::unique_ptr<BenchClient>> all;
    QElapsedTimer signing;
    signing.start();
    for (int i = 0; i < clients; ++i)
        all.push_back(std::make_unique<BenchClient>(i, backend_port, game_port, nam, totals));
    // A timeout is reported but does not stop the run; the figures then come from the clients that
    // did get a game.
    if (!run_until([&] { return totals.playing >= clients; }, 120.0))
        std::printf("bench_local_service: only %d of %d clients reached a game\n", totals.playing, clients);
    const double sign_in_s = double(signing.elapsed()) / 1000.0;
    run_for(3.0); // every game past its first turns

    totals.measuring = true;
    const double cpu_before = cpu_seconds(service.processId());
    const double own_before = own_cpu_seconds();
    QElapsedTimer window;
    window.start();
    // Pings through the load, one every 100 ms, on their own socket.
    const std::vector<double> loaded_ping = pings(pinger, int(seconds * 10.0), 0.1);
    // At 30 s the pings make 300 rounds with 100 ms gaps and normally fill the window themselves.
    // This covers the rest when they stop early on a lost pong.
    run_until([&] { return window.elapsed() >= seconds * 1000.0; }, seconds + 5.0);
    // Read while the service is still running, since its /proc entry goes away with it.
    const double cpu = cpu_seconds(service.processId()) - cpu_before;
    const double own = own_cpu_seconds() - own_before;
    const double wall = double(window.elapsed()) / 1000.0;
    totals.measuring = false;

    all.clear();
    service.terminate();
    if (!service.waitForFinished(10000))
        service.kill();

    const double base = percentile(idle_ping, 0.5);
    const double p50 = percentile(totals.intent_ms, 0.5), p95 = percentile(totals.intent_ms, 0.95),
                 p99 = percentile(totals.intent_ms, 0.99);
    std::printf("local service: %d clients signed in and in a game in %.1f s; measured %.1f s\n", clients, sign_in_s, wall);
    std::printf("  intents answered %lld (%.0f/s), state updates received %lld (%.1f kB each), refused %lld, games finished %lld\n",
                qlonglong(totals.intents), double(totals.intents) / wall, qlonglong(totals.updates),
                totals.updates ? double(totals.update_bytes) / double(totals.updates) / 1000.0 : 0.0, qlonglong(totals.refused),
                qlonglong(totals.games_finished));
    std::printf("  bare ping to the idle service  p50 %.3f ms   p95 %.3f ms (%d rounds)\n", base, percentile(idle_ping, 0.95),
                int(idle_ping.size()));
    std::printf("  bare ping under the load       p50 %.3f ms   p95 %.3f ms (%d rounds)\n", percentile(loaded_ping, 0.5),
                percentile(loaded_ping, 0.95), int(loaded_ping.size()));
    std::printf("  intent -> state update         p50 %.3f ms   p95 %.3f ms   p99 %.3f ms\n", p50, p95, p99);
    const double loaded = percentile(loaded_ping, 0.5);
    // A ratio of 0.00 stands for a missing ping baseline, not for a fast answer.
    std::printf("  p95 / ping p50, idle           %.2f   (goal <= 5)\n", base > 0 ? p95 / base : 0.0);
    std::printf("  p95 / ping p50, under the load %.2f   (goal <= 5)\n", loaded > 0 ? p95 / loaded : 0.0);
    // All of the service's CPU in the window is divided by the intents, so bots' moves and pings
    // are in that figure too. As an example, 15 s of CPU over 30 s prints as 50 % of a core.
    std::printf("  service CPU %.2f s over %.1f s (%.0f %% of a core): %.1f us per intent, %.1f us per state update\n", cpu, wall,
                100.0 * cpu / wall, totals.intents ? 1e6 * cpu / double(totals.intents) : 0.0,
                totals.updates ? 1e6 * cpu / double(totals.updates) : 0.0);
    std::printf("  the clients' own CPU (this process) %.0f %% of a core\n", 100.0 * own / wall);
}
