// The living backgammon dice director on the living match scene: the landing zones it
// works out from the board's projected geometry, and resting dice through a change of the
// screen's size.

#include "../../game/backgammon/backgammon_scene_fixture.h"
#include "bg_living_states.h"
#include "living/backgammon/backgammon_game_living_controller.h"
#include "living/backgammon/backgammon_match_living_controller.h"
#include "living/backgammon/bg_dice_director_living.h"
#include "living/backgammon/bg_living.h"
#include "match/dice_throw/dice_throw.h"

#include <QPolygonF>
#include <QSignalSpy>
#include <QTest>

Q_IMPORT_QML_PLUGIN(Torva_LivingPlugin)
Q_IMPORT_QML_PLUGIN(Torva_Living_BackgammonPlugin)

using namespace bg_test;
using namespace bg_states;

namespace {

struct Match
{
    std::unique_ptr<Scene> s;
    BackgammonMatchLivingController *c = nullptr;
    BgLiving *board = nullptr;
    BgDiceDirectorLiving *dir = nullptr;

    explicit Match(QSize size)
    {
        s = std::make_unique<Scene>(BackgammonMatchLivingController::SCENE_URL, QSizeF(size));
        // The app's canvas: 720 wide, scaled to the window.
        s->w.window->resize(size);
        s->settle();
        s->root->setSize(s->w.host->size());
        s->root->setY(0);
        s->settle();
        c = qobject_cast<BackgammonMatchLivingController *>(s->root.data());
        board = c ? c->board() : nullptr;
        dir = c ? qobject_cast<BgDiceDirectorLiving *>(c->director()) : nullptr;
    }
    QPolygonF field() const
    {
        QPolygonF out;
        for (const QPointF &p : QList<QPointF>{board->spot(0, 0), board->spot(2080, 0), board->spot(2080, 1040), board->spot(0, 1040)})
            out << p;
        return out;
    }
};

bool inside(const QPolygonF &poly, const QRectF &r)
{
    const QRectF in = r.adjusted(0.5, 0.5, -0.5, -0.5);
    for (const QPointF &p : {in.topLeft(), in.topRight(), in.bottomLeft(), in.bottomRight()})
        if (!poly.containsPoint(p, Qt::OddEvenFill))
            return false;
    return true;
}

} // namespace

class TestBgDiceDirectorLiving : public QObject
{
    Q_OBJECT
private slots:
    void initTestCase() { TestLoop::init_test_env(); }

    void zones_inside_the_field_data()
    {
        QTest::addColumn<QSize>("size");
        QTest::addColumn<bool>("room");
        QTest::newRow("360 x 800") << QSize(360, 800) << true;
        QTest::newRow("1280 x 720") << QSize(1280, 720) << true;
    }
    // Both halves' zones, with tall piles at their edges, lie inside the projected field
    // and inside the perspective frame of their half.
    void zones_inside_the_field()
    {
        QFETCH(QSize, size);
        QFETCH(bool, room);
        Match m(size);
        QVERIFY(m.dir && m.board);
        const QJsonObject st = state(pos({{0, 2}, {11, 3}, {16, 3}, {18, 3}, {23, -2}, {12, -3}, {7, -3}, {5, -3}, {26, 4}, {27, 4}}),
                                     LIGHT_ID, {3, 5});
        m.board->follow(st, true);
        QVERIFY(TestLoop::step_until([&] { return m.board->is_settled(); }, 5, TaskRunner::FRAME));
        const BgDiceDirector::Geo g = m.dir->geo();
        QVERIFY(g.valid);
        QCOMPARE(g.sides.size(), 4);
        const QPolygonF field = m.field();
        QVERIFY(g.half_local.width() > 0 && g.half_opp.width() > 0);
        const BgDiceDirector::Position p = BgDiceDirector::position_of(BackgammonGameLivingController::whole(st));
        const BgDiceDirector::Reach reach = BgDiceDirector::landings_for(p, "w", 3, 5);
        for (const QRectF &half : {g.half_local, g.half_opp}) {
            const BgDiceDirector::Zone z = m.dir->zone_between(half.left(), half.right(), p, "w", reach);
            QVERIFY(z.rect.width() >= 0 && z.rect.height() >= 0);
            QCOMPARE(z.rect.width() > 0 && z.rect.height() > 0, room);
            if (!room)
                continue;
            QVERIFY(inside(field, z.rect));
            QVERIFY(g.play.contains(z.rect));
            // Narrowed to the half's side lines at both of its heights.
            const int first = half == g.half_opp ? 0 : 2;
            QVERIFY(z.rect.left() >= std::min(g.sides[first].x1(), g.sides[first].x2()) - 0.5);
            QVERIFY(z.rect.right() <= std::max(g.sides[first + 1].x1(), g.sides[first + 1].x2()) + 0.5);
        }
        // A zone over the bar is not narrowed to either half.
        const BgDiceDirector::Zone bar = m.dir->zone_between(g.bar.left(), g.bar.right(), p, "w", reach);
        QCOMPARE(bar.rect.left(), g.bar.left());
        // The match lands the dice where the board says they may rest.
        QVERIFY(inside(field, m.c->_dice_landing_rect({3, 5})));
    }

    // Dice resting on the table keep their spot on it when the screen changes size.
    void resting_dice_keep_their_spot()
    {
        Match m(QSize(720, 1280));
        QVERIFY(m.dir);
        const QJsonObject st = state(BgSteps::start(), DARK_ID, {4, 2});
        m.board->follow(st, true);
        DiceThrowBase *dice = m.c->physical_dice();
        dice->seed_rng(3);
        m.dir->seed_override = 11;
        m.dir->on_state(BackgammonGameLivingController::whole(st));
        QVERIFY(TestLoop::step_until(
            [&] {
                while (m.dir->job_running())
                    QTest::qSleep(1);
                return m.dir->is_resting() && !dice->is_busy();
            },
            5, TaskRunner::FRAME));
        const QList<QRectF> before = dice->dice_rects();
        QCOMPARE(before.size(), 2);
        const QTransform to_plate = m.dir->placement().inverted();
        const QPointF spot = to_plate.map((before[0].center() + before[1].center()) / 2);
        m.s->w.window->resize(QSize(1280, 720));
        m.s->settle();
        m.s->root->setSize(m.s->w.host->size());
        m.s->settle();
        TestLoop::step(0.1, TaskRunner::FRAME);
        const QTransform to_plate_now = m.dir->placement().inverted();
        QVERIFY(to_plate_now != to_plate);
        const QList<QRectF> after = dice->dice_rects();
        QCOMPARE(after.size(), 2);
        // Their middle is on the same spot of the table (plate pixels).
        const QPointF now = to_plate_now.map((after[0].center() + after[1].center()) / 2);
        QVERIFY2(QLineF(now, spot).length() < 3.0,
                 qPrintable(QString("%1,%2 vs %3,%4").arg(now.x()).arg(now.y()).arg(spot.x()).arg(spot.y())));
        QVERIFY(m.board->board_rect().contains((after[0].center() + after[1].center()) / 2));
    }
};

QTEST_MAIN(TestBgDiceDirectorLiving)
#include "test_bg_dice_director_living.moc"
