#include "benches.h"

#include "core/clock.h"
#include "core/frame_ticker.h"
#include "core/network/message_type.h"
#include "core/network/network_client.h"
#include "core/network/wire.h"
#include "support/game_server_peer.h"
#include "support/test_loop.h"

#include <QCoreApplication>
#include <QElapsedTimer>
#include <QJsonArray>
#include <QJsonDocument>
#include <algorithm>
#include <cstdio>
#include <vector>

namespace {

// A state-like payload of about 50 KB: a list of board points with nested records.
QJsonObject big_payload()
{
    QJsonArray points;
    for (int i = 0; i < 570; ++i) {
        points.append(QJsonObject{{"Index", i},
                                  {"Owner", i % 2 ? "white" : "black"},
                                  {"Count", double(i % 15)},
                                  {"Moves", QJsonArray{i, i + 1, i + 2, 0.5 * i}},
                                  {"Label", QStringLiteral("نقطه %1").arg(i)}});
    }
    return QJsonObject{{"GameId", "g-123"}, {"Turn", 7}, {"Points", points}};
}

} // namespace

void bench_network()
{
    const QString frame = Wire::encode(MessageType::CHAT_MESSAGE, QStringLiteral("p1"), big_payload());
    const QByteArray utf8 = frame.toUtf8();
    std::printf("frame size: %lld bytes\n", static_cast<long long>(utf8.size()));

    const double parse_only = bench_ns(300, [&] { (void)QJsonDocument::fromJson(utf8); });
    bench_print(QStringLiteral("QJsonDocument::fromJson, 50 KB"), parse_only);
    const double decode_bytes = bench_ns(300, [&] { (void)Wire::decode(utf8); });
    bench_print(QStringLiteral("Wire::decode of the bytes"), decode_bytes, parse_only);
    // Text frames arrive as QString, so the client's decode includes the UTF-8 conversion.
    const double decode = bench_ns(300, [&] { (void)Wire::decode(frame); });
    bench_print(QStringLiteral("Wire::decode of the text frame"), decode, parse_only);

    // Decode and dispatch through a real loopback connection: a burst of 100 frames
    // waits in the client's queue and is handled in one frame by 16 handlers.
    Clock::set_manual();
    GameServerPeer peer;
    if (!peer.listen()) {
        std::printf("bench_network: cannot listen on loopback\n");
        return;
    }
    NetworkClient client;
    client.configure(QStringLiteral("127.0.0.1"), peer.port());
    client.connect_to_server();
    for (int i = 0; i < 400 && client.state() != NetworkClient::CONNECTED; ++i) {
        TestLoop::let_io_through(5);
        FrameTicker::Instance()->tick(0.0);
    }
    if (client.state() != NetworkClient::CONNECTED) {
        std::printf("bench_network: no connection\n");
        return;
    }
    long long seen = 0;
    for (int h = 0; h < 16; ++h)
        client.subscribe(MessageType::CHAT_MESSAGE, [&seen](QJsonObject &data) { seen += data.size(); });

    // Each round times its burst and, beside it, its baseline (a bare fromJson of the
    // same 100 frames), so a busy machine slows both alike; every frame must arrive.
    long long calls = 0;
    client.subscribe(MessageType::CHAT_MESSAGE, [&calls](QJsonObject &) { ++calls; });
    const int bursts = 10;
    const int per_burst = 100;
    std::vector<double> ratios;
    double tick_ns = 0.0;
    double base_ns = 0.0;
    for (int b = 0; b < bursts; ++b) {
        for (int i = 0; i < per_burst; ++i)
            peer.push_text(frame);
        TestLoop::let_io_through(150); // every frame is queued, none handled yet
        const long long before = calls;
        QElapsedTimer t;
        t.start();
        FrameTicker::Instance()->tick(0.016);
        const double burst = double(t.nsecsElapsed());
        if (calls - before != per_burst) {
            std::printf("bench_network: round %d: %lld of %d frames arrived; round not counted\n", b,
                        calls - before, per_burst);
            continue;
        }
        t.restart();
        for (int i = 0; i < per_burst; ++i)
            (void)QJsonDocument::fromJson(utf8);
        const double base = double(t.nsecsElapsed());
        tick_ns += burst;
        base_ns += base;
        ratios.push_back(burst / base);
    }
    if (ratios.empty())
        return;
    tick_ns /= double(ratios.size());
    base_ns /= double(ratios.size());
    std::sort(ratios.begin(), ratios.end());
    bench_print(QStringLiteral("burst of 100 frames, 16 handlers, one tick"), tick_ns, base_ns);
    std::printf("  per-round ratio median %.2f (%.2f-%.2f over %d rounds)\n", ratios[ratios.size() / 2],
                ratios.front(), ratios.back(), int(ratios.size()));
    bench_print(QStringLiteral("decode + dispatch to 16 handlers, per frame"), tick_ns / per_burst, base_ns / per_burst);
    std::printf("  (handlers saw %lld keys)\n", seen);
}

// Wake-ups a second of an authenticated client on loopback with nothing animating, on
// the real frame timer and the real clock: only the heartbeat (and its pong) should
// wake it.
void bench_idle()
{
    Clock::set_real();
    GameServerPeer peer;
    if (!peer.listen()) {
        std::printf("bench_idle: cannot listen on loopback\n");
        return;
    }
    NetworkClient client;
    client.configure(QStringLiteral("127.0.0.1"), peer.port());
    FrameTicker *ticker = FrameTicker::Instance();
    ticker->start_timer();
    client.connect_to_server();
    QElapsedTimer wait;
    wait.start();
    while (client.state() != NetworkClient::CONNECTED && wait.elapsed() < 5000)
        QCoreApplication::processEvents(QEventLoop::WaitForMoreEvents, 50);
    client.send_authentication(QStringLiteral("p1"), QStringLiteral("Idle"), QStringLiteral("tok"));
    while (!client.is_authenticated() && wait.elapsed() < 5000)
        QCoreApplication::processEvents(QEventLoop::WaitForMoreEvents, 50);
    if (!client.is_authenticated()) {
        std::printf("bench_idle: not authenticated\n");
        ticker->stop_timer();
        return;
    }
    int frames = 0;
    QObject counter;
    QObject::connect(ticker, &FrameTicker::ticked, &counter, [&frames] { ++frames; });
    const int seconds = 20;
    QElapsedTimer t;
    t.start();
    while (t.elapsed() < seconds * 1000)
        QCoreApplication::processEvents(QEventLoop::WaitForMoreEvents, 100);
    ticker->stop_timer();
    const double elapsed = double(t.nsecsElapsed()) / 1e9;
    const size_t beats = peer.frames_of(MessageType::HEARTBEAT).size();
    std::printf("%-48s %9.2f /s   (%d frames in %.1f s, %zu heartbeats; a 16 ms timer would be %.0f /s)\n",
                "idle wake-ups, authenticated on loopback", frames / elapsed, frames, elapsed, beats, 1000.0 / 16.0);
    Clock::set_manual();
}
