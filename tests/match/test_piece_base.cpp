/*
 * Steps PieceBase moves frame by frame and checks when their waits end, where the piece stands and
 * how often a sound plays; a last test clicks around the edges of two button types. A Board holds
 * the piece and an audio service that writes to a recorder. TaskRunner::start hands back a flag
 * that turns true once the started wait has ended, and frames() moves time on between the checks.
 * The button test uses a real window instead, with the button created from QML text.
 */
#include "support/recording_backend.h"
#include "core/frame_ticker.h"
#include "match/hit_stylish_button.h"
#include "match/piece_base.h"
#include "shared/ui/b_hit_button.h"
#include "singletons/audio/audio_buses.h"
#include "singletons/audio/audio_manager.h"
#include "support/task_runner.h"
#include "support/test_loop.h"
#include "support/window_fixture.h"

#include <QSignalSpy>
#include <QTest>

namespace {

// The walk is given the qrc form, but the recorder logs the path without that prefix, so counting
// has to use the second constant.
const QString CLINK = QStringLiteral("qrc:/assets/audio/coin_shiny.ogg");
const QString CLINK_LOGICAL = QStringLiteral("assets/audio/coin_shiny.ogg");

void frames(int n)
{
    for (int i = 0; i < n; ++i)
        TestLoop::step(TaskRunner::FRAME, TaskRunner::FRAME);
}

bool near(QPointF a, QPointF b) { return QLineF(a, b).length() < 0.5; }

// The audio service on a recorder, as the app's instance.
struct RecordedAudio : AudioManager
{
    // The base takes ownership of the backend, so the caller must not delete it. The buses are
    // only pointed to and have to outlive this object.
    RecordedAudio(RecordingBackend *backend, AudioBuses *buses)
        : AudioManager(std::unique_ptr<SoundBackend>(backend), buses)
    {
        start();
        become_instance();
    }
};

// A piece on a board item, with the audio service on a recorder.
struct Board
{
    // The member order matters: audio is built from buses and backend, so both come first.
    // Destruction runs backwards, so the board goes while the audio service is still there, and
    // the buses go after it.
    AudioBuses buses;
    RecordingBackend *backend = new RecordingBackend();
    RecordedAudio audio{backend, &buses};
    QQuickItem board;
    // QPointer owns nothing and turns null when the piece is deleted, which lets a test free the
    // piece itself.
    QPointer<PieceBase> piece = new PieceBase(&board);

    // Drops whatever the service logged while starting, so the counts begin at zero.
    Board() { backend->log.clear(); }
    int plays_of(const QString &path) const
    {
        int n = 0;
        for (const auto &r : backend->plays())
            n += r.path == path;
        return n;
    }
};

} // namespace

class TestPieceBase : public QObject
{
    Q_OBJECT
private slots:
    void initTestCase() { TestLoop::init_test_env(); }

    void newer_move_ends_older_wait_next_frame();
    void freed_piece_ends_its_wait();
    void zero_duration_moves_in_one_step();
    void snap_stops_running_move();
    void walk_takes_a_hop_per_waypoint_with_one_sound();
    void empty_walk_leaves_running_move();
    void hit_grow_data();
    void hit_grow();
};

// A newer move takes over at once, but the older wait is released on the next frame, so code
// waiting on it never resumes in the middle of the newer call.
void TestPieceBase::newer_move_ends_older_wait_next_frame()
{
    Board b;
    auto first = TaskRunner::start(b.piece->move_to_async(QPointF(100, 0)));
    frames(3);
    QVERIFY(!*first);
    auto second = TaskRunner::start(b.piece->move_to_async(QPointF(0, 100), 1.0));
    QVERIFY(!*first); // not from inside the newer call
    frames(1);
    QVERIFY(*first);
    QVERIFY(!*second);
    // The limit is twice the move's length of 1.0, so a wait that never ends fails the test
    // instead of hanging it.
    QVERIFY(TestLoop::step_until([&] { return *second; }, 2.0, TaskRunner::FRAME));
    QVERIFY(near(b.piece->position(), QPointF(0, 100)));
}

void TestPieceBase::freed_piece_ends_its_wait()
{
    Board b;
    auto walk = TaskRunner::start(b.piece->animate_along_async({QPointF(10, 0), QPointF(20, 0)}));
    frames(2);
    // Freed with a hop still running; the pending wait has to notice this and finish within one
    // frame.
    delete b.piece.data();
    frames(1);
    QVERIFY(*walk);
}

void TestPieceBase::zero_duration_moves_in_one_step()
{
    Board b;
    b.piece->set_hop_duration(5.0); // 0 is not replaced by this
    auto move = TaskRunner::start(b.piece->move_to_async(QPointF(50, 60), 0.0));
    // The first frame already puts the piece on the target; the wait is required to be over only
    // after the second.
    frames(1);
    QCOMPARE(b.piece->position(), QPointF(50, 60));
    frames(1);
    QVERIFY(*move);
}

void TestPieceBase::snap_stops_running_move()
{
    Board b;
    auto move = TaskRunner::start(b.piece->move_to_async(QPointF(200, 200), 1.0));
    frames(5);
    b.piece->snap_to(QPointF(7, 8));
    frames(2);
    QVERIFY(*move);
    // Enough further frames for a move that was not really stopped to drag the piece away from (7,
    // 8).
    frames(60);
    QCOMPARE(b.piece->position(), QPointF(7, 8));
}

void TestPieceBase::walk_takes_a_hop_per_waypoint_with_one_sound()
{
    Board b;
    const QVariantList points{QPointF(10, 0), QPointF(10, 10), QPointF(20, 10), QPointF(20, 20), QPointF(30, 20)};
    const double hop = b.piece->hop_duration();
    QCOMPARE(hop, PieceBase::DEFAULT_HOP_DURATION);
    // Rounded to whole frames, as time moves in those: a hop of 10.8 frames would count as 11.
    const int hop_frames = qRound(hop / TaskRunner::FRAME);
    // The -1 stands for the piece's own hop duration. The body runs at once up to its first wait,
    // so the sound is logged before any frame.
    auto walk = TaskRunner::start(b.piece->animate_along_async(points, -1, PieceBase::Sine, PieceBase::InOut, CLINK));
    QCOMPARE(b.plays_of(CLINK_LOGICAL), 1); // at the start
    for (int i = 0; i < points.size(); ++i) {
        frames(hop_frames);
        QVERIFY2(near(b.piece->position(), points.at(i).toPointF()), qPrintable(QString::number(i)));
        // The last waypoint is left out, because the walk may end on that very frame.
        if (i < points.size() - 1)
            QVERIFY(!*walk);
    }
    frames(2);
    QVERIFY(*walk);
    QCOMPARE(b.plays_of(CLINK_LOGICAL), 1);
}

// With no waypoints there is nothing to wait for: the walk is over without a frame, plays nothing
// and, unlike a newer move, does not replace the running one.
void TestPieceBase::empty_walk_leaves_running_move()
{
    Board b;
    auto move = TaskRunner::start(b.piece->move_to_async(QPointF(100, 0), 0.5));
    auto none = TaskRunner::start(b.piece->animate_along_async({}, -1, PieceBase::Sine, PieceBase::InOut, CLINK));
    QVERIFY(*none);
    QCOMPARE(b.plays_of(CLINK_LOGICAL), 0);
    QVERIFY(TestLoop::step_until([&] { return *move; }, 1.0, TaskRunner::FRAME));
    QVERIFY(near(b.piece->position(), QPointF(100, 0)));
}

void TestPieceBase::hit_grow_data()
{
    QTest::addColumn<QString>("type");
    QTest::addColumn<QString>("grow");
    QTest::addColumn<QRectF>("rect");
    QTest::addColumn<QPointF>("at");
    QTest::addColumn<bool>("clicks");
    // The button is 100 x 50; points are in its own coordinates.
    for (const QString &type : {QStringLiteral("HitButton"), QStringLiteral("HitStylishButton")}) {
        // The first number belongs to the left edge. Positive values push an edge outwards,
        // negative ones pull it in.
        const QString all = QStringLiteral("[10, 10, 10, 10]");
        const QString left = QStringLiteral("[-4, 0, 0, 0]");
        // 10 on every side: the origin goes to -10, the width to 100 + 20 and the height to 50 +
        // 20.
        const QRectF grown(-10, -10, 120, 70);
        // Only the left edge moves, from 0 to 4, so the width shrinks to 96 and the right edge
        // stays at 100.
        const QRectF pulled(4, 0, 96, 50);
        // Points passed here keep at least 2 units from the hit edge, so rounding to whole pixels
        // cannot change the outcome.
        auto row = [&](const char *name, const QString &g, QRectF r, QPointF p, bool c) {
            QTest::addRow("%s %s", qPrintable(type), name) << type << g << r << p << c;
        };
        row("left growth", all, grown, QPointF(-8, 25), true);
        row("top growth", all, grown, QPointF(50, -8), true);
        row("right growth", all, grown, QPointF(108, 25), true);
        row("bottom growth", all, grown, QPointF(50, 58), true);
        row("beyond left growth", all, grown, QPointF(-13, 25), false);
        row("beyond bottom growth", all, grown, QPointF(50, 63), false);
        // x = 2 lies within the button's 100 x 50 but left of the hit edge at 4, so it must not
        // click.
        row("pulled-in left edge", left, pulled, QPointF(2, 25), false);
        row("inside the pulled edge", left, pulled, QPointF(7, 25), true);
        row("outside on the left", left, pulled, QPointF(-2, 25), false);
    }
}

void TestPieceBase::hit_grow()
{
    QFETCH(QString, type);
    QFETCH(QString, grow);
    QFETCH(QRectF, rect);
    QFETCH(QPointF, at);
    QFETCH(bool, clicks);
    WindowFixture w; // one canvas unit is one window pixel
    auto *b = qobject_cast<UiButton *>(w.create(
        QStringLiteral("%1 { x: 300; y: 300; width: 100; height: 50; hit_grow: %2 }").arg(type, grow),
        true, QStringLiteral("import Torva.Match")));
    QVERIFY(b);
    QRectF hit;
    // Called by name through the meta-object, so the method must stay invokable and return exactly
    // a QRectF.
    QVERIFY(QMetaObject::invokeMethod(b, "hit_rect", Q_RETURN_ARG(QRectF, hit)));
    QCOMPARE(hit, rect);
    QSignalSpy spy(b, &UiButton::pressed);
    w.settle();
    // The button's own point becomes a window point: (-8, 25) lands at (292, 325). The offset of
    // 300 leaves room for clicks outside the button.
    QTest::mouseClick(w.window.data(), Qt::LeftButton, {}, b->mapToScene(at).toPoint());
    QCOMPARE(spy.count(), clicks ? 1 : 0);
}

QTEST_MAIN(TestPieceBase)
#include "test_piece_base.moc"
