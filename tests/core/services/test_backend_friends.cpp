#include "core/backend/backend_http.h"
#include "core/backend/backend_session.h"
#include "core/clock.h"
#include "core/network/message_type.h"
#include "core/network/network_client.h"
#include "core/services/backend_friends.h"
#include "core/services/game_context.h"
#include "core/services/lobby_net_service.h"
#include "support/task_runner.h"
#include "support/friend_peer.h"
#include "support/game_server_peer.h"
#include "support/log_capture.h"
#include "support/match_server.h"
#include "support/player_backend.h"
#include "support/social_routes.h"
#include "support/test_loop.h"

#include <QSignalSpy>
#include <QTest>

using Answer = BackendPeer::Answer;


// Qt Test runs each private slot as a test, apart from init, cleanup and the data functions, so
// helpers have to stay outside the slots section.
class TestBackendFriends : public QObject
{
    Q_OBJECT
    PlayerBackend backend;
    std::unique_ptr<SocialRoutes> social;
    std::unique_ptr<GameServerPeer> server;
    std::unique_ptr<NetworkClient> net;
    std::unique_ptr<MatchServer> match_server;
    std::unique_ptr<LobbyNetService> lobby;
    std::unique_ptr<FriendPeer> ali_peer;
    // Replaced by a new object in each init() and not deleted by this class.
    BackendFriends *friends = nullptr;
    QString me, ali, reza;

    // Drives one coroutine to its end and returns its result. Without a result it gives an empty
    // object, which differs from the full objects the tests compare with.
    QJsonObject run(QCoro::Task<QJsonObject> task) { return TaskRunner::run(std::move(task), 30.0).value_or(QJsonObject{}); }

    // Brings the socket up in two stages. With authenticate false it stops at CONNECTED, the state
    // in which an invite must still be refused.
    void connect_socket(bool authenticate = true)
    {
        net->configure(QStringLiteral("127.0.0.1"), server->port());
        net->connect_to_server();
        QVERIFY(TestLoop::wait_for([&] { return net->state() == NetworkClient::CONNECTED; }));
        if (!authenticate)
            return;
        // The token is that of the backend session, so the socket and the HTTP calls act for the
        // same account.
        net->send_authentication(me, QStringLiteral("Sara"), backend.session->token);
        QVERIFY(TestLoop::wait_for([&] { return net->state() == NetworkClient::AUTHENTICATED; }));
    }

    // Reduces records to their display names in list order, so comparisons also check the order.
    static QStringList names(const QJsonArray &records)
    {
        QStringList out;
        for (const QJsonValue &r : records)
            out << r.toObject().value("DisplayName").toString();
        return out;
    }

private slots:
    void initTestCase() { TestLoop::init_test_env(); }

    void init()
    {
        // The clock is put under manual control before any service is built, so nothing starts out
        // on real time.
        Clock::set_manual();
        QVERIFY(backend.start());
        social = std::make_unique<SocialRoutes>(*backend.peer);
        me = backend.account->account_id;
        ali = backend.peer->add_account("ali@example.com", "pw", "Ali", "ali").account_id;
        reza = backend.peer->add_account("reza@example.com", "pw", "Reza", "reza").account_id;
        // Her display name is in Persian script, so a search for "rez" can find her by the
        // username alone.
        backend.peer->add_account("rezvan@example.com", "pw", "رضوان نیک", "rezvan");
        server = std::make_unique<GameServerPeer>();
        // The server must listen before connect_socket() asks it for its port.
        QVERIFY(server->listen());
        match_server = std::make_unique<MatchServer>(*server);
        ali_peer = std::make_unique<FriendPeer>(*server, ali, QStringLiteral("Ali"));
        net = std::make_unique<NetworkClient>();
        // A global hook that captures this fixture, so cleanup() has to reset it before the next
        // test. It reads me when called, not when set.
        GameContext::my_account_id = [this] { return me; };
        lobby = std::make_unique<LobbyNetService>(net.get(), QStringLiteral("Sara"));
        friends = new BackendFriends(backend.http, backend.session, backend.host.get());
        friends->host.my_account_id = [this] { return me; };
        friends->host.my_display_name = [] { return QStringLiteral("Sara"); };
        friends->host.avatar_url = [] { return QStringLiteral("look:hat=3"); };
        // The service asks for the lobby through a function each time, which lets a test swap in
        // one that returns null.
        friends->host.lobby = [this]() -> LobbyNetService * { return lobby.get(); };
        // Subscribes to the invite messages. Without it no invite would arrive and none could be
        // sent.
        friends->bind_network(net.get());
    }

    void cleanup()
    {
        // Users go before what they use: lobby was given the raw net pointer, and ali_peer and
        // match_server were built on server.
        backend.stop();
        lobby.reset();
        GameContext::reset();
        net.reset();
        ali_peer.reset();
        match_server.reset();
        server.reset();
        social.reset();
    }

    // --- List, cache, search ------------------------------------------------------------

    void list_records()
    {
        social->befriend(me, ali, {"Blocked"});
        social->befriend(me, reza);
        social->set_avatar_url(ali, "look:7");
        social->set_league_cups(ali, {{"backgammon", 12}});
        QSignalSpy changed(friends, &BackendFriends::friends_changed);
        const QJsonObject r = run(friends->refresh_friends());
        QVERIFY(r.value("ok").toBool());
        const QJsonArray f = r.value("friends").toArray();
        QCOMPARE(f.size(), 2);
        // The whole record is compared, so an extra or missing key fails too. Both player ids
        // carry the same account id, and a game without cups is listed as null instead of being
        // left out.
        QCOMPARE(f[0].toObject(), (QJsonObject{{"MasterPlayerId", ali}, {"TitlePlayerId", ali}, {"DisplayName", "Ali"},
                                               {"AvatarUrl", "look:7"}, {"Username", "ali"}, {"Tags", QJsonArray{"Blocked"}},
                                               {"IsBlocked", true}, {"IsFriend", true},
                                               {"LeagueCups", QJsonObject{{"backgammon", 12}, {"ludo", QJsonValue::Null}, {"snakeLadder", QJsonValue::Null}}}}));
        QCOMPARE(f[1].toObject().value("IsBlocked").toBool(), false);
        // One signal for the whole list, not one for each friend.
        QCOMPARE(changed.count(), 1);
        // The refresh also filled the cache, which peek_friends() shows without being awaited.
        QCOMPARE(friends->peek_friends().value("data").toArray(), f);

        // Rows read loosely: tags that are no array, nulls, rows that are no objects.
        const FriendRecord odd = FriendRecord::from_row({{"accountId", "x"}, {"tags", "Blocked"}, {"displayName", QJsonValue::Null}}, false);
        // The text "Blocked" is not taken for a list with one tag. Tags end up empty, and so
        // IsBlocked is false as well.
        QCOMPARE(odd.Tags, QStringList());
        QVERIFY(!odd.IsBlocked);
        QCOMPARE(odd.DisplayName, QString());
        // Of the three rows, 5 and "y" are skipped and the object is kept although it has nothing
        // but an id.
        backend.peer->script("GET", "/me/friends", {Answer::json(200, QJsonArray{QJsonObject{{"accountId", "x"}}, 5, "y"})});
        QCOMPARE(run(friends->get_friends_list()).value("friends").toArray().size(), 1);
    }

    void list_failures()
    {
        // A 200 reply whose body is an object instead of a bare array still counts as success,
        // here with no friends.
        backend.peer->script("GET", "/me/friends", {Answer::json(200, QJsonObject{{"friends", QJsonArray{}}})});
        QCOMPARE(run(friends->get_friends_list()), (QJsonObject{{"ok", true}, {"friends", QJsonArray()}, {"error", ""}}));
        backend.peer->script("GET", "/me/friends", {Answer::error(403, "forbidden")});
        LogCapture log;
        QCOMPARE(run(friends->refresh_friends()), (QJsonObject{{"ok", false}, {"friends", QJsonArray()}, {"error", "forbidden"}}));
        QCOMPARE(log.count("get_friends failed: forbidden"), 1);
        QCOMPARE(friends->peek_friends().value("has").toBool(), false);
        // With no entry the age is infinite, so it is above whatever limit it is compared with.
        QCOMPARE(friends->peek_friends().value("age_sec").toDouble(), std::numeric_limits<double>::infinity());
    }

    // A fresh entry is served from the cache. An old one is returned at once, marked stale, while
    // a new fetch runs behind it.
    void stale_while_revalidate()
    {
        social->befriend(me, ali);
        QCOMPARE(run(friends->get_friends()).value("is_stale").toBool(), false);
        QCOMPARE(backend.peer->count("GET", "/me/friends"), 1);
        // At an age of 60 seconds the entry is still fresh, and the request count stays at 1.
        TestLoop::step(60.0, 5.0);
        QCOMPARE(run(friends->get_friends()).value("is_stale").toBool(), false);
        QCOMPARE(backend.peer->count("GET", "/me/friends"), 1);

        // Brings the age to 121 seconds, which is past the limit.
        TestLoop::step(61.0, 5.0);
        social->befriend(me, reza);
        // The backend now holds its answers back, so a call that waited for the fetch could not
        // return. Getting "Ali" alone, although Reza was just added, shows that the old list was
        // used.
        backend.peer->route("GET", "/me/friends", [](const BackendPeer::Request &) { return Answer::hold(); });
        for (int i = 0; i < 3; ++i) {
            const QJsonObject r = run(friends->get_friends());
            QCOMPARE(r.value("is_stale").toBool(), true);
            QCOMPARE(names(r.value("data").toArray()), QStringList{"Ali"});
        }
        QVERIFY(TestLoop::wait_for([&] { return backend.peer->held_count() == 3; }));
        // Each of the three stale reads started its own fetch: 1 from the beginning plus 3 held
        // makes 4.
        QCOMPARE(backend.peer->count("GET", "/me/friends"), 4);
    }

    void no_stale_waits_for_fetch()
    {
        social->befriend(me, ali);
        run(friends->get_friends());
        TestLoop::step(121.0, 5.0);
        social->befriend(me, reza);
        // Passing false forbids the stale answer, so the call waits for the backend and already
        // includes Reza.
        const QJsonObject r = run(friends->get_friends(false));
        QCOMPARE(r.value("is_stale").toBool(), false);
        QCOMPARE(names(r.value("data").toArray()), (QStringList{"Ali", "Reza"}));
        QCOMPARE(friends->peek_friends().value("is_stale").toBool(), false);
        // A failed fetch gives an empty list and keeps the stale entry.
        TestLoop::step(121.0, 5.0);
        // Three errors are queued so that up to three attempts in a row all fail.
        backend.peer->script("GET", "/me/friends", {Answer::error(500, "boom"), Answer::error(500, "boom"), Answer::error(500, "boom")});
        const QJsonObject failed = run(friends->get_friends(false));
        QCOMPARE(failed, (QJsonObject{{"ok", false}, {"data", QJsonArray()}, {"is_stale", false}}));
        QCOMPARE(friends->peek_friends().value("data").toArray().size(), 2);
    }

    // Qt Test calls this before init(), when the accounts do not exist yet. The ids are therefore
    // written as {ali} and {reza} and filled in by the test.
    void changes_data()
    {
        QTest::addColumn<QString>("op");
        QTest::addColumn<QString>("method");
        QTest::addColumn<QString>("path");
        QTest::addColumn<QJsonObject>("body");
        QTest::newRow("add by id") << "add_id" << "POST" << "/me/friends" << QJsonObject{{"accountId", "{reza}"}};
        QTest::newRow("add by name") << "add_name" << "POST" << "/me/friends" << QJsonObject{{"displayName", "Reza"}};
        QTest::newRow("add by e-mail") << "add_email" << "POST" << "/me/friends" << QJsonObject{{"email", "reza@example.com"}};
        QTest::newRow("remove") << "remove" << "DELETE" << "/me/friends/{ali}" << QJsonObject();
        QTest::newRow("block") << "block" << "PUT" << "/me/friends/{ali}/tags" << QJsonObject{{"tags", QJsonArray{"Blocked"}}};
        // The request replaces the whole tag list, so unblocking sends an empty list rather than
        // naming a tag to remove.
        QTest::newRow("unblock") << "unblock" << "PUT" << "/me/friends/{ali}/tags" << QJsonObject{{"tags", QJsonArray()}};
    }
    void changes()
    {
        QFETCH(QString, op);
        social->befriend(me, ali);
        run(friends->get_friends());
        QSignalSpy changed(friends, &BackendFriends::friends_changed);
        // Starts a new task at each call, because the same operation runs twice: once accepted and
        // once refused. Any op not named here is "unblock".
        const auto call = [&]() {
            if (op == u"add_id") return friends->add_friend_by_account_id(reza);
            if (op == u"add_name") return friends->add_friend_by_username("Reza");
            if (op == u"add_email") return friends->add_friend_by_email("reza@example.com");
            if (op == u"remove") return friends->remove_friend(ali);
            if (op == u"block") return friends->block_friend(ali);
            return friends->unblock_friend(ali);
        };
        QCOMPARE(run(call()), (QJsonObject{{"ok", true}}));
        const auto &last = backend.peer->requests().back();
        QTEST(last.method, "method");
        QFETCH(QString, path);
        QFETCH(QJsonObject, body);
        // The placeholder is replaced in a copy, since the fetched path is constant text from the
        // row.
        QCOMPARE(last.path, QString(path).replace("{ali}", ali));
        if (body.value("accountId").toString() == u"{reza}")
            body.insert("accountId", reza);
        QCOMPARE(last.json(), body);
        QVERIFY(!last.bearer().isEmpty());
        // Emptied, not refetched, not announced.
        QCOMPARE(friends->peek_friends().value("has").toBool(), false);
        QCOMPARE(changed.count(), 0);

        // A refused change leaves the cache alone.
        run(friends->get_friends());
        // The wildcards refuse whichever method and path the row uses.
        backend.peer->script("*", "/me/friends*", {Answer::error(409, "nope")});
        QCOMPARE(run(call()), (QJsonObject{{"ok", false}, {"error", "nope"}}));
        QCOMPARE(friends->peek_friends().value("has").toBool(), true);
    }

    // An account id must remain one path segment whatever it contains. The slash becomes %2F and
    // the question mark %3F. A percent sign is encoded too, so "a%2Fb" is sent as a%252Fb and
    // decodes back to the same id rather than to "a/b".
    void ids_stay_in_their_segment_data()
    {
        QTest::addColumn<QString>("id");
        QTest::addColumn<QString>("path");
        QTest::newRow("slash and dots") << "../../me/wallet" << "/me/friends/..%2F..%2Fme%2Fwallet";
        QTest::newRow("query") << "x?admin=1#y" << "/me/friends/x%3Fadmin%3D1%23y";
        QTest::newRow("percent") << "a%2Fb" << "/me/friends/a%252Fb";
    }
    void ids_stay_in_their_segment()
    {
        QFETCH(QString, id);
        QFETCH(QString, path);
        run(friends->remove_friend(id));
        QCOMPARE(backend.peer->requests().back().path, path);
        // An unencoded question mark in the id would show up here as a query.
        QCOMPARE(backend.peer->requests().back().query, QString());
        run(friends->block_friend(id));
        // The tags suffix is added after encoding, so its own slash stays a real separator.
        QCOMPARE(backend.peer->requests().back().path, path + "/tags");
        QCOMPARE(backend.peer->count("*", "/me/wallet"), 0);
    }

    void dot_ids_refused_unsent()
    {
        // Percent-encoding leaves dots as they are, and URL handling treats "." and ".." as steps
        // in the path. An empty id would leave no segment at all. These three are refused before a
        // request is made.
        for (const QString &id : {QString(), QStringLiteral("."), QStringLiteral("..")}) {
            QCOMPARE(run(friends->remove_friend(id)).value("ok").toBool(), false);
            QCOMPARE(run(friends->unblock_friend(id)).value("error").toString(), QStringLiteral("invalid_account_id"));
        }
        QVERIFY(backend.peer->requests().empty());
    }

    // The length is judged after trimming: "  r  " counts as one letter and is refused like "a".
    void search_too_short_data()
    {
        QTest::addColumn<QString>("query");
        QTest::newRow("empty") << "";
        QTest::newRow("one letter") << "a";
        QTest::newRow("blanks around one") << "  r  ";
    }
    void search_too_short()
    {
        QFETCH(QString, query);
        // Too short is not a failure: ok stays true and the reason stands in error, so a caller
        // has to look at both.
        QCOMPARE(run(friends->search_players(query)), (QJsonObject{{"ok", true}, {"players", QJsonArray()}, {"error", "too_short"}}));
        QVERIFY(backend.peer->requests().empty());
    }

    void search()
    {
        // Reza alone is a friend, so the two hits must differ in IsFriend.
        social->befriend(me, reza);
        const QJsonArray hits = run(friends->search_players("  rez ", 5)).value("players").toArray();
        QCOMPARE(names(hits), (QStringList{"Reza", "رضوان نیک"}));
        QCOMPARE(hits[0].toObject().value("IsFriend").toBool(), true);
        QCOMPARE(hits[1].toObject().value("IsFriend").toBool(), false);
        QCOMPARE(hits[0].toObject().value("Tags").toArray(), QJsonArray());
        const auto &sent = backend.peer->requests().back();
        // The blanks around the text are gone, and the second argument became the limit.
        QCOMPARE(sent.query, QStringLiteral("q=rez&limit=5"));

        run(friends->search_players("رضوان نیک"));
        const auto &persian = backend.peer->requests().back();
        // Compares the first query item as it was sent, before decoding, to show that the text is
        // percent-encoded UTF-8. The next check reads the decoded form.
        QCOMPARE(persian.query.section('&', 0, 0), QStringLiteral("q=") + QString::fromLatin1(QUrl::toPercentEncoding("رضوان نیک")));
        QCOMPARE(persian.query_item("q"), QStringLiteral("رضوان نیک"));

        backend.peer->script("GET", "/players/search", {Answer::error(429, "rate_limited")});
        QCOMPARE(run(friends->search_players("ali")), (QJsonObject{{"ok", false}, {"players", QJsonArray()}, {"error", "rate_limited"}}));
        // Called without run(): the mapping is returned directly, with each id standing for
        // itself.
        QCOMPARE(friends->get_title_player_ids({"a", "b"}),
                 (QJsonObject{{"ok", true}, {"mapping", QJsonObject{{"a", "a"}, {"b", "b"}}}}));
    }

    // --- Invitations ---------------------------------------------------------------------

    void invite_end_to_end()
    {
        connect_socket();
        const double sent_at = Clock::monotonic_sec();
        // Started rather than run to its end, so the test can look at the lobby while the invite
        // is still pending.
        auto out = TaskRunner::start(friends->invite_friend(ali, "Ali", 500, "Backgammon", "بیا بازی"));
        QVERIFY(TestLoop::wait_for([&] { return !server->frames_of(MessageType::CREATE_LOBBY).empty(); }));
        const auto create = server->frames_of(MessageType::CREATE_LOBBY).front().env.data;
        QCOMPARE(create.value("LobbyType").toString(), QStringLiteral("friend_invite"));
        // One id serves the invite, the lobby and the lobby's SourceId. The checks on the invite
        // below rely on this.
        QCOMPARE(create.value("SourceId").toString(), friends->last_invite_id);
        QCOMPARE(create.value("WagerAmount").toInt(), 500);
        QCOMPARE(create.value("GameType").toString(), QStringLiteral("Backgammon"));
        QCOMPARE(create.value("CreatorDisplayName").toString(), QStringLiteral("Sara"));
        QVERIFY(TestLoop::wait_for([&] { return lobby->is_in_lobby(); }));
        QCOMPARE(lobby->current_lobby.value("LobbyId").toString(), friends->last_invite_id);
        QCOMPARE(lobby->current_lobby_type, QStringLiteral("friend_invite"));
        // The lobby exists, yet nothing was sent to the friend: the invite waits for about half a
        // second.
        QVERIFY(ali_peer->invites().empty());

        // Steps of 0.05 keep the measured time fine enough for the window checked below, from 0.5
        // to under 0.6 seconds.
        QVERIFY(TestLoop::step_until([&] { return out->has_value(); }, 2.0, 0.05));
        QCOMPARE(**out, (QJsonObject{{"ok", true}}));
        QVERIFY(TestLoop::wait_for([&] { return ali_peer->invites().size() == 1; }));
        const auto invite = ali_peer->invites().front();
        // The small tolerance absorbs rounding from adding up the steps.
        QVERIFY(invite.at - sent_at >= 0.5 - 1e-6);
        QVERIFY(invite.at - sent_at < 0.6);
        QCOMPARE(invite.env.player_id, me);
        const QJsonObject d = invite.env.data;
        // The keys are stored first because begin and end must come from the same list, and each
        // call to keys() builds a new one. As sets, the fields are compared in full but without
        // regard to order.
        const QStringList keys = d.keys();
        QCOMPARE(QSet<QString>(keys.begin(), keys.end()),
                 (QSet<QString>{"InviteId", "SenderTitlePlayerId", "SenderDisplayName", "RecipientTitlePlayerId", "Message",
                                "LobbyId", "InviteTimestamp", "GoldAmount", "GameType", "SenderAvatarUrl"}));
        QCOMPARE(d.value("InviteId").toString(), friends->last_invite_id);
        QCOMPARE(d.value("LobbyId").toString(), friends->last_invite_id);
        QVERIFY(QUuid::fromString(d.value("InviteId").toString()).version() == QUuid::Random);
        QCOMPARE(d.value("SenderTitlePlayerId").toString(), me);
        QCOMPARE(d.value("SenderDisplayName").toString(), QStringLiteral("Sara"));
        QCOMPARE(d.value("RecipientTitlePlayerId").toString(), ali);
        QCOMPARE(d.value("Message").toString(), QStringLiteral("بیا بازی"));
        QCOMPARE(d.value("GoldAmount").toInt(), 500);
        QCOMPARE(d.value("GameType").toString(), QStringLiteral("Backgammon"));
        QCOMPARE(d.value("SenderAvatarUrl").toString(), QStringLiteral("look:hat=3"));
        // The time of sending is worked out backwards from now. If 0.25 seconds had passed since
        // the invite arrived, 250 ms would be taken off the current time.
        QCOMPARE(qint64(d.value("InviteTimestamp").toDouble()), Clock::now_ms() - qint64((Clock::monotonic_sec() - invite.at) * 1000.0));

        // The friend's answer reaches the waiting room unchanged.
        QSignalSpy answered(friends, &BackendFriends::invite_response_received);
        // The service must hand on the answer whole, including the status number and the reason,
        // without judging either.
        const QJsonObject reply{{"InviteId", d.value("InviteId")}, {"Status", 5}, {"ResponderTitlePlayerId", ali},
                                {"ResponseTimestamp", 1}, {"Reason", "poor"}};
        server->push(MessageType::FRIEND_INVITE_RESPONSE, reply);
        QVERIFY(TestLoop::wait_for([&] { return answered.count() == 1; }));
        QCOMPARE(answered[0][0].value<QJsonObject>(), reply);
    }

    // Walks through the conditions in the order they are met: no socket, a socket without
    // authentication, then no lobby service. Each has to stop the invite before a lobby or an id
    // is made.
    void invite_refused_before_anything_is_made()
    {
        QCOMPARE(run(friends->invite_friend(ali, "Ali", 100, "Ludo")), (QJsonObject{{"ok", false}, {"error", "not_connected"}}));
        connect_socket(false); // connected, not yet authenticated
        QCOMPARE(run(friends->invite_friend(ali, "Ali", 100, "Ludo")), (QJsonObject{{"ok", false}, {"error", "not_connected"}}));
        net->send_authentication(me, QStringLiteral("Sara"), backend.session->token);
        QVERIFY(TestLoop::wait_for([&] { return net->state() == NetworkClient::AUTHENTICATED; }));
        friends->host.lobby = [] { return nullptr; };
        QCOMPARE(run(friends->invite_friend(ali, "Ali", 100, "Ludo")), (QJsonObject{{"ok", false}, {"error", "no_lobby_service"}}));
        // Longer than the pause before an invite, so a delayed one would have shown up by now.
        TestLoop::step(1.0);
        QVERIFY(server->frames_of(MessageType::CREATE_LOBBY).empty());
        QVERIFY(server->frames_of(MessageType::FRIEND_INVITE).empty());
        QVERIFY(friends->last_invite_id.isEmpty());
    }

    // When the invite cannot go out, the lobby made for it must be left again. Otherwise the
    // player would sit in a room nobody was asked to join.
    void invite_unsent_leaves_the_lobby()
    {
        // The socket is up when the lobby is made, its send fails when the invite goes.
        connect_socket();
        auto out = TaskRunner::start(friends->invite_friend(ali, "Ali", 100, "Ludo"));
        QVERIFY(TestLoop::wait_for([&] { return lobby->is_in_lobby(); }));
        const QString made = lobby->current_lobby.value("LobbyId").toString();
        // Unbinds the friends service alone, during the pause. The lobby service still has its own
        // net pointer, so LEAVE_LOBBY reaches the server.
        friends->bind_network(nullptr);
        QVERIFY(TestLoop::step_until([&] { return out->has_value(); }, 2.0));
        QCOMPARE(**out, (QJsonObject{{"ok", false}, {"error", "not_connected"}}));
        QVERIFY(!lobby->is_in_lobby());
        QVERIFY(TestLoop::wait_for([&] { return !server->frames_of(MessageType::LEAVE_LOBBY).empty(); }));
        QCOMPARE(server->frames_of(MessageType::LEAVE_LOBBY).front().env.data.value("LobbyId").toString(), made);
        QVERIFY(server->frames_of(MessageType::FRIEND_INVITE).empty());
    }

    void invite_lost_with_the_socket_leaves_the_lobby()
    {
        connect_socket();
        auto out = TaskRunner::start(friends->invite_friend(ali, "Ali", 100, "Ludo"));
        QVERIFY(TestLoop::wait_for([&] { return lobby->is_in_lobby(); }));
        // Listening stops before the connection is closed, so the client cannot reconnect during
        // the pause and send the invite after all.
        server->stop_listening();
        server->close_connection(1000);
        QVERIFY(TestLoop::wait_for([&] { return !net->is_connected_state(); }));
        QVERIFY(TestLoop::step_until([&] { return out->has_value(); }, 2.0));
        QCOMPARE(**out, (QJsonObject{{"ok", false}, {"error", "not_connected"}}));
        // The lobby is left locally even though no message can reach the server any more.
        QVERIFY(!lobby->is_in_lobby());
        QVERIFY(server->frames_of(MessageType::FRIEND_INVITE).empty());
    }

    void accept_joins_the_invites_lobby()
    {
        connect_socket();
        QSignalSpy received(friends, &BackendFriends::invite_received);
        const QJsonObject invite = ali_peer->make_invite(me, 250, "SnakesAndLadders");
        ali_peer->push_invite(invite);
        QVERIFY(TestLoop::wait_for([&] { return received.count() == 1; }));
        QCOMPARE(received[0][0].value<QJsonObject>(), invite);

        friends->accept_invite(invite);
        // The answer and the join are separate messages, so both have to be there before either is
        // examined.
        QVERIFY(TestLoop::wait_for([&] { return ali_peer->responses().size() == 1 && !server->frames_of(MessageType::JOIN_LOBBY).empty(); }));
        const auto response = ali_peer->responses().front();
        QCOMPARE(response.env.player_id, me);
        const QJsonObject r = response.env.data;
        QCOMPARE(r.value("InviteId").toString(), invite.value("InviteId").toString());
        QCOMPARE(r.value("Status").toInt(), int(BackendFriends::ACCEPTED));
        QCOMPARE(r.value("Reason").toString(), QStringLiteral("Accepted"));
        QCOMPARE(r.value("ResponderTitlePlayerId").toString(), me);
        QCOMPARE(qint64(r.value("ResponseTimestamp").toDouble()), Clock::now_ms());
        const auto join = server->frames_of(MessageType::JOIN_LOBBY).front();
        // Equal times are allowed because the manual clock need not move between the two messages.
        QVERIFY(join.at >= response.at);
        QCOMPARE(join.env.data.value("LobbyId").toString(), invite.value("LobbyId").toString());
        QCOMPARE(lobby->current_lobby_type, QStringLiteral("friend_invite"));
        QCOMPARE(lobby->current_game_type, QStringLiteral("SnakesAndLadders"));
        // The stake comes from the invite's GoldAmount, here 250.
        QCOMPARE(lobby->current_stake_amount, qint64(250));
        QVERIFY(TestLoop::wait_for([&] { return lobby->current_lobby.value("LobbyId").toString() == invite.value("LobbyId").toString(); }));

        // Without GoldAmount the stake is 0. The earlier 250 must be overwritten, and this is
        // visible as soon as accept_invite() returns.
        QJsonObject no_gold = ali_peer->make_invite(me, 0, "Ludo");
        no_gold.remove("GoldAmount");
        friends->accept_invite(no_gold);
        QCOMPARE(lobby->current_stake_amount, qint64(0));
    }

    void decline_answers_rejected()
    {
        connect_socket();
        const QJsonObject invite = ali_peer->make_invite(me, 100, "Ludo");
        friends->decline_invite(invite);
        QVERIFY(TestLoop::wait_for([&] { return ali_peer->responses().size() == 1; }));
        const QJsonObject r = ali_peer->responses().front().env.data;
        QCOMPARE(r.value("Status").toInt(), int(BackendFriends::REJECTED));
        QCOMPARE(r.value("Reason").toString(), QStringLiteral("Rejected by user"));
        const QStringList keys = r.keys();
        QCOMPARE(QSet<QString>(keys.begin(), keys.end()),
                 (QSet<QString>{"InviteId", "Status", "ResponderTitlePlayerId", "ResponseTimestamp", "Reason"}));
        // Gives a join that should not happen time to reach the server.
        TestLoop::step(0.5);
        QVERIFY(server->frames_of(MessageType::JOIN_LOBBY).empty());
    }

    // Each row has one reason for dropping the invite. "acc-1" is the player's own id, and the row
    // with no field leaves the invite as made, so the sender's Blocked tag is the reason there.
    void foreign_invites_dropped_data()
    {
        QTest::addColumn<QString>("field");
        QTest::addColumn<QString>("value");
        QTest::newRow("another recipient") << "RecipientTitlePlayerId" << "acc-99";
        QTest::newRow("no sender") << "SenderTitlePlayerId" << "";
        QTest::newRow("from the player") << "SenderTitlePlayerId" << "acc-1";
        QTest::newRow("blocked friend") << "" << "";
        // An invite has to name the lobby made for it, whose id equals InviteId. A different
        // LobbyId would lead the player into some other room.
        QTest::newRow("another lobby") << "LobbyId" << "lobby-of-someone-else";
    }
    void foreign_invites_dropped()
    {
        QFETCH(QString, field);
        QFETCH(QString, value);
        social->befriend(me, ali, {"Blocked"});
        // Loads the Blocked tag into the friend list before any invite arrives.
        run(friends->refresh_friends());
        connect_socket();
        QSignalSpy received(friends, &BackendFriends::invite_received);
        QJsonObject invite = ali_peer->make_invite(me, 100, "Ludo");
        if (!field.isEmpty()) {
            invite.insert(field, value);
            // Ali is blocked, which alone would drop the invite. Reza takes his place as sender
            // unless the sender is the field under test, so the changed field is what decides.
            invite.insert("SenderTitlePlayerId", field == u"SenderTitlePlayerId" ? value : reza);
        }
        LogCapture log;
        ali_peer->push_invite(invite);
        // A good invite sent after it shows the bad one had its turn.
        const QJsonObject good = FriendPeer(*server, reza, QStringLiteral("Reza")).make_invite(me, 100, "Ludo");
        server->push(MessageType::FRIEND_INVITE, good);
        QVERIFY(TestLoop::wait_for([&] { return received.count() == 1; }));
        // The first signal carries the good invite, so the bad one pushed before it raised none.
        QCOMPARE(received[0][0].value<QJsonObject>(), good);
        // Counted before accept_invite() gets the same invite, so the one entry belongs to its
        // arrival.
        QCOMPARE(log.matching("BackendFriends: invite " + invite.value("InviteId").toString() + " dropped").size(), 1);
        // Accepting it anyway neither answers nor joins.
        friends->accept_invite(invite);
        TestLoop::step(0.5);
        QVERIFY(ali_peer->responses().empty());
        QVERIFY(server->frames_of(MessageType::JOIN_LOBBY).empty());
    }

    void subscriptions()
    {
        connect_socket();
        // Together with the call in init() this binds the same client three times. One handler
        // must remain for each message, or a single invite would be announced repeatedly.
        friends->bind_network(net.get());
        friends->bind_network(net.get());
        QCOMPARE(net->handler_count(MessageType::FRIEND_INVITE), 1);
        QCOMPARE(net->handler_count(MessageType::FRIEND_INVITE_RESPONSE), 1);
        friends->dispose_subscriptions();
        QCOMPARE(net->handler_count(MessageType::FRIEND_INVITE), 0);
        QCOMPARE(net->handler_count(MessageType::FRIEND_INVITE_RESPONSE), 0);
        // With no client bound, accepting and declining must return quietly and send nothing.
        friends->bind_network(nullptr);
        friends->accept_invite(ali_peer->make_invite(me, 1, "Ludo"));
        friends->decline_invite(ali_peer->make_invite(me, 1, "Ludo"));
        TestLoop::step(0.5);
        QVERIFY(ali_peer->responses().empty());
    }
};

// Provides a QCoreApplication, whose event loop the sockets and signals need, without requiring a
// display.
QTEST_GUILESS_MAIN(TestBackendFriends)
#include "test_backend_friends.moc"
