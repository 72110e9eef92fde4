/*
 * Drives the client's whole game manager against a real local service: sign-in, socket,
 * matchmaking, play, rewards and reading the account back. Every case gets a newly started service
 * and a new manager; the service must run first, because the client takes its address from it, and
 * the manager goes before the service stops. Practice games run through play_practice(), while the
 * friend game pairs the manager with a raw socket client. Results are checked on both sides, in
 * the message that ends the match and in what the backend or its store holds afterwards.
 */
#include "core/backend/backend_auth.h"
#include "core/backend/backend_session.h"
#include "core/dev_flags.h"
#include "core/network/message_type.h"
#include "core/network/network_client.h"
#include "core/services/backend_friends.h"
#include "core/services/emote_net_service.h"
#include "core/services/lobby_net_service.h"
#include "core/services/matchmaking_net_service.h"
#include "core/services/player_state.h"
#include "game/economy.h"
#include "support/first_offered.h"
#include "server/support/server_rig.h"
#include "shared/catalog/emote_catalog.h"
#include "singletons/game_manager.h"
#include "support/task_runner.h"
#include "support/test_loop.h"

#include <QFile>
#include <QSignalSpy>
#include <QTest>

using MT = MessageType;
namespace Economy = local_service::Economy;

// The client's game manager against the local service with its real matches, as the app
// runs it: it signs in, resolves the game server from the service's settings and
// authenticates; it plays whole games by the first move offered each turn, as a person
// pressing would, and reads what they paid back from the backend.
class TestGameManagerSession : public QObject
{
    Q_OBJECT

    ServerRig rig;
    // Released and built again within a case to act as a restarted client, so pointers to its
    // services must not be kept across that.
    std::unique_ptr<GameManager> gm;

    void start_client()
    {
        // Set before the manager is built, so the address of the running service is in place
        // whenever the manager reads it.
        qputenv("TORVA_BACKEND_URL", rig.http->base_url().toUtf8());
        gm = std::make_unique<GameManager>(nullptr);
    }

    // Signs the login in and waits for the socket's authentication and the player's data.
    void sign_in(const std::optional<QJsonObject> &login, bool guest)
    {
        // An empty optional means the login did not finish, and a false "ok" that it was refused;
        // both stop here before the payload is used.
        QVERIFY(login && login->value("ok").toBool());
        gm->on_logged_in(login->value("login").toObject(), guest);
        QVERIFY(TestLoop::step_until([&] { return gm->Network->state() == NetworkClient::AUTHENTICATED; }, 30.0));
        // The socket and the player's data come in independently, so both are awaited; a balance
        // read before has_loaded would not be the account's.
        QVERIFY(TestLoop::step_until([&] { return gm->PlayerState->has_loaded; }, 30.0));
    }

    // The wallet, XP and the game's cups, read from the backend.
    struct Account
    {
        qint64 coins = 0;
        qint64 xp = 0;
        qint64 cups = 0;
        qint64 wins = 0;
    };
    // Refreshes the client's player state first, so the values are the backend's and not what
    // match messages left behind. A failed refresh gives -1 in every field, and a game without
    // statistics gives -1 for cups and wins, which keeps "no record" apart from zero.
    Account from_backend(const QString &league_game)
    {
        if (!TaskRunner::done(gm->PlayerState->refresh_all(), 30.0))
            return {-1, -1, -1, -1};
        const GameStats *stats = gm->PlayerState->stats_get(league_game);
        return {gm->PlayerState->balance.value("Coins").toInteger(), gm->PlayerState->experience_current_xp(),
                stats ? stats->Cups.CurrentCups : -1, stats ? stats->Games.TotalWins : -1};
    }

    // Plays the practice game the player starts against a bot to its end, through the game
    // manager's own service for it; an emote thrown at the bot on the first state. The
    // conclusion, or {} when none came.
    QJsonObject play_practice(const QString &game, const QString &difficulty)
    {
        const QString me = gm->MyAccountId;
        FirstOffered::Seen seen;
        // The three branches set the same two things, the service to watch and the function that
        // makes one move, so the rest of the method need not know the game.
        GameServiceBase *service = nullptr;
        std::function<bool()> act;
        if (game == u"Backgammon") {
            FirstOffered::follow(this, gm->Backgammon, seen);
            service = gm->Backgammon;
            act = [&] { return FirstOffered::play(*gm->Backgammon, seen, me); };
        } else if (game == u"Ludo") {
            FirstOffered::follow(this, gm->Ludo, seen);
            service = gm->Ludo;
            act = [&] { return FirstOffered::play(*gm->Ludo, seen, me); };
        } else {
            FirstOffered::follow(this, gm->Snl, seen);
            service = gm->Snl;
            act = [&] { return FirstOffered::play(*gm->Snl, seen, me); };
        }
        // Both spies and the follower are connected before the match is asked for, so that a
        // message sent right at the start is not missed.
        QSignalSpy concluded(service, &GameServiceBase::game_concluded);
        QSignalSpy acks(gm->Emotes, &EmoteNetService::emote_ack);
        if (!gm->Matchmaking->start_vs_bot(game, difficulty).value("ok").toBool())
            return {};
        // Waits for the first game state as well as the session start, since the player cannot
        // choose a move without a state.
        if (!TestLoop::step_until([&] { return !gm->PendingSessionStart.isEmpty() && seen.count > 0; }, 10.0))
            return {};
        const QJsonObject start = gm->PendingSessionStart;
        if (start.value("GameType").toString() != game || !service->is_in_game())
            return {};
        // The player who starts the practice game is the first, so the bot's id is read from the
        // second place.
        const QString bot = start.value("Player2Id").toString();
        gm->Emotes->send_emote(service->current_game_id, bot, QStringLiteral("heart"));
        int intents = 0;
        // Every round tries one move and then looks for the conclusion. act() tells whether it
        // sent something, so rounds in the bot's turn do not count as intents.
        if (!TestLoop::step_until([&] {
                intents += act() ? 1 : 0;
                return concluded.count() > 0;
            }, 20000.0, 0.25))
            return {};
        // A finished game is not enough: the follower must have found no problem, the player must
        // have moved at least once, and the single emote must have been answered exactly once. The
        // warning prints all three, as the caller just sees an empty object.
        if (!seen.problems.isEmpty() || intents == 0 || acks.count() != 1) {
            qWarning() << "problems:" << seen.problems << "intents:" << intents << "acks:" << acks.count();
            return {};
        }
        last_emote_ack = acks.first().first().toJsonObject();
        return concluded.first().first().toJsonObject();
    }
    // Written by play_practice() when a game succeeds, because its return value is already taken
    // by the conclusion; read it after that call.
    QJsonObject last_emote_ack;

private slots:
    void initTestCase() { TestLoop::init_test_env(); }

    void init()
    {
        // Values from the surrounding environment would take the place of the server address that
        // the client is meant to get from the service's settings.
        for (const char *name : {"TORVA_SERVER_ADDRESS", "TORVA_SERVER_PORT", "TORVA_ENV"})
            qunsetenv(name);
        DevFlags::reset_for_test({}, true);
        // A session file from an earlier run could sign in another account, so it is removed
        // before the manager exists.
        QFile::remove(BackendSession::path());
        // Has to be set before the start, so that the service comes up with its real matches. The
        // store is kept in a file, which lets a case restart the service and find its data.
        rig.real_rooms = true;
        QVERIFY(rig.start_in_file());
        start_client();
    }

    void cleanup()
    {
        // The client goes first, while the service it is connected to is still running.
        gm.reset();
        rig.stop();
        qunsetenv("TORVA_BACKEND_URL");
    }

    // The match and the league name the same game differently, as in SnakesAndLadders and
    // snakeLadder, so each row carries both. The three difficulties are spread over the three
    // games.
    void a_guest_plays_a_whole_practice_game_data()
    {
        QTest::addColumn<QString>("game");
        QTest::addColumn<QString>("difficulty");
        QTest::addColumn<QString>("league_game");
        QTest::newRow("backgammon") << "Backgammon" << "easy" << "backgammon";
        QTest::newRow("ludo") << "Ludo" << "medium" << "ludo";
        QTest::newRow("snakes and ladders") << "SnakesAndLadders" << "hard" << "snakeLadder";
    }
    void a_guest_plays_a_whole_practice_game()
    {
        QFETCH(QString, game);
        QFETCH(QString, difficulty);
        QFETCH(QString, league_game);
        sign_in(TaskRunner::run(gm->Auth->login_as_guest()), true);
        const QString me = gm->MyAccountId;
        QVERIFY(rig.store->account(me)->is_guest);
        // The rewards are checked as differences from this reading, so the case does not depend on
        // what a new guest starts with.
        const Account before = from_backend(league_game);

        const QJsonObject end = play_practice(game, difficulty);
        QVERIFY(!end.isEmpty());
        const QString winner = end.value("WinnerId").toString();
        QVERIFY(!winner.isEmpty());
        const QJsonObject mine = end.value("PlayerRewards").toObject().value(me).toObject();
        const Economy::GameRewards table = Economy::practice_rewards(game);
        // Whoever wins is left open: the result decides which row of the reward table applies. The
        // reference points into the local table, which must therefore outlive it.
        const Economy::Rewards &paid = winner == me ? table.win : table.loss;
        QCOMPARE(mine.value("CoinsEarned").toInt(), paid.coins);
        QCOMPARE(mine.value("XPEarned").toInt(), paid.xp);

        // The emote was charged at the client's own catalogue price, from the economy it
        // was served.
        EmoteCatalog::configure_from_economy();
        QCOMPARE(last_emote_ack.value("Success").toBool(), true);
        const qint64 emote = EmoteCatalog::info("heart").coin_price;
        // This balance is from during the match, so it has the emote's price taken off but no
        // reward added yet.
        QCOMPARE(last_emote_ack.value("NewCoins").toInteger(), before.coins - emote);

        const Account after = from_backend(league_game);
        // With 500 coins before, an emote of 20 and a reward of 100, the account must end at 580.
        QCOMPARE(after.coins, before.coins - emote + paid.coins);
        QCOMPARE(after.xp, before.xp + paid.xp);
        // Cups stop at zero: a player with 5 who loses 10 ends with 0, not -5.
        QCOMPARE(after.cups, qMax<qint64>(0, before.cups + paid.cups));
        QCOMPARE(after.wins, before.wins + (winner == me ? 1 : 0));
        // The snapshot after the match brought the same wallet to the screens.
        QCOMPARE(gm->PlayerState->balance.value("Coins").toInteger(), after.coins);
    }

    // Registered, played, and the service restarted on its store: the next sign-in finds
    // the result.
    void a_registered_account_finds_its_result_after_a_restart()
    {
        sign_in(TaskRunner::run(gm->Auth->register_("neda@example.com", "neda-secret", "Neda", "neda")), false);
        const QString me = gm->MyAccountId;
        QCOMPARE(me, rig.store->account_by_username("neda")->account_id);
        QVERIFY(!play_practice("SnakesAndLadders", "easy").isEmpty());
        const Account played = from_backend("snakeLadder");
        // Read straight from the store to show that the game was counted before the restart; the
        // client's own count is compared at the end.
        QCOMPARE(rig.store->stat(me, "snakeLadder_games_played"), 1);

        gm.reset();
        // Without its saved session the new client has to sign in by password, so the result found
        // afterwards comes from the account and not from local data.
        QFile::remove(BackendSession::path());
        QVERIFY(rig.restart());
        // Sets the service's address again as well, for the new manager to read.
        start_client();
        sign_in(TaskRunner::run(gm->Auth->login("neda@example.com", "neda-secret")), false);
        QCOMPARE(gm->MyAccountId, me);
        // Compared with the reading taken before the restart. Equal values show that nothing was
        // lost and that the reward was not paid a second time.
        const Account found = from_backend("snakeLadder");
        QCOMPARE(found.coins, played.coins);
        QCOMPARE(found.xp, played.xp);
        QCOMPARE(found.cups, played.cups);
        QCOMPARE(found.wins, played.wins);
        QCOMPARE(gm->PlayerState->stats_get("snakeLadder")->Games.TotalGames, qint64(1));
    }

    // Two clients on one service: the game manager invites a friend (a raw client of the
    // service) to backgammon for 1000 coins; both play the first move offered. The stake
    // moves once: the winner ends 900 up (10 % fee), the loser 1000 down; no cups.
    void two_clients_play_a_friend_game_for_a_stake()
    {
        sign_in(TaskRunner::run(gm->Auth->register_("sara@example.com", "sara-secret", "Sara", "sara")), false);
        const QString sara = gm->MyAccountId;
        const ServerRig::Player ali = rig.player("Ali");
        // The friendship is stored in both directions, one entry for each account.
        rig.store->add_friend(sara, ali.id);
        rig.store->add_friend(ali.id, sara);
        std::unique_ptr<WsClient> b = rig.connect(ali);
        QVERIFY(b);
        // Taken before the invitation, so that the stake held at the start of the match shows up
        // as a difference.
        const qint64 sara_before = rig.store->wallet(sara).coin;
        const qint64 ali_before = rig.store->wallet(ali.id).coin;

        FirstOffered::Seen seen;
        FirstOffered::follow(this, gm->Backgammon, seen);
        QSignalSpy concluded(gm->Backgammon, &GameServiceBase::game_concluded);
        const auto sent = TaskRunner::run(gm->Friends->invite_friend(ali.id, "Ali", 1000, "Backgammon"), 10.0);
        QVERIFY(sent && sent->value("ok").toBool());
        QVERIFY(b->wait_for(MT::FRIEND_INVITE));
        const QJsonObject invite = b->last(MT::FRIEND_INVITE);
        QCOMPARE(invite.value("GoldAmount").toInt(), 1000);
        const QString lobby = invite.value("LobbyId").toString();
        // The guest's three messages go out in this order: answer the invitation, join its lobby,
        // then report ready there. The lobby id comes from the invitation itself.
        b->send(MT::FRIEND_INVITE_RESPONSE, ali.id, QJsonObject{{"InviteId", invite.value("InviteId")}, {"Status", 0}});
        b->send(MT::JOIN_LOBBY, ali.id, QJsonObject{{"LobbyId", lobby}});
        b->send(MT::SET_PLAYER_READY, ali.id, QJsonObject{{"LobbyId", lobby}, {"IsReady", true}});
        // The host reports ready once its own copy of the lobby lists both players; earlier it
        // would speak for a lobby the guest has not joined yet.
        QVERIFY(TestLoop::step_until([&] { return gm->Lobby->current_lobby.value("Players").toArray().size() == 2; }, 10.0));
        gm->Lobby->set_ready(true);
        QVERIFY(TestLoop::step_until([&] { return seen.count > 0 && !b->of(MT::GAME_SESSION_START).empty(); }, 10.0));
        // Both stakes are already gone when the game starts. A wallet of 5000 stands at 4000 from
        // here until the result.
        QCOMPARE(rig.store->wallet(sara).coin, sara_before - 1000);
        QCOMPARE(rig.store->wallet(ali.id).coin, ali_before - 1000);

        // Ali's latest state, read from the frames its socket received.
        size_t ali_seen = 0;
        // Plays for the raw client, which has no game service to keep its state. It goes through
        // the received frames from the start and keeps the last state found, from either the
        // session start or an update.
        const auto ali_plays = [&] {
            // Nothing new has come in, so the state is the one already acted on; going on would
            // send the same move again in every round.
            if (b->received.size() == ali_seen)
                return;
            ali_seen = b->received.size();
            QJsonObject state;
            for (const Wire::Envelope &e : b->received)
                if (e.type == MT::GAME_SESSION_START)
                    state = e.data.value("InitialGameState").toObject();
                else if (e.type == MT::GAME_STATE_UPDATE)
                    state = e.data.value("GameState").toObject();
            // Empty when the state offers this player nothing to press, as in the other's turn.
            if (const std::optional<FirstOffered::Press> p = FirstOffered::backgammon_press(state, ali.id)) {
                const auto [type, data] = FirstOffered::frame(*p, QString(), ali.id, Wire::now_ms());
                b->send(type, ali.id, data);
            }
        };
        // Both sides get a chance to move in every round, and the loop goes on until each has
        // received the conclusion, so neither is cut off before its last message.
        QVERIFY(TestLoop::step_until([&] {
            FirstOffered::play(*gm->Backgammon, seen, sara);
            ali_plays();
            return concluded.count() > 0 && !b->of(MT::GAME_CONCLUSION).empty();
        }, 20000.0, 0.25));
        QVERIFY2(seen.problems.isEmpty(), qPrintable(seen.problems.join(u"; ")));
        QVERIFY(b->errors().isEmpty());

        const QJsonObject end = concluded.first().first().toJsonObject();
        const QString winner = end.value("WinnerId").toString();
        QVERIFY(winner == sara || winner == ali.id);
        const QString loser = winner == sara ? ali.id : sara;
        const QJsonObject rewards = end.value("PlayerRewards").toObject();
        // The amounts are net of the stake: the winner of 1000 less a fee of 100 shows 900, the
        // loser -1000.
        QCOMPARE(rewards.value(winner).toObject().value("CoinsEarned").toInt(), 900);
        QCOMPARE(rewards.value(loser).toObject().value("CoinsEarned").toInt(), -1000);
        const qint64 winner_before = winner == sara ? sara_before : ali_before;
        const qint64 loser_before = winner == sara ? ali_before : sara_before;
        // The payout may reach the store after the conclusion was sent, so it is awaited. From
        // 5000 the winner goes to 4000 at the start and to 5900 now; the loser stays at 4000,
        // since the stake is not taken twice.
        QVERIFY(TestLoop::step_until([&] { return rig.store->wallet(winner).coin == winner_before + 900; }, 10.0));
        QCOMPARE(rig.store->wallet(loser).coin, loser_before - 1000);
        // The game counts as played for both, but a friend game moves no cups for either.
        for (const QString &who : {winner, loser}) {
            QCOMPARE(rig.store->stat(who, "backgammon_cups"), 0);
            QCOMPARE(rig.store->stat(who, "backgammon_games_played"), 1);
        }
        // And the game manager's player read it back from the backend.
        const Account sara_after = from_backend("backgammon");
        QCOMPARE(sara_after.coins, rig.store->wallet(sara).coin);
    }
};

QTEST_MAIN(TestGameManagerSession)
#include "test_game_manager_session.moc"
