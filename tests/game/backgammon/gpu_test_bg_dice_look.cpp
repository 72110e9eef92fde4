// The thrown dice drawn with their shaders over the real board, for looking at:
// TORVA_SCREENSHOT_DIR=$PWD/shots ctest --test-dir build -R gpu_test_bg_dice_look
// keeps dice at rest beside crowded stacks with the zones offered (green, the chosen one
// bright) and the obstacles (red), a double with its use marks, and old dice held dimmed.

#include "backgammon_scene_fixture.h"
#include "game/backgammon/bg_dice_director.h"
#include "match/dice_throw/dice_throw.h"
#include "support/bg_dice_geometry.h"
#include "support/picture_measure.h"

#include <QPainter>
#include <QQuickPaintedItem>
#include <QSignalSpy>
#include <QTest>

Q_IMPORT_QML_PLUGIN(Torva_Match_DiceThrowPlugin)

using namespace bg_test;

namespace {

// What the director offered the planner, in window pixels.
class JobOverlay : public QQuickPaintedItem
{
public:
    using QQuickPaintedItem::QQuickPaintedItem;
    // Scene coordinates. They can be drawn unchanged because the overlay sits at the origin of the
    // window's content item.
    QList<QRectF> zones, obstacles;
    // Index into zones of the one drawn bright and thick, or -1 for none.
    int chosen = -1;
    void paint(QPainter *p) override
    {
        p->setBrush(Qt::NoBrush);
        for (int i = 0; i < zones.size(); ++i) {
            p->setPen(QPen(i == chosen ? QColor(80, 255, 120) : QColor(80, 200, 120, 90), i == chosen ? 3 : 1));
            p->drawRect(zones[i]);
        }
        p->setPen(QPen(QColor(255, 70, 70), 2));
        for (const QRectF &r : obstacles)
            if (r.width() < 5000)
                p->drawRect(r);
    }
};

} // namespace

class GpuTestBgDiceLook : public QObject
{
    Q_OBJECT
private slots:
    void initTestCase() { TestLoop::init_test_env(); }
    void look();
};

// Three throws run in one scene, and the spies keep counting across them: throw n waits for n
// landings and reads its plan from planned[n - 1].
void GpuTestBgDiceLook::look()
{
    Scene s(BOARD, QSizeF(720, 560));
    QVERIFY(s.board());
    QQmlComponent c(s.w.engine.get(), QUrl(QStringLiteral("qrc:/qt/qml/Torva/Match/DiceThrow/DiceThrow.qml")));
    auto *dice = qobject_cast<DiceThrowBase *>(c.create());
    QVERIFY2(dice, qPrintable(c.errorString()));
    dice->setParentItem(s.w.window->contentItem());
    dice->setSize(QSizeF(s.w.window->width(), s.w.window->height()));
    dice->setProperty("reduce_motion_override", 0);
    dice->set_die_px(s.column(0)->global_rect().width() * 1.1);
    // Fixed seeds here and on the director keep the throws repeatable, so that pictures from
    // different runs can be compared.
    dice->seed_rng(2);
    auto *overlay = new JobOverlay(s.w.window->contentItem());
    overlay->setSize(dice->size());
    overlay->setZ(100);
    // Declared after the scene, so it is destroyed before the window and board it works with.
    BgDiceDirector dir(s.w.window->contentItem());
    dir.local_id = QStringLiteral("P1");
    dir.seed_override = 3;
    dir.setup(dice, s.board(), s.dice());
    QSignalSpy planned(&dir, &BgDiceDirector::planned);
    QSignalSpy landed(&dir, &BgDiceDirector::landed);

    QMap<int, QPair<int, int>> crowd = bg_fixture::starting();
    crowd[19] = {4, 1};
    crowd[21] = {6, 2};
    crowd[2] = {5, 1};
    crowd[3] = {3, 2};
    auto feed = [&](const QJsonObject &st) {
        // The board is drawn first, so the director handles the state with the board already
        // showing it.
        s.board()->render(st, false);
        dir.on_state(st);
        // With no pending job the earlier outlines stay, which is why they are cleared by hand
        // further down.
        if (dir.has_pending_job()) {
            const BgDiceJob &j = dir.pending_job().planner;
            overlay->zones.clear();
            overlay->obstacles.clear();
            for (const BgLandingCand &cand : *j.cands)
                overlay->zones << dice->mapRectToScene(cand.landing);
            for (const QRectF &r : *j.rects)
                overlay->obstacles << dice->mapRectToScene(r);
            overlay->update();
        }
    };
    auto until = [&](const std::function<bool()> &cond, double sec) {
        for (double t = 0; t < sec; t += TaskRunner::FRAME) {
            if (cond())
                return true;
            // Planning takes real time while the clock here is stepped by hand. Waiting for the
            // job between frames keeps a slow machine from using up the simulated seconds.
            // qSleep() handles no events, so the job has to finish without this thread.
            while (dir.job_running())
                QTest::qSleep(1);
            TestLoop::step(TaskRunner::FRAME, TaskRunner::FRAME);
        }
        return cond();
    };

    feed(bg_fixture::state("P1", {}, crowd));
    s.settle();
    // Taken before any throw. All three checks of drawn dice compare against this picture.
    const QImage before = s.w.window->grabWindow();
    feed(bg_fixture::state("P1", {3, 5}, crowd));
    QVERIFY(until([&] { return landed.size() == 1; }, 8));
    const QVariantMap info = planned[0][0].toMap();
    QStringList tags;
    for (int i = 0; i < overlay->zones.size(); ++i)
        tags << QString::number(i);
    overlay->chosen = -1;
    // The chosen candidate is the one holding both predicted rests.
    const QVariantList rests = info["rest_rects"].toList();
    for (int i = 0; i < overlay->zones.size(); ++i) {
        // Widened by 4 pixels a side to allow for small differences at the edges. If several zones
        // hold both centres the first wins, and if none does chosen stays -1.
        const QRectF z = overlay->zones[i].adjusted(-4, -4, 4, 4);
        if (z.contains(rests[0].toRectF().center()) && z.contains(rests[1].toRectF().center()))
            overlay->chosen = overlay->chosen < 0 ? i : overlay->chosen;
    }
    overlay->update();
    s.settle();
    const QImage rest = s.w.window->grabWindow();
    s.keep(QStringLiteral("bg_dice_zone_crowded"));
    // Each die drawn where the planner put it to rest: a quarter of its box differs from
    // the board without dice.
    auto drawn_at_rest = [&](const QImage &shot, const QVariantList &rest_rects) {
        for (const QVariant &r : rest_rects) {
            // A box of 40 by 40 has 1600 pixels, so more than 400 must differ and exactly 400
            // fails.
            const QRect area = r.toRectF().toAlignedRect();
            if (PictureMeasure::changed(before, shot, area) <= area.width() * area.height() / 4)
                return false;
        }
        // An empty list counts as a failure, since the loop would have checked nothing.
        return !rest_rects.isEmpty();
    };
    QVERIFY2(drawn_at_rest(rest, rests), "a die is not drawn where planned");

    overlay->zones.clear();
    overlay->obstacles.clear();
    overlay->update();
    feed(bg_fixture::state("P2", {}, crowd));
    feed(bg_fixture::state("P1", {4, 4, 4, 4}, crowd));
    QVERIFY(until([&] { return landed.size() == 2; }, 8));
    // One four fewer in the same turn. No landing is awaited, as this state is not to start a
    // throw: the next wait expects the third landing, from P2's dice.
    feed(bg_fixture::state("P1", {4, 4, 4}, crowd, 1));
    overlay->zones.clear();
    overlay->obstacles.clear();
    overlay->update();
    s.settle();
    s.keep(QStringLiteral("bg_dice_double_marks"));
    QVERIFY2(drawn_at_rest(s.w.window->grabWindow(), planned[1][0].toMap()["rest_rects"].toList()),
             "the double's dice are not drawn where planned");

    // Both states are fed without a frame between them, so the turn moves on before P2's dice have
    // landed. The director has to hold the clearing back, finish the throw and keep the dice on
    // show.
    feed(bg_fixture::state("P2", {6, 1}, crowd));
    feed(bg_fixture::state("P1", {}, crowd));
    QVERIFY(dir.clear_pending());
    overlay->zones.clear();
    overlay->obstacles.clear();
    QVERIFY(until([&] { return landed.size() == 3; }, 8));
    TestLoop::step(0.3, TaskRunner::FRAME);
    s.settle();
    s.keep(QStringLiteral("bg_dice_held_dimmed"));
    QVERIFY2(drawn_at_rest(s.w.window->grabWindow(), planned[2][0].toMap()["rest_rects"].toList()),
             "the held dice are not drawn where they rest");
    QCOMPARE(dice->get_die_dim(0), 0.6);
    QCOMPARE(dice->get_die_dim(1), 0.6);
    // The director was given the dice in setup(), so it is stopped before they are deleted.
    dir.stop();
    delete overlay;
    // create() gave the dice no owner and setParentItem() adds none, so they are deleted by hand
    // while the scene still exists.
    delete dice;
}

QTEST_MAIN(GpuTestBgDiceLook)
#include "gpu_test_bg_dice_look.moc"
