/*
 * Checks the league frame, the tier-up texts and the choice of a player's best game without any
 * window. LeagueFrame objects live on the stack and their animation is driven by stepped time; the
 * rest are static functions compared with fixed results. Two numbers run through it all: a tier
 * from 0 to 3 and a sub-step within it, where tier 0 carries no sub-step. Out-of-range input is
 * pulled back into that range, so several cases pass values such as 5, 9 or -1.
 */
#include "match/overlays/league_frame.h"
#include "match/overlays/league_tier_up.h"
#include "match/overlays/social_league.h"
#include "support/task_runner.h"
#include "shared/catalog/cosmetic_catalog.h"
#include "support/test_loop.h"

#include <QSignalSpy>
#include <QTest>

class TestSocialLeague : public QObject
{
    Q_OBJECT
private slots:
    void initTestCase() { TestLoop::init_test_env(); }

    void frames_clamp_and_gems()
    {
        LeagueFrame f;
        // Tier 5 is clamped to 3 and sub -1 to 0, which leaves no gems.
        f.set_league(5, -1);
        QCOMPARE(f.tier(), 3);
        QCOMPARE(f.gems_shown(), 0);
        // Tier 0 shows no gems even when a sub of 2 is passed.
        f.set_league(0, 2);
        QCOMPARE(f.gems_shown(), 0);
        QCOMPARE(LeagueArt::frame_path("home2x", 2), QStringLiteral("scenes/match/league/art/home2x_silver.png"));
        QCOMPARE(LeagueArt::gem_path("home2x", 2), QStringLiteral("scenes/match/league/art/gem_silver_home2x.png"));
        QCOMPARE(LeagueArt::frame_rect("card", 3), QRectF(6, 11, 188, 174));
        f.set_shape("lb");
        f.set_league(2, 2);
        // Holds for the "lb" shape at tier 2 with two gems, so the shape and the league have to be
        // set first.
        QCOMPARE(f.gem_rect(1), QRectF(44, 83.5, 8, 8));
        QCOMPARE(f.gems_shown(), 2);
    }

    void tier_up_flourish_lands_on_the_target()
    {
        LeagueFrame f;
        QSignalSpy done(&f, &LeagueFrame::flourish_done);
        // Starts at sub 3 and aims for sub 2 one tier higher: the sub has to go down while the
        // tier goes up, so both must come from the target.
        f.set_league(1, 3);
        f.play_tier_up(2, 2);
        TestLoop::step(3.0, 0.05);
        QCOMPARE(done.count(), 1);
        QCOMPARE(f.tier(), 2);
        QCOMPARE(f.sub(), 2);
        // The flash must have faded to nothing by the end, or the frame would stay lit.
        QCOMPARE(f.flash(), 0.0);
    }

    void league_texts()
    {
        // The sub is dropped at tier 0. tier_label() below gives an empty string for the same
        // pair, so the two are not interchangeable.
        QCOMPARE(LeagueTierUp::league_text(0, 2), QStringLiteral("تمرین"));
        // 0x06F3 is the Persian digit three, not the ASCII one.
        QCOMPARE(LeagueTierUp::league_text(3, 3), QStringLiteral("طلا ") + QChar(0x06F3));
        // Tier 9 reads as the highest tier, and sub 0 adds no digit.
        QCOMPARE(LeagueTierUp::league_text(9, 0), QStringLiteral("طلا"));
        QCOMPARE(LeagueTierUp::change_text(2, 1, 3, 0), QStringLiteral("نقره ۱  ←  طلا"));
        QCOMPARE(SocialLeague::tier_label(2, 0), QStringLiteral("نقره"));
        QCOMPARE(SocialLeague::tier_label(0, 2), QString());
        QCOMPARE(SocialLeague::tier_label(1, 3), QStringLiteral("برنز · عالی"));
        QCOMPARE(SocialLeague::game_name("snakeLadder"), QStringLiteral("مار و پله"));
        QCOMPARE(SocialLeague::medal_for(0), QString());
    }

    // Promotions against the catalog's arenas (unlock tiers 0, 2, 3 and two bought ones).
    void arena_unlocked_data()
    {
        QTest::addColumn<int>("from");
        QTest::addColumn<int>("to");
        QTest::addColumn<int>("tier");
        // -99 stands for "no arena expected". 0 could not, because it is a real unlock tier.
        QTest::newRow("none to bronze") << 0 << 1 << -99;
        // This jump passes the arenas of tier 2 and tier 3, and the higher one is reported.
        QTest::newRow("bronze to gold takes tier 3") << 1 << 3 << 3;
        QTest::newRow("bronze to silver") << 1 << 2 << 2;
        QTest::newRow("no promotion") << 3 << 3 << -99;
        QTest::newRow("demotion") << 3 << 1 << -99;
    }
    void arena_unlocked()
    {
        QFETCH(int, from);
        QFETCH(int, to);
        QFETCH(int, tier);
        const QJsonObject a = LeagueTierUp::arena_unlocked(from, to);
        // Has to return here: an empty object would read as tier 0 and have no name to check.
        if (tier == -99) {
            QVERIFY(a.isEmpty());
            return;
        }
        QCOMPARE(a.value("tier").toInt(), tier);
        QVERIFY(!a.value("display_name").toString().isEmpty());
    }

    void best_data()
    {
        // A QVariant column, so that a row can also pass something that is not a map.
        QTest::addColumn<QVariant>("cups");
        QTest::addColumn<QString>("game");
        QTest::addColumn<int>("count");
        // The literal names ludo first, but a QVariantMap keeps its keys sorted, so backgammon
        // comes first and keeps the tie.
        QTest::newRow("ties stay with the first game") << QVariant(QVariantMap{{"ludo", 0}, {"backgammon", 0}}) << "backgammon" << 0;
        QTest::newRow("negative skipped") << QVariant(QVariantMap{{"ludo", -3}}) << "" << -1;
        // The text "12" is not converted, so no game counts and the result is -1.
        QTest::newRow("text is no count") << QVariant(QVariantMap{{"ludo", "12"}}) << "" << -1;
        // Both games are in tier 0 here, so the cups decide: 5 against 2.
        QTest::newRow("more cups win a tie") << QVariant(QVariantMap{{"ludo", 5}, {"backgammon", 2}}) << "ludo" << 5;
        QTest::newRow("not a dictionary") << QVariant(QVariantList{1, 2}) << "" << -1;
    }
    void best()
    {
        QFETCH(QVariant, cups);
        QFETCH(QString, game);
        QFETCH(int, count);
        const QJsonObject b = SocialLeague::best(cups);
        QCOMPARE(b.value("game").toString(), game);
        // toInt() gives 0 for a missing value, so the -1 rows also prove that the count is really
        // in the object.
        QCOMPARE(b.value("cups").toInt(), count);
        QCOMPARE(b.value("tier").toInt(), 0);
    }
};

QTEST_MAIN(TestSocialLeague)
#include "test_social_league.moc"
