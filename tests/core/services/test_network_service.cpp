#include "core/network/message_type.h"
#include "core/network/network_client.h"
#include "core/services/network_service.h"
#include "support/game_server_peer.h"
#include "support/test_loop.h"

#include <QTest>
#include <memory>

namespace {

class ProbeService : public NetworkService
{
public:
    explicit ProbeService(NetworkClient *net) : NetworkService(net) {}
    // The handler keeps the raw log pointer, so the log must live as long as the subscription. Tag
    // "first" and a frame with V = "a" append "first:a".
    void listen(int type, QStringList *log, const QString &tag)
    {
        subscribe(type, [log, tag](QJsonObject &data) { *log << tag + QLatin1Char(':') + data.value("V").toString(); });
    }
    int disposed_calls = 0;

protected:
    void _on_disposed() override { ++disposed_calls; }
};

} // namespace

class TestNetworkService : public QObject
{
    Q_OBJECT
    std::unique_ptr<GameServerPeer> peer;
    std::unique_ptr<NetworkClient> client;

    void connect_authenticated()
    {
        client->configure(QStringLiteral("127.0.0.1"), peer->port());
        client->connect_to_server();
        // Authentication is sent only once the socket is CONNECTED; the state then moves on to
        // AUTHENTICATED.
        QVERIFY(TestLoop::wait_for([&] { return client->state() == NetworkClient::CONNECTED; }));
        client->send_authentication(QStringLiteral("acc-1"), QStringLiteral("Sara"), QStringLiteral("tok"));
        QVERIFY(TestLoop::wait_for([&] { return client->state() == NetworkClient::AUTHENTICATED; }));
    }

private slots:
    void initTestCase() { TestLoop::init_test_env(); }

    void init()
    {
        peer = std::make_unique<GameServerPeer>();
        QVERIFY(peer->listen());
        client = std::make_unique<NetworkClient>();
    }

    void cleanup()
    {
        // The client goes first, so the peer it talks to outlives it.
        client.reset();
        peer.reset();
    }

    void handlers_run_in_subscription_order_until_disposed()
    {
        connect_authenticated();
        QStringList log;
        ProbeService first(client.get());
        ProbeService second(client.get());
        first.listen(MessageType::CHAT_MESSAGE, &log, QStringLiteral("first"));
        second.listen(MessageType::CHAT_MESSAGE, &log, QStringLiteral("second"));

        peer->push(MessageType::CHAT_MESSAGE, {{"V", "a"}});
        QVERIFY(TestLoop::wait_for([&] { return log.size() == 2; }));
        QCOMPARE(log, QStringList({"first:a", "second:a"}));

        first.dispose();
        // The second dispose must do nothing: the hook's counter stays at 1.
        first.dispose();
        QCOMPARE(first.disposed_calls, 1);
        QVERIFY(first.is_disposed());
        // A subscription made after dispose never fires.
        first.listen(MessageType::CHAT_MESSAGE, &log, QStringLiteral("late"));
        // The one handler left belongs to second; first's own was removed and its late one was not
        // added.
        QCOMPARE(client->handler_count(MessageType::CHAT_MESSAGE), 1);

        log.clear();
        peer->push(MessageType::CHAT_MESSAGE, {{"V", "b"}});
        QVERIFY(TestLoop::wait_for([&] { return log.size() == 1; }));
        // The wait ends at the first entry, so the extra pump gives a stray "first:b" or "late:b"
        // time to show up.
        TestLoop::pump(20);
        QCOMPARE(log, QStringList({"second:b"}));
    }

    void a_destroyed_service_leaves_no_handler_behind()
    {
        {
            // Declared before the service, so the log is destroyed after it and the handler's
            // pointer stays valid.
            QStringList log;
            ProbeService svc(client.get());
            svc.listen(MessageType::CHAT_MESSAGE, &log, QStringLiteral("x"));
            // Handlers are registered in the client itself, so this needs no connection.
            QCOMPARE(client->handler_count(MessageType::CHAT_MESSAGE), 1);
        }
        QCOMPARE(client->handler_count(MessageType::CHAT_MESSAGE), 0);
    }

    void send_stamps_the_local_player_and_ignores_dispose()
    {
        connect_authenticated();
        ProbeService svc(client.get());
        // Dispose ends the subscriptions, not the ability to send.
        svc.dispose();
        QVERIFY(svc.send(MessageType::CHAT_MESSAGE, {{"Text", "salam"}}));
        QVERIFY(TestLoop::wait_for([&] { return !peer->frames_of(MessageType::CHAT_MESSAGE).empty(); }));
        const auto frame = peer->frames_of(MessageType::CHAT_MESSAGE).front();
        // The caller passes only Text; the player id is the one given to send_authentication.
        QCOMPARE(frame.env.player_id, QStringLiteral("acc-1"));
        QCOMPARE(frame.env.data.value("Text").toString(), QStringLiteral("salam"));
    }

    void send_while_not_connected_is_lost()
    {
        connect_authenticated();
        ProbeService svc(client.get());
        peer->close_connection(1001);
        // Waiting for RECONNECTING matters: until the client notices the close, a send could still
        // be accepted.
        QVERIFY(TestLoop::wait_for([&] { return client->state() == NetworkClient::RECONNECTING; }));
        QVERIFY(!svc.send(MessageType::CHAT_MESSAGE, {{"Text", "lost"}}));
        // Once the connection is back, nothing of the lost message arrives.
        QVERIFY(TestLoop::step_until([&] { return client->state() == NetworkClient::AUTHENTICATED; }, 10.0));
        TestLoop::pump(20);
        QVERIFY(peer->frames_of(MessageType::CHAT_MESSAGE).empty());

        NetworkClient idle;
        ProbeService idle_svc(&idle);
        QVERIFY(!idle_svc.send(MessageType::CHAT_MESSAGE, {}));
    }
};

// The guiless main creates a QCoreApplication, which is enough for the event loop and sockets.
QTEST_GUILESS_MAIN(TestNetworkService)
#include "test_network_service.moc"
