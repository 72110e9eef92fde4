/*
 * Checks how an arena and a game are turned into a background plate, and how MatchBackground uses
 * the result. The path tests need no image files: plates() puts a made-up list behind
 * ArenaPlates::exists, the hook that the lookup asks. That hook is shared by the whole program, so
 * cleanup() resets it after every test and data row. The flare test uses a real window and steps
 * time by hand.
 */
#include "match/overlays/arena_plates.h"
#include "match/overlays/match_background.h"
#include "support/task_runner.h"
#include "support/test_loop.h"
#include "support/window_fixture.h"

#include <QSet>
#include <QTest>

namespace {

// Packaged plates as the test declares them.
QSet<QString> g_files;

// Each call replaces the earlier list, so a test sees just the plates it names. The list is a
// global because the hook is a plain callable that reads it later.
void plates(const QStringList &dirs)
{
    g_files.clear();
    for (const QString &d : dirs)
        g_files.insert(ArenaPlates::PLATES_DIR + d + QStringLiteral("/plate.png"));
    ArenaPlates::exists = [](const QString &p) { return g_files.contains(p); };
}

} // namespace

class TestArena : public QObject
{
    Q_OBJECT
private slots:
    void initTestCase() { TestLoop::init_test_env(); }
    void cleanup() { ArenaPlates::exists = nullptr; }

    void fallbacks_data()
    {
        QTest::addColumn<QString>("arena");
        QTest::addColumn<QString>("game");
        QTest::addColumn<QString>("dir");
        QTest::addColumn<QString>("resolved");
        // The rows follow the search order: the arena's plate for the game, the arena's ludo
        // plate, classic's plate for the game, then classic's ludo plate.
        QTest::newRow("own game") << "ice" << "backgammon" << "ice/backgammon/" << "ice";
        QTest::newRow("ludo plate only") << "amethyst" << "snakeLadder" << "amethyst/ludo/" << "amethyst";
        QTest::newRow("unknown arena") << "nowhere" << "backgammon" << "classic/backgammon/" << "classic";
        QTest::newRow("classic ludo last") << "nowhere" << "snl" << "classic/ludo/" << "classic";
        // The ice plate for backgammon is declared, yet this name must not reach it through the
        // folder above.
        QTest::newRow("a path is no key") << "../ice" << "backgammon" << "classic/backgammon/" << "classic";
    }
    void fallbacks()
    {
        QFETCH(QString, arena);
        QFETCH(QString, game);
        QFETCH(QString, dir);
        QFETCH(QString, resolved);
        plates({"ice/backgammon", "amethyst/ludo", "classic/backgammon", "classic/ludo"});
        QCOMPARE(ArenaPlates::plate_dir(arena, game), ArenaPlates::PLATES_DIR + dir);
        QCOMPARE(ArenaPlates::resolved_arena(arena, game), resolved);
    }

    void no_plate_at_all()
    {
        plates({});
        QVERIFY(ArenaPlates::plate_paths("ice", "ludo").isEmpty());
        QCOMPARE(ArenaPlates::resolved_arena("ice", "ludo"), QString());
    }

    void slides_data()
    {
        QTest::addColumn<double>("width");
        QTest::addColumn<QPointF>("slide");
        QTest::newRow("wide") << 2400.0 << QPointF(0, 0);
        // From 1920 down to 720 the slide grows by 1.4: 55 becomes 77 and 60 becomes 84. At 2400
        // there is none.
        QTest::newRow("1920") << 1920.0 << QPointF(55, 60);
        QTest::newRow("narrow") << 720.0 << QPointF(77, 84);
    }
    void slides()
    {
        QFETCH(double, width);
        QFETCH(QPointF, slide);
        const QPointF s = ArenaPlates::slide_for_width(width);
        // An absolute tolerance, since a relative one is no use for the row that expects zero.
        QVERIFY(qAbs(s.x() - slide.x()) < 1e-9 && qAbs(s.y() - slide.y()) < 1e-9);
    }

    void effect_values()
    {
        QCOMPARE(ArenaPlates::fx("arena_lantern").value("mist_amount").toDouble(), 0.2);
        QVERIFY(ArenaPlates::fx("ice").isEmpty());
        QCOMPARE(ArenaPlates::game_dir("SnakesAndLadders"), QStringLiteral("snl"));
        QCOMPARE(ArenaPlates::game_dir("Backgammon"), QStringLiteral("backgammon"));
        QCOMPARE(ArenaPlates::game_dir("anything"), QStringLiteral("ludo"));
    }

    // Small flares at most one per 10 s; big ones always, without touching the window.
    void flare_window()
    {
        // With classic as the one arena that has a plate, asking for arena_lantern falls back to
        // it. The background must then take its id and mist from classic, and not the lantern's
        // 0.2.
        plates({"classic/ludo"});
        WindowFixture fx;
        QQuickItem *scene = fx.make("import QtQuick\nimport Torva.Match.Overlays\nItem { width: 720; height: 1280; MatchBackground {} }\n", fx.host);
        TestLoop::step(TaskRunner::FRAME, TaskRunner::FRAME);
        auto *bg = scene->findChild<MatchBackground *>();
        QVERIFY(bg);
        QVERIFY(bg->apply_arena("arena_lantern", "ludo"));
        QCOMPARE(bg->get_arena_id(), QStringLiteral("classic"));
        QCOMPARE(bg->mist_amount(), MatchBackground::DEFAULT_MIST);
        QVERIFY(bg->shift_l() > 0);
        // Small flares are asked for at about 0 s, 7.3 s and 10.45 s, with a big one at 5.15 s.
        // The last plays because the window counts from the first: had the big flare restarted it,
        // just 5.3 s would have passed.
        bg->roll();
        TestLoop::step(0.15, 0.05);
        QVERIFY(qAbs(bg->flare() - 0.26) < 0.02);
        TestLoop::step(2.0, 0.1);
        QCOMPARE(bg->flare(), 0.0);
        TestLoop::step(3.0, 0.1);
        bg->roll(true);
        TestLoop::step(0.15, 0.05);
        QVERIFY(qAbs(bg->flare() - 0.85) < 0.02);
        TestLoop::step(2.0, 0.1);
        bg->roll(); // 7 s after the first small one: nothing
        TestLoop::step(0.15, 0.05);
        QCOMPARE(bg->flare(), 0.0);
        TestLoop::step(3.0, 0.1);
        bg->roll(); // past 10 s: plays
        TestLoop::step(0.15, 0.05);
        QVERIFY(bg->flare() > 0.2);
        // A dim level above 1 ends at 1.0, once the 0.1 s change has had 0.2 s to finish.
        bg->set_dim(2.0, 0.1);
        TestLoop::step(0.2, 0.05);
        QCOMPARE(bg->dim_alpha(), 1.0);
    }
};

QTEST_MAIN(TestArena)
#include "test_arena.moc"
