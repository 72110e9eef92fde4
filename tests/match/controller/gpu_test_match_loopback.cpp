// A two-seat match scene end to end: signed in against the scripted match server on
// loopback, with the real overlays, seat cards and thrown dice, under Xvfb.
//   TORVA_SCREENSHOT_DIR=<dir> ctest -R gpu_test_match_loopback keeps the pictures.
#include "../../singletons/gm_fixture.h"
#include "two_seat_match.h"

#include "core/network/message_type.h"
#include "core/services/chat_net_service.h"
#include "core/services/match_league.h"
#include "core/services/match_session.h"
#include "core/services/player_state.h"
#include "shared/catalog/emote_catalog.h"
#include "shared/ui/callable.h"
#include "shared/ui/dialogs/dialog_manager.h"
#include "shared/ui/dialogs/toast_stack.h"
#include "shared/ui/scene_hooks.h"
#include "shared/ui/scene_marks.h"
#include "support/log_capture.h"
#include "support/match_server.h"
#include "support/screenshot.h"
#include "support/window_fixture.h"

#include <QSignalSpy>
#include <QTest>
#include <QtQml/qqmlextensionplugin.h>

// These macros link the static QML plugins into the test; without them the engine cannot resolve
// the types that SCENE uses.
Q_IMPORT_QML_PLUGIN(Torva_UiPlugin)
Q_IMPORT_QML_PLUGIN(Torva_Ui_FxPlugin)
Q_IMPORT_QML_PLUGIN(Torva_Ui_DialogsPlugin)
Q_IMPORT_QML_PLUGIN(Torva_CatalogPlugin)
Q_IMPORT_QML_PLUGIN(Torva_Match_DiceThrowPlugin)
Q_IMPORT_QML_PLUGIN(Torva_Match_PowersPlugin)
Q_IMPORT_QML_PLUGIN(Torva_Match_OverlaysPlugin)
Q_IMPORT_QML_PLUGIN(Torva_Match_ControllerPlugin)

namespace {

void keep(QQuickWindow *window, const QString &name)
{
    Screenshot::keep(window, name + QStringLiteral(".png"));
}

// The object names are what ties the scene together: part() looks the seats up by them, so a
// renamed item is no longer found. PhysicalDice is the thrown dice, a different item from the
// prompt called DiceThrow inside the overlays.
const char *SCENE = R"(
TwoSeatMatch {
    objectName: "Match"; width: 720; height: 1280
    Rectangle { anchors.fill: parent; color: "#2a5a3c" }
    Item { objectName: "GameContainer"; x: 60; y: 300; width: 600; height: 600; Item { objectName: "Game" } }
    PlayerPanel { objectName: "SeatOpponent"; x: 40; y: 130 }
    PlayerPanel { objectName: "SeatLocal"; x: 380; y: 1000 }
    DiceThrow { objectName: "PhysicalDice"; anchors.fill: parent; reduce_motion_override: 0 }
    BButton { objectName: "ButtonMenu"; x: 600; y: 20; width: 100; height: 80; text: "منو" }
    MatchOverlays {}
}
)";

} // namespace

// The slots share one sign-in, one game and one scene, and Qt Test runs them in the order they are
// declared. Later ones build on earlier ones: emotes() counts all emote frames since the start,
// conclusion() expects the player's resignation, and report_uses_the_menu_snapshot() needs the
// picture from menu_and_resign() and the open result panel. A new slot must leave the frame counts
// and the snapshot as the following ones expect them.
class TestMatchLoopback : public QObject
{
    Q_OBJECT
    GmFixture f;
    std::unique_ptr<MatchServer> server;
    std::unique_ptr<WindowFixture> ui;
    QPointer<TwoSeatMatch> match;
    QString me;
    QString game_id;

    GameManager *gm() const { return f.gm.get(); }
    QQuickItem *part(const char *name) const { return UiParts::find_item(match, QString::fromLatin1(name)); }
    QQuickItem *overlays() const { return part("Overlays"); }
    QStringList toast_texts() const
    {
        // Reads the toasts that are in the stack at this moment. A missing hook result becomes an
        // empty list, and a toast without a label is passed over.
        QStringList out;
        const auto list = SceneHooks::call(overlays(), "toasts").value_or(QVariant()).value<QList<QQuickItem *>>();
        for (QQuickItem *t : list)
            if (QQuickItem *label = UiParts::find_item(t, QStringLiteral("ToastLabel")))
                out << label->property("text").toString();
        return out;
    }
    // Pushes a frame and lets the client handle it: until `handled` holds.
    void push(int type, const QJsonObject &data, const std::function<bool()> &handled)
    {
        server->push(type, data);
        // The condition must be false before the push, or the wait can end before the frame has
        // been handled. On a timeout QVERIFY returns from this helper only: the test is marked as
        // failed, but the caller's next lines still run.
        QVERIFY(TestLoop::wait_for(handled));
    }
    int toasts_saying(const QString &text) const { return int(toast_texts().count(text)); }

private slots:
    void initTestCase()
    {
        TestLoop::init_test_env();
        TwoSeatMatch::register_type();
        QVERIFY(f.start());
        server = std::make_unique<MatchServer>(*f.server);
        // The resignation in menu_and_resign() must not end the game by itself, because
        // conclusion() pushes its own result with chosen values.
        server->conclude_on_resign = false;
        f.sign_in();
        QVERIFY(f.until_authenticated(20.0));
        // The account id is known only after authentication, and start_game() needs it to seat the
        // player.
        me = gm()->MyAccountId;
        game_id = server->start_game(QStringLiteral("Backgammon"), me);
        // The game id sent by the server has to reach the client before the scene is built, since
        // later frames carry it and are checked against it.
        QVERIFY(TestLoop::wait_for([&] { return gm()->Backgammon->current_game_id == game_id; }));
        // These 120 cups are the base for conclusion(), where a change of -30 must give 90.
        QCOMPARE(MatchLeague::local_seat_cups(), qint64(120));

        ui = std::make_unique<WindowFixture>();
        QVERIFY(DialogManager::start(ui->window));
        match = qobject_cast<TwoSeatMatch *>(ui->create(QString::fromUtf8(SCENE), true,
                                                          QStringLiteral("import TorvaTest\nimport Torva.Match.DiceThrow\n"
                                                                         "import Torva.Match.Overlays")));
        QVERIFY(match);
        QVERIFY(overlays());
        SceneHooks::call(part("SeatLocal"), "set_player", {me, QStringLiteral("سارا")});
        // The id AI_bot is the one that emotes() expects as the target, both from a tap on this
        // seat and from the chat dock.
        SceneHooks::call(part("SeatOpponent"), "set_player", {QStringLiteral("AI_bot"), QStringLiteral("ربات")});
        match->_setup_emote_taps();
        ui->settle();
    }
    void cleanupTestCase()
    {
        // Taken down from the user to the used: the scene goes while the dialogs, window and
        // server still exist, and the match server goes before the fixture whose server it was
        // built on.
        delete match.data();
        DialogManager::stop();
        ui.reset();
        server.reset();
        f.stop();
    }

    // 1. The prompt's tap rattles before the values; the roll throws, settles, flares big
    // and fades after 1.6 s.
    void dice_prompt_and_throw()
    {
        int taps = 0;
        match->show_dice_prompt([&] { ++taps; });
        QQuickItem *prompt = UiParts::find_item(overlays(), QStringLiteral("DiceThrow"));
        QVERIFY(prompt);
        // With external dice the prompt only takes the tap, and the scene's own dice do the
        // rattling and the throw.
        QVERIFY(prompt->property("external_dice").toBool());
        TestLoop::step(0.4);
        keep(ui->window, "1_prompt");
        QMetaObject::invokeMethod(prompt, "press");
        QCOMPARE(taps, 1);
        DiceThrowBase *dice = match->physical_dice();
        // Checked right after the press with no time stepped: the rattle starts with the tap and
        // does not wait for values from the server.
        QCOMPARE(dice->property("_phase").toInt(), int(DiceThrowBase::RATTLE));
        QVERIFY(match->local_rattle());
        // The spy has to exist before the throw is resolved, or the signal could be missed.
        QSignalSpy settled(match.data(), &MatchControllerBase::dice_settled);
        match->resolve_dice_throw({6, 2});
        QVERIFY(!match->local_rattle());
        QVERIFY(TestLoop::step_until([&] { return !settled.isEmpty(); }, 10.0, 1.0 / 60));
        // The dice must come to rest on the values they were given, in the same order, however the
        // throw itself runs.
        QCOMPARE(settled.first().first().value<QList<int>>(), (QList<int>{6, 2}));
        QCOMPARE(match->flares.last(), true);
        keep(ui->window, "1_dice_flare");
        // The two steps lie on either side of the 1.6 s hold: at 1.5 s the dice still rest, and at
        // 1.7 s they are fading.
        TestLoop::step(1.5);
        QCOMPARE(dice->property("_phase").toInt(), int(DiceThrowBase::REST));
        TestLoop::step(0.2);
        QCOMPARE(dice->property("_phase").toInt(), int(DiceThrowBase::FADING));
    }

    // 2. A pushed chat message makes a bubble on the opponent's card, an own one on the
    // local card.
    void chat_bubbles()
    {
        push(MessageType::CHAT_MESSAGE, QJsonObject{{"Message", "سلام!"}, {"SenderName", "ربات"}, {"Timestamp", 1}},
             [&] { return part("SeatOpponent")->property("bubble_shown").toBool(); });
        QCOMPARE(part("SeatOpponent")->property("bubble_text").toString(), QStringLiteral("سلام!"));
        QVERIFY(!part("SeatLocal")->property("bubble_shown").toBool());
        gm()->Chat->send_chat_message(QStringLiteral("بازی خوبی بود"));
        // No wait here, unlike the pushed message above: the player's own bubble shows as soon as
        // the message is sent, without an answer from the server.
        QVERIFY(part("SeatLocal")->property("bubble_shown").toBool());
        QCOMPARE(part("SeatLocal")->property("bubble_text").toString(), QStringLiteral("بازی خوبی بود"));
    }

    // 3. Emotes: the tap opens the picker, the choice is sent, the event flies, the ack
    // sets the balance and the cooldown; a refusal's cooldown blocks taps; a price the
    // balance cannot pay sends nothing.
    void emotes()
    {
        QQuickItem *picker = UiParts::find_item(overlays(), QStringLiteral("EmotePicker"));
        QVERIFY(picker);
        SceneHooks::call(part("SeatOpponent"), "emote_catcher_pressed");
        QVERIFY(picker->isVisible());
        QCOMPARE(picker->property("target_player_id").toString(), QStringLiteral("AI_bot"));
        QMetaObject::invokeMethod(picker, "choose", Q_ARG(QString, QStringLiteral("laugh")));
        QVERIFY(TestLoop::wait_for([&] { return f.server->frames_of(MessageType::SEND_EMOTE).size() == 1; }));
        // Index 0 holds because no earlier slot sends an emote; the chat dock's emote further down
        // is index 1.
        const QJsonObject sent = f.server->frames_of(MessageType::SEND_EMOTE)[0].env.data;
        QCOMPARE(sent.value("GameId").toString(), game_id);
        QCOMPARE(sent.value("TargetPlayerId").toString(), QStringLiteral("AI_bot"));
        QCOMPARE(sent.value("EmoteId").toString(), QStringLiteral("laugh"));
        QVERIFY(sent.contains("Timestamp"));
        QVERIFY(TestLoop::wait_for([&] { return overlays()->property("emote_shown").toBool(); }));
        TestLoop::step(0.4);
        keep(ui->window, "3_emote_in_flight");
        // A laugh costs 50 coins and no gems, so 950 coins are left of 1000 and the 30 gems stay.
        QCOMPARE(Wire::as_int(gm()->PlayerState->balance, "Coins"), qint64(950));
        QCOMPARE(Wire::as_int(gm()->PlayerState->balance, "Gems"), qint64(30));

        // The acknowledgement's cooldown (the economy's 4 s) blocks the next tap, and the
        // chat dock's emotes too.
        QVERIFY(!picker->isVisible());
        // A tap during the cooldown is answered with a toast and the picker stays shut.
        SceneHooks::call(part("SeatOpponent"), "emote_catcher_pressed");
        QVERIFY(!picker->isVisible());
        QVERIFY(toast_texts().contains(MatchControllerBase::EMOTE_WAIT));
        // 5.1 s is well past the 4 s cooldown, so the next block can come only from the refusal
        // pushed below.
        TestLoop::step(5.1);

        // A refusal with 3 s left blocks taps for 3 s.
        const int waits = toasts_saying(MatchControllerBase::EMOTE_WAIT);
        // The earlier wait toast may still be in the stack, so the push is taken as handled only
        // when there is one more than before.
        push(MessageType::EMOTE_ACK, QJsonObject{{"Success", false}, {"ErrorCode", "EMOTE_COOLDOWN"}, {"CooldownRemainingSeconds", 3}},
             [&] { return toasts_saying(MatchControllerBase::EMOTE_WAIT) > waits; });
        SceneHooks::call(part("SeatOpponent"), "emote_catcher_pressed");
        QVERIFY(!picker->isVisible());
        // 2.8 s is still inside the 3 s and 3.1 s is just past it. The picker opens after the
        // second step, which also shows that the blocked taps in between do not start the cooldown
        // again.
        TestLoop::step(2.8);
        SceneHooks::call(part("SeatOpponent"), "emote_catcher_pressed");
        QVERIFY(!picker->isVisible());
        TestLoop::step(0.3);
        SceneHooks::call(part("SeatOpponent"), "emote_catcher_pressed");
        QVERIFY(picker->isVisible());
        QMetaObject::invokeMethod(picker, "close");

        // An emote from the chat dock goes to the chat target: the one opponent, a bot.
        QQuickItem *dock = UiParts::find_item(overlays(), QStringLiteral("Chat"));
        QVERIFY(dock);
        QMetaObject::invokeMethod(dock, "choose_emote", Q_ARG(QString, QStringLiteral("clap")));
        QVERIFY(TestLoop::wait_for([&] { return f.server->frames_of(MessageType::SEND_EMOTE).size() == 2; }));
        QCOMPARE(f.server->frames_of(MessageType::SEND_EMOTE)[1].env.data.value("TargetPlayerId").toString(),
                 QStringLiteral("AI_bot"));
        // The cooldown of the clap has to run out first; otherwise the next emote would be turned
        // down for the wait and not for its price.
        TestLoop::step(4.1);

        // 40 coins against a 50-coin emote: refused here, nothing sent.
        gm()->PlayerState->apply_balance(40, 30);
        // Pins the price that the case rests on: if the catalog went down to 40 coins or less, the
        // emote could be paid and the case would prove nothing.
        QCOMPARE(EmoteCatalog::info("laugh").coin_price, 50);
        QMetaObject::invokeMethod(overlays(), "emote_chosen", Q_ARG(QString, QStringLiteral("laugh")),
                                  Q_ARG(QString, QStringLiteral("AI_bot")));
        // Pumps the loop so that a frame sent by mistake would reach the server before the count
        // is taken. The count stays at the two from the picker and the dock.
        TestLoop::pump(20);
        QCOMPARE(int(f.server->frames_of(MessageType::SEND_EMOTE).size()), 2);
        QVERIFY(toast_texts().contains(MatchControllerBase::EMOTE_NO_FUNDS));

        // An emote the catalog does not know: no flight, one log line.
        TestLoop::step(3.0);
        // The capture starts after the pause and before the push, so the single line counted below
        // belongs to this event.
        LogCapture log;
        push(MessageType::EMOTE_EVENT, QJsonObject{{"SenderPlayerId", "AI_bot"}, {"TargetPlayerId", me}, {"EmoteId", "no_such"}},
             [&] { return !log.matching("MatchControllerBase: emote \"no_such\"").isEmpty(); });
        QVERIFY(!overlays()->property("emote_shown").toBool());
        QCOMPARE(log.matching("MatchControllerBase: emote \"no_such\"").size(), 1);
    }

    // 4. Gem actions: the opponent's rethrow shows the banner with Persian digits and
    // leaves the balance; the player's own purchase lowers the gems; a refusal is worded.
    void gem_actions()
    {
        // emotes() leaves 40 coins behind, so known amounts are set for the sums below.
        gm()->PlayerState->apply_balance(100, 30);
        push(MessageType::GEM_ACTION_EVENT, QJsonObject{{"GameId", game_id}, {"PlayerId", "AI_bot"}, {"PlayerName", "ربات"},
                                                        {"Action", "rethrow"}, {"GemsSpent", 5}},
             [&] { return overlays()->property("banner_shown").toBool(); });
        QCOMPARE(overlays()->property("banner_text").toString(), QStringLiteral("«ربات» تاس را دوباره انداخت (۵💎)"));
        TestLoop::step(0.2);
        keep(ui->window, "4_banner");
        // The gems spent by another player are theirs: the banner appears, but the local 30 stay.
        QCOMPARE(Wire::as_int(gm()->PlayerState->balance, "Gems"), qint64(30));
        // The buyer is the local player, so 30 - 5 = 25 gems. Type 99 has no display data, and the
        // banner puts the general word for a power where the name would be, which is why that word
        // stands twice. The wait looks for the word for buying, because the rethrow banner may
        // still be showing.
        push(MessageType::GEM_ACTION_EVENT, QJsonObject{{"GameId", game_id}, {"PlayerId", me}, {"PlayerName", "سارا"},
                                                        {"Action", "buy_power"}, {"GemsSpent", 5}, {"PowerType", 99}},
             [&] { return overlays()->property("banner_text").toString().contains(QStringLiteral("خرید")); });
        QCOMPARE(overlays()->property("banner_text").toString(), QStringLiteral("«سارا» قدرت قدرت را خرید (۵💎)"));
        QCOMPARE(Wire::as_int(gm()->PlayerState->balance, "Gems"), qint64(25));
        QCOMPARE(Wire::as_int(gm()->PlayerState->balance, "Coins"), qint64(100));
        // A known power: its name, icon and tint.
        const QImage shield(QStringLiteral(":/assets/ui/b/icons/icon_power_shield.png"));
        // Makes sure the picture was really loaded, since the banner's icon is checked for not
        // being null further down.
        QVERIFY(!shield.isNull());
        match->power_display = {{"name", "سپر"}, {"icon", shield}, {"tint", QColor(Qt::cyan)}};
        push(MessageType::GEM_ACTION_EVENT, QJsonObject{{"GameId", game_id}, {"PlayerId", "AI_bot"}, {"PlayerName", "ربات"},
                                                        {"Action", "buy_power"}, {"GemsSpent", 12}, {"PowerType", 3}},
             [&] { return overlays()->property("banner_text").toString().contains(QStringLiteral("سپر")); });
        QCOMPARE(overlays()->property("banner_text").toString(), QStringLiteral("«ربات» قدرت سپر را خرید (۱۲💎)"));
        QVERIFY(!overlays()->property("banner_icon").value<QImage>().isNull());
        QCOMPARE(Wire::as_int(gm()->PlayerState->balance, "Gems"), qint64(25));
        // Read before the push, so the check below proves that one error refreshes the gem
        // controls exactly once.
        const int refreshed = match->gem_ui_refreshes;
        push(MessageType::ERROR, QJsonObject{{"ErrorCode", "INVALID_PHASE"}, {"Description", "not now"}},
             [&] { return toasts_saying(QStringLiteral("انجام نشد")) > 0; });
        QCOMPARE(match->gem_ui_refreshes, refreshed + 1);
        TestLoop::step(3.5);
    }

    // 5. Menu, Resign: a confirmation within 400 ms sends nothing; after 400 ms the
    // resignation goes. 7's snapshot is the one taken as the menu opened.
    void menu_and_resign()
    {
        QQuickItem *menu = UiParts::find_item(overlays(), QStringLiteral("Menu"));
        QVERIFY(menu);
        QSignalSpy done(match.data(), &MatchControllerBase::menu_press_done);
        // The first press takes a picture before it is done, so the test waits for the signal. The
        // second press only closes the menu and is done by the time it returns, which is why its
        // count is checked without a wait.
        match->_on_menu_pressed();
        QVERIFY(TestLoop::wait_for([&] { return done.count() == 1; }));
        QVERIFY(SceneHooks::call(menu, "is_open")->toBool());
        QVERIFY(!match->snapshot().isEmpty());
        const QByteArray shot = match->snapshot();
        // Pressed again with the menu open: closed at once, no capture.
        match->_on_menu_pressed();
        QCOMPARE(done.count(), 2);
        QVERIFY(!SceneHooks::call(menu, "is_open")->toBool());
        QCOMPARE(match->snapshot(), shot);

        // Finds the confirm button by its text, its visibility and the end of its name, and gives
        // null while no such dialog is open. It searches anew on each call because every resign
        // request brings up its own dialog.
        const auto resign_button = [&]() -> QQuickItem * {
            for (QQuickItem *b : DialogManager::Instance()->Overlay()->findChildren<QQuickItem *>())
                if (b->isVisible() && b->property("text").toString() == MatchControllerBase::RESIGN_CONFIRM &&
                    b->objectName().endsWith("Button"))
                    return b;
            return nullptr;
        };
        QMetaObject::invokeMethod(menu, "resign_requested");
        TestLoop::pump(5);
        QVERIFY(resign_button());
        // 0.2 s is under the 400 ms guard, so this click must have no effect; the 0.45 s of the
        // second round is just over it.
        TestLoop::step(0.2);
        keep(ui->window, "5_resign_confirmation");
        ui->click(resign_button());
        // Gives a frame sent too early the time to arrive, so that the zero below means something.
        TestLoop::pump(20);
        QCOMPARE(int(f.server->frames_of(MessageType::RESIGN_FROM_GAME).size()), 0);
        TestLoop::step(0.3);

        QMetaObject::invokeMethod(menu, "resign_requested");
        TestLoop::pump(5);
        TestLoop::step(0.45);
        ui->click(resign_button());
        QVERIFY(TestLoop::wait_for([&] { return f.server->frames_of(MessageType::RESIGN_FROM_GAME).size() == 1; }));
        const QJsonObject sent = f.server->frames_of(MessageType::RESIGN_FROM_GAME)[0].env.data;
        QCOMPARE(sent.value("GameId").toString(), game_id);
        QCOMPARE(sent.value("PlayerId").toString(), me);
        QVERIFY(sent.contains("Timestamp"));
        TestLoop::step(0.3);
    }

    // 6. The conclusion: seat beat, the result applied once from the seat's 120 cups,
    // achievement toasts held while the scene is up.
    void conclusion()
    {
        QSignalSpy changed(gm()->PlayerState, &PlayerState::changed);
        QSignalSpy shown(match.data(), &MatchControllerBase::conclusion_shown);
        // NewCups is 5 on purpose, while 120 - 30 is 90: the two differ, so a result taken from
        // the wrong source would show.
        QJsonObject rewards{{"XPEarned", 40}, {"CoinsEarned", 10}, {"GemsEarned", 1}, {"CupsChange", -30},
                            {"NewCups", 5},   {"LeveledUp", false}, {"NewLevel", 7}};
        push(MessageType::GAME_CONCLUSION,
             QJsonObject{{"GameId", game_id}, {"WinnerId", "AI_bot"}, {"Reason", "Resignation"},
                         {"PlayerRewards", QJsonObject{{me, rewards}}}},
             [&] { return shown.count() == 1; });
        QVERIFY(match->concluded());
        // The result must reach the player's state in a single change; a second one would mean
        // that the cups or coins were applied twice.
        QCOMPARE(changed.count(), 1);
        QCOMPARE(gm()->PlayerState->stats_get_or_create("backgammon").Cups.CurrentCups, qint64(90));
        // The loser's card is tinted away from white, and the winner's card is lit.
        QCOMPARE(part("SeatLocal")->property("modulate_color").value<QColor>() != QColor(Qt::white), true);
        QCOMPARE(part("SeatOpponent")->property("lit_shown").toBool(), true);
        QQuickItem *panel = UiParts::find_item(overlays(), QStringLiteral("WinLoss"));
        QVERIFY(panel && panel->isVisible());
        // The panel got the values in order: the reason's text, the rewards, the cups
        // from the seat's 120 (the message's NewCups 5 is not used) and the league drop.
        QCOMPARE(panel->property("outcome").toString(), QStringLiteral("loss"));
        // The text speaks to the player as the one who resigned, since the reason is Resignation
        // and the winner is the other seat.
        QCOMPARE(panel->property("subtitle_text").toString(), QStringLiteral("شما تسلیم شدید"));
        QCOMPARE(panel->property("xp_text").toString(), QStringLiteral("40"));
        QCOMPARE(panel->property("coin_text").toString(), QStringLiteral("10"));
        QCOMPARE(panel->property("gem_text").toString(), QStringLiteral("1"));
        QCOMPARE(panel->property("cup_text").toString(), QStringLiteral("-30"));
        QCOMPARE(panel->property("cup_total_text").toString(), QStringLiteral("90"));
        QVERIFY(panel->property("league_row_shown").toBool());
        // Bronze medium to bronze low, in the panel's words.
        QCOMPARE(panel->property("league_change_text").toString(), QStringLiteral("برنز ۲  ←  برنز ۱"));
        QVERIFY(!panel->property("level_up_shown").toBool());
        TestLoop::step(3.0);
        keep(ui->window, "6_result");

        // Achievement toasts wait while the concluded scene is up (the toast stack holds
        // them back for the members of this group).
        QVERIFY(SceneMarks::in_group(match, SceneMarks::TOAST_HOLD));

        // A later snapshot with a higher level shows the level-up on the open panel.
        const qint64 level = gm()->PlayerState->experience_level();
        push(MessageType::PLAYER_SNAPSHOT,
             QJsonObject{{"Coins", 500}, {"Gems", 20}, {"Level", level + 1}, {"CurrentXP", 10}, {"RequiredXP", 1000},
                         {"StatsByGame", QJsonObject{{"backgammon", QJsonObject{{"Cups", 90}}}}}},
             [&] { return gm()->PlayerState->experience_level() == level + 1; });
        // The same panel had no level-up when it opened, because the conclusion said LeveledUp
        // false; the later snapshot adds it without opening the panel again.
        QVERIFY(panel->property("level_up_shown").toBool());
        QCOMPARE(match->result_level(), level + 1);
    }

    // 7. Report from the result panel carries the screenshot taken when the menu opened.
    void report_uses_the_menu_snapshot()
    {
        // Still the picture from menu_and_resign(): neither closing the menu nor the conclusion
        // has replaced it.
        const QByteArray shot = match->snapshot();
        QVERIFY(!shot.isEmpty());
        QSignalSpy opened(match.data(), &MatchControllerBase::report_opened);
        QMetaObject::invokeMethod(UiParts::find_item(overlays(), QStringLiteral("WinLoss")), "report_requested");
        QVERIFY(TestLoop::wait_for([&] { return opened.count() == 1; }));
        const QVariantMap seed = opened.first().first().toMap();
        QCOMPARE(seed.value("ScreenshotJpeg").toByteArray(), shot);
        // The report takes the picture over: the match keeps none afterwards, so the same one
        // cannot go into a second report.
        QVERIFY(match->snapshot().isNull());
    }
};

QTEST_MAIN(TestMatchLoopback)
#include "gpu_test_match_loopback.moc"
