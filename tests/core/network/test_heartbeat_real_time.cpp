#include "core/clock.h"
#include "core/frame_ticker.h"
#include "core/network/message_type.h"
#include "core/network/network_client.h"
#include "support/game_server_peer.h"

#include <QTest>

// The heartbeat on the real frame timer and the real clock: a loopback peer records
// when each one arrives. A property of the clock (frame time keeps real time), not a
// speed figure.
class TestHeartbeatRealTime : public QObject
{
    Q_OBJECT
private slots:
    void heartbeats_keep_real_time()
    {
        Clock::set_real();
        GameServerPeer peer;
        QVERIFY(peer.listen());
        NetworkClient client;
        client.configure(QStringLiteral("127.0.0.1"), peer.port());
        FrameTicker::Instance()->start_timer(16);
        client.connect_to_server();
        QVERIFY(QTest::qWaitFor([&] { return client.state() == NetworkClient::CONNECTED; }, 5000));
        client.send_authentication(QStringLiteral("p1"), QStringLiteral("N"), QStringLiteral("t"));
        QVERIFY(QTest::qWaitFor([&] { return client.is_authenticated(); }, 5000));

        // Between heartbeats nothing needs frames: the ticker sleeps.
        int frames = 0;
        QObject counter;
        connect(FrameTicker::Instance(), &FrameTicker::ticked, &counter, [&frames] { ++frames; });
        QVERIFY(QTest::qWaitFor([&] { return peer.frames_of(MessageType::HEARTBEAT).size() >= 5; }, 30000));
        QVERIFY2(frames <= 5 * 4, qPrintable(QStringLiteral("%1 frames over five heartbeats").arg(frames)));
        FrameTicker::Instance()->stop_timer();
        const auto beats = peer.frames_of(MessageType::HEARTBEAT);
        const double average = (beats[4].at - beats[0].at) / 4.0;
        QVERIFY2(qAbs(average - NetworkClient::HEARTBEAT_INTERVAL) <= 0.02 * NetworkClient::HEARTBEAT_INTERVAL,
                 qPrintable(QStringLiteral("average %1 s").arg(average, 0, 'f', 4)));
        QVERIFY(client.is_authenticated());
    }
};

QTEST_GUILESS_MAIN(TestHeartbeatRealTime)
#include "test_heartbeat_real_time.moc"
