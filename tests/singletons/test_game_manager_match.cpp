/*
 * Runs the real game manager against a scripted match server and checks what a match leaves in its
 * services. A test signs in, starts a search, a lobby or a developer quick start, then spins the
 * event loop until a signal spy, a recorded snapshot or a service's game id shows that the step
 * has landed. Board snapshots reach a view double through the match session, and moves go back as
 * intents that end up as frames on the server. The fixture, the server and a toast list are shared
 * members, rebuilt or cleared around each test, while the toast sink and developer flags are
 * global and must be put back.
 */
#include "gm_fixture.h"

#include "core/services/backgammon_game_service.h"
#include "core/services/dev_harness_service.h"
#include "core/services/game_restoration_net_service.h"
#include "core/services/lobby_net_service.h"
#include "core/services/ludo_game_service.h"
#include "core/services/match_league.h"
#include "core/services/match_session.h"
#include "core/services/match_toast.h"
#include "core/services/matchmaking_net_service.h"
#include "core/services/player_snapshot_net_service.h"
#include "core/services/player_state.h"
#include "core/services/snl_game_service.h"
#include "support/log_capture.h"
#include "support/match_server.h"
#include "support/task_runner.h"

#include <QJsonArray>
#include <QQuickItem>
#include <QQuickWindow>
#include <QSignalSpy>

// A match overlay that offers a toast.
class ToastOverlay : public QQuickItem
{
    Q_OBJECT
public:
    // Entries read type, colon, message, so a single comparison covers both the text and the
    // severity: a warning "x" is stored as "2:x".
    QStringList shown;
    Q_INVOKABLE void toast(const QString &message, int type) { shown << QStringLiteral("%1:%2").arg(type).arg(message); }
};

// A board view as the backgammon match scene attaches it.
class LoopView : public QObject, public BackgammonView
{
    Q_OBJECT
public:
    // Doubles as a progress counter for the test: size 1 means the start has arrived, size 3 means
    // the played move has been answered in full.
    QList<BackgammonSnapshot> presented;
    void present(const BackgammonSnapshot &snapshot) override { presented << snapshot; }
    // Passing ctx as the receiver ties the connection to its lifetime, so the sink is not called
    // once ctx is destroyed. The returned handle lets the caller disconnect earlier.
    QMetaObject::Connection on_intent(QObject *ctx, std::function<void(const BackgammonIntent &)> sink) override
    {
        return connect(this, &LoopView::intent_submitted, ctx, std::move(sink));
    }
    QObject *view_object() override { return this; }
    void play(const QJsonObject &move) { emit intent_submitted(BackgammonIntent(move)); }
signals:
    void intent_submitted(const BackgammonIntent &intent);
};

// The match loop through the signed-in game manager's socket services, against the
// scripted match server.
class TestGameManagerMatch : public QObject
{
    Q_OBJECT
    GmFixture f;
    // Built over the fixture's own server by reference, so it has to be gone before the fixture
    // stops.
    std::unique_ptr<MatchServer> server;
    QStringList toasts;

    // Returns false if authentication does not come in time, so callers wrap it in QVERIFY and
    // stop there instead of failing later on missing services.
    bool signed_in()
    {
        f.sign_in();
        return f.until_authenticated(20.0);
    }

private slots:
    void initTestCase() { TestLoop::init_test_env(); }
    void init()
    {
        QVERIFY(f.start());
        server = std::make_unique<MatchServer>(*f.server);
        toasts.clear();
    }
    void cleanup()
    {
        // Released first because it still refers to the server that f.stop() takes down.
        server.reset();
        f.stop();
        // The sink is global and its lambda captures this object. Left in place, it would carry
        // over into later tests, among them the one that expects notices on the overlay.
        MatchToast::sink = nullptr;
    }

    // One backgammon game from the search to its conclusion. The steps build on each other: the
    // game id, the attached view and the spies made along the way are reused further down.
    void search_match_moves_and_conclusion()
    {
        QVERIFY(signed_in());
        GameManager *gm = f.gm.get();
        QVERIFY(gm->PlayerState && gm->Lobby && gm->Matchmaking && gm->Backgammon && gm->Match);
        // Installed before the search so that a notice raised at any point of the match lands in
        // the list compared below.
        MatchToast::sink = [this](const QString &m, int) { toasts << m; };
        const QString me = gm->MyAccountId;
        QVERIFY(!me.isEmpty());
        // The same id is expected as CurrentTurn after the local player has moved.
        server->opponent_id = QStringLiteral("AI_bot");

        LoopView view;
        // Attached before the search begins, so the snapshot of the start itself is presented[0].
        gm->Match->attach(&view);
        QStringList statuses;
        connect(gm->Matchmaking, &MatchmakingNetService::status_changed, this, [&](const QString &s) { statuses << s; });
        // A marker no game id would equal. If the lobby signal never fired, the comparison with an
        // empty id would fail instead of passing by accident.
        QString held_at_start = QStringLiteral("<none>");
        // Reads the backgammon service's id at the very moment the lobby announces the start. An
        // empty value proves that the lobby hears the message first, an order the game manager
        // relies on when it decides whether to keep a start.
        connect(gm->Lobby, &LobbyNetService::game_session_started, this,
                [&] { held_at_start = gm->Backgammon->current_game_id; });
        LogCapture log;

        QCOMPARE(gm->Matchmaking->start_matchmaking("Backgammon").value("ok").toBool(), true);
        QVERIFY(TestLoop::wait_for([&] { return view.presented.size() == 1; }));
        // "Queued" confirmed the ticket before the match came.
        QCOMPARE(log.count("MatchmakingService: ticket queued for Backgammon (3 waiting)"), 1);
        QCOMPARE(statuses, QStringList({"WaitingForPlayers", "Matched"}));
        QCOMPARE(held_at_start, QString());
        const QString game_id = server->last_game_id();
        QCOMPARE(gm->Backgammon->current_game_id, game_id);
        QCOMPARE(MatchLeague::game_session_id, game_id);
        // The cups at the start of the game. After the resignation the player's statistics are
        // expected at 115, five fewer.
        QCOMPARE(MatchLeague::local_seat_cups(), qint64(120));
        QCOMPARE(view.presented[0].LocalPlayerId, me);
        QCOMPARE(gm->Match->last_apply, QString("start"));

        // The view plays one offered move.
        QSignalSpy changed(gm->Match, &MatchSession::state_changed);
        // Takes the first move offered under column "6" of the start snapshot, so what is played
        // is a move the server itself listed.
        const QJsonObject offered = view.presented[0].State.value("AvailableMovesByColumn").toObject().value("6").toArray()[0].toObject();
        view.play(offered);
        // Three snapshots in total: one from the start, one from the update and one from the turn
        // change.
        QVERIFY(TestLoop::wait_for([&] { return view.presented.size() == 3; }));
        const auto moves = f.server->frames_of(MessageType::BACKGAMMON_GAME_MOVE);
        QCOMPARE(int(moves.size()), 1);
        // Checks the shape of the payload as well as its arrival: the move must go out with
        // exactly six fields.
        QCOMPARE(moves[0].env.data.size(), 6);
        QCOMPARE(moves[0].env.player_id, me);
        // The update replaced the state; the turn change then changed it in place.
        QCOMPARE(changed.count(), 1);
        QCOMPARE(gm->Match->last_apply, QString("turn"));
        // The turn is checked in two places, the session's own state under BoardState and the
        // presented snapshot under Game, since an in-place change could reach one and not the
        // other.
        QCOMPARE(gm->Match->current().value("BoardState").toObject().value("CurrentTurn").toString(), QString("AI_bot"));
        QCOMPARE(view.presented[2].State.value("Game").toObject().value("CurrentTurn").toString(), QString("AI_bot"));
        QCOMPARE(toasts, QStringList({"حرکتی با تاس 3، 5 ممکن نیست"}));

        // Resignation: the conclusion is stamped once and the snapshot carries the result.
        QList<QJsonObject> concluded;
        // Listening on all three game services catches a conclusion that is wrongly announced by a
        // service that does not hold the game.
        for (GameServiceBase *s : std::initializer_list<GameServiceBase *>{gm->Backgammon, gm->Ludo, gm->Snl})
            connect(s, &GameServiceBase::game_concluded, this, [&](const QJsonObject &m) { concluded << m; });
        QSignalSpy snapshot(gm->PlayerState, &PlayerState::changed);
        gm->Backgammon->send_resignation();
        QVERIFY(TestLoop::wait_for([&] { return concluded.size() == 1 && snapshot.count() == 1; }));
        // Gives a second conclusion time to show up before the count is checked again; the wait
        // above returns as soon as the first one is there.
        TestLoop::pump(30);
        QCOMPARE(concluded.size(), 1);
        const QJsonObject mark = concluded[0].value(PlayerState::RESULT_MARK_KEY).toObject();
        QVERIFY(!mark.isEmpty());
        QCOMPARE(concluded[0].value("GameId").toString(), game_id);
        QVERIFY(!gm->Backgammon->is_in_game());
        // The mark stamped on the conclusion is the link to the player state: with it, a screen
        // can tell whether the loaded statistics already include this result.
        QVERIFY(gm->PlayerState->result_in_snapshot(mark));
        QCOMPARE(gm->PlayerState->stats_get("backgammon")->Cups.CurrentCups, qint64(115));

        // A repeated conclusion of that game ends nothing that is now being played.
        gm->Ludo->adopt_restored_game("g-next");
        server->push_foreign_conclusion(game_id);
        QSignalSpy received(gm->Ludo, &GameServiceBase::conclusion_received);
        // Waiting for conclusion_received proves that the message reached the service. Without it,
        // the unchanged id could just mean that nothing had arrived yet.
        QVERIFY(TestLoop::wait_for([&] { return received.count() == 1; }));
        QCOMPARE(gm->Ludo->current_game_id, QString("g-next"));
        QCOMPARE(concluded.size(), 1);
    }

    // Loses the connection during a Ludo game and checks that the server's prompt leads back into
    // the same game.
    void drop_mid_match_prompts_and_restores()
    {
        QVERIFY(signed_in());
        GameManager *gm = f.gm.get();
        QCOMPARE(gm->Matchmaking->start_matchmaking("Ludo").value("ok").toBool(), true);
        QVERIFY(TestLoop::wait_for([&] { return gm->Ludo->is_in_game(); }));
        const QString game_id = gm->Ludo->current_game_id;
        QSignalSpy prompts(gm->Restoration, &GameRestorationNetService::restore_prompt_received);
        QSignalSpy entered(gm->Restoration, &GameRestorationNetService::enter_match);
        f.server->close_connection(1001);
        QVERIFY(TestLoop::step_until([&] { return prompts.count() == 1; }, 15.0));
        // The game manager rejoins at once (a service holds the game); an answer given
        // again enters it again.
        gm->Restoration->choose_restore(prompts.at(0).at(0).toJsonObject().value("GameId").toString(), true);
        // At least one rather than exactly one, because the manager's own rejoin and this explicit
        // answer can both enter the match.
        QVERIFY(TestLoop::wait_for([&] { return entered.count() >= 1; }));
        QCOMPARE(entered.at(0).at(0).toString(), game_id);
        QCOMPARE(entered.at(0).at(1).toString(), QString("Ludo"));
        // The backgammon session had no match: it asked for nothing.
        QCOMPARE(int(f.server->frames_of(MessageType::GET_GAME_STATE).size()), 0);
    }

    void logout_builds_fresh_services_and_clears_the_player_state()
    {
        QVERIFY(signed_in());
        GameManager *gm = f.gm.get();
        gm->Matchmaking->start_matchmaking("Backgammon");
        QVERIFY(TestLoop::wait_for([&] { return gm->Backgammon->is_in_game(); }));
        // A balance other than zero is set first, so that reading 0 coins after the logout proves
        // it was cleared.
        gm->PlayerState->apply_balance(500, 5);
        // QPointer turns null when its object is deleted. The same three pointers therefore show
        // first that the services were replaced and later that the old ones are gone.
        QPointer<BackgammonGameService> old_backgammon = gm->Backgammon;
        QPointer<MatchSession> old_match = gm->Match;
        QPointer<LobbyNetService> old_lobby = gm->Lobby;
        gm->logout();
        QVERIFY(gm->Backgammon && gm->Backgammon != old_backgammon.data());
        QVERIFY(gm->Match && gm->Match != old_match.data());
        QVERIFY(!gm->Backgammon->is_in_game());
        QVERIFY(!gm->Lobby->is_in_lobby());
        QVERIFY(!gm->Match->is_active());
        QCOMPARE(gm->PlayerState->balance.value("Coins").toInteger(), qint64(0));
        QVERIFY(!gm->PlayerState->has_loaded);
        // Lets deferred deletions run, as the old services need not be destroyed by the time
        // logout() returns.
        TestLoop::pump(20);
        QVERIFY(!old_backgammon && !old_match && !old_lobby);
        // One subscription per message type and service: the old ones are gone.
        QCOMPARE(gm->Network->handler_count(MessageType::GAME_SESSION_START), 2);
        QCOMPARE(gm->Network->handler_count(MessageType::GAME_CONCLUSION), 3);
        QCOMPARE(gm->Network->handler_count(MessageType::ERROR), 5);
    }

    void sign_in_warms_the_player_state_once()
    {
        // Authentication is deliberately not awaited here: the load below has to overlap the one
        // that the sign-in starts.
        f.sign_in();
        // A screen asks while the warm-up's load is on its way: one set of calls.
        auto screen = TaskRunner::start(f.gm->PlayerState->ensure_loaded());
        // Both conditions are needed, since the screen's own task and the statistics finish
        // separately.
        QVERIFY(TestLoop::step_until([&] { return *screen && f.gm->PlayerState->statistics_loaded; }, 30.0));
        QVERIFY(f.gm->PlayerState->has_loaded);
        // Two loads that did not share their work would show up as 2 requests on these paths.
        QCOMPARE(f.backend->count("GET", "/me/wallet"), 1);
        QCOMPARE(f.backend->count("GET", "/me/progression"), 1);
        QCOMPARE(f.backend->count("GET", "/me/stats"), 1);
        QCOMPARE(f.backend->count("GET", "/me/profile"), 1);
        QCOMPARE(f.gm->PlayerState->balance.value("Coins").toInteger(), qint64(1200));
        f.gm->logout();
        QVERIFY(!f.gm->PlayerState->has_loaded);
        QCOMPARE(f.gm->PlayerState->balance.value("Coins").toInteger(), qint64(0));
    }

    void friend_lobby_to_a_ludo_start()
    {
        QVERIFY(signed_in());
        GameManager *gm = f.gm.get();
        QSignalSpy all_ready(gm->Lobby, &LobbyNetService::all_players_ready);
        QSignalSpy started(gm->Lobby, &LobbyNetService::game_session_started);
        gm->Lobby->create_lobby("friend_invite", "invite-1", 100, "Ludo");
        // Waits until the other seat is ready, so that set_ready(true) below is what completes the
        // lobby and brings the start.
        QVERIFY(TestLoop::wait_for([&] { return gm->Lobby->get_other_player().value("IsReady").toBool(); }));
        // The lobby names the signed-in player.
        QCOMPARE(f.server->frames_of(MessageType::CREATE_LOBBY)[0].env.data.value("CreatorDisplayName").toString(),
                 gm->MyDisplayName);
        QVERIFY(!gm->MyDisplayName.isEmpty());
        QVERIFY(gm->Lobby->is_host());
        gm->Lobby->set_ready(true);
        QVERIFY(TestLoop::wait_for([&] { return started.count() == 1 && gm->Ludo->is_in_game(); }));
        QCOMPARE(all_ready.count(), 1);
        const QJsonObject record = started.at(0).at(0).toJsonObject();
        QCOMPARE(record.value("GameType").toString(), QString("Ludo"));
        // The creator of the lobby is player one, which is why the seat index below is 0.
        QCOMPARE(record.value("Player1Id").toString(), gm->MyAccountId);
        QCOMPARE(MatchLeague::game, QString("ludo"));
        QCOMPARE(MatchLeague::seat_index(gm->MyAccountId), 0);
        // Leaving: the server destroys the lobby with its reason.
        QSignalSpy destroyed(gm->Lobby, &LobbyNetService::lobby_destroyed);
        gm->Lobby->leave_lobby("user_left");
        QVERIFY(TestLoop::wait_for([&] { return destroyed.count() == 1; }));
        // The reason differs from the "user_left" sent above, so it must come from the server and
        // is not an echo of the request.
        QCOMPARE(destroyed.at(0).at(0).toJsonObject().value("Reason").toString(), QString("insufficient_players"));
        QVERIFY(!gm->Lobby->is_in_lobby());
    }

    // Needs no sign-in: the route from a notice to the overlay depends on the window given to the
    // game manager.
    void match_notices_go_to_the_screen_overlay()
    {
        QQuickWindow window;
        ToastOverlay overlay;
        // The overlay is found by this object name; renaming it further down is enough to make it
        // unreachable.
        overlay.setObjectName(QStringLiteral("Overlays"));
        overlay.setParentItem(window.contentItem());
        f.gm->set_window(&window);
        MatchToast::match_toast(QStringLiteral("حرکتی با تاس 6 ممکن نیست"));
        MatchToast::match_toast(QStringLiteral("x"), MatchToast::WARNING);
        QCOMPARE(overlay.shown, QStringList({"0:حرکتی با تاس 6 ممکن نیست", "2:x"}));
        // Without an overlay and without a dialog manager nothing is shown, and nothing fails.
        overlay.setObjectName(QStringLiteral("Other"));
        MatchToast::match_toast(QStringLiteral("y"));
        QCOMPARE(overlay.shown.size(), 2);
        // The window and overlay are locals, while the game manager lives on until cleanup, so it
        // must let go of them first.
        f.gm->set_window(nullptr);
    }

    void phase_two_requests_one_quick_start()
    {
        // Set before signing in, because the quick start is requested when authentication
        // succeeds.
        DevFlags::reset_for_test({"--phase=2", "--game=SnakesAndLadders"}, true);
        LogCapture log;
        QVERIFY(signed_in());
        GameManager *gm = f.gm.get();
        QVERIFY(TestLoop::wait_for([&] { return gm->Snl->is_in_game(); }));
        QCOMPARE(gm->DevHarness->last_status(), QString("Started"));
        QCOMPARE(log.count("GameManager: phase-2 dev quick-start for 'SnakesAndLadders'"), 1);
        // A later authentication (a reconnect) asks no more.
        f.server->close_connection(1001);
        // Asking for the second connection as well keeps the first, already authenticated one from
        // satisfying the wait.
        QVERIFY(TestLoop::step_until([&] { return f.server->connection_count() == 2 && f.gm->Network->is_authenticated(); }, 15.0));
        TestLoop::pump(30);
        QCOMPARE(int(f.server->frames_of(MessageType::DEV_QUICK_START).size()), 1);
        // The flags are global and would otherwise start a quick game in whichever test signs in
        // next.
        DevFlags::reset_for_test({}, true);
    }
};

QTEST_MAIN(TestGameManagerMatch)
#include "test_game_manager_match.moc"
