/*
 * Checks the UI animations by advancing time by hand and reading item properties between the
 * steps. Most slots start a UIMotion effect on a bare QQuickItem, call step() and compare
 * position, scale, rotation or opacity with values worked out beforehand. The reduced-motion
 * preference lives in a file shared by the slots, so it is cleared before each run. The later
 * slots test Tween itself: its sequence of steps, its lifetime and awaiting it. The last one
 * leaves manual stepping and runs on the real frame timer.
 */
#include "core/frame_ticker.h"
#include "core/local_prefs.h"
#include "shared/ui/tween.h"
#include "shared/ui/ui_motion.h"
#include "ui_test_env.h"

#include <QFile>
#include <QPointer>
#include <QCoro/QCoroTask>
#include <QTest>
#include <QtQml/qqmlextensionplugin.h>

Q_IMPORT_QML_PLUGIN(Torva_UiPlugin)

// The least a button needs for press feedback.
class PressButton : public QQuickItem
{
    Q_OBJECT
public:
    using QQuickItem::QQuickItem;
    // receivers() is protected in QObject, so only a subclass can expose the count of connections
    // to button_down.
    int down_receivers() const { return receivers(SIGNAL(button_down())); }
signals:
    void button_down();
    void button_up();
};

class TestUiMotion : public QObject
{
    Q_OBJECT
private slots:
    void initTestCase() { UiTest::init(); }
    // Qt Test calls this before each test function and each data row. Without it, a slot that
    // turns reduced motion on would change the results of those after it.
    void init() { QFile::remove(LocalPrefs::path()); }
    void preference_is_read_afresh();
    void pop_in_data();
    void pop_in();
    void pop_out_calls_back();
    void press_feedback();
    void shake_visits_its_offsets();
    void shake_under_reduced_motion_stays();
    void slide_in_top();
    void spin();
    void conceal_menu_timing_data();
    void conceal_menu_timing();
    void conceal_menu_staggers_groups();
    void reveal_menu();
    void tween_dies_with_its_owner();
    void tween_pause_holds_between_steps();
    void awaiting_a_tween_data();
    void awaiting_a_tween();
    void tween_wakes_a_sleeping_ticker();

private:
    static void step(double s) { TestLoop::step(s, 0.01); }
};

void TestUiMotion::preference_is_read_afresh()
{
    QVERIFY(!QFile::exists(LocalPrefs::path()));
    QCOMPARE(UIMotion::reduced_motion(), false);
    UIMotion::set_reduced_motion(true);
    QCOMPARE(UIMotion::reduced_motion(), true);
    QCOMPARE(LocalPrefs::get_value("accessibility", "reduce_motion").toBool(), true);
    // Written elsewhere (the settings screen through the prefs file): seen at the next call.
    LocalPrefs::set_value("accessibility", "reduce_motion", false);
    QCOMPARE(UIMotion::reduced_motion(), false);
    // An unreadable file counts as no preference.
    QFile f(LocalPrefs::path());
    QVERIFY(f.open(QIODevice::WriteOnly | QIODevice::Truncate));
    f.write("\x01\x02 garbage [[[");
    // Closing flushes the buffered bytes; before that, the next read could still find an empty
    // file.
    f.close();
    QCOMPARE(UIMotion::reduced_motion(), false);

    WindowFixture w{432, 936};
    // The same question asked from QML must see a value set from C++, so both sides share one
    // preference.
    QQuickItem *item = w.create("Item { function ask() { return UIMotion.reduced_motion() } }");
    UIMotion::set_reduced_motion(true);
    QVariant r;
    QMetaObject::invokeMethod(item, "ask", Q_RETURN_ARG(QVariant, r));
    QCOMPARE(r.toBool(), true);
}

void TestUiMotion::pop_in_data()
{
    QTest::addColumn<bool>("reduced");
    QTest::newRow("normal") << false;
    QTest::newRow("reduced") << true;
}

void TestUiMotion::pop_in()
{
    QFETCH(bool, reduced);
    UIMotion::set_reduced_motion(reduced);
    QQuickItem node;
    node.setSize({100, 50});
    UIMotion::pop_in(&node);
    QCOMPARE(node.transformOrigin(), QQuickItem::Center);
    // Reduced motion drops the scaling but keeps the fade.
    QCOMPARE(node.scale(), reduced ? 1.0 : 0.9);
    QCOMPARE(node.opacity(), 0.0);
    // About half way in time, a cubic ease-out has covered 1 - 0.5^3 = 0.875 of its path, so the
    // scale is near 0.9 + 0.1 * 0.875 = 0.9875. A linear scale would be near 0.95, which is why
    // that is the lower bound below.
    step(0.09);
    QVERIFY(node.opacity() > 0.4 && node.opacity() < 0.6);
    if (reduced)
        QCOMPARE(node.scale(), 1.0);
    else
        QVERIFY(node.scale() > 0.95 && node.scale() < 1.0); // cubic ease-out is past half way
    step(0.1);
    QCOMPARE(node.opacity(), 1.0);
    QCOMPARE(node.scale(), 1.0);
}

void TestUiMotion::pop_out_calls_back()
{
    for (bool reduced : {false, true}) {
        UIMotion::set_reduced_motion(reduced);
        QQuickItem node;
        int done = 0;
        UIMotion::pop_out(&node, [&] { ++done; });
        // The two steps bracket the end: at 0.11 s the callback must not have run, at 0.13 s it
        // must have run exactly once, with or without reduced motion.
        step(0.11);
        QCOMPARE(done, 0);
        QVERIFY(node.opacity() > 0.0);
        step(0.02);
        QCOMPARE(done, 1);
        QCOMPARE(node.opacity(), 0.0);
        QCOMPARE(node.scale(), reduced ? 1.0 : 0.95);
        QVERIFY(node.isVisible()); // hiding is the caller's business
    }
    UIMotion::pop_out(nullptr, {}); // no node, no callback: nothing happens
}

void TestUiMotion::press_feedback()
{
    PressButton btn;
    UIMotion::attach_press(&btn);
    // Attaching twice must leave one connection, otherwise a single press would start the feedback
    // twice.
    UIMotion::attach_press(&btn);
    QCOMPARE(btn.down_receivers(), 1);
    QCOMPARE(btn.property("ui_press").toBool(), true);

    emit btn.button_down();
    step(0.04);
    QVERIFY(btn.scale() < 1.0 && btn.scale() > 0.97);
    step(0.05);
    QCOMPARE(btn.scale(), 0.97);
    emit btn.button_up();
    step(0.1);
    QCOMPARE(btn.scale(), 1.0);

    // The preference is read at each press.
    emit btn.button_down();
    // Stops part way through the press, so that the release below meets a tween that is still
    // running.
    step(0.04);
    UIMotion::set_reduced_motion(true);
    emit btn.button_up();
    QCOMPARE(btn.scale(), 1.0); // at once
    emit btn.button_down();
    QCOMPARE(btn.scale(), 1.0);
    // Time passes once more to show that no leftover press tween pulls the scale back towards
    // 0.97.
    step(0.1);
    QCOMPARE(btn.scale(), 1.0);
}

void TestUiMotion::shake_visits_its_offsets()
{
    QQuickItem node;
    node.setPosition({50, 7});
    UIMotion::shake(&node);
    // Offsets from the starting x of 50 are +10, -10, +6, -6 and 0. Each leg lasts 0.06 s, so
    // every step below lands on the end of one leg, and the item finishes where it began.
    const double want[] = {60, 40, 56, 44, 50};
    for (double x : want) {
        step(0.06);
        QVERIFY2(qAbs(node.x() - x) < 1e-6, qPrintable(QString::number(node.x())));
        QCOMPARE(node.y(), 7.0);
    }
    step(0.1);
    QCOMPARE(node.x(), 50.0);
}

void TestUiMotion::shake_under_reduced_motion_stays()
{
    UIMotion::set_reduced_motion(true);
    QQuickItem node;
    node.setX(50);
    // The larger strength would make any movement plain, and steps of 0.03 s also sample the
    // middle of the legs.
    UIMotion::shake(&node, 25);
    for (int i = 0; i < 10; ++i) {
        step(0.03);
        QCOMPARE(node.x(), 50.0);
    }
    // A tween is a child of the item it animates, so finding none shows that nothing is left
    // running on it.
    QVERIFY(!node.findChild<Tween *>());
}

void TestUiMotion::slide_in_top()
{
    for (bool reduced : {false, true}) {
        UIMotion::set_reduced_motion(reduced);
        QQuickItem node;
        node.setY(100);
        UIMotion::slide_in_top(&node);
        // The slide starts 40 above the item's own place, 100 - 40 = 60; under reduced motion only
        // the opacity changes.
        QCOMPARE(node.y(), reduced ? 100.0 : 60.0);
        QCOMPARE(node.opacity(), 0.0);
        bool overshot = false;
        // The overshoot is brief, so y is sampled every 0.01 s and the results are gathered in one
        // flag. After 0.3 s in all, the item must rest exactly on its target.
        for (int i = 0; i < 30; ++i) {
            step(0.01);
            overshot |= node.y() > 100.0;
        }
        QCOMPARE(overshot, !reduced); // back ease-out passes the target a little
        QCOMPARE(node.y(), 100.0);
        QCOMPARE(node.opacity(), 1.0);
    }
}

void TestUiMotion::spin()
{
    QQuickItem node;
    UIMotion::spin(&node);
    // One turn takes a second: 0.5 s gives 180 degrees, and 1.25 s gives 450, which wraps to 90.
    step(0.5);
    QVERIFY(qAbs(node.rotation() - 180.0) < 1e-6);
    step(0.75);
    QVERIFY(qAbs(node.rotation() - 90.0) < 1e-6); // wrapped round: it repeats
    UIMotion::set_reduced_motion(true);
    // A second item is used because the first was already spinning when the preference changed.
    QQuickItem still;
    UIMotion::spin(&still);
    step(0.5);
    QCOMPARE(still.rotation(), 0.0);
}

void TestUiMotion::conceal_menu_timing_data()
{
    QTest::addColumn<double>("duration");
    QTest::addColumn<double>("fade");
    // The fade is half the duration, kept between 0.08 and 0.3: 0.1 gives 0.05 and is raised to
    // 0.08, 2.0 gives 1.0 and is cut to 0.3, 0.4 gives 0.2.
    QTest::newRow("short clamps up") << 0.1 << 0.08;
    QTest::newRow("long clamps down") << 2.0 << 0.3;
    QTest::newRow("half") << 0.4 << 0.2;
}

void TestUiMotion::conceal_menu_timing()
{
    QFETCH(double, duration);
    QFETCH(double, fade);
    QQuickItem scene;
    auto *shop = new QQuickItem(&scene);
    shop->setObjectName("ShopButton"); // group 3 starts at once
    // The returned length is one fade plus the longest wait of half a fade, so a 0.2 s fade
    // returns 0.3. It does not depend on which items are present.
    QCOMPARE(UIMotion::conceal_menu(&scene, duration), fade * 1.5);
    step(fade - 0.01);
    QVERIFY(shop->opacity() > 0.0);
    // Brings the total to just past the fade, so the end is crossed despite rounding.
    step(0.011);
    QCOMPARE(shop->opacity(), 0.0);

    // Nothing visible: nothing animates, the same length is returned.
    QQuickItem empty;
    auto *hidden = new QQuickItem(&empty);
    hidden->setObjectName("ShopButton");
    hidden->setVisible(false);
    QCOMPARE(UIMotion::conceal_menu(&empty, duration), fade * 1.5);
    QCOMPARE(UIMotion::conceal_menu(nullptr, duration), fade * 1.5);
    // Runs pending deleteLater() calls first, so that the search below cannot find a tween that is
    // already on its way out.
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    QVERIFY(!empty.findChild<Tween *>());
    step(fade);
    QCOMPARE(hidden->opacity(), 1.0);
}

void TestUiMotion::conceal_menu_staggers_groups()
{
    for (bool reduced : {false, true}) {
        UIMotion::set_reduced_motion(reduced);
        QQuickItem scene;
        auto *profile = new QQuickItem(&scene); // group 1: last
        profile->setObjectName("ProfileCard");
        auto *start = new QQuickItem(&scene); // group 2
        start->setObjectName("StartGameButton");
        auto *friends = new QQuickItem(&scene); // group 3: first
        friends->setObjectName("FriendsButton");
        UIMotion::conceal_menu(&scene, 0.4); // fade 0.2; waits 0.1, 0.05, 0
        // At 0.04 s only group 3 has begun; group 2 starts at 0.05. Under reduced motion there are
        // no waits and all three fade together, so comparing with the flag covers both cases.
        step(0.04);
        QVERIFY(friends->opacity() < 1.0);
        QCOMPARE(start->opacity() < 1.0, reduced);
        QCOMPARE(profile->opacity() < 1.0, reduced);
        // Now at 0.07 s: group 2 is fading, group 1 still waits for 0.1.
        step(0.03);
        QVERIFY(start->opacity() < 1.0);
        QCOMPARE(profile->opacity() < 1.0, reduced);
        // The total of 0.37 s is past the last end, 0.1 + 0.2 = 0.3.
        step(0.3);
        QCOMPARE(profile->opacity(), 0.0);
    }
}

void TestUiMotion::reveal_menu()
{
    QQuickItem scene;
    auto *coin = new QQuickItem(&scene);
    coin->setObjectName("CoinGroup");
    coin->setY(200);
    auto *practice = new QQuickItem(&scene);
    practice->setObjectName("PracticeButton");
    practice->setY(300);
    auto *hidden = new QQuickItem(&scene);
    hidden->setObjectName("ShopButton");
    hidden->setVisible(false);
    // Each item has a y of its own, so a wrong resting place would show. The hidden one must keep
    // both its position and its opacity.
    hidden->setY(400);

    QCOMPARE(UIMotion::reveal_menu(&scene, false), 0.34);
    QCOMPARE(coin->opacity(), 0.0);
    step(0.01);
    // Items rise into place from at most 18 below their own y.
    QVERIFY(coin->y() > 200.0 && coin->y() <= 218.0);
    QCOMPARE(practice->opacity(), 0.0); // waits 0.05
    step(0.34);
    QCOMPARE(coin->y(), 200.0);
    QCOMPARE(coin->opacity(), 1.0);
    QCOMPARE(practice->y(), 300.0);
    QCOMPARE(practice->opacity(), 1.0);
    QCOMPARE(hidden->y(), 400.0);
    QCOMPARE(hidden->opacity(), 1.0);

    // The brief form also drops the stagger: practice, which waited before, is fully opaque after
    // 0.08 s.
    QCOMPARE(UIMotion::reveal_menu(&scene, true), 0.08);
    QCOMPARE(practice->opacity(), 0.0);
    step(0.08);
    QCOMPARE(practice->opacity(), 1.0);
    QCOMPARE(practice->y(), 300.0); // brief: no movement
    QQuickItem bare;
    // A scene without any of the menu items still returns the full length.
    QCOMPARE(UIMotion::reveal_menu(&bare, false), 0.34);
}

void TestUiMotion::tween_dies_with_its_owner()
{
    auto *node = new QQuickItem;
    // A spin repeats without end, so its tween is certainly still running when the node is
    // deleted.
    UIMotion::spin(node);
    step(0.1);
    delete node;
    step(0.1); // must not touch the deleted node
    QVERIFY(true);
}

void TestUiMotion::tween_pause_holds_between_steps()
{
    QObject target;
    target.setProperty("v", 0.0);
    bool ended = false;
    // The steps run one after another: up from 0 to 0.1 s, hold until 0.6, down until 0.7. The
    // checks below fall at 0.1, 0.55, 0.65 and 0.75 s.
    Tween::create(&target)
        ->track(&target, "v", 1.0, 0.1)
        ->pause(0.5)
        ->track(&target, "v", 0.0, 0.1)
        ->on_finished([&] { ended = true; });
    step(0.1);
    QCOMPARE(target.property("v").toDouble(), 1.0);
    step(0.45);
    QCOMPARE(target.property("v").toDouble(), 1.0); // still pausing
    step(0.1);
    QVERIFY(target.property("v").toDouble() < 1.0);
    step(0.1);
    QCOMPARE(target.property("v").toDouble(), 0.0);
    QVERIFY(ended);
}

void TestUiMotion::awaiting_a_tween_data()
{
    QTest::addColumn<QString>("end");
    QTest::newRow("finished") << "finished";
    QTest::newRow("killed") << "killed";
    QTest::newRow("owner gone") << "owner";
}

void TestUiMotion::awaiting_a_tween()
{
    QFETCH(QString, end);
    auto *owner = new QObject;
    owner->setProperty("v", 0.0);
    QPointer<Tween> tween = Tween::create(owner)->track(owner, "v", 1.0, 0.2);
    bool resumed = false;
    // The lambda captures nothing on purpose: the closure is a temporary that is gone before the
    // coroutine resumes, while parameters are kept in the coroutine's frame. The flag is a
    // reference, so resumed must outlive the wait.
    [](Tween *t, bool &flag) -> QCoro::Task<> {
        co_await *t;
        flag = true;
    }(tween, resumed);
    step(0.1);
    QVERIFY(!resumed);
    // Each way of ending must resume the waiter, not just a normal finish; otherwise the coroutine
    // would stay suspended for good.
    if (end == "finished")
        step(0.11);
    else if (end == "killed")
        tween->kill();
    else
        delete owner;
    // Runs the event loop while it waits, since the resumption need not happen inside the call
    // that ended the tween.
    QTRY_VERIFY(resumed);
    // In the "owner" row the object is already deleted, and deleting it again would be undefined
    // behaviour.
    if (end != "owner")
        delete owner;
}

// On the real frame timer: a new tween wakes the sleeping ticker at once, keeps it
// awake while it runs (counting only the time since it was made, not the time slept),
// and lets it sleep again when it ends.
void TestUiMotion::tween_wakes_a_sleeping_ticker()
{
    FrameTicker *ticker = FrameTicker::Instance();
    ticker->start_timer(16);
    QVERIFY(QTest::qWaitFor([&] { return !ticker->awake(); }, 2000));
    // Lets real time pass while the ticker sleeps. If these 0.3 s were counted, the 0.5 s tween
    // would begin with 60 % of its time used up, which the check for a value below 0.5 is there to
    // catch.
    QTest::qWait(300);
    QObject target;
    target.setProperty("v", 0.0);
    Tween *tween = Tween::create(&target)->track(&target, "v", 1.0, 0.5);
    QPointer<Tween> alive(tween);
    QVERIFY(ticker->awake());
    QVERIFY(QTest::qWaitFor([&] { return target.property("v").toDouble() > 0.0; }, 1000));
    QVERIFY2(target.property("v").toDouble() < 0.5, qPrintable(target.property("v").toString()));
    // A finished tween deletes itself, which clears the QPointer; the raw pointer must not be used
    // after this.
    QVERIFY(QTest::qWaitFor([&] { return !alive; }, 3000));
    QCOMPARE(target.property("v").toDouble(), 1.0);
    QVERIFY(QTest::qWaitFor([&] { return !ticker->awake(); }, 1000));
    // The ticker is a shared instance, so the timer is stopped again; otherwise real frames would
    // go on alongside manual stepping in any slot added later.
    ticker->stop_timer();
}

QTEST_MAIN(TestUiMotion)
#include "test_ui_motion.moc"
