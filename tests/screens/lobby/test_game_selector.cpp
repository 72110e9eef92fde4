#include "core/local_prefs.h"
#include "core/services/lobby_net_service.h"
#include "core/services/matchmaking_net_service.h"
#include "match/overlays/rules_popup.h"
#include "screens/lobby/game_card.h"
#include "screens/lobby/game_selector_screen.h"
#include "screens/lobby/waiting_room_screen.h"
#include "screens/screen_checks.h"
#include "support/log_capture.h"

#include <QTest>

using namespace ScreenChecks;

// The game selector in the app's window against the local service: its modes and
// difficulty, its starts with their answers, the failure that comes during the exit, the
// rules popup and back.
class TestGameSelector : public QObject
{
    Q_OBJECT
    std::unique_ptr<ScreenFixture> fx;

    GameSelectorScreen *selector() const { return fx->screen_as<GameSelectorScreen>(); }
    GameCard *card(const char *name) const { return qobject_cast<GameCard *>(fx->item(QString::fromLatin1(name))); }
    UiButton *button(const char *name) const { return qobject_cast<UiButton *>(fx->item(QString::fromLatin1(name))); }

    void sign_in() { QVERIFY(!sign_in_guest(*fx).isEmpty()); }
    void open_selector(const QString &mode)
    {
        fx->gm->Lobby->set_expected_selector_mode(mode);
        fx->open(routes::GAME_SELECTOR);
        QVERIFY(selector());
        fx->step(0.9); // the cards' entries
    }
    void click_play(const char *card_name)
    {
        fx->click(fx->item_in(fx->item(QString::fromLatin1(card_name)), QStringLiteral("PlayButton")));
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

    void each_mode_has_its_title_bar_and_league_strips_data()
    {
        QTest::addColumn<QString>("mode");
        QTest::addColumn<QString>("title");
        QTest::addColumn<bool>("bar");
        QTest::newRow("online") << "online" << "انتخاب بازی" << false;
        QTest::newRow("practice") << "practice" << "بازی تمرینی" << true;
        QTest::newRow("anything else counts as online") << "ranked" << "انتخاب بازی" << false;
    }
    void each_mode_has_its_title_bar_and_league_strips()
    {
        QFETCH(QString, mode);
        QFETCH(QString, title);
        QFETCH(bool, bar);
        sign_in();
        open_selector(mode);
        QCOMPARE(text(*fx, "TitleLabel"), title);
        QCOMPARE(shown(*fx, "FooterBar"), bar);
        for (const char *name : {"BackgammonCard", "LudoCard", "SnakeLadderCard"})
            QCOMPARE(fx->item_in(fx->item(QString::fromLatin1(name)), QStringLiteral("LeagueStrip"))->isVisible(), !bar);
        QCOMPARE(button("OnlineModeButton")->button_pressed(), !bar);
        QCOMPARE(button("PracticeModeButton")->button_pressed(), bar);
        fx->shot(QStringLiteral("selector_%1.png").arg(mode));

        // Switching on the screen changes all three and starts nothing.
        fx->click(button(bar ? "OnlineModeButton" : "PracticeModeButton"));
        QCOMPARE(text(*fx, "TitleLabel"), bar ? QStringLiteral("انتخاب بازی") : QStringLiteral("بازی تمرینی"));
        QCOMPARE(shown(*fx, "FooterBar"), !bar);
        QCOMPARE(card("LudoCard")->league_visible(), bar);
        // Pressing the pressed one keeps it pressed.
        fx->click(button(bar ? "OnlineModeButton" : "PracticeModeButton"));
        QCOMPARE(button(bar ? "OnlineModeButton" : "PracticeModeButton")->button_pressed(), true);
        QVERIFY(!fx->gm->Matchmaking->is_matchmaking);
        QVERIFY(selector());
    }

    void the_difficulty_is_kept_in_the_preferences()
    {
        sign_in();
        open_selector(QStringLiteral("practice"));
        QVERIFY(button("MediumButton")->button_pressed());
        QVERIFY(!button("HardButton")->button_pressed());
        fx->click(button("HardButton"));
        QCOMPARE(LocalPrefs::get_string("practice", "difficulty"), QStringLiteral("hard"));
        QVERIFY(!button("MediumButton")->button_pressed());
        fx->open(routes::GAME_SELECTOR);
        QVERIFY(button("HardButton")->button_pressed());
        QCOMPARE(selector()->difficulty(), QStringLiteral("hard"));
    }

    void two_presses_start_one_game_against_the_bot()
    {
        sign_in();
        open_selector(QStringLiteral("practice"));
        ToastWatch toasts;
        LogCapture log;
        QQuickItem *play = fx->item_in(fx->item(QStringLiteral("LudoCard")), QStringLiteral("PlayButton"));
        fx->click(play);
        fx->click(play);
        QCOMPARE(toasts.texts, QStringList{QStringLiteral("در حال آماده‌سازی بازی با ربات...")});
        QCOMPARE(log.count(QStringLiteral("MatchmakingNetService: already matchmaking")), 0);
        QCOMPARE(fx->gm->Lobby->current_game_type, QStringLiteral("Ludo"));
        QCOMPARE(fx->gm->Lobby->current_lobby_type, QStringLiteral("matchmaking"));
        QCOMPARE(fx->gm->Lobby->current_selector_mode, QStringLiteral("practice"));
        QVERIFY(fx->until([&] { return fx->screen_is("WaitingRoomScreen"); }, 5.0));
        fx->shot(QStringLiteral("selector_to_waiting_room.png"));
    }

    void a_search_already_running_is_cancelled_and_the_start_asked_again()
    {
        sign_in();
        QVERIFY(fx->gm->Matchmaking->start_matchmaking(QStringLiteral("Ludo")).value("ok").toBool());
        open_selector(QStringLiteral("online"));
        ToastWatch toasts;
        click_play("SnakeLadderCard");
        QCOMPARE(fx->gm->Matchmaking->ticket_game_type(), QStringLiteral("SnakesAndLadders"));
        QVERIFY(fx->gm->Matchmaking->is_matchmaking);
        QCOMPARE(toasts.texts, (QStringList{QStringLiteral("شروع جستجوی حریف برای مار و پله..."),
                                            QStringLiteral("در حال جستجوی حریف برای مار و پله...")}));
        QVERIFY(fx->until([&] { return fx->screen_is("WaitingRoomScreen"); }, 5.0));
        QCOMPARE(text(*fx, "TitleLabel"), QStringLiteral("جستجوی حریف"));
        fx->gm->Matchmaking->cancel();
    }

    void a_start_without_a_connection_alerts_and_leaves_the_cards_usable()
    {
        sign_in();
        open_selector(QStringLiteral("online"));
        fx->gm->Network->disconnect_from_server();
        fx->frames(3);
        click_play("BackgammonCard");
        fx->frames(2);
        QCOMPARE(dialog_title(*fx), QStringLiteral("خطا"));
        QCOMPARE(dialog_text(*fx, "MessageLabel"), QStringLiteral("ارتباط با سرور برقرار نیست"));
        QVERIFY(!selector()->is_matchmaking());
        QVERIFY(card("BackgammonCard")->interactable());
    }

    // The server refuses the bot's difficulty after the start was taken: the alert comes
    // during the exit, in Persian, and the player stays to choose again.
    void a_failure_during_the_exit_keeps_the_player_on_the_selector()
    {
        sign_in();
        LocalPrefs::set_value("practice", "difficulty", "extreme");
        open_selector(QStringLiteral("practice"));
        for (const char *b : {"EasyButton", "MediumButton", "HardButton"})
            QVERIFY(!button(b)->button_pressed());
        click_play("BackgammonCard");
        QVERIFY(fx->until([&] { return !fx->gm->Matchmaking->is_matchmaking; }, 2.0));
        fx->step(1.0);
        QVERIFY(selector());
        QCOMPARE(dialog_title(*fx), QStringLiteral("خطا"));
        const QString message = dialog_text(*fx, "MessageLabel");
        QVERIFY2(!message.contains(QStringLiteral("BotDifficulty")), qPrintable(message));
        QCOMPARE(message, QStringLiteral("جستجوی حریف ناموفق بود؛ دوباره تلاش کنید"));
        QVERIFY(!selector()->is_matchmaking());
        QVERIFY(card("BackgammonCard")->interactable());
        QCOMPARE(card("LudoCard")->pivot_opacity(), 1.0);
        fx->shot(QStringLiteral("selector_failed.png"));
    }

    void back_during_a_start_cancels_the_search_and_goes_home()
    {
        sign_in();
        open_selector(QStringLiteral("online"));
        click_play("LudoCard");
        QVERIFY(fx->gm->Matchmaking->is_matchmaking);
        fx->back();
        QVERIFY(!fx->gm->Matchmaking->is_matchmaking);
        QVERIFY(fx->until([&] { return arrived(*fx, "HomeScreen"); }, 10.0));
    }

    void the_card_finds_the_league_step_its_cups_stand_on_data()
    {
        QTest::addColumn<QJsonObject>("config");
        QTest::addColumn<qint64>("cups");
        QTest::addColumn<qint64>("win_coins");
        const auto step = [](int min, QJsonValue max, int coins) {
            return QJsonObject{{"CupRange", QJsonObject{{"Min", min}, {"Max", max}}},
                               {"Rewards", QJsonObject{{"Win", QJsonObject{{"Coins", coins}, {"Cups", 30}}}}}};
        };
        const QJsonObject bronze{{"CupRange", QJsonObject{{"Min", 0}, {"Max", 300}}},
                                 {"SubLevels", QJsonObject{{"Low", step(0, 100, 100)}, {"Medium", step(101, 200, 200)},
                                                           {"High", step(201, 300, 300)}}}};
        const QJsonObject gold{{"CupRange", QJsonObject{{"Min", 301}, {"Max", QJsonValue::Null}}},
                               {"SubLevels", QJsonObject{{"Low", step(301, QJsonValue::Null, 900)}, {"Medium", QJsonValue::Null}}}};
        const QJsonObject config{{"Bronze", bronze}, {"Silver", QJsonObject()}, {"Gold", gold}};
        QTest::newRow("250 cups: bronze high") << config << qint64(250) << qint64(300);
        QTest::newRow("a top range without Max") << config << qint64(100000) << qint64(900);
        QTest::newRow("the low edge") << config << qint64(0) << qint64(100);
        QTest::newRow("no configuration") << QJsonObject() << qint64(250) << qint64(-1);
        QJsonObject gap = config;
        QJsonObject b = bronze;
        b.insert("SubLevels", QJsonObject{{"Low", step(0, 100, 100)}});
        gap.insert("Bronze", b);
        QTest::newRow("a tier without the sub-level") << gap << qint64(150) << qint64(-1);
    }
    void the_card_finds_the_league_step_its_cups_stand_on()
    {
        QFETCH(QJsonObject, config);
        QFETCH(qint64, cups);
        QFETCH(qint64, win_coins);
        const QJsonObject step = GameCard::league_step(config, cups);
        if (win_coins < 0)
            QVERIFY(step.isEmpty());
        else
            QCOMPARE(step["Rewards"]["Win"]["Coins"].toInteger(), win_coins);
    }

    void the_card_names_its_game_by_the_league_id_data()
    {
        QTest::addColumn<QString>("key");
        QTest::addColumn<QString>("id");
        QTest::newRow("wire backgammon") << "Backgammon" << "backgammon";
        QTest::newRow("wire snakes") << "SnakesAndLadders" << "snakeLadder";
        QTest::newRow("snl") << " SNL " << "snakeLadder";
        QTest::newRow("league id") << "snakeLadder" << "snakeLadder";
        QTest::newRow("empty") << "" << "";
        QTest::newRow("no game") << "chess" << "";
    }
    void the_card_names_its_game_by_the_league_id()
    {
        QFETCH(QString, key);
        QFETCH(QString, id);
        QCOMPARE(GameCard::league_game_id(key), id);
    }

    void the_rules_popup_takes_the_first_back()
    {
        sign_in();
        open_selector(QStringLiteral("online"));
        fx->click(fx->item_in(fx->item(QStringLiteral("SnakeLadderCard")), QStringLiteral("RulesButton")));
        auto *popup = qobject_cast<RulesPopup *>(fx->item(RulesPopup::POPUP_NAME));
        QVERIFY(popup);
        QCOMPARE(popup->current_game_key(), QStringLiteral("snakeLadder"));
        fx->back();
        fx->step(0.5);
        QVERIFY(!fx->item(RulesPopup::POPUP_NAME));
        QVERIFY(selector());
        fx->back();
        QVERIFY(fx->until([&] { return arrived(*fx, "HomeScreen"); }, 10.0));
    }
};

QTEST_MAIN(TestGameSelector)
#include "test_game_selector.moc"
