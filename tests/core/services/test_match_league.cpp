/*
 * Checks what the static MatchLeague record answers after it is seeded from a session start
 * message: seats, cups, arenas, league frames and the game id. Before each test the fixture
 * installs callbacks in GameContext and MatchCosmetics, through which the record reaches the
 * player state, the league, the local id and the arena catalog. A test then calls seed with a game
 * name, two player ids and a message, and queries the record. Because these are all statics shared
 * by the whole process, cleanup resets them, so no test sees the seats or callbacks of the one
 * before.
 */
#include "core/backend/league_service.h"
#include "core/services/game_context.h"
#include "core/services/match_league.h"
#include "core/services/player_state.h"
#include "support/match_records.h"
#include "support/test_loop.h"

#include <QTest>

// The per-match league record with the providers a game manager sets: the local id
// "me", a player state and the built-in league configuration; the catalog's arenas
// come from a double of its two calls.
class TestMatchLeague : public QObject
{
    Q_OBJECT
    std::unique_ptr<PlayerState> state;
    // The fixture owns this object and the player state, while the callbacks hand out raw pointers
    // to them. init replaces both for every test, so a pointer must not be kept from one test to
    // the next.
    std::unique_ptr<LeagueService> league;
    QString local = QStringLiteral("me");

    // Builds a start message from fixed defaults and lays the given keys over them. The marker
    // "<absent>" removes a key, which is a different case from a JSON null: null stays in the
    // message as a value. For example, {"Player2Cups", "<absent>"} yields a message without that
    // key, while the other defaults stay.
    static QJsonObject start(const QJsonObject &extra)
    {
        QJsonObject msg{{"GameId", "g-1"}, {"Player1Cups", 120}, {"Player2Cups", 80}, {"Player1Arena", "desert"}, {"Player2Arena", "forest"}};
        for (auto it = extra.begin(); it != extra.end(); ++it)
            if (it.value() == QJsonValue("<absent>"))
                msg.remove(it.key());
            else
                msg.insert(it.key(), it.value());
        return msg;
    }

private slots:
    void initTestCase() { TestLoop::init_test_env(); }
    void init()
    {
        state = std::make_unique<PlayerState>(nullptr, nullptr, nullptr);
        league = std::make_unique<LeagueService>();
        league->seed_dummy_for_debug();
        // The lambdas capture the fixture and read its members when called, not when installed. A
        // test can therefore change local halfway through and the record sees the new value at
        // once.
        GameContext::player_state = [this] { return state.get(); };
        GameContext::my_account_id = [this] { return local; };
        GameContext::league = [this] { return league.get(); };
        // Stands in for the catalog lookup: a known key comes back unchanged and an unknown one as
        // an empty string.
        MatchCosmetics::known_arena = [](const QString &k) { return QStringList{"desert", "forest", "classic"}.contains(k) ? k : QString(); };
        // Answers only to the league id "ludo", not to the wire name "Ludo". The arena row that
        // passes "Ludo" and expects "forest" can thus pass only if the name is mapped before the
        // lookup.
        MatchCosmetics::equipped_arena = [](const QString &g) { return g == "ludo" ? QStringLiteral("forest") : QString(); };
        // One fixture object runs all the tests and one of them empties this id, so it has to be
        // set again each time.
        local = "me";
        MatchLeague::clear();
    }
    void cleanup()
    {
        GameContext::reset();
        MatchCosmetics::reset();
        MatchLeague::clear();
    }

    void game_ids_data()
    {
        QTest::addColumn<QString>("name");
        QTest::addColumn<QString>("id");
        QTest::newRow("wire backgammon") << "Backgammon" << "backgammon";
        QTest::newRow("wire ludo") << "Ludo" << "ludo";
        // Three spellings lead to the one id "snakeLadder", and that id maps to itself, so mapping
        // a name twice does no harm. A name outside the table passes through with its case
        // unchanged.
        QTest::newRow("wire snl") << "SnakesAndLadders" << "snakeLadder";
        QTest::newRow("old snl") << "SnakeLadder" << "snakeLadder";
        QTest::newRow("short snl") << "SNL" << "snakeLadder";
        QTest::newRow("league id") << "snakeLadder" << "snakeLadder";
        QTest::newRow("unknown kept as is") << "Chess" << "Chess";
    }
    void game_ids()
    {
        QFETCH(QString, name);
        QFETCH(QString, id);
        QCOMPARE(MatchLeague::game_id_for(name), id);
    }

    void seats_data()
    {
        QTest::addColumn<QString>("p1");
        QTest::addColumn<QString>("p2");
        QTest::addColumn<QJsonObject>("extra");
        QTest::addColumn<QString>("probe");
        QTest::addColumn<int>("cups");
        QTest::addColumn<QString>("arena");
        QTest::addColumn<int>("index");
        QTest::newRow("first seat") << "me" << "AI_bot" << QJsonObject{} << "me" << 120 << "desert" << 0;
        QTest::newRow("second seat") << "me" << "AI_bot" << QJsonObject{} << "AI_bot" << 80 << "forest" << 1;
        // A missing cup count reads as -1, which keeps it apart from a real count of 0. The arena
        // is read independently and is still there.
        QTest::newRow("no second cups") << "me" << "opp" << QJsonObject{{"Player2Cups", "<absent>"}} << "opp" << -1 << "forest" << 1;
        QTest::newRow("null arena") << "me" << "opp" << QJsonObject{{"Player1Arena", QJsonValue::Null}} << "me" << 120 << "" << 0;
        // Cups sent as text are converted to a number: "12" gives 12.
        QTest::newRow("cups as text") << "me" << "opp" << QJsonObject{{"Player1Cups", "12"}} << "me" << 12 << "desert" << 0;
        QTest::newRow("empty first id") << "" << "opp" << QJsonObject{} << "opp" << 80 << "forest" << 0;
        // With the same id on both seats the second seat's values replace the first's, so 80 cups
        // and not 120, but the position stays 0.
        QTest::newRow("same ids: second wins") << "me" << "me" << QJsonObject{} << "me" << 80 << "forest" << 0;
        QTest::newRow("no seat") << "me" << "opp" << QJsonObject{} << "stranger" << -1 << "" << -1;
    }
    void seats()
    {
        QFETCH(QString, p1);
        QFETCH(QString, p2);
        QFETCH(QJsonObject, extra);
        QFETCH(QString, probe);
        QFETCH(int, cups);
        QFETCH(QString, arena);
        QFETCH(int, index);
        MatchLeague::seed("Backgammon", p1, p2, start(extra));
        QCOMPARE(MatchLeague::game, QString("backgammon"));
        QCOMPARE(MatchLeague::game_session_id, QString("g-1"));
        QCOMPARE(MatchLeague::cups_of(probe), qint64(cups));
        QCOMPARE(MatchLeague::arena_of(probe), arena);
        QCOMPARE(MatchLeague::seat_index(probe), index);
    }

    void frames_and_start_cups()
    {
        // Differs from every seat value in the message, so a result of 300 can only have come from
        // the player state.
        state->stats_get_or_create("backgammon").Cups.CurrentCups = 300;
        MatchLeague::seed("Backgammon", "me", "opp", start({{"Player1Cups", 0}}));
        // Seat cups 0: no frame, while the league itself resolves 0 cups.
        QCOMPARE(MatchLeague::frame_for("me"), (QJsonObject{{"tier", 0}, {"sub", 0}, {"cups", 0}}));
        QCOMPARE(MatchLeague::league_for_cups("backgammon", 0).value("tier").toInt(), LeagueService::TIER_BRONZE);
        // The extra parentheses are needed because the preprocessor does not treat braces as
        // grouping; without them the commas in the initializer would split the macro's arguments.
        QCOMPARE(MatchLeague::league_for_cups("backgammon", -1), (QJsonObject{{"tier", 0}, {"sub", 0}}));
        // An announced 0 counts as a real value and is not replaced by the player state's 300.
        QCOMPARE(MatchLeague::local_start_cups(), qint64(0));
        const QJsonObject opp = MatchLeague::frame_for("opp");
        QCOMPARE(opp.value("cups").toInteger(), qint64(80));
        QCOMPARE(opp.value("tier").toInt(), league->resolve("backgammon", 80).value("Tier").toInt());
        QCOMPARE(MatchLeague::frame_for("AI_x"), (QJsonObject{{"tier", 0}, {"sub", 0}, {"cups", -1}}));
        QCOMPARE(MatchLeague::frame_for(""), (QJsonObject{{"tier", 0}, {"sub", 0}, {"cups", -1}}));
        // The seated player's cups belong to the seeded game, backgammon here, so asking for
        // another game gives -1.
        QCOMPARE(MatchLeague::local_seat_cups("Ludo"), qint64(-1));

        // Without announced cups the player state's count stands in.
        MatchLeague::seed("Backgammon", "me", "opp", start({{"Player1Cups", "<absent>"}}));
        QCOMPARE(MatchLeague::local_seat_cups(), qint64(-1));
        QCOMPARE(MatchLeague::local_start_cups(), qint64(300));
        QCOMPARE(MatchLeague::local_start_cups("Backgammon"), qint64(300));
        // This query reads the player state and not the seats: a known game without cups gives 0,
        // an unknown one -1.
        QCOMPARE(MatchLeague::local_cups("ludo"), qint64(0));
        QCOMPARE(MatchLeague::local_cups("chess"), qint64(-1));
        // Each callback may be missing on its own. Without a player state the cups become -1, and
        // without a league even 500 cups give tier 0.
        GameContext::player_state = nullptr;
        QCOMPARE(MatchLeague::local_cups("backgammon"), qint64(-1));
        GameContext::league = nullptr;
        QCOMPARE(MatchLeague::tier_for_cups("backgammon", 500), (QJsonObject{{"tier", 0}, {"sub", 0}}));
        local.clear();
        QCOMPARE(MatchLeague::local_seat_cups(), qint64(-1));
    }

    void arenas_data()
    {
        QTest::addColumn<QString>("seat_arena");
        QTest::addColumn<QString>("game");
        QTest::addColumn<QString>("expect");
        QTest::newRow("known seat arena") << "desert" << "" << "desert";
        // Neither "default" nor "moon" is a known key, so the choice moves on to the arena
        // equipped for the game, and to "classic" if there is none.
        QTest::newRow("default echo") << "default" << "Ludo" << "forest";
        QTest::newRow("unknown key") << "moon" << "ludo" << "forest";
        QTest::newRow("none equipped") << "moon" << "" << "classic";
        QTest::newRow("no arena announced") << "" << "Backgammon" << "classic";
    }
    void arenas()
    {
        QFETCH(QString, seat_arena);
        QFETCH(QString, game);
        QFETCH(QString, expect);
        MatchLeague::seed("Backgammon", "me", "opp", start({{"Player1Arena", seat_arena}}));
        QCOMPARE(MatchLeague::own_arena(game), expect);
    }

    void arenas_without_the_catalog_fall_back_to_classic()
    {
        // Drops the doubles that init installed. The message still announces "desert", but with no
        // catalog to confirm the key the default is used.
        MatchCosmetics::reset();
        MatchLeague::seed("Ludo", "me", "opp", start({}));
        QCOMPARE(MatchLeague::own_arena(), MatchLeague::ARENA_DEFAULT);
    }

    void clear_for_only_the_seeded_session()
    {
        MatchLeague::seed("Ludo", "me", "opp", start({}));
        // The message from start carries the id "g-1", so a clear meant for another session must
        // leave the record alone. This keeps a late end of one match from wiping the next.
        MatchLeague::clear_for("g-other");
        QCOMPARE(MatchLeague::game, QString("ludo"));
        MatchLeague::clear_for("g-1");
        QCOMPARE(MatchLeague::game, QString());
        QCOMPARE(MatchLeague::seat_index("me"), -1);
        MatchLeague::seed("Ludo", "me", "opp", start({}));
        MatchLeague::clear_for("");
        QVERIFY(MatchLeague::seats.isEmpty());
        // Answered while no seat is held, so the check depends on the id alone, and it is case
        // sensitive.
        QVERIFY(MatchLeague::is_bot("AI_3"));
        QVERIFY(!MatchLeague::is_bot("ai_3"));
    }
};

QTEST_MAIN(TestMatchLeague)
#include "test_match_league.moc"
