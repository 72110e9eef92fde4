#include "core/frame_ticker.h"

#include <QElapsedTimer>
#include <QTest>

// The frame timer itself, on real time: these check properties of the clock (what it
// sums, when it sleeps), not how fast anything runs.
class TestFrameTicker : public QObject
{
    Q_OBJECT
    FrameTicker *ticker = FrameTicker::Instance();
    std::unique_ptr<QObject> owner;

private slots:
    void init() { owner = std::make_unique<QObject>(); }
    void cleanup()
    {
        ticker->stop_timer();
        owner.reset();
    }

    // A busy step keeps frames coming; the deltas add up to the real time elapsed
    // (whole milliseconds would lose about half a millisecond every frame).
    void deltas_sum_to_real_time()
    {
        double sum = 0.0;
        int frames = 0;
        ticker->add(owner.get(), [&](double delta) {
            sum += delta;
            ++frames;
            ticker->wake();
        });
        QElapsedTimer real;
        ticker->start_timer(16);
        real.start();
        QTest::qWait(3000);
        ticker->stop_timer();
        const double elapsed = double(real.nsecsElapsed()) / 1e9;
        QVERIFY2(frames > 30, qPrintable(QString::number(frames)));
        // The last frame ran before the timer stopped: allow one frame of difference.
        QVERIFY2(qAbs(sum - elapsed) <= 0.01 * elapsed + 0.035,
                 qPrintable(QStringLiteral("sum %1 s over %2 s, %3 frames").arg(sum).arg(elapsed).arg(frames)));
    }

    // Nothing asks for frames: after the first one the ticker sleeps, and a wake() or
    // a wake_in() brings the next frame, which carries the whole time slept.
    void sleeps_until_asked()
    {
        int frames = 0;
        double last_delta = 0.0;
        ticker->add(owner.get(), [&](double delta) {
            ++frames;
            last_delta = delta;
        });
        ticker->start_timer(16);
        QVERIFY(QTest::qWaitFor([&] { return frames == 1; }, 1000));
        QTest::qWait(300);
        QCOMPARE(frames, 1);
        QVERIFY(!ticker->awake());

        ticker->wake();
        QVERIFY(ticker->awake());
        QVERIFY(QTest::qWaitFor([&] { return frames == 2; }, 1000));
        QVERIFY2(last_delta >= 0.3, qPrintable(QString::number(last_delta)));
        QTest::qWait(100);
        QCOMPARE(frames, 2);

        QElapsedTimer t;
        t.start();
        ticker->wake_in(0.25);
        QVERIFY(!ticker->awake());
        QVERIFY(QTest::qWaitFor([&] { return frames == 3; }, 2000));
        QVERIFY2(t.elapsed() >= 245, qPrintable(QString::number(t.elapsed())));
        QVERIFY(last_delta >= 0.25);
        QTest::qWait(100);
        QCOMPARE(frames, 3);
    }

    // The earliest request wins; a later one does not push it back.
    void earliest_wake_wins()
    {
        int frames = 0;
        ticker->add(owner.get(), [&](double) { ++frames; });
        ticker->start_timer(16);
        QVERIFY(QTest::qWaitFor([&] { return frames == 1; }, 1000));
        QElapsedTimer t;
        t.start();
        ticker->wake_in(0.15);
        ticker->wake_in(5.0);
        QVERIFY(QTest::qWaitFor([&] { return frames == 2; }, 2000));
        QVERIFY2(t.elapsed() < 2000, qPrintable(QString::number(t.elapsed())));
    }

    // A one-shot runs on the next frame after that frame's steps; one asked for while it
    // runs waits for the frame after.
    void once_runs_on_the_next_frame()
    {
        QStringList order;
        ticker->add(owner.get(), [&](double) { order << QStringLiteral("step"); });
        ticker->once([&] {
            order << QStringLiteral("once");
            ticker->once([&] { order << QStringLiteral("again"); });
        });
        QVERIFY(order.isEmpty());
        ticker->tick(0.016);
        QCOMPARE(order, (QStringList{"step", "once"}));
        ticker->tick(0.016);
        QCOMPARE(order, (QStringList{"step", "once", "step", "again"}));
        ticker->tick(0.016);
        QCOMPARE(order.size(), 5);
    }
};

QTEST_GUILESS_MAIN(TestFrameTicker)
#include "test_frame_ticker.moc"
