// The match's two physical dice follow the server: the scripted table plays the referee on
// loopback, the match session hands each record to the dice director and then to the game
// view on screen, and the director throws every roll on the real board clear of its stacks.

#include "backgammon_scene_fixture.h"
#include "core/clock.h"
#include "core/services/match_session.h"
#include "core/services/match_toast.h"
#include "game/backgammon/backgammon_match_controller.h"
#include "game/backgammon/bg_dice_director.h"
#include "match/dice_throw/dice_throw.h"
#include "support/backgammon_table.h"
#include "support/log_capture.h"
#include "support/service_rig.h"

#include <QSignalSpy>
#include <QTest>

using namespace bg_test;
using namespace Backgammon;

namespace {

const QString BOT = QStringLiteral("AI_bot");
const QString GAME = QStringLiteral("bg-dice");

struct Dice
{
    DiceThrowBase *dice = nullptr;
    BgDiceDirector *dir = nullptr;

    Dice(Scene &s, MatchSession *session, BackgammonGameController *view)
    {
        QQuickItem *top = s.w.window->contentItem();
        dice = new DiceThrowBase(top);
        dice->setSize(QSizeF(s.w.window->width(), s.w.window->height()));
        dice->setProperty("reduce_motion_override", 0);
        // Dice sized to the board's points, as a match sizes them from its board's cells.
        const QRectF point = s.column(0) ? s.column(0)->global_rect() : QRectF(0, 0, 40, 40);
        dice->set_die_px(point.width() * 1.1);
        dice->seed_rng(3);
        dir = new BgDiceDirector(top);
        dir->local_id = ServiceRig::ME;
        dir->seed_override = 11;
        dir->setup(dice, s.board(), s.dice());
        if (session)
            QObject::connect(session, &MatchSession::state_changed, dir, [d = dir](const QJsonObject &st) { d->on_state(st); });
        if (view) {
            view->set_physical_dice(true);
            QObject::connect(view, &BackgammonGameController::roll_requested, dir, &BgDiceDirector::roll_pressed);
            QObject::connect(dir, &BgDiceDirector::rolling, view, &BackgammonGameController::set_dice_flying);
            QObject::connect(dir, &BgDiceDirector::holding_old_roll, view, &BackgammonGameController::set_roll_held);
            QObject::connect(dir, &BgDiceDirector::landed, view, [view] { view->set_dice_flying(false); });
        }
    }
    ~Dice()
    {
        delete dir;
        delete dice;
    }
};

QList<int> lit(BackgammonDice *d)
{
    QList<int> out;
    for (const QVariant &g : d->mark_groups()) {
        const QVariantMap m = g.toMap();
        if (m["visible"].toBool())
            out << m["lit"].toInt();
    }
    return out;
}

} // namespace

class TestBgDiceLoopback : public QObject
{
    Q_OBJECT
private slots:
    void initTestCase() { TestLoop::init_test_env(); }
    void dice_follow_the_server();
    void match_scene_sets_up_its_director();
};

// The classic match scene holds the thrown dice and the director, and its controller
// binds them to its board once the scene is ready.
void TestBgDiceLoopback::match_scene_sets_up_its_director()
{
    Scene s(BackgammonMatchController::SCENE_URL, QSizeF(720, 1280));
    QVERIFY(s.root);
    s.root->setY(0);
    s.settle();
    auto *dir = qobject_cast<BgDiceDirector *>(UiParts::find_item(s.root, QStringLiteral("DiceDirector")));
    QVERIFY(dir);
    QVERIFY(UiParts::find_item(s.root, QStringLiteral("PhysicalDice")));
    QVERIFY(dir->is_active());
}

void TestBgDiceLoopback::dice_follow_the_server()
{
    ServiceRig rig;
    QVERIFY(rig.start());
    MatchToast::sink = [](const QString &, int) {};
    BackgammonTable table(*rig.peer, GAME, ServiceRig::ME, BOT);
    rig.server->backgammon_table = [&](const GameServerPeer::Frame &f) { return table.answer(f); };
    BackgammonTable::Position p;
    const int white[] = {0, 0, 11, 11, 11, 11, 11, 16, 16, 16, 18, 18, 18, 18, 18};
    for (int i : white)
        ++p.points[i];
    for (int i : {23, 23, 12, 12, 12, 12, 12, 7, 7, 7, 5, 5, 5, 5, 5})
        --p.points[i];
    table.set_position(p, ServiceRig::ME);
    table.rolls = {{3, 5}, {6, 2}, {4, 4}, {1, 2}};

    Scene s(GAME_VIEW, QSizeF(720, 620));
    BackgammonGameController *view = s.view();
    QVERIFY(view);
    Dice d(s, rig.match.get(), view);
    rig.match->attach(view);
    QSignalSpy planned(d.dir, &BgDiceDirector::planned);
    QSignalSpy landed(d.dir, &BgDiceDirector::landed);
    QSignalSpy rolling(d.dir, &BgDiceDirector::rolling);
    QSignalSpy holding(d.dir, &BgDiceDirector::holding_old_roll);
    rig.peer->push(MessageType::GAME_SESSION_START, table.session_start(QStringLiteral("سارا"), QStringLiteral("ربات")));
    QVERIFY(TestLoop::wait_for([&] { return view->state_loaded(); }));
    s.settle();
    auto until = [&](const std::function<bool()> &cond, double sec = 10.0) {
        return TestLoop::step_until(cond, sec, TaskRunner::FRAME);
    };
    auto dice_now = [&] { return dice(board_state(view->state())); };
    const QRectF board = s.board()->mapRectToScene(QRectF(0, 0, s.board()->width(), s.board()->height()));
    QQuickItem *right = UiParts::find_item(s.board(), QStringLiteral("RightSide"));
    QQuickItem *left = UiParts::find_item(s.board(), QStringLiteral("LeftSide"));
    QVERIFY(right && left);
    const QRectF right_r = right->mapRectToScene(QRectF(0, 0, right->width(), right->height()));
    const QRectF left_r = left->mapRectToScene(QRectF(0, 0, left->width(), left->height()));
    auto clear_of_stacks = [&](const QVariantMap &info) {
        for (const QVariant &v : info["rest_rects"].toList()) {
            const QRectF r = v.toRectF();
            if (!board.contains(r))
                return false;
            for (int i = 0; i < 24; ++i) {
                BackgammonColumn *c = s.column(i);
                if (c && c->bead_count() > 0 && r.intersects(c->stack_rect_global(c->bead_count())))
                    return false;
            }
        }
        return true;
    };

    // The local press rattles at once at the bottom of the right half.
    s.w.click(s.dice()->roll_button());
    QVERIFY(d.dice->is_anticipating());
    QVERIFY(right_r.contains(d.dice->get_dice_bounds().center()));
    QVERIFY(d.dice->get_dice_bounds().center().y() > right_r.center().y());
    const double pressed = Clock::monotonic_sec();
    QVERIFY(until([&] { return planned.size() == 1; }));
    QVERIFY(Clock::monotonic_sec() - pressed >= BgDiceDirector::MIN_RATTLE_SEC - 1e-9);
    QCOMPARE(rolling.size(), 1);
    QCOMPARE(rolling[0][0].toBool(), true);
    QVariantMap info = planned[0][0].toMap();
    QCOMPARE(info["values"].toList(), (QVariantList{3, 5}));
    QVERIFY(info["gate"].toString() != QLatin1String("none"));
    QVERIFY(clear_of_stacks(info));
    QVERIFY(until([&] { return landed.size() == 1; }));
    QCOMPARE(landed[0][0].toMap()["match"].toBool(), true);

    // A move with the 3 dims die 0; the 5 passes the turn to the bot.
    s.click(0);
    s.click(3);
    QVERIFY(until([&] { return dice_now() == QList<int>{5} && !s.board()->animating(); }));
    QVERIFY(std::abs(d.dice->get_die_dim(0) - 0.6) < 1e-9);
    QCOMPARE(d.dice->get_die_dim(1), 0.0);

    // The bot rolls (its rattle at the top of the left half) and plays at once, so its dice
    // empty while they fly: they land all dimmed, stay 0.8 s and fade.
    s.click(3);
    s.click(8);
    QVERIFY(until([&] { return rolling.size() == 2; }));
    QCOMPARE(rolling[1][0].toBool(), false);
    QVERIFY(left_r.contains(d.dice->get_dice_bounds().center()));
    QVERIFY(until([&] { return !holding.isEmpty(); }));
    QCOMPARE(holding[0][0].toBool(), true);
    QVERIFY(!s.dice()->roll_visible());
    QVERIFY(until([&] { return landed.size() == 2; }));
    QCOMPARE(landed[1][0].toMap()["local"].toBool(), false);
    QVERIFY(clear_of_stacks(planned.last()[0].toMap()));
    QCOMPARE(d.dice->get_die_dim(0), 0.6);
    QCOMPARE(d.dice->get_die_dim(1), 0.6);
    const double at = Clock::monotonic_sec();
    QVERIFY(until([&] { return holding.size() == 2; }));
    QCOMPARE(holding[1][0].toBool(), false);
    QVERIFY(std::abs(Clock::monotonic_sec() - at - BgDiceDirector::CLEAR_HOLD_SEC) < 0.05);
    QVERIFY(until([&] { return d.dice->phase() == DiceThrowBase::IDLE; }, 1));
    QVERIFY(until([&] { return s.dice()->roll_visible(); }));

    // A double: its use marks, then one move.
    s.w.click(s.dice()->roll_button());
    QVERIFY(until([&] { return landed.size() == 3; }));
    QCOMPARE(dice_now(), (QList<int>{4, 4, 4, 4}));
    QVERIFY(clear_of_stacks(planned.last()[0].toMap()));
    QCOMPARE(lit(s.dice()), (QList<int>{2, 2}));
    s.click(0);
    s.click(4);
    QVERIFY(until([&] { return dice_now().size() == 3 && !s.board()->animating(); }));
    QCOMPARE(lit(s.dice()), (QList<int>{1, 2}));
    QCOMPARE(d.dice->get_die_dim(0), 0.0);

    // A second scene on the game in progress, as a rejoin opens one: three dice at rest,
    // no rattle, after three still frames, with the marks of one use taken.
    {
        Dice again(s, nullptr, nullptr);
        QSignalSpy rolled(again.dir, &BgDiceDirector::rolling);
        QSignalSpy shown(again.dir, &BgDiceDirector::planned);
        again.dir->on_state(rig.match->current());
        QVERIFY(again.dir->is_doubles());
        QVERIFY(!again.dice->is_anticipating());
        int frames = 0;
        while (shown.isEmpty() && frames < 30) {
            while (again.dir->job_running())
                QTest::qSleep(1);
            TestLoop::step(TaskRunner::FRAME, TaskRunner::FRAME);
            ++frames;
        }
        QCOMPARE(frames, BgDiceDirector::STILL_FRAMES);
        QCOMPARE(rolled.size(), 0);
        QVERIFY(until([&] { return again.dir->is_resting(); }, 1));
        QCOMPARE(again.dice->get_die_dim(0), 0.0);
        QCOMPARE(again.dice->get_die_dim(1), 0.0);
        QCOMPARE(lit(s.dice()), (QList<int>{1, 2}));
    }

    // A gem rethrow: the same turn, the rethrows counter up by one, new dice thrown anew.
    const int before = planned.size();
    rig.backgammon->send_rethrow_dice();
    QVERIFY(until([&] { return planned.size() == before + 1; }));
    QCOMPARE(planned.last()[0].toMap()["values"].toList(), (QVariantList{1, 2}));
    QCOMPARE(rethrows_used(board_state(view->state()), PieceColor::White), 1);
    QVERIFY(clear_of_stacks(planned.last()[0].toMap()));

    MatchToast::sink = nullptr;
    rig.match->detach();
}

QTEST_MAIN(TestBgDiceLoopback)
#include "test_bg_dice_loopback.moc"
