#include "gm_fixture.h"

#include "shared/ui/navigation/scene_router.h"
#include "core/services/achievement_net_service.h"
#include "core/services/backgammon_game_service.h"
#include "core/services/chat_net_service.h"
#include "core/services/game_restoration_net_service.h"
#include "core/services/lobby_net_service.h"
#include "core/services/ludo_game_service.h"
#include "core/services/matchmaking_net_service.h"
#include "core/services/presence_net_service.h"
#include "core/services/reward_net_service.h"
#include "core/services/snl_game_service.h"
#include "shared/ui/callable.h"
#include "shared/ui/dialogs/dialog_manager.h"
#include "shared/ui/dialogs/toast_stack.h"
#include "shared/ui/navigation/routes.h"
#include "support/window_fixture.h"
#include "shared/ui/ui_parts.h"
#include "shared/ui/ui_tree.h"
#include "support/log_capture.h"
#include "support/match_records.h"
#include "support/match_server.h"

#include <QSignalSpy>
#include <QtQml/qqmlextensionplugin.h>

// A statically linked QML module has to be imported explicitly, or its types are not available
// when the dialogs are loaded.
Q_IMPORT_QML_PLUGIN(Torva_Ui_DialogsPlugin)

namespace {

// Builds the source of an empty screen that can be recognised by name: stand_in("HomeScreen")
// gives an Item whose objectName is "HomeScreen".
QByteArray stand_in(const char *name)
{
    return QByteArray("import QtQuick\nItem { objectName: \"") + name + "\" }";
}

// Stores what it is configured with and does nothing on its own, so the test decides when join is
// called. The property names are part of the contract with the tests, which read prompt and join
// directly.
const QByteArray RESTORE_DIALOG = R"(import QtQuick
Item {
    objectName: "RestoreGameDialog"
    property var prompt
    property var join
    property var resign
    function configure(p, on_join, on_resign) { prompt = p; join = on_join; resign = on_resign }
    function handle_back() {}
})";

// Neither configure function calls on_complete, so a shown toast never finishes by itself and a
// following one stays queued. A claim of "wins" with 10 coins, 2 gems and 5 xp would get the title
// "wins:10/2/5".
const QByteArray ACHIEVEMENT_TOAST = R"(import QtQuick
Item {
    width: 400; height: 120
    property string title: ""
    property var done
    property var tapped
    function configure_earned(t, on_tapped, on_complete) { title = t; tapped = on_tapped; done = on_complete }
    function configure_claimed(t, coins, gems, xp, on_complete) { title = t + ":" + coins + "/" + gems + "/" + xp; done = on_complete }
})";

// Presses a button the way a screen would, by invoking the callable's "call" method by name with
// an empty argument list.
void call(QObject *callable)
{
    QMetaObject::invokeMethod(callable, "call", Q_ARG(QVariantList, {}));
}

} // namespace

// The game manager between the scripted match server and stand-in screens: the kept
// session start, the search marks, conclusions, restoration, achievement notices and
// what logout leaves behind.
class TestGameManagerRouting : public QObject
{
    Q_OBJECT
    GmFixture f;
    // Refers to the fixture's server and is therefore reset before the fixture stops.
    std::unique_ptr<MatchServer> server;
    // Owns the window that both the dialog manager and the game manager work on, so it is the last
    // thing cleanup releases.
    std::unique_ptr<WindowFixture> ui;

    GameManager *gm() const { return f.gm.get(); }

    // Gives an empty string when there is no screen, so a wait can poll it during a scene change
    // without a null check.
    QString screen() const
    {
        QQuickItem *s = UiTree::current_screen(ui->window);
        return s ? s->objectName() : QString();
    }

    // In child order, so last() is the dialog added most recently. One that is being removed may
    // still be listed, which is why some tests ask is_removing instead of counting.
    QList<QQuickItem *> dialogs() const { return DialogManager::Instance()->Overlay()->childItems(); }

    // Achievement toasts carry their text in a title property, others in a child named ToastLabel.
    // A toast with neither is left out, so the list can be shorter than the stack.
    QStringList toast_texts() const
    {
        QStringList out;
        for (QQuickItem *t : DialogManager::Instance()->toast_stack()->toasts()) {
            if (ToastStack::is_achievement_toast(t))
                out << t->property("title").toString();
            else if (QQuickItem *label = UiParts::find_item(t, QStringLiteral("ToastLabel")))
                out << label->property("text").toString();
        }
        return out;
    }

    // A session start pushed by the server, as a lobby or matchmaking would end.
    QString start_game(const QString &type = QStringLiteral("Backgammon"))
    {
        // The spy exists before the push, so the signal cannot be missed. On a timeout the
        // function returns an empty id, which callers can check.
        QSignalSpy started(gm()->Lobby, &LobbyNetService::game_session_started);
        const QString id = server->start_game(type, gm()->MyAccountId);
        if (!TestLoop::wait_for([&] { return started.count() == 1; }))
            return {};
        // The lobby signals before the game service has taken the id. The extra turns of the loop
        // let the remaining handlers finish, so callers can rely on current_game_id.
        TestLoop::pump(10);
        return id;
    }

    // Drops the socket mid-game and waits for the client to return authenticated.
    bool drop_and_return()
    {
        // Counted before closing, because the client may still report AUTHENTICATED for the old
        // connection right after the close. Only a higher count together with that state means it
        // is back.
        const int before = f.server->connection_count();
        f.server->close_connection(1001);
        return TestLoop::step_until([&] {
            return f.server->connection_count() > before && gm()->Network->state() == NetworkClient::AUTHENTICATED;
        }, 20.0);
    }

private slots:
    void initTestCase() { TestLoop::init_test_env(); }

    void init()
    {
        // The order matters: scenes are registered before a route is opened, and the dialog
        // manager and window are in place before the sign-in, so messages that follow
        // authentication already find somewhere to appear.
        QVERIFY(f.start());
        server = std::make_unique<MatchServer>(*f.server);
        ui = std::make_unique<WindowFixture>();
        ui->add_scene("scenes/home/home", stand_in("HomeScreen"));
        ui->add_scene("scenes/login/login", stand_in("LoginScreen"));
        ui->add_scene(routes::ACHIEVEMENTS, stand_in("AchievementsScreen"));
        ui->add_scene(routes::BACKGAMMON_MATCH, stand_in("BackgammonMatch"));
        ui->add_scene(routes::LUDO_MATCH, stand_in("LudoMatch"));
        ui->add_scene(routes::SNL_MATCH, stand_in("SnlMatch"));
        ui->add_scene(routes::BACKGAMMON_MATCH_LIVING, stand_in("BackgammonMatchLiving"));
        ui->add_scene(routes::RESTORE_GAME_DIALOG, RESTORE_DIALOG);
        ui->add_scene(routes::ACHIEVEMENT_TOAST, ACHIEVEMENT_TOAST);
        DialogManager::start(ui->window.data());
        QVERIFY(SceneRouter::change_scene(ui->window.data(), "scenes/home/home"));
        gm()->set_window(ui->window.data());
        f.sign_in();
        QVERIFY(f.until_authenticated(20.0));
    }

    void cleanup()
    {
        // Done here rather than in the test that sets the flags, so they are also cleared when
        // that test stops at a failed check.
        DevFlags::reset_for_test({}, true);
        DialogManager::stop();
        server.reset();
        f.stop();
        // Comes after f.stop(), so the window outlives the game manager that was given it.
        ui.reset();
    }

    void services_in_dispatch_order()
    {
        // The lobby hears the start before the backgammon service takes its game id, so
        // the start is kept; a conclusion then ends it.
        QCOMPARE(gm()->Chat->sender_name(), QStringLiteral("Sara"));
        QVERIFY(gm()->Rewards && gm()->Presence && gm()->Emotes && gm()->Avatars && gm()->AchievementService
                && gm()->AchievementNotifications);
        const QString id = start_game();
        QVERIFY(!id.isEmpty());
        // Kept although the backgammon service now holds the same id, which works because the
        // lobby's handler ran before that id was set.
        QCOMPARE(gm()->PendingSessionStart.value("GameId").toString(), id);
        QCOMPARE(gm()->Backgammon->current_game_id, id);
        server->push(MessageType::ERROR, QJsonObject{{"ErrorCode", "MATCHMAKING_UNAVAILABLE"}, {"Description", "x"}});
        server->push_foreign_conclusion(id);
        QVERIFY(TestLoop::wait_for([&] { return gm()->PendingSessionStart.isEmpty(); }));
        // Once ended, the same start sent again is not kept, and a take gives nothing.
        server->push(MessageType::GAME_SESSION_START, MatchRecords::backgammon_start(id, MatchRecords::Seats{}, "p1"));
        // Absence cannot be waited for, so the loop runs long enough for the message to arrive and
        // be ignored.
        TestLoop::pump(40);
        QVERIFY(gm()->PendingSessionStart.isEmpty());
        QVERIFY(gm()->take_pending_session_start().isEmpty());
    }

    void kept_start_and_search_marks()
    {
        const QString id = start_game();
        // Sent again while its game is held (after a reconnect, say): not kept anew.
        gm()->PendingSessionStart = QJsonObject();
        server->push(MessageType::GAME_SESSION_START, MatchRecords::backgammon_start(id, MatchRecords::Seats{}, "p1"));
        TestLoop::pump(40);
        QVERIFY(gm()->PendingSessionStart.isEmpty());
        // Leaving clears the held id, and the very same message now counts as a new start. This
        // shows that the held id is what blocks it, not the repetition.
        gm()->Backgammon->leave();
        server->push(MessageType::GAME_SESSION_START, MatchRecords::backgammon_start(id, MatchRecords::Seats{}, "p1"));
        QVERIFY(TestLoop::wait_for([&] { return !gm()->PendingSessionStart.isEmpty(); }));
        gm()->Backgammon->leave();
        // Taken once.
        QCOMPARE(gm()->take_pending_session_start().value("GameId").toString(), id);
        QVERIFY(gm()->take_pending_session_start().isEmpty());

        // A newer search makes a kept start stale.
        start_game();
        // Lets time pass between the start and the search, as staleness is decided by comparing
        // their timestamps.
        TestLoop::step(0.2);
        // Keeps the search open. An automatic match would bring a fresh start and replace the
        // stale one under test.
        server->auto_match = false;
        QVERIFY(gm()->Matchmaking->start_matchmaking("Backgammon").value("ok").toBool());
        QVERIFY(gm()->SearchStartedAtMs >= gm()->PendingSessionStartAtMs);
        LogCapture log;
        QVERIFY(gm()->take_pending_session_start().isEmpty());
        QCOMPARE(log.matching("GameManager: dropped a stale pending GameSessionStart").size(), 1);

        // While a match screen is shown, a start is not kept.
        QVERIFY(SceneRouter::change_scene(ui->window.data(), routes::LUDO_MATCH));
        start_game(QStringLiteral("Ludo"));
        QVERIFY(gm()->PendingSessionStart.isEmpty());
    }

    void restore_through_the_dialog()
    {
        const QString id = start_game();
        // Nothing holds the game any more (the app was restarted, say): the prompt asks.
        gm()->Backgammon->leave();
        QVERIFY(drop_and_return());
        QVERIFY(TestLoop::wait_for([&] { return !dialogs().isEmpty(); }));
        QQuickItem *dialog = dialogs().last();
        QCOMPARE(dialog->objectName(), QStringLiteral("RestoreGameDialog"));
        QCOMPARE(dialog->property("prompt").toMap().value("GameId").toString(), id);
        // A second prompt for the same game opens nothing.
        server->push(MessageType::GAME_RESTORE_PROMPT, MatchRecords::restore_prompt(id, "Backgammon", "ربات"));
        // The prompt carries the id the open dialog already shows, so the number of dialogs must
        // stay at one.
        TestLoop::pump(40);
        QCOMPARE(dialogs().size(), 1);

        call(dialog->property("join").value<QObject *>());
        QVERIFY(TestLoop::wait_for([&] { return screen() == u"BackgammonMatch"; }));
        QCOMPARE(gm()->Backgammon->current_game_id, id);
        QCOMPARE(gm()->CurrentMatchGameType, QStringLiteral("backgammon"));
        // The kept start belongs to the game just entered. Left behind, it could open the same
        // match again.
        QVERIFY(gm()->PendingSessionStart.isEmpty());

        // Joined again while that match is on screen: the state is asked, the screen stays.
        QQuickItem *shown = UiTree::current_screen(ui->window);
        gm()->Restoration->choose_restore(id, true);
        // One frame in total, so the first join, which opened the screen, asked for no state.
        // Counts are cumulative, hence 2 after the next join.
        QVERIFY(TestLoop::wait_for([&] { return f.server->frames_of(MessageType::GET_GAME_STATE).size() == 1; }));
        TestLoop::pump(20);
        QCOMPARE(UiTree::current_screen(ui->window), shown);

        // The same on the living board's scene.
        QVERIFY(SceneRouter::change_scene(ui->window.data(), routes::BACKGAMMON_MATCH_LIVING));
        shown = UiTree::current_screen(ui->window);
        gm()->Restoration->choose_restore(id, true);
        QVERIFY(TestLoop::wait_for([&] { return f.server->frames_of(MessageType::GET_GAME_STATE).size() == 2; }));
        TestLoop::pump(20);
        QCOMPARE(UiTree::current_screen(ui->window), shown);
    }

    void restore_outcomes()
    {
        // Held by a service: rejoined without a dialog.
        const QString id = start_game();
        LogCapture log;
        QVERIFY(drop_and_return());
        // The join goes out although nobody answered a prompt, because the backgammon service
        // still holds the game.
        QVERIFY(TestLoop::wait_for([&] { return f.server->frames_of(MessageType::JOIN_EXISTING_GAME).size() == 1; }));
        QCOMPARE(log.count(QStringLiteral("GameManager: restore prompt for the game in progress %1 - rejoining silently").arg(id)), 1);
        QVERIFY(dialogs().isEmpty());
        QVERIFY(TestLoop::wait_for([&] { return screen() == u"BackgammonMatch"; }));

        // Refused: the alert. Resigned: the toast. An unknown type: the warning, no change.
        QVERIFY(SceneRouter::change_scene(ui->window.data(), "scenes/home/home"));
        server->restore_refusal = QStringLiteral("بازی پیدا نشد");
        gm()->Restoration->choose_restore(id, true);
        QVERIFY(TestLoop::wait_for([&] { return !dialogs().isEmpty(); }));
        QVERIFY(UiParts::find_item(dialogs().last(), QStringLiteral("TitleLabel")) == nullptr
                || UiParts::find_item(dialogs().last(), QStringLiteral("TitleLabel"))->property("text").toString()
                       == QStringLiteral("بازگردانی بازی ناموفق بود"));
        // Lifts the refusal, so the resignation that follows is answered normally.
        server->restore_refusal = QString();
        // False as the second argument declines the game, which counts as resigning from it.
        gm()->Restoration->choose_restore(id, false);
        QVERIFY(TestLoop::wait_for([&] { return toast_texts().contains(QStringLiteral("از بازی انصراف دادید")); }));
        gm()->Backgammon->leave();
        // Emitted directly to feed in a type no scene exists for. The slots run during the emit,
        // so the toast can be checked on the next line without waiting.
        emit gm()->Restoration->enter_match(QStringLiteral("g-x"), QStringLiteral("Chess"));
        QVERIFY(toast_texts().contains(QStringLiteral("نوع بازی پشتیبانی نمی‌شود")));
        QCOMPARE(screen(), QStringLiteral("HomeScreen"));
    }

    void developer_phase_two_and_auto_restore()
    {
        // Phase 2: the quick start's session start goes straight to its match scene.
        DevFlags::reset_for_test({"--phase=2", "--game=Ludo", "--autorestore"}, true);
        QVERIFY(drop_and_return());
        QVERIFY(TestLoop::wait_for([&] { return screen() == u"LudoMatch"; }));
        // Opening the match scene must use up the kept start, or it would remain for the next
        // screen to take.
        QVERIFY(gm()->PendingSessionStart.isEmpty());
        const QString id = server->last_game_id();
        QCOMPARE(gm()->Ludo->current_game_id, id);

        // Auto-restore in a debug build: a game no service holds is joined without a dialog.
        QVERIFY(SceneRouter::change_scene(ui->window.data(), "scenes/home/home"));
        // Without this the silent rejoin of a held game would give the same result, and the
        // auto-restore flag would not be tested.
        gm()->Ludo->leave();
        QVERIFY(drop_and_return());
        QVERIFY(TestLoop::wait_for([&] { return screen() == u"LudoMatch"; }));
        QVERIFY(dialogs().isEmpty());
        QCOMPARE(gm()->CurrentMatchGameType, QStringLiteral("ludo"));
    }

    void conclusion_closes_the_restore_dialog()
    {
        start_game();
        gm()->Backgammon->leave();
        QVERIFY(drop_and_return());
        QVERIFY(TestLoop::wait_for([&] { return !dialogs().isEmpty(); }));
        // Tracked with QPointer because closing may delete the item while the wait below is still
        // polling it.
        QPointer<QQuickItem> dialog = dialogs().last();
        // Another game's conclusion leaves it; one without a game id closes it.
        server->push_foreign_conclusion(QStringLiteral("g-other"));
        TestLoop::pump(40);
        QVERIFY(dialog && !UiTree::is_removing(dialog));
        server->push_foreign_conclusion(QString());
        // Closed means either already deleted or marked as being removed, since the item can
        // outlive the request to close it.
        QVERIFY(TestLoop::wait_for([&] { return !dialog || UiTree::is_removing(dialog); }));
    }

    void achievement_notices()
    {
        server->push(MessageType::ACHIEVEMENT_EARNED, MatchRecords::achievement("wins", 1, QStringLiteral("برنده")));
        QVERIFY(TestLoop::wait_for([&] { return toast_texts().contains(QStringLiteral("برنده")); }));
        QQuickItem *toast = nullptr;
        // Other toasts, such as the one for the connection, can be on the same stack, so the
        // achievement toast is picked by kind rather than by position.
        for (QQuickItem *t : DialogManager::Instance()->toast_stack()->toasts())
            if (ToastStack::is_achievement_toast(t))
                toast = t;
        QVERIFY(toast);
        call(toast->property("tapped").value<QObject *>());
        QCOMPARE(screen(), QStringLiteral("AchievementsScreen"));
        // Tapping the toast opens the achievements but claims nothing, so the entry stays pending
        // until the claim is answered.
        QCOMPARE(gm()->AchievementService->pending_count(), 1);
        gm()->AchievementService->send_claim_request("wins", 1);
        QVERIFY(TestLoop::wait_for([&] { return gm()->AchievementService->pending_count() == 0; }));
        // The claimed toast waits behind the earned one.
        QVERIFY(TestLoop::wait_for([&] { return DialogManager::Instance()->achievement_queue_size() == 1; }));
    }

    // Logs out with as much unfinished as possible: a kept start, an open restore dialog and a
    // running search. Then a second account signs in to show that none of it carries over.
    void logout_leaves_nothing()
    {
        const QString id = start_game();
        gm()->Backgammon->leave();
        QVERIFY(drop_and_return());
        QVERIFY(TestLoop::wait_for([&] { return !dialogs().isEmpty(); }));
        QPointer<QQuickItem> dialog = dialogs().last();
        QVERIFY(!gm()->PendingSessionStart.isEmpty());
        // Without an automatic match the search is still running at logout, so there is something
        // to cancel.
        server->auto_match = false;
        QVERIFY(gm()->Matchmaking->start_matchmaking("Backgammon").value("ok").toBool());
        QPointer<ChatNetService> old_chat = gm()->Chat;
        QPointer<AchievementNetService> old_achievements = gm()->AchievementService;
        // Attached to the service of the first account. It records whether that object still
        // reacts to messages meant for the second.
        QSignalSpy old_heard(old_achievements.data(), &AchievementNetService::achievement_earned);

        gm()->logout();
        QVERIFY(gm()->PendingSessionStart.isEmpty());
        QVERIFY(!dialog || UiTree::is_removing(dialog));
        QVERIFY(gm()->Chat != old_chat && gm()->AchievementService != old_achievements);
        QCOMPARE(gm()->Chat->sender_name(), QString());
        QVERIFY(gm()->Backgammon->current_game_id.isEmpty());
        // The cancel has to reach the server although the services behind the search are being
        // replaced, or the player would stay queued.
        QVERIFY(TestLoop::wait_for([&] { return f.server->frames_of(MessageType::CANCEL_MATCHMAKING).size() == 1; }));
        // A second account: its services start empty and the old ones hear nothing.
        f.backend->add_account("ali@example.com", "secret2", "Ali", "ali");
        const auto r = TaskRunner::run(gm()->Auth->login("ali@example.com", "secret2"));
        // If the login fails, value_or yields an empty object rather than a crash.
        gm()->on_logged_in(r.value_or(QJsonObject{}).value("login").toObject());
        QVERIFY(f.until_authenticated(20.0));
        QCOMPARE(gm()->Chat->sender_name(), QStringLiteral("Ali"));
        QVERIFY(gm()->take_pending_session_start().isEmpty());
        server->push(MessageType::ACHIEVEMENT_EARNED, MatchRecords::achievement("wins", 1));
        // The new service hearing the message makes the zero below meaningful: it was delivered,
        // just not to the old object.
        QVERIFY(TestLoop::wait_for([&] { return gm()->AchievementService->pending_count() == 1; }));
        QCOMPARE(old_heard.count(), 0);
        Q_UNUSED(id);
    }
};

QTEST_MAIN(TestGameManagerRouting)
#include "test_game_manager_routing.moc"
