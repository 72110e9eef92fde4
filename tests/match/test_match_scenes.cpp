/*
 * Checks which match scene path a game type leads to, given an economy switch, a forced-boards
 * argument, a table of living scenes and the player's preference. The data-driven pairs pass their
 * inputs in as arguments, so their rows can run in any order. The last two slots go through state
 * that outlives a call, the stored preference and DevFlags, which has to be set before path_for is
 * asked. The scenes that present_living adds to SceneRegistry are not taken out again here.
 */
#include "core/dev_flags.h"
#include "match/match_scenes.h"
#include "shared/ui/scene_registry.h"
#include "support/test_loop.h"

#include <QJsonDocument>
#include <QTest>

namespace {

// Text that is not a JSON object gives an empty object, so a typo in a row would read like "{}",
// which counts as switched on.
QJsonObject economy(const char *json)
{
    return QJsonDocument::fromJson(json).object();
}

// A living table whose scenes exist: the decision itself, with the living boards present.
match_scenes::SceneTable present_living()
{
    match_scenes::SceneTable t;
    // begin() and end() come from separate LIVING() calls, so LIVING() has to hand out the same
    // container each time.
    for (auto it = match_scenes::LIVING().begin(); it != match_scenes::LIVING().end(); ++it) {
        SceneRegistry::add(it.value(), QUrl(QStringLiteral("qrc:/test/") + it.key() + QStringLiteral(".qml")));
        t.insert(it.key(), it.value());
    }
    return t;
}

} // namespace

class TestMatchScenes : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase() { TestLoop::init_test_env(); }

    void switched_on_data()
    {
        QTest::addColumn<QByteArray>("economy");
        QTest::addColumn<QString>("game");
        QTest::addColumn<bool>("on");
        QTest::newRow("missing") << QByteArray("{}") << "ludo" << true;
        // Only a real false switches the boards off. The number 0 and null are not booleans, so
        // they count as if the key were missing.
        QTest::newRow("a number") << QByteArray(R"({"livingBoards": 0})") << "ludo" << true;
        QTest::newRow("null") << QByteArray(R"({"livingBoards": null})") << "ludo" << true;
        QTest::newRow("false") << QByteArray(R"({"livingBoards": false})") << "backgammon" << false;
        // In the object form a game's own false stops that game alone: ludo is off while
        // backgammon, which has no key, stays on.
        QTest::newRow("enabled, ludo off: ludo") << QByteArray(R"({"livingBoards": {"enabled": true, "ludo": false}})") << "ludo" << false;
        QTest::newRow("enabled, ludo off: backgammon") << QByteArray(R"({"livingBoards": {"enabled": true, "ludo": false}})") << "backgammon" << true;
        // The general switch is stronger: with "enabled" false, a game's own true does not bring
        // it back.
        QTest::newRow("disabled, ludo on") << QByteArray(R"({"livingBoards": {"enabled": false, "ludo": true}})") << "ludo" << false;
        QTest::newRow("a text under the game") << QByteArray(R"({"livingBoards": {"snakeLadder": "no"}})") << "snakeLadder" << true;
    }
    void switched_on()
    {
        QFETCH(QByteArray, economy);
        QFETCH(QString, game);
        QFETCH(bool, on);
        // The fetched QByteArray hides the helper of the same name, hence the leading "::".
        QCOMPARE(match_scenes::switched_on(game, ::economy(economy.constData())), on);
    }

    void forced_boards_data()
    {
        QTest::addColumn<QStringList>("args");
        QTest::addColumn<bool>("debug");
        QTest::addColumn<QString>("forced");
        QTest::newRow("none") << QStringList{"--phase=2"} << true << "";
        QTest::newRow("living") << QStringList{"--boards=living"} << true << "living";
        QTest::newRow("blanks and capitals") << QStringList{"--boards= Living "} << true << "living";
        // An unrecognised value does not end the search: "fancy" is passed over and the next
        // --boards argument decides.
        QTest::newRow("other value skipped") << QStringList{"--boards=fancy", "--boards=classic"} << true << "classic";
        QTest::newRow("not a debug build") << QStringList{"--boards=living"} << false << "";
    }
    void forced_boards()
    {
        QFETCH(QStringList, args);
        QFETCH(bool, debug);
        QFETCH(QString, forced);
        QCOMPARE(match_scenes::forced_boards(args, debug), forced);
    }

    void choose_data()
    {
        QTest::addColumn<QString>("type");
        QTest::addColumn<QString>("forced");
        QTest::addColumn<bool>("prefers_classic");
        QTest::addColumn<QString>("scene");
        const QString classic_snl = QStringLiteral("scenes/game/snakes_and_ladders/snl_match");
        QTest::newRow("SnakesAndLadders") << "SnakesAndLadders" << "" << false << classic_snl;
        QTest::newRow("SnakeLadder") << "SnakeLadder" << "" << false << classic_snl;
        QTest::newRow("snakeLadder") << "snakeLadder" << "" << false << classic_snl;
        QTest::newRow("Backgammon") << "Backgammon" << "" << false << "scenes/game/backgammon/backgammon_match";
        QTest::newRow("unknown") << "Chess" << "" << false << "";
        QTest::newRow("empty") << "" << "" << false << "";
        // No match controller in this build can end a living match, so even forced
        // living boards open the classic scene.
        QTest::newRow("forced living") << "Ludo" << "living" << false << "scenes/game/ludo/ludo_match";
        QTest::newRow("forced classic") << "Ludo" << "classic" << false << "scenes/game/ludo/ludo_match";
        QTest::newRow("prefers classic") << "Ludo" << "" << true << "scenes/game/ludo/ludo_match";
    }
    void choose()
    {
        QFETCH(QString, type);
        QFETCH(QString, forced);
        QFETCH(bool, prefers_classic);
        QFETCH(QString, scene);
        // An empty economy reads as switched on, so a classic result in these rows is not the work
        // of the switch.
        QCOMPARE(match_scenes::choose(type, QJsonObject(), forced, present_living(), prefers_classic), scene);
    }

    void classic_of_and_is_living()
    {
        QCOMPARE(match_scenes::classic_of("scenes/game/ludo/ludo_match_living"), QStringLiteral("scenes/game/ludo/ludo_match"));
        QCOMPARE(match_scenes::classic_of("scenes/game/backgammon/backgammon_match"),
                 QStringLiteral("scenes/game/backgammon/backgammon_match"));
        // A path that belongs to no match gives an empty string, whereas a classic path above
        // comes back unchanged.
        QCOMPARE(match_scenes::classic_of("scenes/home/home"), QString());
        QVERIFY(!match_scenes::is_living("Chess"));
        QVERIFY(!match_scenes::is_living("Ludo"));
    }

    void preference_round_trip()
    {
        QVERIFY(!match_scenes::player_prefers_classic());
        match_scenes::set_player_prefers_classic(true);
        QVERIFY(match_scenes::player_prefers_classic());
        // Put back to false, so the slot that follows starts from the same preference as this one
        // did.
        match_scenes::set_player_prefers_classic(false);
        QVERIFY(!match_scenes::player_prefers_classic());
    }

    void path_for_reads_the_command_line()
    {
        DevFlags::reset_for_test({"--boards=living"}, true);
        QCOMPARE(match_scenes::path_for("Ludo"), QStringLiteral("scenes/game/ludo/ludo_match"));
        QCOMPARE(match_scenes::path_for("Chess"), QString());
    }
};

QTEST_MAIN(TestMatchScenes)
#include "test_match_scenes.moc"
