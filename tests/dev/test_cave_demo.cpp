/*
 * Loads the cave's developer screen in a real window and works its buttons by clicks, then
 * compares the backdrop's own values with the labels and status line. One window serves all tests,
 * while init() creates the screen anew and cleanup() deletes it. Animation is advanced in steps of
 * 1/60 s, so time passes only as far as a test asks.
 */
#include "dev/b_background_demo.h"
#include "dev/b_background_texts.h"
#include "living/cave/b_background.h"
#include "shared/ui/ui_motion.h"
#include "support/test_loop.h"
#include "support/window_fixture.h"

#include <QTest>
#include <QtQml/qqmlextensionplugin.h>

// Statically linked QML plugins have to be imported by name, or the linker may drop them and the
// qrc URL would not load.
Q_IMPORT_QML_PLUGIN(Torva_UiPlugin)
Q_IMPORT_QML_PLUGIN(Torva_LivingPlugin)
Q_IMPORT_QML_PLUGIN(Torva_Living_CavePlugin)
Q_IMPORT_QML_PLUGIN(Torva_DevPlugin)

// The cave's developer screen as --gallery=cave opens it: its buttons reach the backdrop,
// its labels follow it, and the status line says what the backdrop reported.
class TestCaveDemo : public QObject
{
    Q_OBJECT

    static constexpr double FRAME = 1.0 / 60;
    std::unique_ptr<WindowFixture> w;
    QPointer<BBackgroundDemo> demo;
    // Belongs to the demo screen; the QPointer turns null when cleanup() deletes that screen.
    QPointer<BBackground> cave;

    QQuickItem *part(const char *name) const { return demo->findChild<QQuickItem *>(QLatin1String(name)); }
    void click(const char *name)
    {
        QQuickItem *b = part(name);
        QVERIFY2(b, name);
        w->click(b);
        TestLoop::pump(1);
    }

private slots:
    void initTestCase()
    {
        TestLoop::init_test_env();
        UIMotion::set_reduced_motion(false);
        w = std::make_unique<WindowFixture>(1280, 720);
    }
    void init()
    {
        demo = qobject_cast<BBackgroundDemo *>(w->create_url(QUrl(QStringLiteral("qrc:/qt/qml/Torva/Dev/BBackgroundDemo.qml"))));
        QVERIFY(demo);
        cave = demo->findChild<BBackground *>(QStringLiteral("CaveBackground"));
        QVERIFY(cave);
        // Zero gravity keeps a real sensor from tilting the view, so parallax changes come from
        // the test alone.
        cave->set_gravity_source([] { return QVector3D(); });
        TestLoop::step(0.4, FRAME);
    }
    void cleanup()
    {
        delete demo.data();
        TestLoop::step(0.2, FRAME);
    }

    void labels_follow_the_backdrop()
    {
        using namespace BBackgroundTexts;
        QCOMPARE(demo->mode_text(), MODE + MODE_HOME);
        QCOMPARE(demo->motion_text(), MOTION + ON);
        click("ModeButton");
        QCOMPARE(cave->mode(), QStringLiteral("login"));
        QCOMPARE(demo->mode_text(), QStringLiteral("حالت: ورود"));
        click("ModeButton");
        QCOMPARE(demo->mode_text(), QStringLiteral("حالت: خانه"));
        click("MotionButton");
        QVERIFY(!cave->motion_enabled());
        QCOMPARE(demo->motion_text(), QStringLiteral("حرکت: خاموش"));
    }

    void dive_emerge_and_taps_reported()
    {
        click("DiveButton");
        TestLoop::step(0.8, FRAME);
        QCOMPARE(cave->dive_progress(), 1.0);
        QCOMPARE(demo->status(), QStringLiteral("dive_finished"));
        click("EmergeButton");
        TestLoop::step(0.8, FRAME);
        QCOMPARE(cave->dive_progress(), 0.0);
        QCOMPARE(demo->status(), QStringLiteral("emerge_finished"));
        // Shown coordinates are rounded, not cut: 1460.4 gives 1460 and 671.6 gives 672.
        cave->tap_pool(QPointF(1460.4, 671.6));
        QCOMPARE(demo->status(), QStringLiteral("pool tap 1460,672"));
        cave->tap_ground(QPointF(300, 1200));
        QCOMPARE(demo->status(), QStringLiteral("ground tap 300,1200"));
    }

    void sweep_cycles_the_tilt()
    {
        click("SweepButton");
        QVERIFY(demo->sweeping());
        TestLoop::step(FRAME, FRAME);
        QCOMPARE(cave->parallax(), QPointF(-1, -1));
        // Each corner holds for its step, then the next comes at once.
        for (const QPointF next : {QPointF(1, -1), QPointF(1, 1), QPointF(-1, 1), QPointF(0, 0)}) {
            // Stops three frames short of the change, where the old corner must still hold. The
            // next one then has five frames to arrive, so it may be at most about two frames late.
            TestLoop::step(BBackgroundDemo::SWEEP_STEP - 3 * FRAME, FRAME);
            QVERIFY(cave->parallax() != next);
            QVERIFY(TestLoop::step_until([&] { return cave->parallax() == next; }, 5 * FRAME, FRAME));
        }
        click("SweepButton");
        QVERIFY(!demo->sweeping());
        // Off: the override ends and the view eases back by itself.
        cave->set_motion_enabled(false);
        TestLoop::step(3.0, FRAME);
        QVERIFY(std::abs(cave->parallax().x()) < 0.05 && std::abs(cave->parallax().y()) < 0.05);
    }
};

QTEST_MAIN(TestCaveDemo)
#include "test_cave_demo.moc"
