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
