/*
 * Steps the promotion overlay through time, compares the leaderboard's league row with the league
 * service's own answer, and checks that league and arena art resolves to packaged files. Before a
 * test runs, init builds a new window and scene and looks up the overlay and the league frame
 * inside it; tests read that frame to learn which league is on show. Reduced motion is a static
 * switch shared by the whole process, so it is put back both before and after a test. The art
 * tests load or look up real resources, so they depend on what was packaged as well as on the path
 * functions.
 */
#include "core/asset_resolver.h"
#include "core/backend/league_service.h"
#include "match/overlays/arena_plates.h"
#include "match/overlays/league_frame.h"
#include "match/overlays/league_tier_up.h"
#include "match/overlays/match_background.h"
#include "match/overlays/social_league.h"
#include "shared/catalog/cosmetic_catalog.h"
#include "shared/ui/ui_motion.h"
#include "shared/ui/ui_parts.h"
#include "support/task_runner.h"
#include "support/test_loop.h"
#include "support/window_fixture.h"

#include <QSignalSpy>
#include <QTest>

namespace {

// The overlay has no name here; init finds it by its C++ type.
const char *SCENE = R"(
import QtQuick
import Torva.Match.Overlays
Item {
    width: 720; height: 1280
    LeagueTierUp {}
}
)";

// board_line looks the three parts up by these object names. The label starts without text and the
// medal without a source.
const char *ROW = R"(
import QtQuick
Item {
    width: 400; height: 60
    Row {
        objectName: "LeagueRow"
        Image { objectName: "LeagueMedal"; width: 24; height: 24 }
        Text { objectName: "LeagueLabel" }
    }
}
)";

const char *BACKGROUND = R"(
import QtQuick
import Torva.Match.Overlays
Item {
    width: 1920; height: 1080
    MatchBackground {}
}
)";

} // namespace

// The promotion celebration on stepped time, the leaderboard's league line, and the
// league and arena art as it is packaged.
class TestLeagueTierUp : public QObject
{
    Q_OBJECT
    std::unique_ptr<WindowFixture> fx;
    // Both pointers belong to the scene built under fx->host, not to this class. Use them only
    // between init and cleanup; init looks them up again for the next test.
    LeagueTierUp *tier_up = nullptr;
    LeagueFrame *frame = nullptr;

private slots:
    void initTestCase() { TestLoop::init_test_env(); }

    // Any failed check here keeps the test function from running, so the tests use tier_up and
    // frame without null checks.
    void init()
    {
        // Set before the scene is built, so the overlay starts with full motion.
        UIMotion::set_reduced_motion(false);
        fx = std::make_unique<WindowFixture>();
        QQuickItem *scene = fx->make(SCENE, fx->host);
        QVERIFY(scene);
        TestLoop::step(TaskRunner::FRAME, TaskRunner::FRAME);
        tier_up = scene->findChild<LeagueTierUp *>();
        QVERIFY(tier_up && tier_up->is_ready());
        frame = qobject_cast<LeagueFrame *>(UiParts::find_unique(tier_up, QStringLiteral("League")));
        QVERIFY(frame);
    }

    void cleanup()
    {
        // cleanup also runs after a test that returned early on a failed check, so the switch
        // cannot leak from the reduced motion test into the next one.
        UIMotion::set_reduced_motion(false);
        fx.reset();
    }

    // Plays from tier 1, sub 2 to tier 3, sub 1 and samples the start, the middle and the end. The
    // two steps add up to 9 seconds, by which time finished must have been sent exactly once.
    void plays_through_to_the_target()
    {
        QSignalSpy finished(tier_up, &LeagueTierUp::finished);
        QVERIFY(!tier_up->isVisible());
        // An idle overlay accepts no mouse button. Left is accepted during play because a tap
        // skips the animation.
        QCOMPARE(tier_up->acceptedMouseButtons(), Qt::NoButton);
        tier_up->play(1, 2, 3, 1, "");
        QVERIFY(tier_up->is_playing());
        QVERIFY(tier_up->isVisible());
        QCOMPARE(tier_up->acceptedMouseButtons(), Qt::LeftButton);
        // The frame starts on the old league, while the change text and the ray colour already
        // describe the move to the target.
        QCOMPARE(frame->tier(), 1);
        QCOMPARE(frame->sub(), 2);
        QCOMPARE(tier_up->change(), LeagueTierUp::change_text(1, 2, 3, 1));
        QCOMPARE(tier_up->ray_color(), LeagueTierUp::RAY_COL(3));
        QCOMPARE(tier_up->property("hero_scale").toDouble(), 0.0);
        // Bronze to gold opens the tier-3 arena; its thumbnail is packaged.
        QVERIFY(tier_up->arena_shown());
        QVERIFY(tier_up->arena_text().contains(CosmeticCatalog::arena("amethyst").value("display_name").toString()));
        QVERIFY(!tier_up->thumb_source().isEmpty());

        TestLoop::step(1.0);
        QVERIFY(tier_up->is_playing());
        QCOMPARE(tier_up->opacity(), 1.0);
        QCOMPARE(tier_up->property("ray_strength").toDouble(), 0.55);
        TestLoop::step(8.0);
        QCOMPARE(finished.count(), 1);
        QVERIFY(!tier_up->is_playing());
        QVERIFY(!tier_up->isVisible());
        // Opacity is back at 1.0 although the overlay is hidden, so a later play does not begin
        // faded out.
        QCOMPARE(tier_up->opacity(), 1.0);
        QCOMPARE(tier_up->acceptedMouseButtons(), Qt::NoButton);
        QCOMPARE(frame->tier(), 3);
        QCOMPARE(frame->sub(), 1);
        QCOMPARE(tier_up->property("shine_t").toDouble(), 1.3);
    }

    // A tap and stop() end differently. The tap puts the target league in the frame at once but
    // lets the overlay play on briefly; stop() sends finished before it returns.
    void a_tap_skips_and_stop_ends_at_once()
    {
        QSignalSpy finished(tier_up, &LeagueTierUp::finished);
        tier_up->play(0, 0, 1, 2, "");
        // Going from 0 to tier 1 shows no arena, unlike the move from 1 to 3 above.
        QVERIFY(!tier_up->arena_shown());
        TestLoop::step(0.2);
        fx->click(tier_up);
        QCOMPARE(frame->tier(), 1);
        QCOMPARE(frame->sub(), 2);
        // The tap at 0.2 seconds has not finished the overlay yet; finished arrives within the
        // next 0.3 seconds.
        QVERIFY(tier_up->is_playing());
        TestLoop::step(0.3);
        QCOMPARE(finished.count(), 1);
        QVERIFY(!tier_up->isVisible());

        tier_up->play(0, 0, 2, 0, "");
        tier_up->stop();
        // The spy counts over the whole test: one signal from the tapped run and one from this
        // stop.
        QCOMPARE(finished.count(), 2);
        tier_up->stop(); // not playing: nothing more
        QCOMPARE(finished.count(), 2);
    }

    // With reduced motion the target league and the full hero scale are there as soon as play()
    // returns, with no time stepped. The overlay then holds before it finishes.
    void reduced_motion_shows_the_target_for_a_while()
    {
        UIMotion::set_reduced_motion(true);
        QSignalSpy finished(tier_up, &LeagueTierUp::finished);
        tier_up->play(1, 1, 2, 3, "");
        QCOMPARE(frame->tier(), 2);
        QCOMPARE(frame->sub(), 3);
        QCOMPARE(tier_up->property("ray_strength").toDouble(), 0.35);
        QCOMPARE(tier_up->property("hero_scale").toDouble(), 1.0);
        // The two steps bracket the hold: not finished at 2.2 seconds, finished by 2.6.
        TestLoop::step(2.2);
        QCOMPARE(finished.count(), 0);
        TestLoop::step(0.4);
        QCOMPARE(finished.count(), 1);
    }

    void board_line_data()
    {
        QTest::addColumn<QVariantMap>("entry");
        QTest::addColumn<QString>("game");
        QTest::addColumn<qint64>("cups"); // -1: none
        QTest::newRow("entry cups") << QVariantMap{{"PlayerId", "p2"}, {"LeagueCups", QVariantMap{{"ludo", 500}}}} << "ludo" << qint64(500);
        QTest::newRow("no count for the game") << QVariantMap{{"PlayerId", "p2"}, {"LeagueCups", QVariantMap{{"ludo", 500}}}} << "backgammon"
                                                << qint64(-1);
        // The count must be a number. The string "500" is not converted, so the row expects no
        // league, just as when the game has no entry.
        QTest::newRow("text is no count") << QVariantMap{{"PlayerId", "p2"}, {"LeagueCups", QVariantMap{{"ludo", "500"}}}} << "ludo"
                                           << qint64(-1);
        QTest::newRow("no game") << QVariantMap{{"PlayerId", "p2"}, {"LeagueCups", QVariantMap{{"ludo", 500}}}} << "" << qint64(-1);
        QTest::newRow("no entry") << QVariantMap{} << "ludo" << qint64(-1);
    }
    // The expected league comes from the service itself, so the test holds no tier thresholds.
    // With cups at -1 the expected object is empty, toInt() gives tier 0, and the line must be
    // hidden with no medal source.
    void board_line()
    {
        QFETCH(QVariantMap, entry);
        QFETCH(QString, game);
        QFETCH(qint64, cups);
        LeagueService league;
        league.seed_dummy_for_debug();
        QQuickItem *row = fx->make(ROW, fx->host);
        QVERIFY(row);
        QObject *line = UiParts::find_unique(row, "LeagueRow");
        QObject *label = UiParts::find_unique(row, "LeagueLabel");
        QObject *medal = UiParts::find_unique(row, "LeagueMedal");
        // Old text shows whether the label is really rewritten, also when there is no league to
        // show.
        label->setProperty("text", "stale");
        SocialLeague::show_board_line(row, entry, game, &league);
        const QJsonObject r = cups < 0 ? QJsonObject{} : league.resolve(game, cups);
        const int tier = r.value("Tier").toInt();
        const int sub = r.value("SubLevel").toInt();
        // Without this check, a service that resolved nothing would give tier 0, and the 500 cups
        // row would pass with a hidden line.
        if (cups >= 0)
            QVERIFY(tier > 0);
        QCOMPARE(line->property("visible").toBool(), tier > 0);
        QCOMPARE(label->property("text").toString(), SocialLeague::tier_label(tier, sub));
        QCOMPARE(medal->property("source").toUrl().isEmpty(), tier == 0);
    }

    // The packaged art itself: every frame, mask and gem, the medals, and every arena's
    // plate for every game.
    void league_art_is_packaged()
    {
        for (const QString &shape : LeagueArt::SHAPES) {
            for (int t = 0; t < 4; ++t) {
                const QImage img(AssetResolver::resolve(LeagueArt::frame_path(shape, t)));
                // The image must have exactly the size that frame_rect gives for this shape and
                // tier, so a change to either needs the other changed too.
                QCOMPARE(img.size(), LeagueArt::frame_rect(shape, t).size().toSize());
                QVERIFY2(AssetResolver::exists(LeagueArt::mask_path(shape, t)), qPrintable(LeagueArt::mask_path(shape, t)));
                // Gems are required from tier 1 up; tier 0 is checked for a frame and a mask
                // alone.
                if (t > 0)
                    QVERIFY2(AssetResolver::exists(LeagueArt::gem_path(shape, t)), qPrintable(LeagueArt::gem_path(shape, t)));
            }
        }
        for (int t = 1; t < 4; ++t)
            QVERIFY(AssetResolver::exists(SocialLeague::medal_for(t)));
        frame->set_league(2, 2);
        QVERIFY(!frame->frame_source().isEmpty());
        QVERIFY(!frame->mask_source().isEmpty());
        QVERIFY(!frame->gem_source().isEmpty());
    }

    void arena_plates_are_packaged()
    {
        for (const CosmeticCatalog::Arena &a : CosmeticCatalog::ARENAS) {
            QVERIFY(ArenaPlates::thumb_path(a.key).startsWith(ArenaPlates::PLATES_DIR + a.key + u'/'));
            for (const QString game : {"backgammon", "ludo", "snakeLadder"}) {
                // Getting the same key back means that the arena has its own plates for this game
                // and did not fall back to another.
                QCOMPARE(ArenaPlates::resolved_arena(a.key, game), a.key);
                const QVariantMap paths = ArenaPlates::plate_paths(a.key, game);
                // The count is checked first because the loop below would pass on an empty map.
                QCOMPARE(paths.size(), 4);
                for (const QVariant &p : paths)
                    QVERIFY2(AssetResolver::exists(p.toString()), qPrintable(p.toString()));
            }
        }
        QCOMPARE(ArenaPlates::resolved_arena("nowhere", "ludo"), QStringLiteral("classic"));
    }

    void the_background_shows_a_packaged_plate()
    {
        QQuickItem *scene = fx->make(BACKGROUND, fx->host);
        QVERIFY(scene);
        TestLoop::step(TaskRunner::FRAME, TaskRunner::FRAME);
        auto *bg = scene->findChild<MatchBackground *>();
        QVERIFY(bg && bg->is_ready());
        QVERIFY(bg->apply_arena("arena_lantern", "backgammon"));
        QCOMPARE(bg->get_arena_id(), QStringLiteral("arena_lantern"));
        // An unknown arena still returns true: the background falls back to classic and reports
        // that id, not the one asked for.
        QVERIFY(bg->apply_arena("nowhere", "snakeLadder"));
        QCOMPARE(bg->get_arena_id(), QStringLiteral("classic"));
    }
};

// The macro supplies main(), so this file builds as its own program. The moc include after it is
// needed because the Q_OBJECT class is declared in a .cpp file.
QTEST_MAIN(TestLeagueTierUp)
#include "test_league_tier_up.moc"
