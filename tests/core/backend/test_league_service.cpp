/*
 * Drives LeagueService, which turns a game name and a cup count into a tier, a sub-level and a
 * tier name, using either a built-in table or the configurations a backend returns. The backend
 * tests set routes->leagues or script an answer, run load_from_backend to its end, and then ask
 * resolve or get_config. init() starts the shared backend and builds the profile again before each
 * test and data row, and a test that needs a LeagueService makes its own, so no table carries
 * over. Tier 0 with the name Unranked is the answer when no tier matches.
 */
#include "core/backend/backend_http.h"
#include "core/backend/backend_profile.h"
#include "core/backend/backend_session.h"
#include "core/backend/league_service.h"
#include "core/clock.h"
#include "support/player_backend.h"
#include "support/task_runner.h"
#include "support/log_capture.h"
#include "support/test_loop.h"

#include <QTest>

namespace {

// Builds one tier in the backend's lower-case form. A negative max leaves the key out, which means
// no upper limit, and an empty name or subs is left out too, so a test can see what fills the gap:
// tier("", 701, -1) gives only a cupRange with min 701.
QJsonObject tier(const QString &name, int min, int max, const QJsonObject &subs = {})
{
    QJsonObject range{{"min", min}};
    if (max >= 0)
        range.insert("max", max);
    QJsonObject t{{"cupRange", range}};
    if (!name.isEmpty())
        t.insert("name", name);
    if (!subs.isEmpty())
        t.insert("subLevels", subs);
    return t;
}

QJsonObject sub(int min, int max)
{
    return {{"cupRange", QJsonObject{{"min", min}, {"max", max}}}};
}

} // namespace

class TestLeagueService : public QObject
{
    Q_OBJECT
    PlayerBackend backend;
    // Replaced by init() before each run with one built on the backend just started, so a pointer
    // kept from an earlier run is stale.
    BackendProfile *profile = nullptr;

private slots:
    void initTestCase() { TestLoop::init_test_env(); }

    void init()
    {
        QVERIFY(backend.start());
        profile = new BackendProfile(backend.http, backend.session, backend.host.get());
    }

    void cleanup() { backend.stop(); }

    void builtin_table_data()
    {
        QTest::addColumn<QString>("game");
        QTest::addColumn<int>("cups");
        QTest::addColumn<int>("tier");
        QTest::addColumn<int>("sub");
        QTest::addColumn<QString>("name");
        // Range ends are inclusive: 100 cups is still sub-level 1 and 101 is sub-level 2, while
        // 300 closes tier 1 and 301 opens tier 2 at sub-level 1.
        QTest::newRow("0") << "backgammon" << 0 << 1 << 1 << "BronzeLeague";
        QTest::newRow("100") << "backgammon" << 100 << 1 << 1 << "BronzeLeague";
        QTest::newRow("101") << "backgammon" << 101 << 1 << 2 << "BronzeLeague";
        QTest::newRow("300") << "backgammon" << 300 << 1 << 3 << "BronzeLeague";
        QTest::newRow("301") << "backgammon" << 301 << 2 << 1 << "SilverLeague";
        QTest::newRow("700") << "backgammon" << 700 << 2 << 3 << "SilverLeague";
        QTest::newRow("701") << "backgammon" << 701 << 3 << 1 << "GoldLeague";
        QTest::newRow("1234") << "backgammon" << 1234 << 3 << 2 << "GoldLeague";
        // 1235 is the first count of the last sub-level, which has no upper end, so 100000 gives
        // the same result.
        QTest::newRow("1235") << "backgammon" << 1235 << 3 << 3 << "GoldLeague";
        QTest::newRow("100000") << "backgammon" << 100000 << 3 << 3 << "GoldLeague";
        QTest::newRow("negative is 0") << "ludo" << -40 << 1 << 1 << "BronzeLeague";
        // Game names are matched loosely: surrounding spaces, capitals and hyphens do not matter,
        // and SNL works as a short form. A name that still matches nothing, such as chess, gets
        // Unranked and not some default table.
        QTest::newRow("spelled snl") << " Snakes-And-Ladders " << 450 << 2 << 2 << "SilverLeague";
        QTest::newRow("snl short") << "SNL" << 450 << 2 << 2 << "SilverLeague";
        QTest::newRow("chess") << "chess" << 450 << 0 << 0 << "Unranked";
        QTest::newRow("empty") << "" << 450 << 0 << 0 << "Unranked";
    }
    void builtin_table()
    {
        LeagueService league;
        // A new service holds no table. Seeding fills it without a backend and also sets the
        // loaded flag.
        QVERIFY(!league.is_loaded());
        league.seed_dummy_for_debug();
        QVERIFY(league.is_loaded());
        QFETCH(QString, game);
        QFETCH(int, cups);
        const QJsonObject r = league.resolve(game, cups);
        QTEST(r.value("Tier").toInt(), "tier");
        QTEST(r.value("SubLevel").toInt(), "sub");
        QTEST(r.value("TierName").toString(), "name");
    }

    // Coin values in the built-in table depend on the game. Those of snakeLadder are three
    // quarters of the ludo ones: fee 600 against 800, win 1140 against 1520. In both games the win
    // is 1.9 times the fee and the loss is the fee with a minus sign.
    void builtin_scaling()
    {
        LeagueService league;
        league.seed_dummy_for_debug();
        const auto low = [&](const QString &game) {
            return league.get_config(game).value("Bronze").toObject().value("SubLevels").toObject().value("Low").toObject();
        };
        const auto win = [](const QJsonObject &s) { return s.value("Rewards").toObject().value("Win").toObject(); };
        const auto loss = [](const QJsonObject &s) { return s.value("Rewards").toObject().value("Loss").toObject(); };
        QCOMPARE(low("ludo").value("EntryFee").toInt(), 800);
        QCOMPARE(win(low("ludo")).value("Coins").toInt(), 1520);
        QCOMPARE(loss(low("ludo")).value("Coins").toInt(), -800);
        QCOMPARE(low("snakeLadder").value("EntryFee").toInt(), 600);
        QCOMPARE(win(low("snakeLadder")).value("Coins").toInt(), 1140);
        QCOMPARE(loss(low("snakeLadder")).value("Coins").toInt(), -600);
        // XP and cups are not scaled.
        QCOMPARE(win(low("snakeLadder")).value("XP").toInt(), 100);
        QCOMPARE(loss(low("snakeLadder")).value("Cups").toInt(), -15);
        // get_config expects a game, so the name of a tier finds nothing.
        QVERIFY(league.get_config("Gold").isEmpty());
        // QJsonValue::isNull() is false for a missing key, so this demands an explicit null, which
        // marks a tier without an upper limit.
        QVERIFY(league.get_config("backgammon").value("Gold").toObject().value("CupRange").toObject().value("Max").isNull());
    }

    void backend_configurations_data()
    {
        QTest::addColumn<QJsonObject>("config");
        QTest::addColumn<int>("cups");
        QTest::addColumn<int>("tier");
        QTest::addColumn<int>("sub");
        QTest::addColumn<QString>("name");
        // The range starts at 100, so 50 cups matches nothing. 150 matches, and since the tier has
        // no name of its own, its key supplies one: Bronze.
        const QJsonObject narrow{{"bronze", tier("", 100, 300)}};
        QTest::newRow("below every range") << narrow << 50 << 0 << 0 << "Unranked";
        QTest::newRow("unnamed tier") << narrow << 150 << 1 << 0 << "Bronze";
        // 120 cups is inside the tier but between its sub-levels 0-100 and 150-200, so the tier is
        // kept and the sub-level is 0. 160 falls in medium, which is sub-level 2.
        const QJsonObject gap{{"bronze", tier("B", 0, 300, {{"low", sub(0, 100)}, {"medium", sub(150, 200)}})}};
        QTest::newRow("sub-level gap") << gap << 120 << 1 << 0 << "B";
        QTest::newRow("after the gap") << gap << 160 << 1 << 2 << "B";
        // A tier missing from the answer holds nothing, so it cannot swallow the tiers above it.
        const QJsonObject no_silver{{"bronze", tier("", 0, 300)}, {"gold", tier("", 701, -1)}};
        QTest::newRow("missing tier, in its range") << no_silver << 400 << 0 << 0 << "Unranked";
        // The tier number comes from the key and not from the position: gold is the second entry
        // here and still tier 3.
        QTest::newRow("missing tier, above it") << no_silver << 800 << 3 << 0 << "Gold";
        // 280 lies in both 0-300 and 250-700 and goes to bronze; 301 is past the end of bronze and
        // goes to silver.
        const QJsonObject overlap{{"bronze", tier("", 0, 300)}, {"silver", tier("", 250, 700)}};
        QTest::newRow("overlap goes to the lower tier") << overlap << 280 << 1 << 0 << "Bronze";
        QTest::newRow("overlap, above") << overlap << 301 << 2 << 0 << "Silver";
        const QJsonObject named{{"gold", tier("Champions", 0, -1)}};
        QTest::newRow("configured name") << named << 5 << 3 << 0 << "Champions";
        // With no cupRange there are no limits to fail, so 99999 cups still lands in bronze. The
        // sub-level is 0 because none are configured.
        const QJsonObject no_range{{"bronze", QJsonObject{{"name", "Open"}}}};
        QTest::newRow("tier without a range is open") << no_range << 99999 << 1 << 0 << "Open";
    }
    void backend_configurations()
    {
        QFETCH(QJsonObject, config);
        backend.routes->leagues = {{"backgammon", config}};
        // Not seeded, so the results below can come only from the configuration served above.
        LeagueService league;
        QVERIFY(TaskRunner::done(league.load_from_backend(profile)));
        QVERIFY(league.is_loaded());
        QFETCH(int, cups);
        const QJsonObject r = league.resolve("backgammon", cups);
        QTEST(r.value("Tier").toInt(), "tier");
        QTEST(r.value("SubLevel").toInt(), "sub");
        QTEST(r.value("TierName").toString(), "name");
    }

    // convert_config turns the backend's lower-case keys into the capitalised layout that
    // get_config also hands out for the built-in table. The input leaves out or spoils several
    // parts to show what takes their place.
    void conversion_fills_gaps()
    {
        const QJsonObject c = LeagueService::convert_config(
            {{"bronze", QJsonObject{{"cupRange", QJsonObject{{"min", 5}, {"max", QJsonValue::Null}}},
                                    {"subLevels", QJsonObject{{"low", QJsonObject{{"entryFee", 250.0}, {"rewards", QJsonObject{{"win", QJsonObject{{"coins", 40}}}}}}},
                                                              {"high", "junk"}}}}}});
        const QJsonObject bronze = c.value("Bronze").toObject();
        // The name stays empty here. Falling back to the key, as in the "unnamed tier" row,
        // happens after the conversion.
        QCOMPARE(bronze.value("Name").toString(), QString());
        QCOMPARE(bronze.value("CupRange").toObject().value("Min").toInt(), 5);
        QVERIFY(bronze.value("CupRange").toObject().value("Max").isNull());
        const QJsonObject subs = bronze.value("SubLevels").toObject();
        // A sub-level that is absent and one that is not an object both become an explicit null,
        // so the key exists in either case.
        QVERIFY(subs.value("Medium").isNull());
        QVERIFY(subs.value("High").isNull());
        const QJsonObject low = subs.value("Low").toObject();
        QCOMPARE(low.value("EntryFee").toInt(), 250);
        QCOMPARE(low.value("CupRange").toObject().value("Min").toInt(), 0);
        const QJsonObject rewards = low.value("Rewards").toObject();
        // Whole objects are compared, so each reward key must be present: the 40 coins are carried
        // over, XP and Cups are added as 0, and Loss, which the input lacks, is made of zeros.
        QCOMPARE(rewards.value("Win").toObject(), (QJsonObject{{"Coins", 40}, {"XP", 0}, {"Cups", 0}}));
        QCOMPARE(rewards.value("Loss").toObject(), (QJsonObject{{"Coins", 0}, {"XP", 0}, {"Cups", 0}}));
        QVERIFY(c.value("Silver").toObject().isEmpty());
    }

    // The seeded table knows backgammon but the answer does not, and after the load it is
    // Unranked: a load replaces the old table instead of merging into it. An empty object for
    // snakeLadder counts as no configuration and gives the same warning as an absent game.
    void a_load_replaces_and_warns_for_missing_games()
    {
        LeagueService league;
        league.seed_dummy_for_debug();
        LogCapture log;
        backend.routes->leagues = {{"ludo", BackendRoutes::league_form(8)}, {"snakeLadder", QJsonObject{}}};
        QVERIFY(TaskRunner::done(league.load_from_backend(profile)));
        QCOMPARE(league.resolve("ludo", 450).value("Tier").toInt(), 2);
        QCOMPARE(league.resolve("backgammon", 450).value("TierName").toString(), QStringLiteral("Unranked"));
        QVERIFY(league.get_config("snakeLadder").isEmpty());
        QCOMPARE(log.count("LeagueService: backend returned no config for 'backgammon'; it will resolve as Unranked"), 1);
        QCOMPARE(log.count("LeagueService: backend returned no config for 'snakeLadder'; it will resolve as Unranked"), 1);
    }

    void a_failed_fetch_loads_nothing_but_counts_as_loaded()
    {
        const auto down = BackendPeer::Answer::error(500, "down");
        // Three failures are queued so that a repeated request meets the 500 as well.
        backend.peer->script("GET", "/me/leagues", {down, down, down});
        LeagueService league;
        QVERIFY(TaskRunner::done(league.load_from_backend(profile)));
        QVERIFY(league.is_loaded());
        QCOMPARE(league.resolve("backgammon", 10).value("Tier").toInt(), 0);

        // A null profile is accepted and the task still ends. is_loaded() therefore says that a
        // load has finished, not that there is a table to resolve with.
        LeagueService without_profile;
        QVERIFY(TaskRunner::done(without_profile.load_from_backend(nullptr)));
        QVERIFY(without_profile.is_loaded());
    }
};

QTEST_GUILESS_MAIN(TestLeagueService)
#include "test_league_service.moc"
