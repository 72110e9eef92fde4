#include "core/dev_flags.h"
#include "core/local_prefs.h"
#include "core/services/lobby_net_service.h"
#include "core/services/matchmaking_net_service.h"
#include "living/snakes_and_ladders/snl_match_living_controller.h"
#include "match/match_scenes.h"
#include "screens/account/auth_shell.h"
#include "screens/home/home_screen.h"
#include "screens/lobby/invite_dialog.h"
#include "screens/lobby/invite_notification_controller.h"
#include "screens/lobby/lobby_card.h"
#include "screens/lobby/waiting_room_screen.h"
#include "screens/screen_checks.h"
#include "shared/ui/b_currency_pill.h"
#include "shared/ui/navigation/routes.h"
#include "support/first_offered.h"

#include <QQmlContext>
#include <QSignalSpy>
#include <QTest>

using namespace ScreenChecks;
using MT = MessageType;

// The road a person takes from the app's start, on Xvfb with the app's window and start-up
// against the local service: the login screen → guest → home → Practice → the selector → a difficulty → a game's
// card → the waiting room with the bot → 3-2-1 → the match, played to the end by the
// first offered move → the result → Continue → home with the balance the service credited.
// Each screen on the road is kept as a picture.
class TestJourney : public QObject
{
    Q_OBJECT
    std::unique_ptr<ScreenFixture> fx;

    HomeScreen *home() const { return fx->screen_as<HomeScreen>(); }
    WaitingRoomScreen *room() const { return fx->screen_as<WaitingRoomScreen>(); }
    QUrl shown_scene() const
    {
        QQuickItem *s = fx->screen();
        return s && qmlContext(s) ? qmlContext(s)->baseUrl() : QUrl();
    }
    bool in_match(const QString &game) const { return shown_scene() == SceneRegistry::url(match_scenes::path_for(game)); }
    // The shown item of that name (several scenes keep a hidden one of the same name).
    static QQuickItem *visible_named(QQuickItem *root, const QString &name)
    {
        for (QQuickItem *child : root->childItems()) {
            if (!child->isVisible() || UiTree::is_removing(child))
                continue;
            if (child->objectName() == name)
                return child;
            if (QQuickItem *hit = visible_named(child, name))
                return hit;
        }
        return nullptr;
    }
    qint64 service_coins() const { return fx->store().wallet(fx->gm->MyAccountId).coin; }
    void click_named(const char *name)
    {
        QQuickItem *it = fx->item(QString::fromLatin1(name));
        QVERIFY2(it, name);
        fx->click(it);
    }

    // From the login screen the start-up shows, the guest button, and home by the login
    // screen's own navigation with the balances the service holds.
    void reach_home(const QString &tag)
    {
        QVERIFY(fx->until([&] { return arrived(*fx, "AuthShell"); }, 10.0));
        auto *shell = fx->screen_as<AuthShell>();
        QVERIFY(shell && shell->login_panel());
        fx->step(1.0);
        QVERIFY(shell->login_panel()->isVisible());
        fx->shot(QStringLiteral("journey_%1_0_login.png").arg(tag));
        QVERIFY(!fx->gm->IsLoggedIn);
        fx->click(fx->item_in(shell->login_panel(), QStringLiteral("GuestButton")));
        QVERIFY(fx->until([&] { return arrived(*fx, "HomeScreen"); }, 20.0));
        QVERIFY(fx->gm->IsLoggedIn);
        QVERIFY(fx->until([&] { return fx->gm->Network->is_authenticated() && fx->gm->PlayerState->has_loaded; }, 30.0));
        fx->step(0.6);
        QCOMPARE(home()->coins_text(), BCurrencyPill::format_amount(service_coins()));
    }

    // The saved preference, as prefs.cfg holds it on disk.
    static QString prefs_file()
    {
        QFile f(LocalPrefs::path());
        return f.open(QIODevice::ReadOnly) ? QString::fromUtf8(f.readAll()) : QString();
    }

    // The game's match, from its first state to its end, pressing the first thing offered
    // each turn through the client's game service; the conclusion.
    template <class Service> QJsonObject play_to_the_end(Service *service, FirstOffered::Seen &seen)
    {
        QSignalSpy concluded(service, &GameServiceBase::game_concluded);
        const QString me = fx->gm->MyAccountId;
        int intents = 0;
        const bool ended = TestLoop::step_until(
            [&] {
                if (seen.count > 0)
                    intents += FirstOffered::play(*service, seen, me) ? 1 : 0;
                return concluded.count() > 0;
            },
            3600.0, 0.1);
        if (!ended || intents == 0 || !seen.problems.isEmpty()) {
            qWarning() << "ended" << ended << "intents" << intents << "problems" << seen.problems;
            return {};
        }
        return concluded.first().first().toJsonObject();
    }

    // at_result: checks of the match screen once the result offers Continue.
    template <class Service>
    void practice_against_the_bot(const QString &game, const char *card, Service *service, const QString &tag,
                                  const std::function<void()> &at_result = {})
    {
        reach_home(tag);
        fx->shot(QStringLiteral("journey_%1_1_home.png").arg(tag));
        const qint64 before = service_coins();

        click_named("PracticeButton");
        QVERIFY(fx->until([&] { return arrived(*fx, "GameSelectorScreen"); }, 10.0));
        fx->step(0.9);
        QCOMPARE(text(*fx, "TitleLabel"), QStringLiteral("بازی تمرینی"));
        click_named("HardButton");
        QCOMPARE(LocalPrefs::get_string("practice", "difficulty"), QStringLiteral("hard"));
        QVERIFY2(prefs_file().contains(QStringLiteral("hard")), qPrintable(prefs_file()));
        fx->shot(QStringLiteral("journey_%1_2_selector.png").arg(tag));

        FirstOffered::Seen seen;
        QObject context;
        FirstOffered::follow(&context, service, seen);
        fx->click(fx->item_in(fx->item(QString::fromLatin1(card)), QStringLiteral("PlayButton")));
        QVERIFY(fx->until([&] { return room() != nullptr; }, 10.0));
        auto *seat2 = qobject_cast<LobbyCard *>(fx->item(QStringLiteral("LobbyCard2")));
        QVERIFY(seat2);
        QVERIFY(fx->until([&] { return room() && room()->countdown_visible(); }, 10.0));
        QVERIFY(!room()->opponent_name().isEmpty()); // the bot, seated
        fx->shot(QStringLiteral("journey_%1_3_waiting_room.png").arg(tag));
        QVERIFY(fx->until([&] { return in_match(game); }, 10.0));
        fx->step(1.0);
        fx->shot(QStringLiteral("journey_%1_4_match.png").arg(tag));

        const QJsonObject end = play_to_the_end(service, seen);
        QVERIFY(!end.isEmpty());
        QQuickItem *cont = nullptr;
        QVERIFY(fx->until([&] {
            cont = visible_named(fx->window->contentItem(), QStringLiteral("ContinueBtn"));
            return cont && cont->isEnabled() && !cont->property("disabled").toBool();
        }, 30.0));
        if (at_result)
            at_result();
        fx->step(1.0);
        fx->shot(QStringLiteral("journey_%1_5_result.png").arg(tag));
        fx->click(cont);
        QVERIFY(fx->until([&] { return arrived(*fx, "HomeScreen"); }, 15.0));
        // Home shows the balance the service holds after the match.
        QVERIFY(fx->until([&] { return home() && home()->coins_text() == BCurrencyPill::format_amount(service_coins()); }, 10.0));
        qInfo() << game << "coins" << before << "->" << service_coins();
        fx->step(0.6);
        fx->shot(QStringLiteral("journey_%1_6_home_again.png").arg(tag));
    }

private slots:
    void initTestCase()
    {
        TestLoop::init_test_env();
        fx = std::make_unique<ScreenFixture>();
    }
    void init()
    {
        fx->reset();
        clear_toasts();
        QFile::remove(LocalPrefs::path());
    }
    void cleanup() { end_play(*fx, fx->gm->MyAccountId); }
    void cleanupTestCase() { fx.reset(); }

    // Backgammon's boards chosen for one road (the living board is the default once packaged).
    // Empty: back to the run's own switches.
    void backgammon_boards(const QString &which)
    {
        static const QStringList args = DevFlags::user_args();
        static const bool debug = DevFlags::debug_build();
        if (which.isEmpty())
            DevFlags::reset_for_test(args, debug);
        else
            DevFlags::reset_for_test(args + QStringList{match_scenes::BOARDS_ARG + which}, true);
    }
    void backgammon_against_the_bot()
    {
        backgammon_boards(QStringLiteral("classic"));
        practice_against_the_bot(QStringLiteral("Backgammon"), "BackgammonCard", fx->gm->Backgammon, QStringLiteral("backgammon"));
        backgammon_boards({});
    }
    void living_backgammon_against_the_bot()
    {
        backgammon_boards(QStringLiteral("living"));
        QVERIFY(match_scenes::is_living(QStringLiteral("Backgammon")));
        practice_against_the_bot(QStringLiteral("Backgammon"), "BackgammonCard", fx->gm->Backgammon,
                                 QStringLiteral("backgammon_living"));
        backgammon_boards({});
    }
    // The classic ludo board, by the player's preference (the table would pick the living one).
    void ludo_against_the_bot()
    {
        match_scenes::set_player_prefers_classic(true);
        QCOMPARE(match_scenes::path_for(QStringLiteral("Ludo")), routes::LUDO_MATCH);
        practice_against_the_bot(QStringLiteral("Ludo"), "LudoCard", fx->gm->Ludo, QStringLiteral("ludo"));
    }
    // The living ludo board, as the table picks it by default.
    void ludo_living_against_the_bot()
    {
        QCOMPARE(match_scenes::path_for(QStringLiteral("Ludo")), routes::LUDO_MATCH_LIVING);
        practice_against_the_bot(QStringLiteral("Ludo"), "LudoCard", fx->gm->Ludo, QStringLiteral("ludo_living"));
    }
    // The classic snakes board, by the player's preference (the table would pick the living one).
    void snakes_and_ladders_against_the_bot()
    {
        match_scenes::set_player_prefers_classic(true);
        QCOMPARE(match_scenes::path_for(QStringLiteral("SnakesAndLadders")), routes::SNL_MATCH);
        practice_against_the_bot(QStringLiteral("SnakesAndLadders"), "SnakeLadderCard", fx->gm->Snl, QStringLiteral("snl"));
    }
    // The living snakes board, as the table picks it by default: the result waits until the
    // board has shown the end.
    void snakes_and_ladders_living_against_the_bot()
    {
        QCOMPARE(match_scenes::path_for(QStringLiteral("SnakesAndLadders")), routes::SNL_MATCH_LIVING);
        practice_against_the_bot(QStringLiteral("SnakesAndLadders"), "SnakeLadderCard", fx->gm->Snl,
                                 QStringLiteral("snl_living"), [&] {
                                     auto *match = fx->screen_as<SnlMatchLivingController>();
                                     QVERIFY(match && match->board());
                                     QVERIFY(match->match_concluded());
                                     QVERIFY(match->board()->is_over());
                                     QVERIFY(match->board()->is_settled());
                                 });
    }

    // An online search that finds nobody: the prompt at 60 s, and "bot" plays one.
    void a_search_that_finds_nobody_offers_the_bot()
    {
        reach_home(QStringLiteral("search"));
        click_named("StartGameButton");
        QVERIFY(fx->until([&] { return arrived(*fx, "GameSelectorScreen"); }, 10.0));
        fx->step(0.9);
        fx->click(fx->item_in(fx->item(QStringLiteral("LudoCard")), QStringLiteral("PlayButton")));
        QVERIFY(fx->until([&] { return room() != nullptr; }, 10.0));
        QCOMPARE(text(*fx, "TitleLabel"), QStringLiteral("جستجوی حریف"));
        fx->step(55.0);
        QVERIFY(!fx->top_dialog());
        QVERIFY(fx->until([&] { return fx->top_dialog() != nullptr; }, 10.0));
        fx->shot(QStringLiteral("journey_search_prompt.png"));
        QCOMPARE(dialog_title(*fx), QStringLiteral("حریفی پیدا نشد"));
        QQuickItem *bot = fx->item_in(fx->top_dialog(), QStringLiteral("CenterButton"));
        QCOMPARE(bot ? bot->property("text").toString() : QString(), QStringLiteral("بازی با ربات"));
        QVERIFY2(bot, "the prompt offers no bot");
        fx->click(bot);
        QVERIFY(fx->until([&] { return in_match(QStringLiteral("Ludo")); }, 20.0));
        fx->shot(QStringLiteral("journey_search_bot_match.png"));
    }

    // The friend road: the player invites a friend (a second client of the service) from
    // the invite screen with a stake and both reach the match; then the friend invites and
    // the player accepts from the popup into the match.
    void the_friend_road_both_ways()
    {
        reach_home(QStringLiteral("friend"));
        const QString me = fx->gm->MyAccountId;
        QString nima_id;
        auto nima = friend_client(*fx, me, &nima_id);
        QVERIFY(nima);
        fx->gm->SelectedFriend = QJsonObject{{"TitlePlayerId", nima_id}, {"DisplayName", "نیما"}};
        auto went = TaskRunner::start(SceneRouter::go(fx->screen(), routes::INVITE_FRIENDS));
        QVERIFY(fx->until([&] { return arrived(*fx, "InviteFriendsScreen"); }, 10.0));
        fx->step(0.5);
        click_named("BackgammonButton");
        click_named("Stake2"); // 2,000 (the row's children carry the stakes in reverse)
        fx->shot(QStringLiteral("journey_friend_1_invite.png"));
        click_named("InviteButton");
        QVERIFY(fx->until([&] { return room() != nullptr; }, 10.0));
        QVERIFY(nima->wait_for(MT::FRIEND_INVITE));
        const QJsonObject invite = nima->last(MT::FRIEND_INVITE);
        QCOMPARE(invite.value("GoldAmount").toInt(), 2000);
        const QString lobby = invite.value("LobbyId").toString();
        nima->send(MT::FRIEND_INVITE_RESPONSE, nima_id, QJsonObject{{"InviteId", invite.value("InviteId")}, {"Status", 0}});
        nima->send(MT::JOIN_LOBBY, nima_id, QJsonObject{{"LobbyId", lobby}});
        nima->send(MT::SET_PLAYER_READY, nima_id, QJsonObject{{"LobbyId", lobby}, {"IsReady", true}});
        auto *seat2 = qobject_cast<LobbyCard *>(fx->item(QStringLiteral("LobbyCard2")));
        QVERIFY(fx->until([&] { return seat2 && seat2->current_state() == LobbyCard::Ready; }, 10.0));
        fx->shot(QStringLiteral("journey_friend_2_waiting_room.png"));
        click_named("StartButton");
        QVERIFY(fx->until([&] { return in_match(QStringLiteral("Backgammon")); }, 15.0));
        QVERIFY(nima->wait_for(MT::GAME_SESSION_START));
        fx->step(1.0);
        fx->shot(QStringLiteral("journey_friend_3_match.png"));

        // The other way: the friend's invite, accepted from the popup on the home screen.
        fx->gm->Backgammon->send_resignation();
        QVERIFY(fx->until([&] { return !fx->gm->Backgammon->is_in_game(); }, 15.0));
        QQuickItem *cont = nullptr;
        QVERIFY(fx->until([&] {
            cont = visible_named(fx->window->contentItem(), QStringLiteral("ContinueBtn"));
            return cont && cont->isEnabled() && !cont->property("disabled").toBool();
        }, 30.0));
        fx->click(cont);
        QVERIFY(fx->until([&] { return arrived(*fx, "HomeScreen"); }, 15.0));
        nima->received.clear();
        send_invite(*nima, nima_id, me, QStringLiteral("inv-journey"), 1000, QStringLiteral("Ludo"));
        InviteNotificationController *invites = InviteNotificationController::Instance();
        QVERIFY(fx->until([&] { return invites->popup() != nullptr; }, 10.0));
        fx->step(0.5);
        fx->shot(QStringLiteral("journey_friend_4_popup.png"));
        click_named("AcceptBtn");
        QVERIFY(fx->until([&] { return room() != nullptr; }, 10.0));
        auto *mine = qobject_cast<LobbyCard *>(fx->item(QStringLiteral("LobbyCard1")));
        auto *host = qobject_cast<LobbyCard *>(fx->item(QStringLiteral("LobbyCard2")));
        QVERIFY(fx->until([&] { return mine && host && host->title_player_id() == nima_id; }, 10.0));
        QCOMPARE(mine->title_player_id(), me);
        nima->send(MT::SET_PLAYER_READY, nima_id, QJsonObject{{"LobbyId", "inv-journey"}, {"IsReady", true}});
        QVERIFY(fx->until([&] { return host->current_state() == LobbyCard::Ready; }, 10.0));
        fx->shot(QStringLiteral("journey_friend_5_accepted_room.png"));
        click_named("StartButton");
        QVERIFY(fx->until([&] { return in_match(QStringLiteral("Ludo")); }, 15.0));
        QVERIFY(fx->gm->Ludo->is_in_game());
        fx->step(1.0);
        fx->shot(QStringLiteral("journey_friend_6_match.png"));
    }
};

QTEST_MAIN(TestJourney)
#include "gpu_test_journey.moc"
