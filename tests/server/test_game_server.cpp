/*
 * Drives a running game server over real local sockets and checks what clients receive against
 * what the server, the test room and the store then hold. ServerRig owns the server, backend,
 * store and accounts; init() builds them afresh for every test function and data row, and
 * cleanup() stops them, so no test depends on another. A typical test connects a client, sends
 * frames, waits until the answer arrives, and only then reads the server or store, because both
 * ends advance while the event loop runs. Time limits are crossed by moving Clock forward instead
 * of waiting. Tests with a matching _data function run once per row of its table.
 */
#include "core/clock.h"
#include "core/network/message_type.h"
#include "core/network/network_client.h"
#include "core/services/lobby_net_service.h"
#include "core/services/matchmaking_net_service.h"
#include "core/services/player_snapshot_net_service.h"
#include "core/services/player_state.h"
#include "support/server_rig.h"
#include "support/store_dump.h"
#include "support/test_loop.h"

#include <QSignalSpy>
#include <QTemporaryDir>
#include <QTest>

using MT = MessageType;

// The game server's connection layer against raw WebSocket clients, with the test room
// in place of the matches: what each message does to the queues, lobbies, rooms and the
// store, and what bad frames are told.
class TestGameServer : public QObject
{
    Q_OBJECT

    ServerRig rig;
    // Reassigned by init() before each test, so ids and tokens belong to the current rig. The
    // _data functions run before init(), which is why their tables hold placeholders instead of
    // these values.
    ServerRig::Player sara, ali;

private slots:
    // Called once by Qt Test before any test function, ahead of the first init().
    void initTestCase() { TestLoop::init_test_env(); }

    // Called before each test function and each data row. A failed check here makes Qt Test skip
    // the test function itself.
    void init()
    {
        QVERIFY(rig.start_in_file());
        sara = rig.player("Sara");
        ali = rig.player("Ali");
    }

    // Runs after each test or row even when a check failed, since QVERIFY and QCOMPARE merely
    // return from the test function.
    void cleanup() { rig.stop(); }

    // The client's own game-server client and socket services against the service: the
    // handshake, a practice search, the session start and the snapshot are all accepted.
    void the_clients_services_accept_its_answers()
    {
        // Declared before the services that keep a pointer to it, so it is destroyed after them.
        NetworkClient client;
        PlayerState state(nullptr, nullptr, nullptr);
        LobbyNetService lobby(&client, QStringLiteral("Sara"));
        MatchmakingNetService matchmaking(&client);
        PlayerSnapshotNetService snapshots(&client, &state);
        // Both spies are set up before connecting, so no emission can slip past them.
        QSignalSpy found(&matchmaking, &MatchmakingNetService::match_found);
        QSignalSpy started(&lobby, &LobbyNetService::game_session_started);
        client.configure(QStringLiteral("127.0.0.1"), rig.game->port());
        client.connect_to_server();
        // Connecting and authenticating are separate states: the credentials are sent once the
        // socket is up, and the search below starts once they are accepted.
        QVERIFY(TestLoop::wait_for([&] { return client.state() == NetworkClient::CONNECTED; }));
        client.send_authentication(sara.id, QStringLiteral("Sara"), sara.token);
        QVERIFY(TestLoop::wait_for([&] { return client.state() == NetworkClient::AUTHENTICATED; }));
        QCOMPARE(client.server_version(), rig.game->server_version);
        // The snapshot is pushed by the server after authentication, with no request from the
        // client, so the balance can be read only after it has loaded.
        QVERIFY(TestLoop::wait_for([&] { return state.has_loaded; }));
        QCOMPARE(state.balance.value("Coins").toInt(), 5000);

        QVERIFY(matchmaking.start_vs_bot(QStringLiteral("Backgammon"), QStringLiteral("easy")).value("ok").toBool());
        // Match found and session start are separate messages, so the wait covers both. The exact
        // count of 1 also means that a repeated signal would make the test fail.
        QVERIFY(TestLoop::wait_for([&] { return found.count() == 1 && started.count() == 1; }));
        const QString game_id = rig.last_room()->game_id();
        QCOMPARE(found.first().first().toJsonObject().value("GameId").toString(), game_id);
        QCOMPARE(started.first().first().toJsonObject().value("GameId").toString(), game_id);
        // The client service must leave its searching state by itself once the match is found;
        // nothing here resets it.
        QVERIFY(!matchmaking.is_matchmaking);
        // "easy" reaches the seat as 0; the practice test below sends "hard" and gets 2.
        QCOMPARE(rig.last_room()->seats()[1].bot_difficulty, 0);
    }

    // Each row names who the frame claims to come from (envelope), who its data claims to be
    // (title) and whose token it carries. An empty code means that authentication must succeed.
    void authentication_data()
    {
        QTest::addColumn<QString>("envelope");
        QTest::addColumn<QString>("title");
        QTest::addColumn<QString>("token");
        QTest::addColumn<QString>("code");
        QTest::newRow("own token") << "sara" << "sara" << "sara" << "";
        QTest::newRow("another account's token") << "sara" << "sara" << "ali" << "INVALID_TOKEN";
        QTest::newRow("made up") << "sara" << "sara" << "forged" << "INVALID_TOKEN";
        QTest::newRow("envelope of someone else") << "ali" << "sara" << "sara" << "INVALID_PLAYER";
        QTest::newRow("no player") << "" << "" << "sara" << "INVALID_PLAYER";
    }
    // Resolves a row's names to real ids and tokens, sends one authentication frame and checks the
    // answer, the online state and, on success, the snapshot.
    void authentication()
    {
        QFETCH(QString, envelope);
        QFETCH(QString, title);
        QFETCH(QString, token);
        QFETCH(QString, code);
        // "sara" and "ali" become ids and anything else passes through unchanged, so the "no
        // player" row sends empty ids. The token line below works the same way, and "forged" is
        // sent literally as a token.
        const auto id = [this](const QString &who) { return who == u"sara" ? sara.id : who == u"ali" ? ali.id : who; };
        const QString raw_token = token == u"sara" ? sara.token : token == u"ali" ? ali.token : token;
        WsClient c(rig.game->port());
        QVERIFY(c.opened());
        c.send(MT::PLAYER_AUTHENTICATE, id(envelope),
               QJsonObject{{"TitlePlayerId", id(title)}, {"DisplayName", "x"}, {"SessionToken", raw_token}, {"IsGuest", false},
                           {"IsRefresh", false}});
        QVERIFY(c.wait_for(MT::AUTHENTICATION_RESPONSE));
        const QJsonObject answer = c.last(MT::AUTHENTICATION_RESPONSE);
        // The row's code decides both checks: for "own token" Success is true and ErrorCode is
        // empty, for "made up" Success is false with INVALID_TOKEN.
        QCOMPARE(answer.value("Success").toBool(), code.isEmpty());
        QCOMPARE(answer.value("ErrorCode").toString(), code);
        // The version is part of refusals too, so a client that is turned away still learns it.
        QCOMPARE(answer.value("ServerVersion").toString(), rig.game->server_version);
        // Asks about Sara in every row: a refused attempt must not leave her marked as online.
        QCOMPARE(rig.game->online(sara.id), code.isEmpty());
        // A successful authentication is followed by the player's snapshot.
        if (code.isEmpty()) {
            QVERIFY(c.wait_for(MT::PLAYER_SNAPSHOT));
            QCOMPARE(c.last(MT::PLAYER_SNAPSHOT).value("Coins").toInt(), 5000);
        }
    }

    // Follows one account through renewal on an open connection, an attempt to switch that
    // connection to another account, and expiry seen from a new connection.
    void token_renewal_and_expiry()
    {
        auto c = rig.connect(sara);
        QVERIFY(c);
        // A fresh token of the same account renews on the open connection.
        const QString fresh = rig.backend->login_response(*rig.store->account(sara.id), false).value("token").toString();
        QVERIFY(c->authenticate(sara.id, fresh, true));
        // Another account's token does not take the connection over.
        QVERIFY(!c->authenticate(ali.id, ali.token, true));
        // Ali's token is valid for Ali, so the refusal is about the player and not the token: the
        // connection already belongs to Sara.
        QCOMPARE(c->last(MT::AUTHENTICATION_RESPONSE).value("ErrorCode").toString(), QStringLiteral("INVALID_PLAYER"));
        // An expired token is refused.
        Clock::advance(rig.backend->config.token_lifetime_sec + 1.0);
        // The extra second puts the clock past the token's lifetime and not just on its edge. A
        // second connection is used because the first one is already authenticated.
        WsClient late(rig.game->port());
        QVERIFY(late.opened());
        QVERIFY(!late.authenticate(sara.id, sara.token));
        QCOMPARE(late.last(MT::AUTHENTICATION_RESPONSE).value("ErrorCode").toString(), QStringLiteral("INVALID_TOKEN"));
    }

    // Bad frames get an error and change nothing, in the server or in the store.
    void bad_frames_data()
    {
        // Columns: whether to sign in first, the raw frame text, and the one error code expected.
        // %SARA% and %ALI% stand for ids that exist only once init() has run, and bad_frames()
        // fills them in.
        QTest::addColumn<bool>("authenticated");
        QTest::addColumn<QString>("frame");
        QTest::addColumn<QString>("code");
        // A well-formed practice search, with %1 for the player and %2 for the game. The rows
        // built from it spoil one thing at a time, so the error can be traced to that one cause.
        const QString ticket = R"({"Type":13,"PlayerId":"%1","Timestamp":"1","Data":{"GameType":"%2","VsBot":true,"BotDifficulty":"easy"}})";
        QTest::newRow("not JSON") << true << "{Type: 13" << "MALFORMED_FRAME";
        // Valid JSON, but a list where an object is expected, so it is answered like text that
        // does not parse.
        QTest::newRow("a list") << true << "[13]" << "MALFORMED_FRAME";
        // The same ticket would be fine from a signed-in Sara; what is wrong here is the state of
        // the connection.
        QTest::newRow("before authentication") << false << ticket.arg("%SARA%", "Ludo") << "NOT_AUTHENTICATED";
        QTest::newRow("someone else's PlayerId") << true << ticket.arg("%ALI%", "Ludo") << "INVALID_MOVE";
        QTest::newRow("unknown game") << true << ticket.arg("%SARA%", "Chess") << "MATCHMAKING_UNKNOWN_GAME";
        // Works on a copy, because QString::replace() changes the string in place and ticket is
        // const and shared by the other rows.
        QTest::newRow("unknown difficulty") << true
                                            << QString(ticket).replace("easy", "godlike").arg("%SARA%", "Ludo")
                                            << "MATCHMAKING_UNKNOWN_DIFFICULTY";
        QTest::newRow("unknown message") << true << R"({"Type":999,"PlayerId":"%SARA%","Timestamp":"1","Data":{}})"
                                         << "UNKNOWN_MESSAGE";
        QTest::newRow("move outside a game") << true << R"({"Type":26,"PlayerId":"%SARA%","Timestamp":"1","Data":{}})"
                                             << "GAME_NOT_FOUND";
        QTest::newRow("lobby of an unknown game") << true
                                                  << R"({"Type":60,"PlayerId":"%SARA%","Timestamp":"1","Data":{"LobbyType":"friend_invite","SourceId":"x","WagerAmount":0,"GameType":"Go"}})"
                                                  << "LOBBY_UNKNOWN_GAME";
        // The stake of 999999 is far above the 5000 coins Sara starts with, and is refused when
        // the lobby is created, before anyone is invited.
        QTest::newRow("stake above the wallet") << true
                                                << R"({"Type":60,"PlayerId":"%SARA%","Timestamp":"1","Data":{"LobbyType":"friend_invite","SourceId":"x","WagerAmount":999999,"GameType":"Ludo"}})"
                                                << "LOBBY_INSUFFICIENT_BALANCE";
        // BeadSkin is a number and ArenaByGame a list, where the accepted cosmetics in
        // presence_cosmetics_and_avatar() have a string and an object.
        QTest::newRow("cosmetics of the wrong kind") << true
                                                     << R"({"Type":87,"PlayerId":"%SARA%","Timestamp":"1","Data":{"BeadSkin":5,"ArenaByGame":[]}})"
                                                     << "INVALID_REQUEST";
    }
    // Sends the row's frame as raw text and checks that exactly one error comes back, that nothing
    // is queued or opened, that the store is unchanged and that the connection stays up.
    void bad_frames()
    {
        QFETCH(bool, authenticated);
        QFETCH(QString, frame);
        QFETCH(QString, code);
        // rig.connect() gives a client that has signed in; the other branch opens a bare socket
        // and leaves it unauthenticated.
        std::unique_ptr<WsClient> c = authenticated ? rig.connect(sara) : std::make_unique<WsClient>(rig.game->port());
        QVERIFY(c && c->opened());
        // The snapshot ends the sign-in, so the dump below is taken after it. Otherwise a change
        // made by signing in could be mistaken for an effect of the bad frame.
        QVERIFY(!authenticated || c->wait_for(MT::PLAYER_SNAPSHOT));
        const QString before = dump_store(rig.store_path);
        c->send_text(frame.replace("%SARA%", sara.id).replace("%ALI%", ali.id));
        QVERIFY(c->wait_for(MT::ERROR));
        QCOMPARE(c->errors(), QStringList{code});
        // Something that must not happen cannot be waited for, so the loop runs a little longer to
        // give a late side effect the chance to show up.
        TestLoop::pump(20);
        QCOMPARE(rig.game->room_count(), 0);
        QCOMPARE(rig.game->queued("Ludo"), 0);
        QCOMPARE(rig.game->lobby_count(), 0);
        QCOMPARE(dump_store(rig.store_path), before);
        // A bad frame costs the client an error, not its connection; the oversized frame in the
        // next test does close it.
        QVERIFY(!c->closed);
    }

    // The text alone is 70 * 1024 = 71680 bytes, as each x takes one byte in UTF-8. 1009 is the
    // WebSocket close code for a message that is too big.
    void a_frame_far_too_large_closes_with_1009()
    {
        auto c = rig.connect(sara);
        QVERIFY(c);
        c->send(MT::CHAT_MESSAGE, sara.id, QJsonObject{{"Message", QString(70 * 1024, u'x')}});
        QVERIFY(TestLoop::wait_for([&] { return c->closed; }));
        QCOMPARE(c->close_code, 1009);
        // The client can see the close before the server has dropped the player, so this side gets
        // a wait of its own.
        QVERIFY(TestLoop::wait_for([&] { return !rig.game->online(sara.id); }));
    }

    // A connection on another path ends with 1008, the WebSocket code for a policy violation, so
    // the client gets a close code to read.
    void only_the_socket_path_is_served()
    {
        WsClient c(rig.game->port(), "/other");
        QVERIFY(TestLoop::wait_for([&] { return c.closed; }));
        QCOMPARE(c.close_code, 1008);
    }

    // Takes one connection through a whole match: search, play, conclusion, achievement claims and
    // held frames. The steps build on each other, so coin totals and message counts further down
    // include everything before them.
    void practice_against_a_bot_to_its_end()
    {
        auto c = rig.connect(sara);
        QVERIFY(c);
        c->send(MT::START_MATCHMAKING, sara.id,
                QJsonObject{{"GameType", "Backgammon"}, {"PlayerId", sara.id}, {"VsBot", true}, {"BotDifficulty", "hard"}});
        QVERIFY(c->wait_for(MT::GAME_SESSION_START));
        // A search against a bot is also answered with "Queued" before its match is found, just
        // like a search for people.
        QCOMPARE(c->last(MT::MATCHMAKING_STATUS).value("Status").toString(), QStringLiteral("Queued"));
        TestRoom *room = rig.last_room();
        QVERIFY(room);
        QCOMPARE(c->last(MT::MATCH_FOUND), (QJsonObject{{"GameId", room->game_id()}, {"GameType", "Backgammon"}}));
        // The match found comes before the room's session start.
        const auto index_of = [&](int type) {
            // Gives the position of the first frame of a type, or -1 if there is none. A -1 for
            // MATCH_FOUND would pass the comparison below, but the check of its content above has
            // already shown that it arrived.
            for (size_t i = 0; i < c->received.size(); ++i)
                if (c->received[i].type == type)
                    return int(i);
            return -1;
        };
        QVERIFY(index_of(MT::MATCH_FOUND) < index_of(MT::GAME_SESSION_START));
        QCOMPARE(room->seats().size(), 2);
        QCOMPARE(room->seats()[0].player_id, sara.id);
        QCOMPARE(room->seats()[0].display_name, QStringLiteral("Sara"));
        // The person takes seat 0 and the bot seat 1; a bot is known by its flag and by an id
        // starting with "AI_".
        QVERIFY(room->seats()[1].bot);
        QVERIFY(room->seats()[1].player_id.startsWith("AI_"));
        QCOMPARE(room->seats()[1].bot_difficulty, 2);

        // In-game frames go to the room; a second search is refused while it plays.
        c->send(MT::GET_GAME_STATE, sara.id, QJsonObject{{"GameId", room->game_id()}});
        c->send(MT::CHAT_MESSAGE, sara.id, QJsonObject{{"Message", "سلام"}});
        // Both frames must reach the room, in the order they were sent, before its list is read.
        QVERIFY(TestLoop::wait_for([&] { return room->handled.size() == 2; }));
        QCOMPARE(room->handled[0], (QPair<QString, int>{sara.id, MT::GET_GAME_STATE}));
        c->send(MT::START_MATCHMAKING, sara.id, QJsonObject{{"GameType", "Ludo"}, {"VsBot", true}});
        QVERIFY(c->wait_for(MT::ERROR));
        // Comparing the whole list also proves that none of the earlier frames caused an error.
        QCOMPARE(c->errors(), QStringList{"MATCHMAKING_IN_GAME"});

        // The room concludes: the store has the result, the client a snapshot and the
        // achievements the match moved.
        const size_t snapshots = c->of(MT::PLAYER_SNAPSHOT).size();
        room->conclude(sara.id, 200, 1250, 10);
        QVERIFY(c->wait_for(MT::PLAYER_SNAPSHOT, snapshots + 1));
        // The room's 200 coins go on top of the starting balance: 5000 + 200 = 5200. The last
        // argument, 10, comes back as the game's cups.
        QCOMPARE(rig.store->wallet(sara.id).coin, 5200);
        QCOMPARE(rig.store->progression(sara.id).level, 2);
        QCOMPARE(rig.store->stat(sara.id, "backgammon_games_won"), 1);
        QCOMPARE(rig.store->stat(sara.id, "backgammon_cups"), 10);
        // One match moves counters of two kinds: those prefixed with the game, and those without a
        // prefix that count across games.
        QCOMPARE(rig.store->stat(sara.id, "games_played"), 1);
        const QJsonObject snap = c->last(MT::PLAYER_SNAPSHOT);
        QCOMPARE(snap.value("Coins").toInt(), 5200);
        QCOMPARE(snap.value("Level").toInt(), 2);
        QCOMPARE(snap.value("StatsByGame").toObject().value("backgammon").toObject(),
                 (QJsonObject{{"Cups", 10}, {"Wins", 1}, {"Losses", 0}}));
        QStringList earned;
        // There is no separate wait for these frames: they must have arrived by the time the wait
        // for the snapshot returned.
        for (const auto &e : c->of(MT::ACHIEVEMENT_EARNED))
            earned.append(e.data.value("AchievementId").toString() + ":" + QString::number(e.data.value("Level").toInt()));
        // Sorted so that the comparison does not depend on the order in which the achievements
        // were sent.
        earned.sort();
        QCOMPARE(earned, (QStringList{"backgammon_wins:1", "games_played:1", "games_won:1"}));
        // Once concluded, the room no longer holds the player, which is what frees her for another
        // search.
        QVERIFY(!rig.game->room_of(sara.id));

        // The claims wait until they are claimed, once.
        c->send(MT::LIST_PENDING_CLAIMS_REQUEST, sara.id, QJsonObject{{"Reserved", 0}});
        QVERIFY(c->wait_for(MT::LIST_PENDING_CLAIMS_RESPONSE));
        // One pending claim for each of the three achievements earned above.
        QCOMPARE(c->last(MT::LIST_PENDING_CLAIMS_RESPONSE).value("PendingClaims").toArray().size(), 3);
        // The same claim is sent twice back to back. Both are answered, but only the first pays:
        // 5200 + 200 = 5400, and the pending claims go from 3 to 2.
        c->send(MT::CLAIM_ACHIEVEMENT_REWARD, sara.id, QJsonObject{{"AchievementId", "games_played"}, {"Level", 1}});
        c->send(MT::CLAIM_ACHIEVEMENT_REWARD, sara.id, QJsonObject{{"AchievementId", "games_played"}, {"Level", 1}});
        QVERIFY(c->wait_for(MT::CLAIM_ACHIEVEMENT_REWARD_RESPONSE, 2));
        const auto answers = c->of(MT::CLAIM_ACHIEVEMENT_REWARD_RESPONSE);
        QCOMPARE(answers[0].data.value("Success").toBool(), true);
        QCOMPARE(answers[0].data.value("CoinsAwarded").toInt(), 200);
        QCOMPARE(answers[0].data.value("FarsiTitle").toString(), QStringLiteral("بازیکن همیشگی"));
        QCOMPARE(answers[1].data.value("Success").toBool(), false);
        QCOMPARE(rig.store->wallet(sara.id).coin, 5400);
        QCOMPARE(rig.store->pending_claims(sara.id).size(), 2);
        QCOMPARE(rig.store->claimed_levels(sara.id), (QHash<QString, QList<int>>{{"games_played", {1}}}));

        // A frame of a held type waits, unanswered, until it is released.
        rig.game->held_types.insert(MT::CLAIM_ACHIEVEMENT_REWARD);
        c->send(MT::CLAIM_ACHIEVEMENT_REWARD, sara.id, QJsonObject{{"AchievementId", "games_won"}, {"Level", 1}});
        // Waits until the server has actually set the frame aside; without this, the missing
        // answer below could simply mean that the frame had not arrived yet.
        QVERIFY(TestLoop::wait_for([&] { return rig.game->held_count() == 1; }));
        TestLoop::pump(20);
        // Still the two answers from the double claim above.
        QCOMPARE(c->of(MT::CLAIM_ACHIEVEMENT_REWARD_RESPONSE).size(), size_t(2));
        rig.game->held_types.clear();
        // Returns how many frames were let go. The released claim is then handled like any other:
        // answered with success and recorded as claimed.
        QCOMPARE(rig.game->release_held(), 1);
        QVERIFY(c->wait_for(MT::CLAIM_ACHIEVEMENT_REWARD_RESPONSE, 3));
        QCOMPARE(c->last(MT::CLAIM_ACHIEVEMENT_REWARD_RESPONSE).value("Success").toBool(), true);
        QCOMPARE(rig.store->claimed_levels(sara.id).value("games_won"), QList<int>{1});
    }

    // Pairs two people through one queue while a third waits in another, and checks that a queue
    // entry ends by pairing, by cancelling or by losing the connection.
    void people_are_paired_one_alone_waits()
    {
        auto a = rig.connect(sara);
        auto b = rig.connect(ali);
        const auto carol = rig.player("Carol");
        auto c = rig.connect(carol);
        QVERIFY(a && b && c);
        const QJsonObject ludo{{"GameType", "Ludo"}, {"VsBot", false}, {"BotDifficulty", ""}};
        a->send(MT::START_MATCHMAKING, sara.id, ludo);
        QVERIFY(a->wait_for(MT::MATCHMAKING_STATUS));
        QCOMPARE(rig.game->queued("Ludo"), 1);
        // Gives the server time to open a room by mistake: a search for people must not be filled
        // with a bot or start with one player.
        TestLoop::pump(20);
        QCOMPARE(rig.game->room_count(), 0);
        // A ticket sent again (a reconnect) does not queue the player twice.
        a->send(MT::START_MATCHMAKING, sara.id, ludo);
        // The repeated ticket does get a second status, so the client is answered, but the queue
        // still holds one entry.
        QVERIFY(a->wait_for(MT::MATCHMAKING_STATUS, 2));
        QCOMPARE(rig.game->queued("Ludo"), 1);

        b->send(MT::START_MATCHMAKING, ali.id, ludo);
        // The session start differs by game: Ludo has LUDO_SESSION_START, Backgammon
        // GAME_SESSION_START and SnakesAndLadders SNL_SESSION_START.
        QVERIFY(a->wait_for(MT::LUDO_SESSION_START) && b->wait_for(MT::LUDO_SESSION_START));
        QCOMPARE(a->last(MT::MATCH_FOUND), b->last(MT::MATCH_FOUND));
        TestRoom *room = rig.last_room();
        // Seats follow the queue: Sara searched first and gets seat 0, Ali gets seat 1.
        QCOMPARE(room->seats()[0].player_id, sara.id);
        QCOMPARE(room->seats()[1].player_id, ali.id);
        QVERIFY(!room->seats()[1].bot);
        QCOMPARE(rig.game->queued("Ludo"), 0);

        // Alone in another game's queue: queued until cancelled, or until the socket goes.
        c->send(MT::START_MATCHMAKING, carol.id, QJsonObject{{"GameType", "SnakesAndLadders"}});
        // This ticket has no VsBot field and is treated as a search for people.
        QVERIFY(c->wait_for(MT::MATCHMAKING_STATUS));
        QCOMPARE(rig.game->queued("SnakesAndLadders"), 1);
        c->send(MT::CANCEL_MATCHMAKING, carol.id, QJsonObject{{"PlayerId", carol.id}});
        QVERIFY(c->wait_for(MT::MATCHMAKING_STATUS, 2));
        QCOMPARE(c->last(MT::MATCHMAKING_STATUS).value("Status").toString(), QStringLiteral("Cancelled"));
        QCOMPARE(rig.game->queued("SnakesAndLadders"), 0);
        c->send(MT::START_MATCHMAKING, carol.id, QJsonObject{{"GameType", "SnakesAndLadders"}});
        // Looks at the server's queue instead of counting status frames, because Carol must really
        // be queued before her socket is dropped.
        QVERIFY(TestLoop::wait_for([&] { return rig.game->queued("SnakesAndLadders") == 1; }));
        // Destroying the client closes its socket without a cancel message, so the server has to
        // clear the queue entry when the connection goes.
        c.reset();
        QVERIFY(TestLoop::wait_for([&] { return rig.game->queued("SnakesAndLadders") == 0; }));
    }

    // A friend game: the invitation travels, the lobby fills, both are ready and the
    // match starts holding both stakes.
    void friend_game_with_a_stake()
    {
        // Friendship is stored one way per call. Ali in Sara's list is enough for Sara to invite
        // him.
        rig.store->add_friend(sara.id, ali.id);
        auto a = rig.connect(sara);
        auto b = rig.connect(ali);
        QVERIFY(a && b);
        a->send(MT::CREATE_LOBBY, sara.id,
                QJsonObject{{"LobbyType", "friend_invite"}, {"SourceId", "inv-1"}, {"CreatorDisplayName", "Sara"},
                            {"WagerAmount", 100}, {"GameType", "Backgammon"}});
        QVERIFY(a->wait_for(MT::LOBBY_STATE_UPDATE));
        // The SourceId sent at creation becomes the lobby's id, and WagerAmount comes back as
        // StakeAmount.
        QCOMPARE(a->last(MT::LOBBY_STATE_UPDATE).value("LobbyId").toString(), QStringLiteral("inv-1"));
        QCOMPARE(a->last(MT::LOBBY_STATE_UPDATE).value("StakeAmount").toInt(), 100);
        // Not invited yet: the lobby is not the friend's to join.
        b->send(MT::JOIN_LOBBY, ali.id, QJsonObject{{"LobbyId", "inv-1"}});
        QVERIFY(b->wait_for(MT::ERROR));
        // The same join succeeds further down, once the invitation has been sent and accepted.
        QCOMPARE(b->errors(), QStringList{"LOBBY_NOT_INVITED"});

        a->send(MT::FRIEND_INVITE, sara.id,
                QJsonObject{{"InviteId", "inv-1"}, {"SenderTitlePlayerId", sara.id}, {"SenderDisplayName", "Not Sara"},
                            {"RecipientTitlePlayerId", ali.id}, {"Message", ""}, {"LobbyId", "inv-1"},
                            {"InviteTimestamp", 1}, {"GoldAmount", 100}, {"GameType", "Backgammon"}, {"SenderAvatarUrl", ""}});
        QVERIFY(b->wait_for(MT::FRIEND_INVITE));
        // The invitation claimed to come from "Not Sara"; the name delivered is the account's own,
        // not the one in the frame.
        QCOMPARE(b->last(MT::FRIEND_INVITE).value("SenderDisplayName").toString(), QStringLiteral("Sara"));
        b->send(MT::FRIEND_INVITE_RESPONSE, ali.id,
                QJsonObject{{"InviteId", "inv-1"}, {"Status", 0}, {"ResponderTitlePlayerId", ali.id}, {"Reason", "Accepted"}});
        QVERIFY(a->wait_for(MT::FRIEND_INVITE_RESPONSE));
        // Status 0 is acceptance. The table of invitations_that_do_not_reach() covers 1 for
        // rejected, 2 for offline and 5 for a friend short of the stake.
        QCOMPARE(a->last(MT::FRIEND_INVITE_RESPONSE).value("Status").toInt(), 0);
        b->send(MT::JOIN_LOBBY, ali.id, QJsonObject{{"LobbyId", "inv-1"}, {"PlayerDisplayName", "Ali"}});
        // Sara already had one update from creating the lobby, so she waits for her second; for
        // Ali, joining brings the first.
        QVERIFY(a->wait_for(MT::LOBBY_STATE_UPDATE, 2) && b->wait_for(MT::LOBBY_STATE_UPDATE));
        const QJsonArray players = b->last(MT::LOBBY_STATE_UPDATE).value("Players").toArray();
        QCOMPARE(players.size(), 2);
        QCOMPARE(players[0].toObject().value("IsHost").toBool(), true);
        QCOMPARE(players[1].toObject().value("TitlePlayerId").toString(), ali.id);

        // Only the host starts by force; here both say they are ready.
        b->send(MT::START_GAME_REQUEST, ali.id, QJsonObject{{"LobbyId", "inv-1"}, {"ForceStart", true}});
        // Ali's second error; the first was the join without an invitation.
        QVERIFY(b->wait_for(MT::ERROR, 2));
        QCOMPARE(b->errors().last(), QStringLiteral("LOBBY_NOT_HOST"));
        a->send(MT::SET_PLAYER_READY, sara.id, QJsonObject{{"LobbyId", "inv-1"}, {"IsReady", true}});
        b->send(MT::SET_PLAYER_READY, ali.id, QJsonObject{{"LobbyId", "inv-1"}, {"IsReady", true}});
        // No start request succeeded: the second player becoming ready is what starts the match.
        QVERIFY(a->wait_for(MT::GAME_SESSION_START) && b->wait_for(MT::GAME_SESSION_START));
        // One update per player: Sara is also told of her own change.
        QCOMPARE(a->of(MT::PLAYER_READY_UPDATE).size(), size_t(2));
        QCOMPARE(a->last(MT::ALL_PLAYERS_READY).value("GameStartCountdown").toInt(), 3000);
        TestRoom *room = rig.last_room();
        for (const local_service::RoomSeat &seat : room->seats()) {
            QCOMPARE(seat.stake, 100);
            QVERIFY(seat.friendly);
            QCOMPARE(seat.level, rig.store->progression(seat.player_id).level);
        }
        // The stake leaves the wallet when the match starts, 5000 - 100 = 4900, and is held under
        // the game's id and the player until the match concludes.
        QCOMPARE(rig.store->wallet(sara.id).coin, 4900);
        QCOMPARE(rig.store->wallet(ali.id).coin, 4900);
        QCOMPARE(rig.store->held_stake(room->game_id(), sara.id), 100);
        QCOMPARE(rig.game->lobby_count(), 0);

        // Sara wins: the room's coins are net of the held stakes, which come back once.
        room->conclude({{sara.id, true, 90, 0, 60, 0}, {ali.id, false, -100, 0, 20, 0}});
        QVERIFY(a->wait_for(MT::PLAYER_SNAPSHOT, 2));
        // Sara: 4900 + 100 returned + 90 won = 5090. Ali: 4900 + 100 returned - 100 lost = 4900. A
        // stake returned twice, or not at all, would be off by 100.
        QCOMPARE(rig.store->wallet(sara.id).coin, 5090);
        QCOMPARE(rig.store->wallet(ali.id).coin, 4900);
        QCOMPARE(rig.store->held_stake(room->game_id(), sara.id), 0);
        QCOMPARE(rig.store->held_stake(room->game_id(), ali.id), 0);
    }

    // A status of 0 or more is the FRIEND_INVITE_RESPONSE the sender must get; -1 means that an
    // error with the given code is expected instead.
    void invitations_that_do_not_reach_data()
    {
        QTest::addColumn<QString>("case_");
        QTest::addColumn<int>("status");
        QTest::addColumn<QString>("error");
        QTest::newRow("offline") << "offline" << 2 << "";
        QTest::newRow("rejected") << "rejected" << 1 << "";
        QTest::newRow("friend short of the stake") << "poor" << 5 << "";
        QTest::newRow("not a friend") << "stranger" << -1 << "LOBBY_INVITE_NOT_FRIEND";
        QTest::newRow("sent as someone else") << "forged" << -1 << "INVALID_MOVE";
    }
    // One flow for all rows, with case_ switching single steps: Sara opens a lobby with a stake of
    // 100, invites the friend and learns why it came to nothing.
    void invitations_that_do_not_reach()
    {
        QFETCH(QString, case_);
        QFETCH(int, status);
        QFETCH(QString, error);
        // In the "poor" row the friend has 50 coins against a stake of 100; in the others 5000, so
        // the stake cannot be the reason.
        const ServerRig::Player friend_ = rig.player("Reza", case_ == u"poor" ? 50 : 5000);
        if (case_ != u"stranger")
            rig.store->add_friend(sara.id, friend_.id);
        auto a = rig.connect(sara);
        // Null in the offline row, so b is tested before it is used below.
        std::unique_ptr<WsClient> b = case_ == u"offline" ? nullptr : rig.connect(friend_);
        a->send(MT::CREATE_LOBBY, sara.id,
                QJsonObject{{"LobbyType", "friend_invite"}, {"SourceId", "inv-2"}, {"WagerAmount", 100}, {"GameType", "Ludo"}});
        QVERIFY(a->wait_for(MT::LOBBY_STATE_UPDATE));
        a->send(MT::FRIEND_INVITE, sara.id,
                QJsonObject{{"InviteId", "inv-2"}, {"SenderTitlePlayerId", case_ == u"forged" ? friend_.id : sara.id},
                            {"RecipientTitlePlayerId", friend_.id}, {"LobbyId", "inv-2"}, {"GoldAmount", 100}, {"GameType", "Ludo"}});
        // The only row in which the invitation is delivered. The friend's refusal both destroys
        // the lobby and reaches Sara as status 1, checked below.
        if (case_ == u"rejected") {
            QVERIFY(b->wait_for(MT::FRIEND_INVITE));
            b->send(MT::FRIEND_INVITE_RESPONSE, friend_.id, QJsonObject{{"InviteId", "inv-2"}, {"Status", 1}});
            QVERIFY(a->wait_for(MT::LOBBY_DESTROYED));
            QCOMPARE(a->last(MT::LOBBY_DESTROYED), (QJsonObject{{"LobbyId", "inv-2"}, {"Reason", "invite_rejected"}}));
        }
        if (status >= 0) {
            QVERIFY(a->wait_for(MT::FRIEND_INVITE_RESPONSE));
            QCOMPARE(a->last(MT::FRIEND_INVITE_RESPONSE).value("Status").toInt(), status);
        } else {
            QVERIFY(a->wait_for(MT::ERROR));
            QCOMPARE(a->errors(), QStringList{error});
        }
        TestLoop::pump(20);
        // Where the sender was told of a failure, the friend must not have seen an invitation at
        // all. The rejected row is left out because there it did arrive.
        if (b && case_ != u"rejected")
            QVERIFY(b->of(MT::FRIEND_INVITE).empty());
        // Opening a lobby with a stake takes no coins; in friend_game_with_a_stake() they leave
        // the wallet when the match starts.
        QCOMPARE(rig.store->wallet(sara.id).coin, 5000);
    }

    // Sara sends nothing after creating the lobby: the server has to notice the passed time by
    // itself, destroy the lobby and tell her why.
    void lobbies_time_out()
    {
        auto a = rig.connect(sara);
        a->send(MT::CREATE_LOBBY, sara.id, QJsonObject{{"LobbyType", "friend_invite"}, {"SourceId", "inv-3"}, {"GameType", "Ludo"}});
        QVERIFY(a->wait_for(MT::LOBBY_STATE_UPDATE));
        Clock::advance(rig.game->lobby_timeout_sec + 1.0);
        QVERIFY(a->wait_for(MT::LOBBY_DESTROYED));
        QCOMPARE(a->last(MT::LOBBY_DESTROYED).value("Reason").toString(), QStringLiteral("timeout"));
        QCOMPARE(rig.game->lobby_count(), 0);
    }

    // Goes through three connections of one player: the first drops out of a match, the second is
    // offered the game and rejoins, the third is offered it again and resigns.
    void a_seat_that_comes_back_is_offered_its_game()
    {
        auto c = rig.connect(sara);
        c->send(MT::START_MATCHMAKING, sara.id, QJsonObject{{"GameType", "SnakesAndLadders"}, {"VsBot", true}});
        QVERIFY(c->wait_for(MT::SNL_SESSION_START));
        TestRoom *room = rig.last_room();
        c.reset();
        // The room must have registered the drop before Sara connects again, so that the next
        // sign-in is a return to an empty seat.
        QVERIFY(TestLoop::wait_for([&] { return room->offline == QStringList{sara.id}; }));

        auto again = rig.connect(sara);
        // The prompt comes on its own after signing in; the client does not ask for it.
        QVERIFY(again && again->wait_for(MT::GAME_RESTORE_PROMPT));
        QCOMPARE(again->last(MT::GAME_RESTORE_PROMPT),
                 (QJsonObject{{"GameId", room->game_id()}, {"GameType", "SnakesAndLadders"}, {"OpponentName", "ربات"}}));
        // Another game's id is refused; the game's own rejoins the seat.
        again->send(MT::JOIN_EXISTING_GAME, sara.id, QJsonObject{{"GameId", "game-other"}, {"JoinGame", true}});
        QVERIFY(again->wait_for(MT::GAME_RESTORE_RESPONSE));
        // A wrong id is answered with an unsuccessful restore response, and the offer stays open:
        // the correct id sent next is accepted.
        QCOMPARE(again->last(MT::GAME_RESTORE_RESPONSE).value("Success").toBool(), false);
        again->send(MT::JOIN_EXISTING_GAME, sara.id, QJsonObject{{"GameId", room->game_id()}, {"JoinGame", true}});
        QVERIFY(again->wait_for(MT::GAME_RESTORE_RESPONSE, 2));
        QCOMPARE(again->last(MT::GAME_RESTORE_RESPONSE).value("Action").toString(), QStringLiteral("joined"));
        QCOMPARE(room->back, QStringList{sara.id});

        // Dropped again, then resigned from the prompt: the match ends.
        again.reset();
        auto third = rig.connect(sara);
        QVERIFY(third && third->wait_for(MT::GAME_RESTORE_PROMPT));
        third->send(MT::JOIN_EXISTING_GAME, sara.id, QJsonObject{{"GameId", room->game_id()}, {"JoinGame", false}});
        QVERIFY(third->wait_for(MT::GAME_CONCLUSION));
        // Read without a wait of its own, so this answer must have arrived by the time the
        // conclusion did.
        QCOMPARE(third->last(MT::GAME_RESTORE_RESPONSE).value("Action").toString(), QStringLiteral("resigned"));
        QVERIFY(!rig.game->room_of(sara.id));
        // Resigning counts as a loss. The store's prefix here is "snakeLadder", not the
        // "SnakesAndLadders" used as the message's GameType.
        QCOMPARE(rig.store->stat(sara.id, "snakeLadder_games_lost"), 1);
    }

    // Checks who appears in a presence answer, then that cosmetics and avatar sent by the client
    // are stored and carried into the next match.
    void presence_cosmetics_and_avatar()
    {
        const auto carol = rig.player("Carol");
        const auto dan = rig.player("Dan");
        // Each call stores one direction, so a mutual friendship takes two.
        rig.store->add_friend(sara.id, ali.id);
        rig.store->add_friend(sara.id, carol.id);
        rig.store->add_friend(ali.id, sara.id);
        rig.store->add_friend(carol.id, sara.id);
        // Dan is Sara's friend one way only: his presence is not hers to see.
        rig.store->add_friend(sara.id, dan.id);
        auto a = rig.connect(sara);
        auto b = rig.connect(ali);
        a->send(MT::FRIENDS_PRESENCE_REQUEST, sara.id, QJsonObject{{"RequestId", 7}});
        QVERIFY(a->wait_for(MT::FRIENDS_PRESENCE_SNAPSHOT));
        // Ali is connected and Carol is not, yet both are listed. Dan is left out entirely instead
        // of being shown as offline. The RequestId is echoed so that the client can match the
        // answer to its request.
        QCOMPARE(a->last(MT::FRIENDS_PRESENCE_SNAPSHOT),
                 (QJsonObject{{"RequestId", 7}, {"Success", true}, {"Friends", QJsonObject{{ali.id, true}, {carol.id, false}}}}));

        const QJsonObject cosmetics{{"BeadSkin", "gem"}, {"ArenaByGame", QJsonObject{{"ludo", "ice"}, {"backgammon", ""}}}};
        a->send(MT::UPDATE_COSMETICS, sara.id, cosmetics);
        a->send(MT::UPDATE_AVATAR_URL, sara.id, QJsonObject{{"AvatarUrl", "male_viking|neutral|normal"}});
        // Waits on the later of the two updates. Frames on one socket arrive in order, so the
        // cosmetics sent before it can be checked right after.
        QVERIFY(TestLoop::wait_for([&] { return rig.store->account(sara.id)->avatar_url == u"male_viking|neutral|normal"; }));
        QCOMPARE(rig.store->account(sara.id)->cosmetics, cosmetics);
        // The next match's seat carries them.
        a->send(MT::START_MATCHMAKING, sara.id, QJsonObject{{"GameType", "Ludo"}, {"VsBot", true}});
        QVERIFY(a->wait_for(MT::LUDO_SESSION_START));
        QCOMPARE(rig.last_room()->seats()[0].cosmetics, cosmetics);
        QCOMPARE(rig.last_room()->seats()[0].avatar_url, QStringLiteral("male_viking|neutral|normal"));
    }

    // The room charges players through the server. Each refused charge must leave the wallet as it
    // was, so the balances are compared with the wallet read at the start.
    void gems_and_emotes_charged_by_a_room()
    {
        auto c = rig.connect(sara);
        c->send(MT::START_MATCHMAKING, sara.id, QJsonObject{{"GameType", "Ludo"}, {"VsBot", true}});
        QVERIFY(c->wait_for(MT::LUDO_SESSION_START));
        TestRoom *room = rig.last_room();
        const local_service::Wallet w = rig.store->wallet(sara.id);
        QVERIFY(room->spend(sara.id, 10));
        // Asks for the full original amount of gems when 10 are already gone, so it is just out of
        // reach and must fail as a whole.
        QVERIFY(!room->spend(sara.id, int(w.gem)));
        // The bot in seat 1 cannot be charged, not even a single gem.
        QVERIFY(!room->spend(room->seats()[1].player_id, 1));
        QCOMPARE(rig.store->wallet(sara.id).gem, w.gem - 10);
        // The successful charge sends the player a new snapshot, the second after the one from
        // signing in.
        QVERIFY(c->wait_for(MT::PLAYER_SNAPSHOT, 2));
        QCOMPARE(c->last(MT::PLAYER_SNAPSHOT).value("Gems").toInt(), int(w.gem - 10));

        // An emote costs its catalogue price in coins and answers with the balance left.
        const local_service::RoomSink::EmoteCharge heart = room->emote(sara.id, "heart");
        QVERIFY(heart.ok);
        // The heart costs 100 coins. The gems in the answer are lower by 10 because of the earlier
        // spend, not because of the emote.
        QCOMPARE(heart.coins, w.coin - 100);
        QCOMPARE(heart.gems, w.gem - 10);
        QCOMPARE(rig.store->wallet(sara.id).coin, w.coin - 100);
        QCOMPARE(room->emote(sara.id, "no-such-emote").error_code, QStringLiteral("INVALID_EMOTE"));
        rig.store->change_balance(sara.id, -(w.coin - 130), 0); // 30 coins left
        // The heart left w.coin - 100, and taking off w.coin - 130 leaves 30. That is less than
        // the crown's price, so the charge is refused and the 30 coins stay.
        const local_service::RoomSink::EmoteCharge crown = room->emote(sara.id, "crown");
        QVERIFY(!crown.ok);
        QCOMPARE(crown.error_code, QStringLiteral("INSUFFICIENT_FUNDS"));
        QCOMPARE(rig.store->wallet(sara.id).coin, 30);
    }

    // Signing in puts the reward into the inventory, a claim turns it into coins, and neither a
    // second claim nor a second sign-in yields another.
    void the_daily_reward_is_claimed_once()
    {
        const QJsonObject login = rig.backend->login_response(*rig.store->account(sara.id), false);
        QCOMPARE(rig.store->inventory(sara.id).size(), 1);
        // Connects with the token from this sign-in instead of the one init() stored in sara.
        auto c = rig.connect({sara.id, login.value("token").toString()});
        // The id of the inventory item is the key that the client has to send back to claim it.
        const QString key = rig.store->inventory(sara.id).first().item_id;
        c->send(MT::CLAIM_REWARD, sara.id, QJsonObject{{"RewardKey", key}, {"Source", "DailyReward"}});
        c->send(MT::CLAIM_REWARD, sara.id, QJsonObject{{"RewardKey", key}, {"Source", "DailyReward"}});
        QVERIFY(c->wait_for(MT::CLAIM_REWARD_RESPONSE, 2));
        const auto answers = c->of(MT::CLAIM_REWARD_RESPONSE);
        QCOMPARE(answers[0].data.value("Success").toBool(), true);
        QCOMPARE(answers[0].data.value("ClaimedReward").toObject().value("Key").toString(), key);
        QCOMPARE(answers[0].data.value("ClaimedReward").toObject().value("CoinAmount").toInt(), 500);
        QCOMPARE(answers[1].data.value("Success").toBool(), false);
        // Two claims, one payment: 5000 + 500 = 5500. The item is used up by the claim that
        // succeeded.
        QCOMPARE(rig.store->wallet(sara.id).coin, 5500);
        QVERIFY(rig.store->inventory(sara.id).isEmpty());
        // Signing in again the same day hands out no second one.
        rig.backend->login_response(*rig.store->account(sara.id), false);
        // The claimed item is gone from the inventory, so what blocks a second reward must be
        // remembered apart from it.
        QVERIFY(rig.store->inventory(sara.id).isEmpty());
    }
};

// Provides main() with a QCoreApplication, so the tests run without a display. The .moc file is
// included after the class because Q_OBJECT is used in a .cpp file, and the generated code needs
// the complete class definition.
QTEST_GUILESS_MAIN(TestGameServer)
#include "test_game_server.moc"
