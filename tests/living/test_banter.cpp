#include "core/frame_ticker.h"
#include "living/actor.h"
#include "living/banter_director.h"
#include "living_rig.h"
#include "singletons/game_manager.h"
#include "support/task_runner.h"
#include "support/test_loop.h"
#include "support/window_fixture.h"

#include <QJsonArray>
#include <QTest>
#include <QtQml/qqmlextensionplugin.h>

Q_IMPORT_QML_PLUGIN(Torva_UiPlugin)
Q_IMPORT_QML_PLUGIN(Torva_LivingPlugin)

// The banter director: the gap, the pair choice and its weights, the scenes and their
// polite forms, and that nothing plays on a piece that is moving.
namespace {

constexpr double FRAME = 1.0 / 60;
constexpr double CELL = 84;

// When each actor began each clip, frame by frame.
struct Timeline
{
    QList<std::tuple<int, double, QString>> starts; // who, time, clip
    void watch(const QList<Actor *> &who, double seconds)
    {
        QList<QString> last;
        for (Actor *a : who)
            last << a->clip();
        for (double t = 0; t <= seconds + 1e-9; t += FRAME) {
            for (int i = 0; i < who.size(); ++i) {
                if (who[i]->clip() != last[i] && who[i]->acting())
                    starts << std::tuple<int, double, QString>{i, t, who[i]->clip()};
                last[i] = who[i]->clip();
            }
            FrameTicker::Instance()->tick(FRAME);
        }
    }
};

} // namespace

class TestBanter : public QObject
{
    Q_OBJECT
    std::unique_ptr<WindowFixture> w;
    QList<Actor *> people;
    std::unique_ptr<BanterDirector> director;

    Actor *add(const QString &seat, QPointF at, const QString &look = "knight")
    {
        auto *a = new Actor(w->host);
        a->set_seed(quint32(people.size() + 1));
        LivingRig::dress(a, look, seat);
        a->place(at, CELL);
        people << a;
        return a;
    }
    // The pick the director's next scene draws, read from its seed.
    static int pick_after_seed(quint32 seed) { return int(QRandomGenerator(seed).bounded(6u)); }
    // A seed whose first draw is `pick`.
    static quint32 seed_for(int pick)
    {
        for (quint32 s = 1;; ++s)
            if (pick_after_seed(s) == pick)
                return s;
    }

private slots:
    void initTestCase()
    {
        TestLoop::init_test_env();
        w = std::make_unique<WindowFixture>(720, 720);
    }
    void init()
    {
        director = std::make_unique<BanterDirector>();
        director->set_people(&people);
        director->set_picking(false);
        director->set_seed(42);
    }
    void cleanup()
    {
        director.reset();
        qDeleteAll(people);
        people.clear();
        TestLoop::step(0.5, FRAME);
    }

    void gap_data();
    void gap();
    void rude_allowed_data();
    void rude_allowed();
    void polite_never_rude();
    void rude_forms();
    void pairs_across_seats_preferred();
    void same_seat_pairs_dropped_sometimes();
    void nothing_plays_on_a_moving_piece();
    void scene_steps_on_time();
    void shove_needs_a_free_lead();
    void landed_and_crowd();
    void periodic_picks_and_hold();
};

void TestBanter::gap_data()
{
    QTest::addColumn<QPointF>("b");
    QTest::addColumn<double>("cell_b");
    QTest::addColumn<double>("gap");
    QTest::newRow("one cell aside") << QPointF(CELL, 0) << CELL << 1.0;
    QTest::newRow("one cell above") << QPointF(0, -CELL) << CELL << 1.0 / 0.76;
    QTest::newRow("one cell below") << QPointF(0, CELL) << CELL << 1.0 / 0.76;
    QTest::newRow("diagonal") << QPointF(CELL, CELL * 0.76) << CELL << std::sqrt(2.0);
    QTest::newRow("cells averaged") << QPointF(126, 0) << 168.0 << 1.0;
    QTest::newRow("same spot") << QPointF(0, 0) << CELL << 0.0;
}

void TestBanter::gap()
{
    QFETCH(QPointF, b);
    QFETCH(double, cell_b);
    QFETCH(double, gap);
    Actor *x = add("red", QPointF(200, 200));
    Actor *y = add("blue", QPointF(200, 200) + b);
    y->place(y->position(), cell_b);
    QVERIFY2(qAbs(BanterDirector::gap(x, y) - gap) < 1e-9, qPrintable(QString::number(BanterDirector::gap(x, y))));
    QCOMPARE(BanterDirector::gap(y, x), BanterDirector::gap(x, y));
}

void TestBanter::rude_allowed_data()
{
    QTest::addColumn<QByteArray>("economy");
    QTest::addColumn<bool>("allowed");
    QTest::newRow("not arrived") << QByteArray("{}") << true;
    QTest::newRow("no rude key") << QByteArray(R"({"livingBoards": {"enabled": true}})") << true;
    QTest::newRow("rude false") << QByteArray(R"({"livingBoards": {"rude": false}})") << false;
    QTest::newRow("rude true") << QByteArray(R"({"livingBoards": {"rude": true}})") << true;
    QTest::newRow("rude as text") << QByteArray(R"({"livingBoards": {"rude": "false"}})") << true;
    QTest::newRow("rude as zero") << QByteArray(R"({"livingBoards": {"rude": 0}})") << true;
    QTest::newRow("boards a boolean") << QByteArray(R"({"livingBoards": false})") << true;
}

void TestBanter::rude_allowed()
{
    QFETCH(QByteArray, economy);
    QFETCH(bool, allowed);
    QVERIFY(BanterDirector::rude_allowed()); // no game manager
    GameManager gm(nullptr);
    gm.Economy = QJsonDocument::fromJson(economy).object();
    QCOMPARE(BanterDirector::rude_allowed(), allowed);
}

// Ten thousand seeded picks across every kind of pair: with rude off no scene has the
// finger; one seat only ever plays the friends scenes.
void TestBanter::polite_never_rude()
{
    Actor *r1 = add("red", QPointF(100, 100));
    Actor *r2 = add("red", QPointF(180, 100));
    Actor *b1 = add("blue", QPointF(260, 100));
    const QList<std::pair<Actor *, Actor *>> pairs{{r1, r2}, {r1, b1}, {b1, r2}, {r2, b1}};
    QRandomGenerator rng(2024);
    QMap<int, int> seen;
    for (int i = 0; i < 10000; ++i) {
        const auto [a, b] = pairs.at(int(rng.bounded(quint32(pairs.size()))));
        const int threat = int(rng.bounded(3u)); // none, a hunts b, b hunts a
        director->set_ahead(threat == 0 ? std::function<int(Actor *, Actor *)>()
                                        : [=](Actor *x, Actor *y) { return (threat == 1 ? x == a && y == b : x == b && y == a) ? 3 : 0; });
        const BanterDirector::Plan p = director->plan(a, b, int(rng.bounded(6u)));
        ++seen[p.scene];
        for (const BanterDirector::Step &s : p.steps)
            QVERIFY2(s.clip != "finger", qPrintable(QString::number(p.scene)));
        const bool friends = p.scene == BanterDirector::FRIENDS_WAVE || p.scene == BanterDirector::FRIENDS_LAUGH;
        QCOMPARE(friends, a->seat() == b->seat());
    }
    // Every scene came up.
    QCOMPARE(seen.size(), 9);
}

void TestBanter::rude_forms()
{
    Actor *a = add("red", QPointF(100, 100));
    Actor *b = add("blue", QPointF(180, 100));
    auto clips = [&](int pick) {
        QStringList out;
        for (const auto &s : director->plan(a, b, pick).steps)
            out << s.clip + (s.emote >= 0 ? QStringLiteral("+%1").arg(s.emote) : QString());
        return out;
    };
    director->set_rude(true);
    QCOMPARE(clips(BanterDirector::FINGER), (QStringList{"finger", "fist+0", "laugh+5"}));
    // The tongue scene's rude answer carries no emote.
    QCOMPARE(clips(BanterDirector::TONGUE), (QStringList{"tongue", "finger"}));
    QCOMPARE(clips(BanterDirector::BOTH), (QStringList{"finger", "finger", "fist+0", "tongue"}));
    director->set_rude(false);
    QCOMPARE(clips(BanterDirector::FINGER), (QStringList{"tongue", "fist+0", "laugh+5"}));
    QCOMPARE(clips(BanterDirector::TONGUE), (QStringList{"tongue", "fist+0"}));
    QCOMPARE(clips(BanterDirector::SHOVE), (QStringList{"", "+7", "fist", "tongue"}));
    QCOMPARE(clips(BanterDirector::FALSE_FRIEND), (QStringList{"wave", "tongue", "scared+6"}));
    // A threat turns the first three picks into the hunt, the hunter leading.
    director->set_ahead([=](Actor *x, Actor *y) { return x == b && y == a ? 2 : 0; });
    const BanterDirector::Plan hunt = director->plan(a, b, 1);
    QCOMPARE(hunt.scene, BanterDirector::HUNT);
    QCOMPARE(hunt.steps.at(0).who, 1);
    QCOMPARE(hunt.steps.at(0).clip, QStringLiteral("laugh"));
    QCOMPARE(hunt.steps.at(1).clip, QStringLiteral("scared"));
    QCOMPARE(director->plan(a, b, 3).scene, BanterDirector::SHOVE);
}

// With a pair of two seats in reach, a pair of one seat is never chosen.
void TestBanter::pairs_across_seats_preferred()
{
    Actor *r1 = add("red", QPointF(100, 300));
    Actor *r2 = add("red", QPointF(170, 300));
    Actor *b1 = add("blue", QPointF(240, 300));
    add("green", QPointF(600, 300)); // out of reach
    // Partners: other seats first, then nearest.
    QCOMPARE(director->partners(r2), (QList<Actor *>{b1, r1}));
    director->set_seed(5);
    for (int i = 0; i < 2000; ++i) {
        const auto p = director->choose_pair();
        QVERIFY(p.has_value());
        QVERIFY(p->first->seat() != p->second->seat());
    }
}

void TestBanter::same_seat_pairs_dropped_sometimes()
{
    add("red", QPointF(100, 300));
    add("red", QPointF(170, 300));
    director->set_seed(9);
    int none = 0;
    const int n = 4000;
    for (int i = 0; i < n; ++i)
        none += director->choose_pair().has_value() ? 0 : 1;
    // Dropped with probability 0.6 (four standard deviations either side).
    QVERIFY2(qAbs(none / double(n) - 0.6) < 0.031, qPrintable(QString::number(none / double(n))));
}

// A piece that moves is nobody's partner, and a step whose piece began to move is skipped
// while the rest of the scene goes on.
void TestBanter::nothing_plays_on_a_moving_piece()
{
    Actor *a = add("red", QPointF(100, 300));
    Actor *b = add("blue", QPointF(180, 300));
    auto hop = TaskRunner::start(b->hop_to(QPointF(190, 300), CELL, 0.42, 2.0));
    QVERIFY(director->pairs().isEmpty());
    QVERIFY(!director->choose_pair());
    b->set_selectable(true);
    TestLoop::step(2.6, FRAME);
    QVERIFY(hop->has_value());
    QVERIFY(director->pairs().isEmpty()); // offered for a tap
    b->set_selectable(false);
    TestLoop::step(0.3, FRAME);
    QCOMPARE(director->pairs().size(), 2);

    // The finger scene: the lead's step plays, then the partner starts to hop: its answer
    // is skipped, and the lead's last step still plays.
    director->set_seed(seed_for(BanterDirector::FINGER));
    director->scene(a, b);
    QCOMPARE(a->clip(), QStringLiteral("tongue"));
    TestLoop::step(0.3, FRAME);
    auto hop2 = TaskRunner::start(b->hop_to(QPointF(200, 300), CELL, 0.42, 1.0));
    Timeline tl;
    tl.watch({a, b}, 1.6);
    QCOMPARE(tl.starts.size(), 1);
    QCOMPARE(std::get<0>(tl.starts.at(0)), 0);
    QCOMPARE(std::get<2>(tl.starts.at(0)), QStringLiteral("laugh"));
    QVERIFY(!b->has_bubble() || b->bubble_frame() != Actor::ANGRY);
}

void TestBanter::scene_steps_on_time()
{
    Actor *a = add("red", QPointF(100, 300));
    Actor *b = add("blue", QPointF(180, 300));
    int started = -1;
    connect(director.get(), &BanterDirector::scene_started, this, [&](int s) { started = s; });
    director->set_seed(seed_for(BanterDirector::FALSE_FRIEND));
    director->scene(a, b);
    QCOMPARE(started, int(BanterDirector::FALSE_FRIEND));
    QCOMPARE(director->last_pair(), (std::pair<Actor *, Actor *>{a, b}));
    // b waves at once; +0.8 a answers; +0.8 b is scared with the alarm.
    QCOMPARE(b->clip(), QStringLiteral("wave"));
    QCOMPARE(b->face(), -1.0); // turned toward a
    Timeline tl;
    tl.watch({a, b}, 2.0);
    QCOMPARE(tl.starts.size(), 2);
    QCOMPARE(std::get<2>(tl.starts[0]), QStringLiteral("tongue"));
    QVERIFY(qAbs(std::get<1>(tl.starts[0]) - 0.8) < 2 * FRAME);
    QCOMPARE(std::get<2>(tl.starts[1]), QStringLiteral("scared"));
    QVERIFY(qAbs(std::get<1>(tl.starts[1]) - 1.6) < 2 * FRAME);
    QCOMPARE(b->bubble_frame(), int(Actor::ALARM));
}

void TestBanter::shove_needs_a_free_lead()
{
    Actor *a = add("red", QPointF(100, 300));
    Actor *b = add("blue", QPointF(180, 300));
    int started = 0;
    connect(director.get(), &BanterDirector::scene_started, this, [&](int) { ++started; });
    a->set_aim(1);
    director->set_seed(seed_for(BanterDirector::SHOVE));
    director->scene(a, b);
    QCOMPARE(started, 0);
    TestLoop::step(2.0, FRAME);
    QCOMPARE(b->push(), 0.0);
    QVERIFY(!b->acting());
    // Free, the shove pushes b whatever b is doing, and the answer follows.
    a->set_aim(0);
    b->act("wave", std::nullopt, 5.0);
    director->set_seed(seed_for(BanterDirector::SHOVE));
    director->scene(a, b);
    QCOMPARE(started, 1);
    TestLoop::step(0.3, FRAME);
    QVERIFY(b->push() != 0.0);
    QCOMPARE(b->bubble_frame(), int(Actor::DIZZY));
}

void TestBanter::landed_and_crowd()
{
    Actor *a = add("red", QPointF(100, 300));
    // No partner: nothing, and the countdown stays.
    director->set_pause(QPointF(20, 30));
    const double before = director->countdown();
    director->landed(a);
    QCOMPARE(director->countdown(), before);
    Actor *b = add("blue", QPointF(170, 300));
    Actor *c = add("red", QPointF(60, 300));
    int started = 0;
    connect(director.get(), &BanterDirector::scene_started, this, [&](int) { ++started; });
    director->landed(a);
    QVERIFY(director->countdown() >= 20);
    TestLoop::step(0.1, FRAME);
    QCOMPARE(started, 0);
    TestLoop::step(0.05, FRAME);
    QCOMPARE(started, 1);
    // The nearest foe, not the nearer seat mate.
    QCOMPARE(director->last_pair(), (std::pair<Actor *, Actor *>{a, b}));
    // Every scene is over within four seconds.
    TestLoop::step(4.0, FRAME);
    QVERIFY(a->free_to_act() && b->free_to_act() && c->free_to_act());

    // A hit at a's feet: b (not the victim's seat) laughs, c (the victim's) shakes a fist,
    // the hitter and the far ones do nothing.
    Actor *far = add("red", QPointF(700, 300));
    director->crowd(QPointF(110, 300), "red", b);
    QVERIFY(!b->acting());
    QCOMPARE(a->clip(), QStringLiteral("fist"));
    QCOMPARE(c->clip(), QStringLiteral("fist"));
    QVERIFY(!far->acting());
    Actor *d = add("green", QPointF(150, 330));
    director->crowd(QPointF(110, 300), "red", b);
    QCOMPARE(d->clip(), QStringLiteral("laugh"));
}

void TestBanter::periodic_picks_and_hold()
{
    add("red", QPointF(100, 300));
    add("blue", QPointF(170, 300));
    int started = 0;
    connect(director.get(), &BanterDirector::scene_started, this, [&](int) { ++started; });
    director->set_picking(true);
    // The first pick comes 3 s after creation; each wait is drawn from 3 to 6.5 s.
    TestLoop::step(2.9, FRAME);
    QCOMPARE(started, 0);
    TestLoop::step(0.2, FRAME);
    QCOMPARE(started, 1);
    QVERIFY(director->countdown() >= 2.8 && director->countdown() <= 6.5);
    // The pair the periodic pick played is forgotten at once.
    QCOMPARE(director->last_pair(), (std::pair<Actor *, Actor *>{nullptr, nullptr}));
    director->set_hold(true);
    TestLoop::step(14.0, FRAME);
    QCOMPARE(started, 1);
    // Released, the next pick comes within one wait (6.5 s), the one after no sooner than 3 s.
    director->set_hold(false);
    TestLoop::step(6.6, FRAME);
    QVERIFY2(started == 2 || started == 3, qPrintable(QString::number(started)));
}

QTEST_MAIN(TestBanter)
#include "test_banter.moc"
