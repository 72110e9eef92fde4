/*
 * Drives the match controller through a small two-seat subclass and checks what it does to player
 * state, dialogs, dice and the backgammon session. Pure logic such as reason texts, league labels
 * and conclusion sums runs on a stack-built TwoSeatMatch, while tests that need items build a QML
 * scene with scene() and then emit signals, click or step the test clock. Both kinds read the same
 * GameManager, which init() starts and cleanup() stops around every data row. Several settings
 * touched here are static and outlive that manager, so they are put back in cleanup() or at the
 * end of the test that changed them.
 */
#include "../../singletons/gm_fixture.h"
#include "two_seat_match.h"

#include "core/backend/backend_profile.h"
#include "core/backend/league_service.h"
#include "core/dev_flags.h"
#include "core/services/match_league.h"
#include "core/services/match_session.h"
#include "core/services/match_toast.h"
#include "core/services/player_state.h"
#include "core/updates/patch_manager.h"
#include "match/gem_actions_config.h"
#include "shared/catalog/power_pickup_catalog.h"
#include "support/task_runner.h"
#include "match/match_scenes.h"
#include "shared/ui/dialogs/dialog_manager.h"
#include "shared/ui/dialogs/toast_stack.h"
#include "shared/ui/callable.h"
#include "shared/ui/scene_hooks.h"
#include "shared/ui/scene_marks.h"
#include "support/log_capture.h"
#include "support/window_fixture.h"

#include <QJsonDocument>
#include <QResource>
#include <QtQml/qqmlextensionplugin.h>
#include <QSignalSpy>
#include <QTest>

// The QML modules are linked in as static plugins. Without these lines nothing refers to the
// plugin classes, the linker can drop them, and the imports in the scene text would fail at run
// time.
Q_IMPORT_QML_PLUGIN(Torva_UiPlugin)
Q_IMPORT_QML_PLUGIN(Torva_Ui_DialogsPlugin)
Q_IMPORT_QML_PLUGIN(Torva_Match_ControllerPlugin)
Q_IMPORT_QML_PLUGIN(Torva_Match_DiceThrowPlugin)
Q_IMPORT_QML_PLUGIN(Torva_Ui_FxPlugin)
Q_IMPORT_QML_PLUGIN(Torva_CatalogPlugin)
Q_IMPORT_QML_PLUGIN(Torva_Match_PowersPlugin)
Q_IMPORT_QML_PLUGIN(Torva_Match_OverlaysPlugin)

namespace {

// init() makes this the signed-in account. Some data rows spell the same id out inside raw JSON,
// so changing it here means changing those rows too.
const QString ME = QStringLiteral("acc-1");

// Text that is empty, malformed or not an object gives an empty object rather than an error. The
// conclusion rows rely on this: an empty snapshot column becomes an empty object, which
// conclusion() reads as "no snapshot".
QJsonObject json(const QByteArray &text)
{
    return QJsonDocument::fromJson(text).object();
}

// A match scene: the given parts inside a TwoSeatMatch, put on screen.
TwoSeatMatch *scene(WindowFixture &ui, const char *parts)
{
    // The parts become children of the match in place of %1, so their ids, anchors and object
    // names resolve inside it. The Torva imports stand here once so that a test need list no more
    // than the items it cares about.
    const QString body = QStringLiteral("import Torva.Match.DiceThrow\nimport Torva.Match.Powers\nimport Torva.Match.Overlays\nTwoSeatMatch { objectName: \"Match\"; width: 720; height: 1280\n%1\n}")
                             .arg(QString::fromUtf8(parts));
    // The cast gives null when the text did not load or the root is of another type, which is why
    // callers check the result before using it. The TwoSeatMatch name comes from the TorvaTest
    // import, so the type must be registered first.
    return qobject_cast<TwoSeatMatch *>(ui.create(body, true, QStringLiteral("import TorvaTest")));
}

} // namespace

// Qt Test runs the private slots of one instance, pairing a slot with the _data slot of the same
// name. The fixture is therefore shared by all tests, and isolation rests on init() and cleanup(),
// which Qt Test calls around every row and not just around every function.
class TestMatchController : public QObject
{
    Q_OBJECT
    GmFixture f;

    // A borrowed pointer that is good between f.start() and f.stop(). Don't keep it, or the
    // objects reached through it, from one test to the next.
    GameManager *gm() const { return f.gm.get(); }

    // A concluded match's inputs: the player state at the mark, the seat's cups, then
    // (optionally) a snapshot applied after the mark.
    QJsonObject conclusion(const QJsonObject &rewards, qint64 seat_cups, qint64 state_cups,
                           const QJsonObject &snapshot, const QString &winner = QStringLiteral("AI_bot"))
    {
        // The arguments the tests read back are the 1000 coins, the level 7 and, last, the cups. A
        // test that earns 40 coins thus expects 1040, and rows without a level-up expect level 7.
        PlayerState *state = gm()->PlayerState;
        state->set_dummy_for_debug(1000, 50, 7, 10, 100, state_cups);
        // The mark has to be taken before the snapshot is applied. It is what lets the controller
        // see that the state has moved on since the result; taken afterwards, the snapshot row
        // would look like a result still to be applied.
        const QJsonObject mark = state->result_mark();
        if (!snapshot.isEmpty())
            state->apply_server_snapshot(snapshot);
        // A negative value means the seat carries no cups, while 0 would be a real count. Clearing
        // in the other branch makes the controller fall back to the player state's cups instead of
        // a seat left by an earlier seed.
        if (seat_cups >= 0)
            MatchLeague::seed(QStringLiteral("Backgammon"), ME, QStringLiteral("AI_bot"),
                              QJsonObject{{"GameId", "g-1"}, {"Player1Cups", seat_cups}});
        else
            MatchLeague::clear();
        // The callers here leave the winner at its default, the opponent, even for rows that gain
        // cups. The cup sums follow CupsChange and not who won.
        QJsonObject msg{{"WinnerId", winner}, {"Reason", "NaturalWin"}, {PlayerState::RESULT_MARK_KEY, mark}};
        msg.insert("PlayerRewards", QJsonObject{{ME, rewards}});
        return msg;
    }

private slots:
    void initTestCase()
    {
        // The environment and the QML type are set up once for the whole run, ahead of the first
        // init(), because both the fixture and the scene text depend on them.
        TestLoop::init_test_env();
        TwoSeatMatch::register_type();
    }
    void init()
    {
        // A failed check in init() makes Qt Test skip the test body, so no test runs against a
        // manager that did not start. The account id set next is the key under which the messages
        // hold the local player's rewards, and the seeded league supplies the cup bounds that the
        // tier rows count on.
        QVERIFY(f.start());
        gm()->MyAccountId = ME;
        gm()->League->seed_dummy_for_debug();
        MatchLeague::clear();
    }
    void cleanup()
    {
        // Runs after a failed test as well, where a failing check has returned early from the
        // body. Resetting the flags to a debug build here keeps the release-build test from
        // changing the tests that follow it.
        MatchLeague::clear();
        f.stop();
        DevFlags::reset_for_test({}, true);
    }

    // Living scenes are chosen only when packaged with the app and the controller can end
    // a match; a scene that only a mounted patch pack holds is never chosen.
    void choose_takes_packaged_living_scenes_only()
    {
        // The expected answer whenever a living scene is turned down, so the checks below compare
        // against either this path or the packaged one.
        const QString classic = QStringLiteral("scenes/game/ludo/ludo_match");
        const QString packaged = QStringLiteral("scenes/test/packaged_living");
        const QString mounted = QStringLiteral("scenes/test/mounted_living");
        const QString missing = QStringLiteral("scenes/test/missing_living");
        SceneRegistry::add(packaged, QUrl(QStringLiteral("qrc:/test_scenes/PackagedLiving.qml")));
        // Mounts the pack under the patch manager's root, which makes its scene loadable like a
        // packaged one. That is the point of the case: being present is not enough, the place it
        // comes from decides.
        QVERIFY(QResource::registerResource(QStringLiteral(TORVA_TEST_PACK), PatchManager::MOUNT_ROOT));
        SceneRegistry::add(mounted, QUrl(QStringLiteral("qrc:") + PatchManager::MOUNT_ROOT + QStringLiteral("/MountedLiving.qml")));
        // Registered in the scene table although no resource stands behind the URL, so a registry
        // entry alone must not be enough to get a scene chosen.
        SceneRegistry::add(missing, QUrl(QStringLiteral("qrc:/test_scenes/Nowhere.qml")));
        QVERIFY(SceneRegistry::exists(mounted)); // present, but only in the pack

        // Builds a table with a single entry for the lower-case key. The calls ask for "Ludo", so
        // they also check that the game name is matched without regard to case.
        const auto living = [](const QString &path) { return match_scenes::SceneTable{{QStringLiteral("ludo"), path}}; };
        // With no controller class set, even the packaged scene is refused. The same call after
        // install() picks it, which shows that the class makes the difference and not the path.
        match_scenes::set_controller_class(nullptr);
        QCOMPARE(match_scenes::choose("Ludo", {}, "", living(packaged)), classic);
        MatchControllerBase::install();
        QVERIFY(match_scenes::app_is_new_enough());
        // QObject's own meta-object stands for a controller that lacks what ending a match needs,
        // so the check must look at the class it is given and not just that there is one.
        QVERIFY(!match_scenes::app_is_new_enough(&QObject::staticMetaObject));
        QCOMPARE(match_scenes::choose("Ludo", {}, "", living(packaged)), packaged);
        QCOMPARE(match_scenes::choose("Ludo", {}, "", living(mounted)), classic);
        // Asking for "living" by name does not lift the rule against scenes from a pack. The last
        // call turns it round: its final argument forces the classic scene although the packaged
        // one would qualify.
        QCOMPARE(match_scenes::choose("Ludo", {}, "living", living(mounted)), classic);
        QCOMPARE(match_scenes::choose("Ludo", {}, "", living(missing)), classic);
        QCOMPARE(match_scenes::choose("Ludo", {}, "", living(packaged), true), classic);
        // Uses the same file and root as the registration, since Qt finds the mapping by that
        // pair. A pack left mounted would still be there for later tests in this process.
        QVERIFY(QResource::unregisterResource(QStringLiteral(TORVA_TEST_PACK), PatchManager::MOUNT_ROOT));
    }

    void reasons_data()
    {
        QTest::addColumn<QString>("reason");
        QTest::addColumn<bool>("won");
        QTest::addColumn<QString>("text");
        QTest::addColumn<bool>("draw");
        // "NaturalWin" and "all_checkers_borne_off" share one pair of texts, chosen by whether the
        // local player won. Resignation and timeout texts name the side that gave up or ran out of
        // time, so the same reason reads differently for winner and loser.
        QTest::newRow("natural win") << "NaturalWin" << true << "شما برنده شدید!" << false;
        QTest::newRow("natural loss") << "NaturalWin" << false << "شما باختید!" << false;
        QTest::newRow("resignation, lost") << "resignation" << false << "شما تسلیم شدید" << false;
        QTest::newRow("Resignation, won") << "Resignation" << true << "حریف تسلیم شد" << false;
        QTest::newRow("reserve timeout, won") << "reserve_timeout" << true << "زمان حریف تمام شد" << false;
        QTest::newRow("Timeout, lost") << "Timeout" << false << "زمان شما تمام شد" << false;
        QTest::newRow("borne off") << "all_checkers_borne_off" << false << "شما باختید!" << false;
        // The draw flag and the draw wording follow different rules. "Draw" gets both; "draw" and
        // " Draw " still count as draws, with case and blanks ignored, but their text falls
        // through to the general ending line.
        QTest::newRow("Draw") << "Draw" << false << "بازی مساوی شد" << true;
        QTest::newRow("draw, lower case") << "draw" << false << "بازی به پایان رسید" << true;
        QTest::newRow("Draw with blanks") << " Draw " << false << "بازی به پایان رسید" << true;
        // An unlisted reason still gets a sentence, picked by the result alone: congratulations
        // for a win and a neutral ending for a loss.
        QTest::newRow("unknown, won") << "Forfeit" << true << "تبریک! شما برنده شدید" << false;
        QTest::newRow("unknown, lost") << "Forfeit" << false << "بازی به پایان رسید" << false;
    }
    void reasons()
    {
        QFETCH(QString, reason);
        QFETCH(bool, won);
        QFETCH(QString, text);
        QFETCH(bool, draw);
        // The text is checked twice, once from the static lookup and once as the subtitle of a
        // worked-out conclusion, so the two cannot drift apart. The message below holds no
        // rewards, which must not disturb either.
        QCOMPARE(MatchControllerBase::_localize_reason(reason, won), text);
        TwoSeatMatch match;
        const QJsonObject msg{{"WinnerId", won ? ME : QStringLiteral("AI_bot")}, {"Reason", reason}};
        const MatchConclusion c = match._work_out_conclusion(msg);
        QCOMPARE(c.did_win, won);
        QCOMPARE(c.subtitle, text);
        QCOMPARE(c.is_draw, draw);
    }

    void league_labels()
    {
        // A label is the tier name, followed by a dash and a word for the sub-level when there is
        // one. Sub-level 2 gives "BronzeLeague-Medium", while sub-level 0 leaves the bare tier
        // name.
        QCOMPARE(MatchControllerBase::league_label(LeagueService::unranked()), QStringLiteral("Unranked"));
        QCOMPARE(MatchControllerBase::league_label(json(R"({"Tier":1,"SubLevel":2,"TierName":"BronzeLeague"})")),
                 QStringLiteral("BronzeLeague-Medium"));
        QCOMPARE(MatchControllerBase::league_label(json(R"({"Tier":3,"SubLevel":0,"TierName":"GoldLeague"})")),
                 QStringLiteral("GoldLeague"));
    }

    // (seat cups, rewards, snapshot) to (cups shown, level shown, tier changed, applied
    // already, the player state's cups afterwards). The dummy league: bronze low 0-100,
    // medium 101-200, high 201-300.
    void conclusion_data()
    {
        QTest::addColumn<qint64>("seat");
        QTest::addColumn<qint64>("state_cups");
        QTest::addColumn<QByteArray>("rewards");
        QTest::addColumn<QByteArray>("snapshot");
        QTest::addColumn<qint64>("shown_cups");
        QTest::addColumn<qint64>("shown_level");
        QTest::addColumn<bool>("tier_changed");
        QTest::addColumn<bool>("applied");
        QTest::addColumn<qint64>("cups_after");
        // The seat's 120 wins over the state's 500, and CupsChange over NewCups: 120 - 30 = 90.
        // That drops from bronze medium (101-200) to low (0-100), so the tier counts as changed,
        // and the state ends at 90 too.
        QTest::newRow("seat 120, -30, NewCups ignored")
            << qint64(120) << qint64(500) << QByteArray(R"({"CupsChange":-30,"NewCups":5,"XPEarned":10})") << QByteArray()
            << qint64(90) << qint64(7) << true << false << qint64(90);
        // 120 - 200 would be -80. Cups stop at 0, both on screen and in the player state.
        QTest::newRow("seat 120, -200 floors at 0")
            << qint64(120) << qint64(120) << QByteArray(R"({"CupsChange":-200})") << QByteArray() << qint64(0) << qint64(7)
            << true << false << qint64(0);
        // With no seat value the sum starts from the state: 150 + 20 = 170. Both numbers lie in
        // 101-200, so no tier change is reported.
        QTest::newRow("no seat cups: the state's")
            << qint64(-1) << qint64(150) << QByteArray(R"({"CupsChange":20})") << QByteArray() << qint64(170) << qint64(7)
            << false << false << qint64(170);
        // 190 + 20 = 210 crosses from 101-200 into 201-300. A step between sub-levels is enough to
        // count as a tier change, even though the tier itself stays bronze.
        QTest::newRow("win into a higher sub-level")
            << qint64(190) << qint64(190) << QByteArray(R"({"CupsChange":20})") << QByteArray() << qint64(210) << qint64(7)
            << true << false << qint64(210);
        // The reported level 9 is shown although the state holds 7, so it is taken as given and
        // not counted up by one. The cups go from 120 to 125 within the same sub-level.
        QTest::newRow("level-up reported")
            << qint64(120) << qint64(120) << QByteArray(R"({"CupsChange":5,"LeveledUp":true,"NewLevel":9})") << QByteArray()
            << qint64(125) << qint64(9) << false << false << qint64(125);
        // A snapshot after the mark already holds the result: cups from the mark, the
        // snapshot's higher level shown as a level-up, nothing applied again.
        QTest::newRow("applied by a later snapshot")
            << qint64(-1) << qint64(250) << QByteArray(R"({"CupsChange":30})")
            << QByteArray(R"({"Level":8,"StatsByGame":{"backgammon":{"Cups":280}}})") << qint64(280) << qint64(8) << false
            << true << qint64(280);
    }
    void conclusion()
    {
        QFETCH(qint64, seat);
        QFETCH(qint64, state_cups);
        QFETCH(QByteArray, rewards);
        QFETCH(QByteArray, snapshot);
        QFETCH(qint64, shown_cups);
        QFETCH(qint64, shown_level);
        QFETCH(bool, tier_changed);
        QFETCH(bool, applied);
        QFETCH(qint64, cups_after);

        TwoSeatMatch match;
        const QJsonObject msg = conclusion(json(rewards), seat, state_cups, json(snapshot));
        // Working out a conclusion must leave the player state alone. The handler below repeats
        // the work on the same message, and a row that starts from the state's 150 cups could not
        // end at 170 if the first pass had already added its 20.
        const MatchConclusion c = match._work_out_conclusion(msg);
        QCOMPARE(c.new_cups, shown_cups);
        // The level on show is new_level after a level-up and level otherwise. For the snapshot
        // row the reward says nothing about levels, yet 8 is expected because the snapshot rose
        // above the marked 7.
        QCOMPARE(c.leveled_up ? c.new_level : c.level, shown_level);
        QCOMPARE(c.tier_changed, tier_changed);
        QCOMPARE(c.already_applied, applied);

        PlayerState *state = gm()->PlayerState;
        // The spy starts after conclusion() has set up the state, so changes made while preparing
        // the inputs are not counted. What remains is one signal for an applied result and none
        // for a result a snapshot had already brought in.
        QSignalSpy changed(state, &PlayerState::changed);
        // Set to true by hand so that finding it false afterwards proves the handler dropped the
        // loaded statistics. This holds for the already applied row as well, where cups and
        // balance stay untouched.
        state->statistics_loaded = true;
        match._handle_game_concluded(msg);
        QVERIFY(match.concluded());
        QCOMPARE(state->stats_get_or_create("backgammon").Cups.CurrentCups, cups_after);
        QCOMPARE(changed.count(), applied ? 0 : 1);
        QCOMPARE(state->statistics_loaded, false);
        QCOMPARE(match.result_level(), shown_level);
        QVERIFY(SceneMarks::in_group(&match, SceneMarks::TOAST_HOLD));
    }

    // A repeated conclusion (no game id, so the service lets it through) changes nothing.
    void second_conclusion_is_ignored()
    {
        TwoSeatMatch match;
        // The seat gives 120 - 30 = 90 cups and the balance 1000 + 40 = 1040 coins. Applying the
        // message twice would show up as other numbers, for example 1080 coins.
        const QJsonObject msg = conclusion(json(R"({"CupsChange":-30,"CoinsEarned":40})"), 120, 120, {});
        PlayerState *state = gm()->PlayerState;
        match._handle_game_concluded(msg);
        QCOMPARE(state->stats_get_or_create("backgammon").Cups.CurrentCups, qint64(90));
        QCOMPARE(Wire::as_int(state->balance, "Coins"), qint64(1040));
        // Capturing starts after the first conclusion, so the single log line counted below
        // belongs to the repeat.
        LogCapture log;
        match._handle_game_concluded(msg);
        QCOMPARE(state->stats_get_or_create("backgammon").Cups.CurrentCups, qint64(90));
        QCOMPARE(Wire::as_int(state->balance, "Coins"), qint64(1040));
        QCOMPARE(log.count("MatchControllerBase: a further game conclusion was ignored"), 1);
    }

    void bad_conclusions_data()
    {
        QTest::addColumn<QByteArray>("msg");
        QTest::newRow("rewards not an object") << QByteArray(R"({"WinnerId":"acc-1","Reason":"NaturalWin","PlayerRewards":"lots"})");
        QTest::newRow("entry not an object") << QByteArray(R"({"WinnerId":"acc-1","Reason":"NaturalWin","PlayerRewards":{"acc-1":[1]}})");
        // A string for a number, a bool for a number and a null each count as zero, and the string
        // "yes" is not taken as true for a level-up. Nothing is converted from a wrong type.
        QTest::newRow("wrong types")
            << QByteArray(R"({"WinnerId":"acc-1","PlayerRewards":{"acc-1":{"XPEarned":"ten","CupsChange":true,"CoinsEarned":null,"LeveledUp":"yes"}}})");
        QTest::newRow("unknown reason, no winner") << QByteArray(R"({"Reason":"Meteor","PlayerRewards":{"acc-1":{}}})");
        QTest::newRow("nothing") << QByteArray("{}");
    }
    void bad_conclusions()
    {
        QFETCH(QByteArray, msg);
        // init() cleared the seat's league data, so these 120 cups are the base for the sum. With
        // all changes read as zero, 120 must come out again, both in the conclusion and in the
        // state.
        gm()->PlayerState->set_dummy_for_debug(1000, 50, 7, 10, 100, 120);
        TwoSeatMatch match;
        LogCapture log;
        const QJsonObject m = json(msg);
        const MatchConclusion c = match._work_out_conclusion(m);
        QCOMPARE(c.xp + c.coins + c.gems + c.cups_change, qint64(0));
        QVERIFY(!c.leveled_up);
        QCOMPARE(c.new_cups, qint64(120));
        QVERIFY(!c.tier_changed);
        // Which text appears depends on the row: the NaturalWin rows give the plain win line, the
        // winner without a reason gets the congratulations, and the rows with no winner get the
        // neutral ending.
        QVERIFY(c.subtitle == QStringLiteral("بازی به پایان رسید") || c.subtitle == QStringLiteral("تبریک! شما برنده شدید") ||
                c.subtitle == QStringLiteral("شما برنده شدید!"));
        match._handle_game_concluded(m);
        QCOMPARE(gm()->PlayerState->stats_get_or_create("backgammon").Cups.CurrentCups, qint64(120));
        // Malformed rewards come from outside the app and are an expected case, so handling them
        // must not log at critical level.
        QVERIFY(log.texts(QtCriticalMsg).isEmpty());
    }

    // The seat beat: the winner's card lit, the others dimmed; a draw or a conclusion
    // without a winner leaves every card as it was.
    void seat_beat_data()
    {
        QTest::addColumn<QByteArray>("msg");
        QTest::addColumn<bool>("beat");
        QTest::newRow("opponent won") << QByteArray(R"({"WinnerId":"AI_bot","Reason":"NaturalWin"})") << true;
        // The winner id is present on purpose: the reason alone must stop the beat, again with
        // blanks and case ignored.
        QTest::newRow("draw") << QByteArray(R"({"WinnerId":"AI_bot","Reason":" draw "})") << false;
        QTest::newRow("no winner") << QByteArray(R"({"Reason":"NaturalWin"})") << false;
        QTest::newRow("rewards not an object") << QByteArray(R"({"Reason":"Meteor","PlayerRewards":7})") << false;
    }
    void seat_beat()
    {
        QFETCH(QByteArray, msg);
        QFETCH(bool, beat);
        WindowFixture ui;
        TwoSeatMatch *match = scene(ui, R"(
            PlayerPanel { objectName: "SeatOpponent"; x: 40; y: 130 }
            PlayerPanel { objectName: "SeatLocal"; x: 380; y: 1000 }
        )");
        QVERIFY(match);
        QQuickItem *local = UiParts::find_item(match, "SeatLocal");
        QQuickItem *opponent = UiParts::find_item(match, "SeatOpponent");
        // The cards have to know their account ids before the conclusion arrives, since the
        // winner's card is found by matching WinnerId against them.
        SceneHooks::call(local, "set_player", {ME, QStringLiteral("سارا")});
        SceneHooks::call(opponent, "set_player", {QStringLiteral("AI_bot"), QStringLiteral("ربات")});
        // The colour is read before the conclusion, as the reference for both seats. With a beat
        // the losing local card moves away from it, while the winner keeps it and is marked by
        // lit_shown instead.
        const QColor plain = local->property("modulate_color").value<QColor>();
        LogCapture log;
        match->_handle_game_concluded(json(msg));
        QCOMPARE(opponent->property("lit_shown").toBool(), beat);
        QCOMPARE(local->property("modulate_color").value<QColor>() != plain, beat);
        QCOMPARE(opponent->property("modulate_color").value<QColor>(), plain);
        QVERIFY(log.texts(QtCriticalMsg).isEmpty());
    }

    // A scene without Overlays: match notices go to the application's toast stack.
    void toast_without_overlays_goes_to_the_app()
    {
        WindowFixture ui;
        // The manager has to run before the notice is sent, because its toast stack is where the
        // notice must land when the scene has no overlays of its own.
        DialogManager *dm = DialogManager::start(ui.window);
        QVERIFY(dm);
        QVERIFY(scene(ui, ""));
        MatchToast::match_toast(QStringLiteral("سلام"), MatchToast::WARNING);
        TestLoop::pump(1);
        QCOMPARE(dm->toast_stack()->toasts().size(), 1);
        DialogManager::stop();
    }

    // In a release build the switch's row is hidden and toggling does nothing, but a
    // timer a subclass started still ticks.
    void auto_pilot_in_a_release_build()
    {
        // Set before the scene is built, so that the controller sets up its switch row under the
        // release setting.
        DevFlags::reset_for_test({}, false);
        WindowFixture ui;
        auto *match = scene(ui, R"(
            Item { objectName: "AutoPilotRow"; SliderToggle { objectName: "AutoPilotToggle" } }
        )");
        QVERIFY(match);
        QQuickItem *row = UiParts::find_item(match, "AutoPilotRow");
        QObject *toggle = UiParts::find_unique(match, "AutoPilotToggle");
        QVERIFY(row && toggle);
        QVERIFY(!row->isVisible());
        // Emits the switch's signal directly, as a hidden row cannot be clicked. That shows the
        // controller itself refuses the change and does not rely on the row being out of sight.
        QMetaObject::invokeMethod(toggle, "toggled", Q_ARG(bool, true));
        QVERIFY(!match->is_auto_pilot_on());
        QCOMPARE(match->pilot_on, 0);
        // Starting the timer by hand stands for a subclass that runs it for its own purpose. The
        // tick must reach the match although auto-pilot is off.
        QMetaObject::invokeMethod(UiParts::find_unique(match, "AutoPilotTimer"), "start");
        // The timer runs on the app's clock, which the test steps.
        QVERIFY(TestLoop::step_until([&] { return match->ticks == 1; }, 2.0));
    }

    void auto_pilot_in_a_debug_build()
    {
        DevFlags::reset_for_test({}, true);
        WindowFixture ui;
        auto *match = scene(ui, R"(
            Item { objectName: "AutoPilotRow"; SliderToggle { objectName: "AutoPilotToggle" } }
        )");
        QVERIFY(match);
        QVERIFY(UiParts::find_item(match, "AutoPilotRow")->isVisible());
        QObject *toggle = UiParts::find_unique(match, "AutoPilotToggle");
        QMetaObject::invokeMethod(toggle, "toggled", Q_ARG(bool, true));
        QVERIFY(match->is_auto_pilot_on());
        QCOMPARE(match->pilot_on, 1);
        // Switching off from code must also move the visible switch and call the off hook once.
        // The conclusion further down goes through the same hook, which brings the count to 2.
        match->set_auto_pilot(false);
        QVERIFY(!match->is_auto_pilot_on());
        QCOMPARE(toggle->property("is_on").toBool(), false);
        QCOMPARE(match->pilot_off, 1);
        // The conclusion switches it off; the switch follows without its signal.
        match->set_auto_pilot(true);
        match->_begin_conclusion();
        QVERIFY(!match->is_auto_pilot_on());
        QCOMPARE(toggle->property("is_on").toBool(), false);
        QCOMPARE(match->pilot_off, 2);
    }

    // The confirm within 400 ms of the dialog opening is a double tap and resigns nothing.
    void resign_confirmation_guard()
    {
        WindowFixture ui;
        DialogManager *dm = DialogManager::start(ui.window);
        auto *match = scene(ui, "");
        QVERIFY(match);
        // Finds the dialog's confirm button by its text, limited to visible items whose name ends
        // in "Button" so that an inner label with the same text is passed over. Null means no
        // confirmation is open, which the last check of this test uses.
        const auto confirm_button = [&]() -> QQuickItem * {
            for (QQuickItem *b : dm->Overlay()->findChildren<QQuickItem *>())
                if (b->isVisible() && b->property("text").toString() == MatchControllerBase::RESIGN_CONFIRM &&
                    b->objectName().endsWith("Button"))
                    return b;
            return nullptr;
        };
        match->_on_resign_requested();
        TestLoop::pump(1);
        QQuickItem *button = confirm_button();
        QVERIFY(button);
        QCOMPARE(button->property("role").isValid(), true);
        match->_on_resign_requested(); // one confirmation at a time
        // 300 ms after opening is inside the 400 ms guard, so the click must not count. The later
        // try waits 450 ms and does resign.
        Clock::advance(0.3);
        ui.click(button);
        QCOMPARE(match->resigns, 0);
        TestLoop::step(0.3);

        // The first dialog was used up by the rejected tap, so a new request is made and the
        // button is looked up again instead of reusing the old pointer.
        match->_on_resign_requested();
        TestLoop::pump(1);
        button = confirm_button();
        QVERIFY(button);
        Clock::advance(0.45);
        ui.click(button);
        QCOMPARE(match->resigns, 1);
        TestLoop::step(0.3);

        // Once a conclusion has begun there is nothing left to resign, so the request must open no
        // dialog at all.
        match->_begin_conclusion();
        match->_on_resign_requested();
        TestLoop::pump(1);
        QVERIFY(!confirm_button());
        DialogManager::stop();
    }

    // Settled dice flare the arena (big for a 6 or a pair) and fade after 1.6 s unless
    // a newer throw came in between.
    void dice_settle_flare_and_fade()
    {
        WindowFixture ui;
        TwoSeatMatch *match = scene(ui, R"(
            Item { objectName: "GameContainer"; anchors.fill: parent }
            DiceThrow { objectName: "PhysicalDice"; anchors.fill: parent; reduce_motion_override: 0 }
        )");
        QVERIFY(match);
        QVERIFY(match->uses_physical_dice());
        DiceThrowBase *dice = match->physical_dice();
        QSignalSpy settled(match, &MatchControllerBase::dice_settled);
        match->resolve_dice_throw({6, 2});
        // Waits for the throw to settle in steps of a sixtieth of a second, with 10 s as the
        // limit. The time to settle isn't fixed here, so the fade is timed from the settled signal
        // and not from the throw.
        QVERIFY(TestLoop::step_until([&] { return !settled.isEmpty(); }, 10.0, 1.0 / 60));
        QCOMPARE(settled.first().first().value<QList<int>>(), (QList<int>{6, 2}));
        QCOMPARE(match->flares, QList<bool>{true});
        QCOMPARE(dice->property("_phase").toInt(), int(DiceThrowBase::REST));
        // 1.5 s after settling is short of the 1.6 s rest, so the dice still lie there. Another
        // 0.2 s makes 1.7 s and the fade has begun.
        TestLoop::step(1.5);
        QCOMPARE(dice->property("_phase").toInt(), int(DiceThrowBase::REST));
        TestLoop::step(0.2);
        QCOMPARE(dice->property("_phase").toInt(), int(DiceThrowBase::FADING));

        // A throw 1 s after the dice settled: the older rest fade is dropped.
        settled.clear();
        match->resolve_dice_throw({3, 3});
        QVERIFY(TestLoop::step_until([&] { return !settled.isEmpty(); }, 10.0, 1.0 / 60));
        // The new throw comes 1.0 s after settling, and 0.7 s more makes 1.7 s, past the moment at
        // which the first throw's fade was due. Without the drop, that fade would hit the newer
        // die.
        TestLoop::step(1.0);
        match->dice_throw({4});
        TestLoop::step(0.7);
        QVERIFY(dice->property("_phase").toInt() != int(DiceThrowBase::FADING));
        // Compares the first two flares alone, because the single 4 may or may not have settled
        // within its 0.7 s and added a third.
        QCOMPARE(match->flares.mid(0, 2), (QList<bool>{true, true}));
    }

    void flare_size_data()
    {
        QTest::addColumn<QList<int>>("values");
        QTest::addColumn<bool>("big");
        // One 6 is enough, alone or beside another value, and so is a pair of any number. A single
        // 4 shows that one die does not count as a pair with itself.
        QTest::newRow("6 and 2") << QList<int>{6, 2} << true;
        QTest::newRow("3 and 3") << QList<int>{3, 3} << true;
        QTest::newRow("a single 4") << QList<int>{4} << false;
        QTest::newRow("1 and 2") << QList<int>{1, 2} << false;
        QTest::newRow("a single 6") << QList<int>{6} << true;
    }
    void flare_size()
    {
        QFETCH(QList<int>, values);
        QFETCH(bool, big);
        TwoSeatMatch match;
        // Calls the settle handler directly without a scene, so the size rule is tested apart from
        // the throw animation.
        match._on_physical_dice_settled(values);
        QCOMPARE(match.flares, QList<bool>{big});
    }

    // The prompt's watchdog (no roll 6 s after the tap) stops the rattle; a prompt in a
    // scene without thrown dice shows the roll itself.
    void prompt_watchdog_stops_the_rattle()
    {
        WindowFixture ui;
        TwoSeatMatch *match = scene(ui, R"(
            DiceThrow { objectName: "PhysicalDice"; anchors.fill: parent; reduce_motion_override: 0 }
            MatchOverlays {}
        )");
        QVERIFY(match);
        // Looked up in two steps because the prompt inside the overlays is named DiceThrow, while
        // the arena's dice of that QML type are named PhysicalDice.
        QQuickItem *prompt = UiParts::find_item(UiParts::find_item(match, "Overlays"), "DiceThrow");
        int taps = 0;
        match->show_dice_prompt([&] { ++taps; });
        QVERIFY(prompt->property("external_dice").toBool());
        // Gives the prompt time to open before it is pressed. The press must run the callback
        // exactly once and start the rattle at the same moment.
        TestLoop::step(0.3);
        QMetaObject::invokeMethod(prompt, "press");
        QCOMPARE(taps, 1);
        DiceThrowBase *dice = match->physical_dice();
        QCOMPARE(dice->property("_phase").toInt(), int(DiceThrowBase::RATTLE));
        // No roll is delivered, so 6.3 s carries the clock past the 6 s limit. Without the
        // watchdog a lost answer would leave the dice rattling.
        TestLoop::step(6.3);
        QVERIFY(dice->property("_phase").toInt() != int(DiceThrowBase::RATTLE));
        QVERIFY(!match->local_rattle());

        // After the conclusion no prompt opens.
        match->_begin_conclusion();
        match->show_dice_prompt([&] { ++taps; });
        TestLoop::step(0.3);
        QCOMPARE(prompt->property("state").toInt(), 0); // idle

        WindowFixture bare;
        TwoSeatMatch *flat = scene(bare, "MatchOverlays {}");
        QQuickItem *flat_prompt = UiParts::find_item(UiParts::find_item(flat, "Overlays"), "DiceThrow");
        // Set to true first, so that the false below proves show_dice_prompt() writes the value
        // for its own scene and does not merely keep a default.
        flat_prompt->setProperty("external_dice", true);
        flat->show_dice_prompt([] {});
        QVERIFY(!flat_prompt->property("external_dice").toBool());
    }

    // Without thrown dice the prompt shows the values itself and the screen shakes;
    // nothing is thrown.
    void no_dice_no_throw()
    {
        WindowFixture ui;
        TwoSeatMatch *match = scene(ui, "");
        QVERIFY(!match->uses_physical_dice());
        // With no dice in the scene the landing rectangle comes back empty, and callers can read
        // that as "nothing was thrown". The unchanged fade token then shows that resolving the
        // roll scheduled no rest fade either.
        QVERIFY(match->dice_throw({6, 2}).is_empty());
        const int token = match->fade_token();
        match->resolve_dice_throw({6, 2});
        QCOMPARE(match->fade_token(), token);
    }

    // The buy button shows only with gem actions on, powers on sale, a free slot, buys
    // left and something the gems pay for.
    void gem_buy_button_data()
    {
        QTest::addColumn<bool>("enabled");
        QTest::addColumn<int>("held");
        QTest::addColumn<int>("bought");
        QTest::addColumn<int>("gems");
        QTest::addColumn<bool>("on_sale");
        QTest::addColumn<bool>("visible");
        // Just inside every limit: 2 powers held out of 3, 1 buy used out of 2, and 10 gems for a
        // price of 10. The rows below break one condition at a time, such as 9 gems for the same
        // price.
        QTest::newRow("shown") << true << 2 << 1 << 10 << true << true;
        QTest::newRow("three held") << true << 3 << 0 << 50 << true << false;
        QTest::newRow("limit used") << true << 0 << 2 << 50 << true << false;
        QTest::newRow("nothing affordable") << true << 0 << 0 << 9 << true << false;
        QTest::newRow("nothing on sale") << true << 0 << 0 << 50 << false << false;
        QTest::newRow("gem actions off") << false << 0 << 0 << 50 << true << false;
    }
    void gem_buy_button()
    {
        QFETCH(bool, enabled);
        QFETCH(int, held);
        QFETCH(int, bought);
        QFETCH(int, gems);
        QFETCH(bool, on_sale);
        QFETCH(bool, visible);
        WindowFixture ui;
        TwoSeatMatch *match = scene(ui, R"(
            PlayerPanel { objectName: "SeatLocal"; LocalPowerDock { objectName: "LocalPowerDock" } }
        )");
        QVERIFY(match);
        QQuickItem *dock = qobject_cast<QQuickItem *>(SceneHooks::call(UiParts::find_item(match, "SeatLocal"), "get_power_dock")
                                                          ->value<QObject *>());
        QVERIFY(dock);
        // These are static settings, not part of the manager that init() renews. The test
        // therefore switches gem actions off again at its end.
        GemActionsConfig::enabled = enabled;
        GemActionsConfig::buy_limit = 2;
        gm()->PlayerState->apply_balance(0, gems);
        // A match starts with no entries, so leaving the list alone is how the "nothing on sale"
        // row is made.
        if (on_sale)
            match->buy_entries = {GemBuyEntry::make(3, "Shield", "سپر", QImage(), Qt::blue, 10)};
        match->_update_gem_buy_button(held, bought);
        QCOMPARE(dock->property("buy_visible").toBool(), visible);
        // Hidden and disabled are separate: working out visibility must leave the button enabled.
        // Disabling is kept for a purchase that is waiting for its answer.
        QVERIFY(dock->property("buy_enabled").toBool());
        GemActionsConfig::enabled = false;
    }

    // The purchase: the popup offers the entries, a choice sends BUY_POWER and disables the
    // button until the answer; a refusal is worded, re-enables it and refreshes the game.
    void power_purchase_and_refusals_data()
    {
        QTest::addColumn<QString>("code");
        QTest::addColumn<QString>("text");
        QTest::newRow("gems") << "INSUFFICIENT_GEMS" << "الماس کافی نیست!";
        QTest::newRow("limit") << "LIMIT_REACHED" << "سهمیه این مسابقه تمام شد";
        QTest::newRow("inventory") << "INVENTORY_FULL" << "جای قدرت نداری";
        QTest::newRow("phase") << "INVALID_PHASE" << "انجام نشد";
        QTest::newRow("unknown code") << "SOMETHING_NEW" << "انجام نشد";
    }
    void power_purchase_and_refusals()
    {
        QFETCH(QString, code);
        QFETCH(QString, text);
        WindowFixture ui;
        DialogManager *dm = DialogManager::start(ui.window);
        TwoSeatMatch *match = scene(ui, R"(
            PlayerPanel { objectName: "SeatLocal"; LocalPowerDock { objectName: "LocalPowerDock" } }
        )");
        QVERIFY(match);
        auto *dock = qobject_cast<QQuickItem *>(
            SceneHooks::call(UiParts::find_item(match, "SeatLocal"), "get_power_dock")->value<QObject *>());
        GemActionsConfig::enabled = true;
        gm()->PlayerState->apply_balance(0, 50);
        match->buy_entries = {GemBuyEntry::make(3, "Shield", "سپر", QImage(), Qt::blue, 10)};
        match->_update_gem_buy_button(0, 0);
        QVERIFY(dock->property("buy_visible").toBool());
        QMetaObject::invokeMethod(dock, "buy_clicked");
        TestLoop::pump(1);
        QObject *popup = nullptr;
        // The popup is a direct child of the match and is recognised by its signal, so the test
        // does not depend on an object name.
        for (QQuickItem *c : match->childItems())
            if (c->metaObject()->indexOfSignal("power_chosen(int)") >= 0)
                popup = c;
        QVERIFY(popup);
        // 3 is the id given to the one entry on sale. From here until an answer arrives the button
        // must stay disabled, or a second tap could send a second purchase.
        QMetaObject::invokeMethod(popup, "power_chosen", Q_ARG(int, 3));
        QVERIFY(!dock->property("buy_enabled").toBool());

        // Earlier steps may have refreshed the gem display already, so the check below is on the
        // difference and not on a total.
        const int refreshes = match->gem_ui_refreshes;
        // Emits the session's failure signal in place of a server reply. Codes without wording of
        // their own, INVALID_PHASE and the made-up one, share the general text.
        emit gm()->Backgammon->gem_action_failed(code, QStringLiteral("refused"));
        TestLoop::pump(1);
        QVERIFY(dock->property("buy_enabled").toBool());
        QCOMPARE(match->gem_ui_refreshes, refreshes + 1);
        QCOMPARE(dm->toast_stack()->toasts().size(), 1);
        QCOMPARE(MatchControllerBase::gem_failure_text(code), text);
        GemActionsConfig::enabled = false;
        DialogManager::stop();
    }

    // The pause menu's power-icon button shows only with ButtonPowerHelp; its picker
    // refreshes the board's pickups on each pick and saves the choice on close, through
    // the one-at-a-time settings writes, so an overlapping save keeps its key.
    void power_pickup_picker_saves_beside_other_writes()
    {
        f.sign_in();
        // This key is already stored and must survive both writes below; a save that sent just its
        // own key would erase it.
        f.routes->set_settings_text(f.account->account_id, R"({"SelectedBeadSkin":"ruby"})");
        WindowFixture ui;
        TwoSeatMatch *match = scene(ui, R"(
            Item { objectName: "Game"; property int refreshed: 0; function refresh_power_pickup_icons() { refreshed++ } }
            BButton { objectName: "ButtonPowerHelp"; text: "?" }
            MatchOverlays {}
        )");
        QVERIFY(match);
        QQuickItem *overlays = UiParts::find_item(match, "Overlays");
        QQuickItem *menu = UiParts::find_item(overlays, "Menu");
        QVERIFY(menu);
        QMetaObject::invokeMethod(menu, "open");
        QVERIFY(UiParts::find_item(menu, "PowerIconBtn")->isVisible());
        QMetaObject::invokeMethod(menu, "close");
        QMetaObject::invokeMethod(menu, "power_icon_requested");
        TestLoop::pump(1);
        QQuickItem *picker = nullptr;
        for (QQuickItem *c : overlays->childItems())
            if (c->metaObject()->indexOfSignal("picked(QString)") >= 0)
                picker = c;
        QVERIFY(picker);
        QMetaObject::invokeMethod(picker, "pick", Q_ARG(int, 2));
        QCOMPARE(UiParts::find_item(match, "Game")->property("refreshed").toInt(), 1);
        const QString chosen = PowerPickupCatalog::selected_key();
        QCOMPARE(chosen, PowerPickupCatalog::key_at(2));

        // A QCoro task starts running when it is called, so this write is under way while the
        // picker's close asks for its own. That overlap is what the test needs: awaiting the task
        // first would make the two saves run one after the other.
        QCoro::Task<QJsonObject> other = gm()->Profile->set_setting("SfxVolume", 0.4);
        QMetaObject::invokeMethod(picker, "close");
        QVERIFY(TaskRunner::run(std::move(other)).value_or(QJsonObject()).value("ok").toBool());
        // The picker's save hands back no task to wait on, so the second PUT is awaited by count.
        // Reading the stored text earlier could catch it with one key missing.
        QVERIFY(TestLoop::wait_for([&] { return f.backend->count("PUT", "/me/data/UserSettings") == 2; }));
        const QJsonObject saved = QJsonDocument::fromJson(f.routes->settings_text(f.account->account_id)).object();
        QCOMPARE(saved, (QJsonObject{{"SelectedBeadSkin", "ruby"}, {"SfxVolume", 0.4}, {"SelectedPowerPickup", chosen}}));
        // The chosen icon is held outside the manager, so it would otherwise carry over into later
        // tests.
        PowerPickupCatalog::reset_for_test();
    }

    // The power-help button opens the game's rules over the controller.
    void power_help_opens_the_rules()
    {
        WindowFixture ui;
        TwoSeatMatch *match = scene(ui, R"(
            BButton { objectName: "ButtonPowerHelp"; text: "?"; width: 100; height: 80 }
            MatchOverlays {}
        )");
        QVERIFY(match);
        // Differs from the backgammon of the session on purpose, so that the key checked below can
        // come from the controller's game_type alone.
        match->game_type = QStringLiteral("ludo");
        ui.click(UiParts::find_item(match, "ButtonPowerHelp"));
        TestLoop::pump(1);
        QQuickItem *popup = UiParts::find_item(match, "RulesPopup");
        QVERIFY(popup);
        QCOMPARE(SceneHooks::call(popup, "current_game_key")->toString(), QStringLiteral("ludo"));
    }

    void power_icon_hidden_without_power_help()
    {
        WindowFixture ui;
        TwoSeatMatch *match = scene(ui, "MatchOverlays {}");
        QVERIFY(match);
        QQuickItem *menu = UiParts::find_item(UiParts::find_item(match, "Overlays"), "Menu");
        QMetaObject::invokeMethod(menu, "open");
        // The visible resign button proves that the menu is open. An item in a closed menu would
        // also report itself hidden, and the next check would then pass for the wrong reason.
        QVERIFY(UiParts::find_item(menu, "ResignBtn")->isVisible());
        QVERIFY(!UiParts::find_item(menu, "PowerIconBtn")->isVisible());
    }

    // The flourish pulses the target about its centre and shows the power's banner.
    void power_cast_flourish()
    {
        WindowFixture ui;
        TwoSeatMatch *match = scene(ui, R"(
            Item { objectName: "GameContainer"; x: 60; y: 300; width: 600; height: 600 }
            MatchOverlays {}
        )");
        QVERIFY(match);
        QQuickItem *target = UiParts::find_item(match, "GameContainer");
        QQuickItem *overlays = UiParts::find_item(match, "Overlays");
        match->play_power_cast_flourish(QStringLiteral("سپر"), QImage(), QColor(Qt::blue));
        // Lands near the top of the pulse, where the scale must be within 0.01 of PULSE_SCALE. The
        // origin is checked as well, since scaling about a corner would shift the board.
        TestLoop::step(0.13);
        QVERIFY(qAbs(target->scale() - MatchControllerBase::PULSE_SCALE) < 0.01);
        QCOMPARE(target->transformOrigin(), QQuickItem::Center);
        QCOMPARE(overlays->property("banner_text").toString(), QStringLiteral("سپر"));
        // A second cast while the first pulses starts again from rest.
        match->play_power_cast_flourish(QString(), QImage(), QColor(Qt::red));
        // Long enough for the second pulse to end. Had it taken the enlarged size as its resting
        // size, the board would stay too big, so the scale must be exactly 1.0.
        TestLoop::step(0.4);
        QCOMPARE(target->scale(), 1.0);
        // The landing area of the dice follows the pulse target.
        const QRectF land = match->_dice_landing_rect({});
        // The container sits at (60, 300) and measures 600 by 600, so its centre is (60 + 300, 300
        // + 300) = (360, 600). The landing area shares that centre and takes 0.36 of the width and
        // 0.3 of the height, which is 216 by 180.
        QCOMPARE(land.center(), QPointF(360, 600));
        QCOMPARE(land.size(), QSizeF(0.36 * 600, 0.3 * 600));
    }

    // The backgammon session is attached to the scene's game view while it lives.
    void scene_base_attaches_the_session()
    {
        WindowFixture ui;
        {
            // The inner capture ends with this block, so the one made after it records just the
            // bare scene's messages.
            LogCapture log;
            auto *match = scene(ui, R"(Item { objectName: "Game" })");
            QVERIFY(match);
            QCOMPARE(match->ready_calls, 1);
            QCOMPARE(gm()->Match->view(), match->session_view());
            QVERIFY(gm()->Match->view());
            QCOMPARE(gm()->CurrentMatchGameType, QStringLiteral("backgammon"));
            // Taking the match out of the scene must undo what its start did: the session lets go
            // of the view and the current game type becomes empty. Otherwise the session would go
            // on pointing at an item that has left the scene.
            UiTree::remove_item(match);
            QCOMPARE(match->exit_calls, 1);
            QVERIFY(!gm()->Match->view());
            QCOMPARE(gm()->CurrentMatchGameType, QString());
        }
        // A scene whose view hook is not replaced logs one error and attaches nothing.
        LogCapture log;
        // Uses the base type directly, so nothing replaces its view hook. The Game item is there,
        // which shows that the base does not attach one just by its name.
        QVERIFY(ui.create(QStringLiteral("MatchSceneBase { Item { objectName: \"Game\" } }"), true,
                          QStringLiteral("import Torva.Match.Controller")));
        QCOMPARE(log.matching("[E] MatchSceneBase._resolve_game_view() not overridden").size(), 1);
        QVERIFY(!gm()->Match->view());
    }
};

// Supplies main() and runs the class. The moc file is included after it because a Q_OBJECT class
// defined in a .cpp file needs its generated code in the same translation unit.
QTEST_MAIN(TestMatchController)
#include "test_match_controller.moc"
