#include "core/clock.h"
#include "core/frame_ticker.h"
#include "core/network/message_type.h"
#include "core/network/network_client.h"
#include "core/network/wire.h"
#include "support/game_server_peer.h"
#include "support/log_capture.h"
#include "support/raw_ws_peer.h"
#include "support/test_tls.h"
#include "support/test_loop.h"

#include <QSignalSpy>
#include <QTest>
#include <memory>

using TestLoop::pump;
using TestLoop::step;
using TestLoop::wait_for;

namespace {
struct Change
{
    int from;
    int to;
};
} // namespace

class TestNetworkClient : public QObject
{
    Q_OBJECT
private slots:
    void initTestCase() { TestLoop::init_test_env(); }
    void init();
    void cleanup();

    void configure_builds_addresses_data();
    void configure_builds_addresses();
    void no_server_gives_six_dials_then_failed();
    void lost_authenticated_connection_redials_fallback();
    void connect_while_reconnecting_dials_primary();
    void connect_while_authenticated_is_ignored();
    void refresh_answers_keep_state();
    void refused_answers();
    void heartbeat_only_while_authenticated();
    void dispatch_rules();
    void unsubscribe_twice_removes_once();
    void handler_disconnect_discards_waiting_frames();
    void send_needs_a_connection();
    void disconnect_emits_nothing_and_keeps_id();
    void auth_without_open_socket_is_deferred();
    void socket_is_made_at_the_first_dial();
    void dial_never_upgraded_fails_at_the_deadline();
    void unanswered_authentication_closes_at_the_deadline();
    void dead_link_closes_after_two_heartbeats_of_silence();
    void live_link_answers_pings();
    void incoming_size_cap_data();
    void incoming_size_cap();
    void nested_state_changes_reach_every_listener_in_order();
    void authentication_data_in_the_servers_order();
    void refusal_text_is_scrubbed();
    void heartbeat_keeps_the_overshoot();
    void text_split_inside_a_character_arrives_whole_data();
    void text_split_inside_a_character_arrives_whole();
    void broken_utf8_closes_with_1007();
    void link_end_is_logged_with_its_code_data();
    void link_end_is_logged_with_its_code();
    void logout_closes_with_1000_data();
    void logout_closes_with_1000();
    // The first runs before any certificate is trusted; trust is process-wide.
    void refused_certificate_is_logged_as_tls();
    void trusted_wss_authenticates();

private:
    // Dials the peer and waits until the socket is open (state CONNECTED).
    void open_connection(bool with_fallback = false);
    void authenticate(const QString &id = QStringLiteral("p1"), bool guest = false);
    // Dials a hand-written peer and authenticates through it.
    void open_raw(RawWsPeer &raw);

    std::unique_ptr<GameServerPeer> peer;
    std::unique_ptr<NetworkClient> client;
    std::vector<Change> changes;
};

void TestNetworkClient::init()
{
    peer = std::make_unique<GameServerPeer>();
    client = std::make_unique<NetworkClient>();
    changes.clear();
    connect(client.get(), &NetworkClient::state_changed, this,
            [this](int from, int to) { changes.push_back(Change{from, to}); });
}

void TestNetworkClient::cleanup()
{
    client.reset();
    peer.reset();
    pump();
}

void TestNetworkClient::open_connection(bool with_fallback)
{
    QVERIFY(peer->listen(with_fallback));
    client->configure(QStringLiteral("127.0.0.1"), peer->port(), false,
                      with_fallback ? QStringList{QStringLiteral("127.0.0.2")} : QStringList{});
    client->connect_to_server();
    QVERIFY(wait_for([&] { return client->state() == NetworkClient::CONNECTED; }));
}

void TestNetworkClient::authenticate(const QString &id, bool guest)
{
    client->send_authentication(id, QStringLiteral("Name ") + id, QStringLiteral("tok-") + id, guest);
    QCOMPARE(client->state(), int(NetworkClient::AUTHENTICATING));
    QVERIFY(wait_for([&] { return client->is_authenticated(); }));
}

void TestNetworkClient::configure_builds_addresses_data()
{
    QTest::addColumn<QString>("host");
    QTest::addColumn<int>("port");
    QTest::addColumn<bool>("secure");
    QTest::addColumn<QStringList>("fallbacks");
    QTest::addColumn<QStringList>("expected");

    QTest::newRow("secure, empty and repeated fallbacks")
        << "h" << 443 << true << QStringList{"f", "", "h", "f"}
        << QStringList{"wss://h:443/ws", "wss://f:443/ws", "wss://f:443/ws"};
    QTest::newRow("plain, no fallbacks") << "10.0.0.5" << 5820 << false << QStringList{}
                                         << QStringList{"ws://10.0.0.5:5820/ws"};
    QTest::newRow("fallbacks keep their order")
        << "a" << 80 << false << QStringList{"c", "b"}
        << QStringList{"ws://a:80/ws", "ws://c:80/ws", "ws://b:80/ws"};
}

void TestNetworkClient::configure_builds_addresses()
{
    QFETCH(QString, host);
    QFETCH(int, port);
    QFETCH(bool, secure);
    QFETCH(QStringList, fallbacks);
    QFETCH(QStringList, expected);

    QCOMPARE(client->addresses(), QStringList{NetworkClient::DEFAULT_ADDRESS});
    client->configure(host, port, secure, fallbacks);
    QCOMPARE(client->addresses(), expected);
}

void TestNetworkClient::no_server_gives_six_dials_then_failed()
{
    // A port that was just in use and is now closed refuses at once.
    QVERIFY(peer->listen());
    const int port = peer->port();
    peer->stop_listening();
    client->configure(QStringLiteral("127.0.0.1"), port);

    LogCapture log;
    QSignalSpy lost(client.get(), &NetworkClient::disconnected);
    client->connect_to_server();
    for (int dial = 1; dial <= 6; ++dial) {
        QVERIFY2(wait_for([&] { return lost.count() == dial; }), qPrintable(QString::number(dial)));
        if (dial < 6) {
            QCOMPARE(client->state(), int(NetworkClient::CONNECTING));
            step(1.5);
        }
    }
    QCOMPARE(client->state(), int(NetworkClient::FAILED));

    const auto dials = log.matching(QStringLiteral("NetworkClient: connecting to ws://127.0.0.1:"));
    QCOMPARE(dials.size(), 6);
    for (int i = 1; i < dials.size(); ++i)
        QVERIFY(qAbs(dials[i].at - dials[i - 1].at - 1.5) < 1e-6);
    QCOMPARE(log.matching(QStringLiteral("NetworkClient: (re)dial 5/5 to ")).size(), 1);

    QCOMPARE(int(changes.size()), 2);
    QCOMPARE(changes[0].to, int(NetworkClient::CONNECTING));
    QCOMPARE(changes[1].from, int(NetworkClient::CONNECTING));
    QCOMPARE(changes[1].to, int(NetworkClient::FAILED));

    // Nothing more is dialled until asked.
    step(5.0);
    QCOMPARE(log.matching(QStringLiteral("NetworkClient: connecting to")).size(), 6);
}

void TestNetworkClient::lost_authenticated_connection_redials_fallback()
{
    open_connection(true);
    authenticate();
    int prepared = 0;
    client->prepare_auth = [&] {
        ++prepared;
        client->send_authentication(QStringLiteral("p1"), QStringLiteral("Name p1"), QStringLiteral("tok-p1"));
    };
    QSignalSpy lost(client.get(), &NetworkClient::disconnected);
    peer->clear_frames();

    peer->close_connection(1000);
    QVERIFY(wait_for([&] { return lost.count() == 1; }));
    QCOMPARE(client->state(), int(NetworkClient::RECONNECTING));

    step(1.4);
    QCOMPARE(peer->connection_count(), 1);
    step(0.1);
    QVERIFY(wait_for([&] { return client->is_authenticated(); }));
    QCOMPARE(prepared, 1);
    const auto auths = peer->frames_of(MessageType::PLAYER_AUTHENTICATE);
    QCOMPARE(int(auths.size()), 1);
    QCOMPARE(auths[0].local_host, QStringLiteral("127.0.0.2"));
    QCOMPARE(client->server_version(), QStringLiteral("test-1.0"));
}

void TestNetworkClient::connect_while_reconnecting_dials_primary()
{
    open_connection(true);
    authenticate();
    int prepared = 0;
    client->prepare_auth = [&] { ++prepared; };
    QSignalSpy lost(client.get(), &NetworkClient::disconnected);
    peer->close_connection(1000);
    QVERIFY(wait_for([&] { return lost.count() == 1; }));
    QCOMPARE(client->state(), int(NetworkClient::RECONNECTING));

    client->connect_to_server();
    QCOMPARE(client->state(), int(NetworkClient::CONNECTING));
    QVERIFY(wait_for([&] { return client->state() == NetworkClient::CONNECTED; }));
    step(3.0); // the cancelled redial must not fire either
    QCOMPARE(prepared, 0);
    QCOMPARE(peer->connection_count(), 2);
    QVERIFY(peer->frames_of(MessageType::PLAYER_AUTHENTICATE).size() == 1);
}

void TestNetworkClient::connect_while_authenticated_is_ignored()
{
    open_connection();
    authenticate();
    const auto seen = changes.size();
    client->connect_to_server();
    pump(20);
    QCOMPARE(changes.size(), seen);
    QCOMPARE(peer->connection_count(), 1);
    QVERIFY(client->is_authenticated());
}

void TestNetworkClient::refresh_answers_keep_state()
{
    open_connection();
    authenticate(QStringLiteral("g1"), true);
    QSignalSpy ok(client.get(), &NetworkClient::authenticated);
    const auto seen = changes.size();

    client->refresh_session(QStringLiteral("g1"), QStringLiteral("Name g1"), QStringLiteral("tok-new"));
    QVERIFY(wait_for([&] { return ok.count() == 1; }));
    QCOMPARE(changes.size(), seen);
    QVERIFY(client->is_authenticated());
    QCOMPARE(ok.at(0).at(0).toJsonObject().value("ServerVersion").toString(), QStringLiteral("test-1.0"));

    const auto auths = peer->frames_of(MessageType::PLAYER_AUTHENTICATE);
    QCOMPARE(int(auths.size()), 2);
    const QJsonObject first = auths[0].env.data;
    QCOMPARE(first.value("TitlePlayerId").toString(), QStringLiteral("g1"));
    QCOMPARE(first.value("DisplayName").toString(), QStringLiteral("Name g1"));
    QCOMPARE(first.value("SessionToken").toString(), QStringLiteral("tok-g1"));
    QCOMPARE(first.value("IsGuest").toBool(), true);
    QCOMPARE(first.value("IsRefresh").toBool(), false);
    QCOMPARE(auths[0].env.player_id, QStringLiteral("g1"));

    const QJsonObject refresh = auths[1].env.data;
    QCOMPARE(refresh.value("SessionToken").toString(), QStringLiteral("tok-new"));
    QCOMPARE(refresh.value("IsGuest").toBool(), true);
    QCOMPARE(refresh.value("IsRefresh").toBool(), true);
}

void TestNetworkClient::refused_answers()
{
    open_connection();
    peer->auth_mode = GameServerPeer::AuthMode::Refuse;
    peer->refuse_code = QStringLiteral("INVALID_TOKEN");
    peer->refuse_message = QStringLiteral("bad token");
    QSignalSpy failed(client.get(), &NetworkClient::authentication_failed);
    QSignalSpy ok(client.get(), &NetworkClient::authenticated);
    LogCapture log;

    client->send_authentication(QStringLiteral("p1"), QStringLiteral("N"), QStringLiteral("t"));
    QVERIFY(wait_for([&] { return failed.count() == 1; }));
    QCOMPARE(failed.at(0).at(0).toString(), QStringLiteral("INVALID_TOKEN"));
    QCOMPARE(failed.at(0).at(1).toString(), QStringLiteral("bad token"));
    QCOMPARE(client->state(), int(NetworkClient::AUTHENTICATING));
    QCOMPARE(log.count(QStringLiteral("NetworkClient: auth failed: INVALID_TOKEN bad token")), 1);

    // A refused refresh on an authenticated connection is ignored.
    peer->auth_mode = GameServerPeer::AuthMode::Accept;
    client->send_authentication(QStringLiteral("p1"), QStringLiteral("N"), QStringLiteral("t"));
    QVERIFY(wait_for([&] { return client->is_authenticated(); }));
    peer->auth_mode = GameServerPeer::AuthMode::Refuse;
    const auto seen = changes.size();
    client->refresh_session(QStringLiteral("p1"), QStringLiteral("N"), QStringLiteral("t2"));
    QVERIFY(wait_for([&] { return log.matching(QStringLiteral("NetworkClient: auth failed:")).size() == 2; }));
    QCOMPARE(failed.count(), 1);
    QCOMPARE(ok.count(), 1);
    QCOMPARE(changes.size(), seen);
    QVERIFY(client->is_authenticated());
}

void TestNetworkClient::heartbeat_only_while_authenticated()
{
    open_connection();
    step(12.0);
    QVERIFY(peer->frames_of(MessageType::HEARTBEAT).empty());

    authenticate();
    const double from = Clock::monotonic_sec();
    step(11.0);
    QVERIFY(wait_for([&] { return peer->frames_of(MessageType::HEARTBEAT).size() == 2; }));
    const auto beats = peer->frames_of(MessageType::HEARTBEAT);
    QVERIFY(qAbs(beats[0].at - from - 5.0) < 0.06);
    QVERIFY(qAbs(beats[1].at - beats[0].at - 5.0) < 0.06);
    QCOMPARE(beats[0].env.player_id, QStringLiteral("p1"));
    // Unix milliseconds of the wall clock, written as an integer.
    const qint64 stamp = qint64(beats[0].env.data.value("timestamp").toDouble());
    QVERIFY(qAbs(stamp - Clock::now_ms()) <= 6100);
    QVERIFY(beats[0].text.contains(QStringLiteral("\"timestamp\":%1").arg(stamp)));
}

void TestNetworkClient::dispatch_rules()
{
    open_connection();
    authenticate();
    QStringList order;
    auto owner = std::make_unique<QObject>();
    client->subscribe(MessageType::CHAT_MESSAGE, [&](QJsonObject &data) {
        order << "first";
        data.insert("seen_by_first", true);
    });
    client->subscribe(MessageType::CHAT_MESSAGE, [&](QJsonObject &data) {
        order << (data.value("seen_by_first").toBool() ? "second saw first" : "second alone");
        // Subscribed during dispatch: counts from the next frame.
        client->subscribe(MessageType::CHAT_MESSAGE, [&](QJsonObject &) { order << "late"; });
    });
    client->subscribe(MessageType::CHAT_MESSAGE, [&](QJsonObject &) { order << "owned"; }, owner.get());
    int auth_seen = 0;
    client->subscribe(MessageType::AUTHENTICATION_RESPONSE, [&](QJsonObject &) { ++auth_seen; });
    owner.reset();

    LogCapture log;
    peer->push_text(QStringLiteral("{not json"));
    peer->push(MessageType::CREATE_LOBBY, {{"x", 1}}); // no handlers: dropped silently
    peer->push(MessageType::CHAT_MESSAGE, {{"Text", "hi"}});
    peer->push(MessageType::AUTHENTICATION_RESPONSE, {{"Success", true}});
    QVERIFY(wait_for([&] { return order.size() >= 2; }));
    pump(20);
    QCOMPARE(order, (QStringList{"first", "second saw first"}));
    QCOMPARE(log.count(QStringLiteral("NetworkClient: malformed frame ignored")), 1);
    QCOMPARE(auth_seen, 0);

    order.clear();
    peer->push(MessageType::CHAT_MESSAGE, {{"Text", "again"}});
    QVERIFY(wait_for([&] { return order.size() >= 3; }));
    QCOMPARE(order.mid(0, 3), (QStringList{"first", "second saw first", "late"}));
}

void TestNetworkClient::unsubscribe_twice_removes_once()
{
    int calls = 0;
    auto handler = [&](QJsonObject &) { ++calls; };
    auto first = client->subscribe(MessageType::CHAT_MESSAGE, handler);
    client->subscribe(MessageType::CHAT_MESSAGE, handler);
    QCOMPARE(client->handler_count(MessageType::CHAT_MESSAGE), 2);
    first();
    first();
    QCOMPARE(client->handler_count(MessageType::CHAT_MESSAGE), 1);

    open_connection();
    peer->push(MessageType::CHAT_MESSAGE, {});
    QVERIFY(wait_for([&] { return calls == 1; }));
    pump(20);
    QCOMPARE(calls, 1);

    // Outliving the client is harmless.
    auto late = client->subscribe(MessageType::CHAT_MESSAGE, handler);
    client.reset();
    late();
}

void TestNetworkClient::handler_disconnect_discards_waiting_frames()
{
    open_connection();
    int handled = 0;
    client->subscribe(MessageType::CHAT_MESSAGE, [&](QJsonObject &) {
        ++handled;
        client->disconnect_from_server();
    });
    peer->push(MessageType::CHAT_MESSAGE, {{"n", 1}});
    peer->push(MessageType::CHAT_MESSAGE, {{"n", 2}});
    TestLoop::let_io_through(60); // both frames wait in the queue
    FrameTicker::Instance()->tick(0.0);
    pump(20);
    QCOMPARE(handled, 1);
    QCOMPARE(client->state(), int(NetworkClient::DISCONNECTED));
}

void TestNetworkClient::send_needs_a_connection()
{
    LogCapture log;
    QVERIFY(!client->send(MessageType::CHAT_MESSAGE, "p1", {}));
    QCOMPARE(log.count(QStringLiteral("NetworkClient: cannot send %1, not connected (state=0)")
                           .arg(MessageType::CHAT_MESSAGE)),
             1);

    open_connection(true);
    QVERIFY(client->send(MessageType::CHAT_MESSAGE, "p1", {{"Text", "before auth"}}));
    QVERIFY(wait_for([&] { return peer->frames_of(MessageType::CHAT_MESSAGE).size() == 1; }));

    authenticate();
    QSignalSpy lost(client.get(), &NetworkClient::disconnected);
    peer->close_connection(1000);
    QVERIFY(wait_for([&] { return lost.count() == 1; }));
    QCOMPARE(client->state(), int(NetworkClient::RECONNECTING));
    QVERIFY(!client->send(MessageType::CHAT_MESSAGE, "p1", {}));
}

void TestNetworkClient::disconnect_emits_nothing_and_keeps_id()
{
    open_connection();
    authenticate(QStringLiteral("keep-me"));
    QSignalSpy lost(client.get(), &NetworkClient::disconnected);
    client->disconnect_from_server();
    QCOMPARE(client->state(), int(NetworkClient::DISCONNECTED));
    QVERIFY(wait_for([&] { return peer->open_connection_count() == 0; }));
    step(3.0);
    QCOMPARE(lost.count(), 0);
    QCOMPARE(client->my_title_player_id(), QStringLiteral("keep-me"));
    QCOMPARE(peer->connection_count(), 1); // no redial

    // The credentials are no longer valid: a new series dials as CONNECTING and the
    // client does not authenticate by itself.
    client->connect_to_server();
    QVERIFY(wait_for([&] { return client->state() == NetworkClient::CONNECTED; }));
    pump(20);
    QCOMPARE(int(peer->frames_of(MessageType::PLAYER_AUTHENTICATE).size()), 1);
}

void TestNetworkClient::auth_without_open_socket_is_deferred()
{
    LogCapture log;
    client->send_authentication(QStringLiteral("p9"), QStringLiteral("N"), QStringLiteral("t9"));
    QCOMPARE(client->state(), int(NetworkClient::DISCONNECTED));
    QVERIFY(changes.empty());
    QCOMPARE(client->my_title_player_id(), QStringLiteral("p9"));
    QCOMPARE(log.count(QStringLiteral("NetworkClient: auth for p9 deferred, socket not open (state=0)")), 1);

    // With remembered credentials a lost connection redials as RECONNECTING and
    // authenticates on open with them.
    open_connection();
    authenticate(QStringLiteral("p9"));
    QSignalSpy lost(client.get(), &NetworkClient::disconnected);
    peer->close_connection(1000);
    QVERIFY(wait_for([&] { return lost.count() == 1; }));
    step(1.5);
    QVERIFY(wait_for([&] { return client->is_authenticated(); }));
    const auto auths = peer->frames_of(MessageType::PLAYER_AUTHENTICATE);
    QCOMPARE(int(auths.size()), 2);
    QCOMPARE(auths[1].env.data.value("SessionToken").toString(), QStringLiteral("tok-p9"));
    QCOMPARE(auths[1].connection, 1);
}


void TestNetworkClient::socket_is_made_at_the_first_dial()
{
    QVERIFY(client->findChildren<WsLink *>().isEmpty());
    QVERIFY(!client->send(MessageType::HEARTBEAT, QStringLiteral("p"), {}));
    open_connection();
    QCOMPARE(client->findChildren<WsLink *>().size(), 1);
}

// A server that accepts TCP and never answers the upgrade: the dial fails at 10 s and
// the retry rule redials.
void TestNetworkClient::dial_never_upgraded_fails_at_the_deadline()
{
    RawWsPeer silent(RawWsPeer::Mode::NeverUpgrade);
    QVERIFY(silent.listen());
    client->configure(QStringLiteral("127.0.0.1"), silent.port());
    QSignalSpy lost(client.get(), &NetworkClient::disconnected);
    client->connect_to_server();
    QVERIFY(wait_for([&] { return silent.connection_count() == 1; }));
    step(NetworkClient::DIAL_TIMEOUT - 0.1);
    QCOMPARE(client->state(), int(NetworkClient::CONNECTING));
    QCOMPARE(lost.count(), 0);
    step(0.2);
    QCOMPARE(lost.count(), 1);
    QCOMPARE(client->state(), int(NetworkClient::CONNECTING));
    // The redial comes after the usual pause.
    step(NetworkClient::REDIAL_DELAY - 0.2);
    QCOMPARE(silent.connection_count(), 1);
    step(0.2);
    QVERIFY(wait_for([&] { return silent.connection_count() == 2; }));
}

void TestNetworkClient::unanswered_authentication_closes_at_the_deadline()
{
    open_connection();
    peer->auth_mode = GameServerPeer::AuthMode::Silent;
    client->send_authentication(QStringLiteral("p1"), QStringLiteral("N"), QStringLiteral("t"));
    QVERIFY(wait_for([&] { return peer->frames_of(MessageType::PLAYER_AUTHENTICATE).size() == 1; }));
    step(NetworkClient::AUTH_TIMEOUT - 0.1);
    QCOMPARE(client->state(), int(NetworkClient::AUTHENTICATING));
    step(0.2);
    QCOMPARE(client->state(), int(NetworkClient::RECONNECTING));
    QVERIFY(wait_for([&] { return peer->open_connection_count() == 0; }));
    // Redialled and authenticated again; the server answers this time.
    peer->auth_mode = GameServerPeer::AuthMode::Accept;
    QVERIFY(TestLoop::step_until([&] { return client->is_authenticated(); }, 3.0));
    QCOMPARE(peer->connection_count(), 2);
    QCOMPARE(int(peer->frames_of(MessageType::PLAYER_AUTHENTICATE).size()), 2);
}

// A peer that stops reading: no pong comes back for the heartbeat's ping and no frame
// arrives, so the link is closed and redialled at two heartbeat periods.
void TestNetworkClient::dead_link_closes_after_two_heartbeats_of_silence()
{
    RawWsPeer deaf(RawWsPeer::Mode::AuthenticateThenDeaf);
    open_raw(deaf);
    step(2 * NetworkClient::HEARTBEAT_INTERVAL - 0.1);
    QVERIFY(client->is_authenticated());
    QVERIFY(client->send(MessageType::HEARTBEAT, QStringLiteral("p1"), {}));
    step(0.2);
    QCOMPARE(client->state(), int(NetworkClient::RECONNECTING));
    QVERIFY(TestLoop::step_until([&] { return deaf.connection_count() == 2; }, 3.0));
}

void TestNetworkClient::live_link_answers_pings()
{
    open_connection();
    authenticate();
    // The server sends nothing for 30 s; its pongs keep the link.
    step(30.5);
    QVERIFY(client->is_authenticated());
    QCOMPARE(peer->connection_count(), 1);
    QCOMPARE(int(peer->frames_of(MessageType::HEARTBEAT).size()), 6);
}

void TestNetworkClient::incoming_size_cap_data()
{
    QTest::addColumn<qint64>("bytes");
    QTest::addColumn<bool>("kept");
    QTest::newRow("a large state under the cap") << qint64(NetworkClient::MAX_INCOMING_BYTES - 4096) << true;
    QTest::newRow("just over the cap") << qint64(NetworkClient::MAX_INCOMING_BYTES + 1) << false;
    QTest::newRow("64 MB") << qint64(64) * 1024 * 1024 << false;
}

void TestNetworkClient::incoming_size_cap()
{
    QFETCH(qint64, bytes);
    QFETCH(bool, kept);
    open_connection();
    authenticate();
    int seen = 0;
    client->subscribe(MessageType::HEARTBEAT, [&seen](QJsonObject &) { ++seen; });
    const QString head = QStringLiteral("{\"Type\":%1,\"Data\":{\"pad\":\"").arg(int(MessageType::HEARTBEAT));
    const QString tail = QStringLiteral("\"}}");
    const QString text = head + QString(int(bytes - head.size() - tail.size()), QLatin1Char('x')) + tail;
    QCOMPARE(qint64(text.toUtf8().size()), bytes);
    peer->push_text(text);
    if (kept) {
        QVERIFY(wait_for([&] { return seen == 1; }, 10000));
        QVERIFY(client->is_authenticated());
        return;
    }
    QVERIFY(wait_for([&] { return client->state() == NetworkClient::RECONNECTING; }, 10000));
    QCOMPARE(seen, 0);
    QVERIFY(TestLoop::step_until([&] { return client->is_authenticated(); }, 3.0));
    QCOMPARE(peer->connection_count(), 2);
}

// The owner authenticates inside state_changed: a later listener still hears the
// changes in the order they happened.
void TestNetworkClient::nested_state_changes_reach_every_listener_in_order()
{
    QVERIFY(peer->listen());
    client->configure(QStringLiteral("127.0.0.1"), peer->port());
    std::vector<Change> first;
    std::vector<Change> second;
    connect(client.get(), &NetworkClient::state_changed, this, [&](int from, int to) {
        first.push_back(Change{from, to});
        if (to == NetworkClient::CONNECTED)
            client->send_authentication(QStringLiteral("p1"), QStringLiteral("N"), QStringLiteral("t"));
    });
    connect(client.get(), &NetworkClient::state_changed, this,
            [&](int from, int to) { second.push_back(Change{from, to}); });
    client->connect_to_server();
    QVERIFY(wait_for([&] { return client->is_authenticated(); }));
    const std::vector<std::pair<int, int>> expected{{0, 1}, {1, 2}, {2, 3}, {3, 4}};
    for (const auto *seen : {&first, &second, &changes}) {
        QCOMPARE(int(seen->size()), int(expected.size()));
        for (size_t i = 0; i < expected.size(); ++i) {
            QCOMPARE((*seen)[i].from, expected[i].first);
            QCOMPARE((*seen)[i].to, expected[i].second);
        }
    }
}

void TestNetworkClient::authentication_data_in_the_servers_order()
{
    open_connection();
    client->send_authentication(QStringLiteral("p1"), QStringLiteral("Ana \"A\""), QStringLiteral("tok"), true);
    QVERIFY(wait_for([&] { return client->is_authenticated(); }));
    client->refresh_session(QStringLiteral("p1"), QStringLiteral("Ana \"A\""), QStringLiteral("tok2"));
    QVERIFY(wait_for([&] { return peer->frames_of(MessageType::PLAYER_AUTHENTICATE).size() == 2; }));
    const auto frames = peer->frames_of(MessageType::PLAYER_AUTHENTICATE);
    const QString first = QStringLiteral("\"Data\":{\"TitlePlayerId\":\"p1\",\"DisplayName\":\"Ana \\\"A\\\"\","
                                         "\"SessionToken\":\"tok\",\"IsGuest\":true,\"IsRefresh\":false}");
    const QString second = QStringLiteral("\"Data\":{\"TitlePlayerId\":\"p1\",\"DisplayName\":\"Ana \\\"A\\\"\","
                                          "\"SessionToken\":\"tok2\",\"IsGuest\":true,\"IsRefresh\":true}");
    QVERIFY2(frames[0].text.contains(first), qPrintable(frames[0].text));
    QVERIFY2(frames[1].text.contains(second), qPrintable(frames[1].text));
    QCOMPARE(frames[0].env.type, int(MessageType::PLAYER_AUTHENTICATE));
    QCOMPARE(frames[0].env.player_id, QStringLiteral("p1"));
    QCOMPARE(frames[0].env.timestamp, Clock::now_ms());
}

void TestNetworkClient::refusal_text_is_scrubbed()
{
    open_connection();
    peer->auth_mode = GameServerPeer::AuthMode::Refuse;
    peer->refuse_code = QStringLiteral("INVALID_TOKEN");
    const QString jwt = QStringLiteral("eyJhbGciOiJIUzI1NiJ9.eyJzdWIiOiJwMSJ9.c2lnbmF0dXJl");
    peer->refuse_message = QStringLiteral("token Bearer %1 rejected").arg(jwt);
    QSignalSpy failed(client.get(), &NetworkClient::authentication_failed);
    LogCapture log;
    client->send_authentication(QStringLiteral("p1"), QStringLiteral("N"), jwt);
    QVERIFY(wait_for([&] { return failed.count() == 1; }));
    const auto lines = log.matching(QStringLiteral("NetworkClient: auth failed: INVALID_TOKEN"));
    QCOMPARE(lines.size(), 1);
    QVERIFY2(!lines[0].text.contains(QStringLiteral("eyJhbGci")), qPrintable(lines[0].text));
    QVERIFY(lines[0].text.contains(QStringLiteral("rejected")));
}

// Frames that do not divide the interval: the overshoot of each heartbeat counts
// toward the next, so 50.4 s hold ten heartbeats, not nine.
void TestNetworkClient::heartbeat_keeps_the_overshoot()
{
    open_connection();
    authenticate();
    step(50.4, 0.7);
    QVERIFY(wait_for([&] { return peer->frames_of(MessageType::HEARTBEAT).size() >= 10; }));
    QCOMPARE(int(peer->frames_of(MessageType::HEARTBEAT).size()), 10);
}
void TestNetworkClient::open_raw(RawWsPeer &raw)
{
    QVERIFY(raw.listen());
    client->configure(QStringLiteral("127.0.0.1"), raw.port());
    client->connect_to_server();
    QVERIFY(wait_for([&] { return client->state() == NetworkClient::CONNECTED; }));
    client->send_authentication(QStringLiteral("p1"), QStringLiteral("N"), QStringLiteral("t"));
    QVERIFY(wait_for([&] { return client->is_authenticated(); }));
}

namespace {
const QString PERSIAN = QStringLiteral("بازی تخته\u200Cنرد شروع شد؛ نوبت شماست.");

QByteArray persian_message(int repeat)
{
    return Wire::encode_utf8(MessageType::HEARTBEAT, QStringLiteral("server"), {{"text", PERSIAN.repeated(repeat)}});
}

bool inside_a_character(const QByteArray &bytes, qsizetype at)
{
    return at > 0 && at < bytes.size() && (uchar(bytes[at]) & 0xc0) == 0x80;
}
} // namespace

// RFC 6455 lets a frame end anywhere in a text message, also inside a character; a
// server that cuts at fixed offsets does it often with Persian text.
void TestNetworkClient::text_split_inside_a_character_arrives_whole_data()
{
    QTest::addColumn<QByteArray>("message");
    QTest::addColumn<int>("piece");
    QTest::addColumn<bool>("ping_between");

    const QByteArray shortish = persian_message(1);
    int first_inside = 1;
    while (!inside_a_character(shortish, first_inside))
        ++first_inside;
    QTest::newRow("two frames, cut inside a character") << shortish << first_inside << false;
    QTest::newRow("a ping between the fragments") << shortish << first_inside << true;
    QTest::newRow("4 KiB frames of a long text") << persian_message(300) << 4096 << false;
    QTest::newRow("one byte a frame") << shortish << 1 << false;
}

void TestNetworkClient::text_split_inside_a_character_arrives_whole()
{
    QFETCH(QByteArray, message);
    QFETCH(int, piece);
    QFETCH(bool, ping_between);
    RawWsPeer raw(RawWsPeer::Mode::Frames);
    open_raw(raw);
    QStringList seen;
    client->subscribe(MessageType::HEARTBEAT, [&seen](QJsonObject &data) { seen << data.value("text").toString(); });

    QByteArray bytes;
    bool cut_inside = false;
    for (qsizetype at = 0; at < message.size(); at += piece) {
        const bool last = at + piece >= message.size();
        cut_inside = cut_inside || inside_a_character(message, at + piece);
        bytes += RawWsPeer::frame(quint8((at == 0 ? 0x01 : 0x00) | (last ? 0x80 : 0x00)), message.mid(at, piece));
        if (at == 0 && ping_between)
            bytes += RawWsPeer::frame(0x89, "mid");
    }
    QVERIFY(cut_inside);
    raw.write_raw(bytes);
    QVERIFY(wait_for([&] { return !seen.isEmpty(); }));
    QCOMPARE(seen.size(), 1);
    QCOMPARE(seen[0], QString::fromUtf8(message).section(QStringLiteral("\"text\":\""), 1).section(u'"', 0, 0));
    QVERIFY(client->is_authenticated());
    QCOMPARE(raw.close_codes(), QList<int>{});
    if (ping_between)
        QVERIFY(wait_for([&] {
            for (const auto &f : raw.client_frames())
                if (f.opcode == 0xA && f.payload == "mid")
                    return true;
            return false;
        }));
}

// Whole-message decoding still refuses what is not UTF-8.
void TestNetworkClient::broken_utf8_closes_with_1007()
{
    RawWsPeer raw(RawWsPeer::Mode::Frames);
    open_raw(raw);
    int seen = 0;
    client->subscribe(MessageType::HEARTBEAT, [&seen](QJsonObject &) { ++seen; });
    const QByteArray whole = persian_message(1);
    qsizetype cut = 1;
    while (!inside_a_character(whole, cut))
        ++cut;
    // The character's first byte, then the rest of the message without its tail.
    const QByteArray broken = whole.left(cut) + whole.mid(cut + 1);
    LogCapture log;
    raw.write_raw(RawWsPeer::frame(0x01, broken.left(cut)) + RawWsPeer::frame(0x80, broken.mid(cut)));
    QVERIFY(wait_for([&] { return client->state() == NetworkClient::RECONNECTING; }));
    QCOMPARE(seen, 0);
    QVERIFY(wait_for([&] { return raw.close_codes() == QList<int>{1007}; }));
    QCOMPARE(log.matching(QStringLiteral("NetworkClient: connection closed (code=1007")).size(), 1);
}

void TestNetworkClient::link_end_is_logged_with_its_code_data()
{
    QTest::addColumn<QByteArray>("close_frame"); // empty: the TCP link is cut instead
    QTest::addColumn<QString>("line");
    QTest::newRow("lost link") << QByteArray()
                               << "NetworkClient: connection closed (code=1006, The remote host closed the connection)";
    QTest::newRow("server going away")
        << RawWsPeer::frame(0x88, QByteArray::fromHex("03e9") + "restart")
        << "NetworkClient: connection closed (code=1001, restart)";
    QTest::newRow("close without a code") << RawWsPeer::frame(0x88, {})
                                          << "NetworkClient: connection closed (code=1005)";
}

void TestNetworkClient::link_end_is_logged_with_its_code()
{
    QFETCH(QByteArray, close_frame);
    QFETCH(QString, line);
    RawWsPeer raw(RawWsPeer::Mode::Frames);
    open_raw(raw);
    LogCapture log;
    if (close_frame.isEmpty())
        raw.drop();
    else
        raw.write_raw(close_frame);
    QVERIFY(wait_for([&] { return client->state() == NetworkClient::RECONNECTING; }));
    const auto lines = log.matching(QStringLiteral("NetworkClient: connection closed"));
    QCOMPARE(lines.size(), 1);
    QCOMPARE(lines[0].text, line);
    // A server's close is answered with its code.
    if (!close_frame.isEmpty())
        QVERIFY(wait_for([&] { return raw.close_codes().size() == 1; }));
}

// Logout is a close (1000), not a lost link: the server's answer ends the link, or the
// client cuts it after a second.
void TestNetworkClient::logout_closes_with_1000_data()
{
    QTest::addColumn<bool>("server_answers");
    QTest::newRow("server answers the close") << true;
    QTest::newRow("server never answers") << false;
}

void TestNetworkClient::logout_closes_with_1000()
{
    QFETCH(bool, server_answers);
    RawWsPeer raw(RawWsPeer::Mode::Frames);
    raw.answer_close = server_answers;
    open_raw(raw);
    QSignalSpy lost(client.get(), &NetworkClient::disconnected);
    client->disconnect_from_server();
    QCOMPARE(client->state(), int(NetworkClient::DISCONNECTED));
    QVERIFY(wait_for([&] { return raw.close_codes() == QList<int>{1000}; }));
    auto link_gone = [&] { return client->findChildren<WsLink *>().isEmpty(); };
    if (server_answers) {
        QVERIFY(wait_for(link_gone));
    } else {
        step(NetworkClient::CLOSE_WAIT_SEC - 0.1);
        TestLoop::let_io_through(50);
        QVERIFY(raw.is_open());
        QVERIFY(!link_gone());
        step(0.2);
        QVERIFY(wait_for([&] { return link_gone() && !raw.is_open(); }));
    }
    QCOMPARE(lost.count(), 0);
    QCOMPARE(client->state(), int(NetworkClient::DISCONNECTED));
}

void TestNetworkClient::refused_certificate_is_logged_as_tls()
{
    GameServerPeer tls;
    QVERIFY(tls.listen_tls());
    client->configure(QStringLiteral("127.0.0.1"), tls.port(), true);
    LogCapture log;
    client->connect_to_server();
    QVERIFY(wait_for([&] { return !log.matching(QStringLiteral("NetworkClient: connection closed")).isEmpty(); }, 10000));
    const QString line = log.matching(QStringLiteral("NetworkClient: connection closed")).first().text;
    QVERIFY2(line.startsWith(QStringLiteral("NetworkClient: connection closed (code=1015, TLS: ")), qPrintable(line));
    QVERIFY2(line.contains(QStringLiteral("certificate"), Qt::CaseInsensitive), qPrintable(line));
    QCOMPARE(tls.connection_count(), 0);
    QCOMPARE(client->state(), int(NetworkClient::CONNECTING));
}

void TestNetworkClient::trusted_wss_authenticates()
{
    TestTls::trust();
    GameServerPeer tls;
    QVERIFY(tls.listen_tls());
    client->configure(QStringLiteral("127.0.0.1"), tls.port(), true);
    QCOMPARE(client->addresses().first(), QStringLiteral("wss://127.0.0.1:%1/ws").arg(tls.port()));
    client->connect_to_server();
    QVERIFY(wait_for([&] { return client->state() == NetworkClient::CONNECTED; }, 10000));
    client->send_authentication(QStringLiteral("p1"), QStringLiteral("N"), QStringLiteral("t"));
    QVERIFY(wait_for([&] { return client->is_authenticated(); }));
    QCOMPARE(int(tls.frames_of(MessageType::PLAYER_AUTHENTICATE).size()), 1);
}

QTEST_GUILESS_MAIN(TestNetworkClient)
#include "test_network_client.moc"
