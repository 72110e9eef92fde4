/*
 * Checks a group that awaits several tasks and a cache whose entries expire, moving the clock by
 * hand instead of waiting. Results land in an optional, so a test can tell a group that is still
 * running from one that returned an empty list. Each cache test builds its own cache and then
 * shifts the shared clock.
 */
#include "core/await_group.h"
#include "core/clock.h"
#include "core/ttl_cache.h"
#include "support/test_loop.h"

#include <QCoreApplication>
#include <QTest>
#include <cmath>
#include <optional>

namespace {
AwaitGroup::TaskFn after(double seconds, QVariant value, QStringList *finished = nullptr)
{
    // Captures live in the lambda object, not in the coroutine frame, so the function object must
    // outlive the sleep. The list behind the finished pointer must too.
    return [=]() -> QCoro::Task<QVariant> {
        co_await Clock::sleep(seconds);
        if (finished)
            finished->append(value.toString());
        co_return value;
    };
}

AwaitGroup::TaskFn at_once(QVariant value)
{
    return [=]() -> QCoro::Task<QVariant> { co_return value; };
}

// Starts the group and records its result once it arrives.
QCoro::Task<> collect(std::vector<AwaitGroup::TaskFn> tasks, std::optional<QVariantList> *out)
{
    *out = co_await AwaitGroup::run(std::move(tasks));
}
} // namespace

class TestAsyncHelpers : public QObject
{
    Q_OBJECT
private slots:
    void initTestCase() { TestLoop::init_test_env(); }
    void group_keeps_task_order();
    void group_of_ready_tasks_returns_at_once();
    void cache_freshness_data();
    void cache_freshness();
    void cache_absent_and_clear();
    void cache_follows_wall_clock();
};

void TestAsyncHelpers::group_keeps_task_order()
{
    std::optional<QVariantList> result;
    QStringList finished;
    // Delays are out of order on purpose. At 0.2 s only "three" is done, and at 0.55 s all are, so
    // finishing order differs from task order.
    collect({after(0.3, "one", &finished), after(0.5, "two", &finished), after(0.1, "three", &finished)}, &result);
    Clock::advance(0.2);
    QVERIFY(!result);
    Clock::advance(0.35);
    QCOMPARE(finished, (QStringList{"three", "one", "two"}));
    QCoreApplication::processEvents();
    QVERIFY(result);
    QCOMPARE(*result, (QVariantList{"one", "two", "three"}));
}

void TestAsyncHelpers::group_of_ready_tasks_returns_at_once()
{
    std::optional<QVariantList> result;
    collect({at_once(1), at_once(QVariant()), at_once("x")}, &result);
    // Nothing advances the clock or runs events first, so ready tasks must complete inside the
    // collect call itself.
    QVERIFY(result);
    // A null result keeps its slot, so positions still match the tasks.
    QCOMPARE(*result, (QVariantList{1, QVariant(), "x"}));

    std::optional<QVariantList> empty;
    collect({}, &empty);
    QVERIFY(empty);
    QVERIFY(empty->isEmpty());
}

void TestAsyncHelpers::cache_freshness_data()
{
    QTest::addColumn<double>("elapsed");
    QTest::addColumn<bool>("fresh");
    QTest::newRow("just written") << 0.0 << true;
    QTest::newRow("89.9 s") << 89.9 << true;
    // The limit is exclusive: an age equal to the 90 s lifetime is already stale.
    QTest::newRow("90 s") << 90.0 << false;
    QTest::newRow("an hour") << 3600.0 << false;
}

void TestAsyncHelpers::cache_freshness()
{
    QFETCH(double, elapsed);
    QFETCH(bool, fresh);
    TtlCache cache(90.0);
    cache.put("inventory", QVariantMap{{"items", 3}});
    Clock::advance(elapsed);
    QCOMPARE(cache.is_fresh("inventory"), fresh);
    QVERIFY(cache.has("inventory")); // stale values stay
    QCOMPARE(cache.get_value("inventory").toMap().value("items").toInt(), 3);
    QVERIFY(qAbs(cache.age("inventory") - elapsed) < 0.002);
}

void TestAsyncHelpers::cache_absent_and_clear()
{
    TtlCache cache(120.0);
    // An absent key has infinite age, so no lifetime could make it fresh.
    QVERIFY(std::isinf(cache.age("x")));
    QVERIFY(!cache.has("x"));
    QVERIFY(!cache.is_fresh("x"));
    QCOMPARE(cache.get_value("x", 7).toInt(), 7);

    cache.put("x", 1);
    cache.put("y", 2);
    cache.clear("x");
    QVERIFY(!cache.has("x"));
    QVERIFY(cache.has("y"));
    cache.clear();
    QVERIFY(!cache.has("y"));
}

void TestAsyncHelpers::cache_follows_wall_clock()
{
    TtlCache cache(300.0);
    cache.put("store", 1);
    // 400 * 1000 ms is 400 s, past the 300 s lifetime, though no timer was advanced.
    Clock::set_wall_ms(Clock::now_ms() + 400 * 1000); // the device clock jumps ahead
    QVERIFY(!cache.is_fresh("store"));
    QVERIFY(qAbs(cache.age("store") - 400.0) < 0.002);
}

QTEST_GUILESS_MAIN(TestAsyncHelpers)
#include "test_async_helpers.moc"
