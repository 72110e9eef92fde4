// A whole backgammon game on loopback: the scripted table plays the server, the match
// session carries its records to the game view on screen, and the player's taps travel
// back as intents. Every intent is checked to the byte of its move fields, and nothing
// else leaves the client.

#include "backgammon_scene_fixture.h"
#include "core/clock.h"
#include "core/services/match_toast.h"
#include "game/backgammon/backgammon_match_controller.h"
#include "support/backgammon_table.h"
#include "support/service_rig.h"

#include <QTest>

using namespace bg_test;
using namespace Backgammon;

namespace {

const QString BOT = QStringLiteral("AI_bot");
const QString GAME = QStringLiteral("bg-e2e");

} // namespace

class TestBackgammonMatchFlow : public QObject
{
    Q_OBJECT
private slots:
    void initTestCase() { TestLoop::init_test_env(); }
    void whole_game_on_loopback();
    void match_clocks_data();
    void match_clocks();
};

void TestBackgammonMatchFlow::whole_game_on_loopback()
{
    ServiceRig rig;
    QVERIFY(rig.start());
    QStringList toasts;
    MatchToast::sink = [&](const QString &m, int) { toasts << m; };
    BackgammonTable table(*rig.peer, GAME, ServiceRig::ME, BOT);
    rig.server->backgammon_table = [&](const GameServerPeer::Frame &f) { return table.answer(f); };
    endgame(table, ServiceRig::ME);
    table.rolls = {{1, 2}, {1, 2}, {6, 3}, {6, 5}, {5, 4}, {1, 1}, {6, 2}, {6, 1}, {1, 1}, {6, 5}};

    Scene s;
    BackgammonGameController *view = s.view();
    QVERIFY(view);
    rig.match->attach(view);
    rig.peer->clear_frames();
    rig.peer->push(MessageType::GAME_SESSION_START, table.session_start(QStringLiteral("سارا"), QStringLiteral("ربات")));
    QVERIFY(TestLoop::wait_for([&] { return view->state_loaded(); }));
    s.settle();
    QCOMPARE(rig.backgammon->current_game_id, GAME);
    QVERIFY(s.dice()->roll_visible());
    s.keep(QStringLiteral("flow_start"));

    auto until_record = [&](const std::function<bool()> &cond) {
        return TestLoop::step_until([&] { return cond() && !s.board()->animating(); }, 10.0, TaskRunner::FRAME);
    };
    auto dice_now = [&] { return dice(board_state(view->state())); };
    auto my_turn = [&] { return is_my_turn(view->state(), ServiceRig::ME); };
    QList<QJsonObject> expected;
    auto tap = [&](int from, int to) {
        s.click(from);
        s.click(to);
    };
    auto roll = [&](const QList<int> &faces) {
        s.w.click(s.dice()->roll_button());
        expected << move_fields(0, 0, 0, 0);
        return until_record([&] { return dice_now() == faces; });
    };

    // Turn 1: roll 1-2, play 17 -> 19, take it back, hit on 23, then 17 -> 19 again.
    QVERIFY(roll({1, 2}));
    tap(17, 19);
    expected << move_fields(1, 17, 19, 2);
    QVERIFY(until_record([&] { return dice_now() == QList<int>{1}; }));
    QVERIFY(s.dice()->undo_visible());
    s.w.click(s.dice()->undo_button());
    expected << move_fields(5, 0, 0, 0);
    QVERIFY(until_record([&] { return dice_now() == (QList<int>{1, 2}); }));
    tap(22, 23);
    expected << move_fields(1, 22, 23, 1);
    QVERIFY(until_record([&] { return seat(board_state(view->state()), PieceColor::Black).pieces_on_bar == 1; }));
    tap(17, 19);
    expected << move_fields(1, 17, 19, 2);
    // The bot enters on 23, hitting; my checker goes to the bar.
    QVERIFY(until_record([&] { return my_turn() && own_on_bar(view->state(), ServiceRig::ME); }));
    QCOMPARE(s.column(BAR_ROW_WHITE)->bead_count(), 1);

    // Turn 3: roll 6-3, re-enter on 2; the 6 cannot be played.
    QVERIFY(roll({6, 3}));
    QCOMPARE(view->selected_from(), -30);
    QCOMPARE(s.column(2)->visual_state(), int(BackgammonColumn::Destination));
    s.keep(QStringLiteral("flow_reentry"));
    s.click(2);
    expected << move_fields(2, -30, 2, 3);
    QVERIFY(TestLoop::wait_for([&] { return !toasts.isEmpty(); }));
    QCOMPARE(toasts.first(), QStringLiteral("حرکتی با تاس 6 ممکن نیست"));

    // A dropped connection comes back and the session asks for the whole state.
    QVERIFY(until_record([&] { return my_turn(); }));
    QVERIFY(rig.drop_and_return());
    QVERIFY(rig.until_frames(MessageType::GET_GAME_STATE));
    QVERIFY(until_record([&] { return my_turn(); }));

    // Turn 5: roll 5-4, one checker over both dice: 2 -> 7 -> 11.
    QVERIFY(roll({5, 4}));
    tap(2, 11);
    expected << move_fields(1, 2, 11, 0, QJsonArray{5, 4});
    QVERIFY(until_record([&] { return my_turn() && dice_now().isEmpty(); }));
    QCOMPARE(s.column(11)->bead_count(), 1);

    // Turn 7: roll 6-2, rethrow for 6-1, then 11 -> 17 -> 18 as two moves.
    QVERIFY(roll({6, 2}));
    rig.backgammon->send_rethrow_dice();
    QVERIFY(until_record([&] { return dice_now() == (QList<int>{6, 1}); }));
    QCOMPARE(rethrows_used(board_state(view->state()), PieceColor::White), 1);
    tap(11, 17);
    expected << move_fields(1, 11, 17, 6);
    QVERIFY(until_record([&] { return dice_now() == QList<int>{1}; }));
    tap(17, 18);
    expected << move_fields(1, 17, 18, 1);
    QVERIFY(until_record([&] { return my_turn() && dice_now().isEmpty(); }));

    // Turn 9: roll 6-5 and bear off the last two; the last one ends the game.
    QVERIFY(roll({6, 5}));
    QSignalSpy concluded(rig.backgammon.get(), &GameServiceBase::game_concluded);
    tap(18, 30);
    expected << move_fields(3, 18, 30, 6);
    QVERIFY(until_record([&] { return dice_now() == QList<int>{5}; }));
    s.keep(QStringLiteral("flow_bearing_off"));
    tap(19, 30);
    expected << move_fields(3, 19, 30, 5);
    QVERIFY(TestLoop::wait_for([&] { return !concluded.isEmpty(); }));
    QCOMPARE(concluded.first().first().toJsonObject().value("Reason").toString(), QStringLiteral("all_checkers_borne_off"));
    QVERIFY(until_record([&] { return seat(board_state(view->state()), PieceColor::White).pieces_off_board == 15; }));
    QCOMPARE(s.column(BACKGAMMON_OUT_ROW_WHITE)->bead_count(), 15);

    // Every intent as sent, in order, and nothing but intents, the state request and the rethrow.
    check_sent(*rig.peer, expected,
               {MessageType::GET_GAME_STATE, MessageType::RETHROW_DICE, MessageType::HEARTBEAT, MessageType::PLAYER_AUTHENTICATE});
    QCOMPARE(int(rig.peer->frames_of(MessageType::RETHROW_DICE).size()), 1);
    MatchToast::sink = nullptr;
    rig.match->detach();
}

void TestBackgammonMatchFlow::match_clocks_data()
{
    QTest::addColumn<qint64>("start_offset_ms");
    QTest::addColumn<double>("duration_ms");
    QTest::addColumn<double>("turn");
    QTest::addColumn<double>("remaining");
    QTest::newRow("45,000 ms") << qint64(0) << 45000.0 << 45.0 << 45.0;
    QTest::newRow("12 s late") << qint64(-12000) << 30000.0 << 30.0 << 18.0;
    QTest::newRow("future stamp") << qint64(60000) << 30000.0 << 30.0 << 30.0;
    QTest::newRow("no duration") << qint64(0) << 0.0 << 30.0 << 30.0;
}

void TestBackgammonMatchFlow::match_clocks()
{
    QFETCH(qint64, start_offset_ms);
    QFETCH(double, duration_ms);
    const QJsonObject reserve{{"me", 12.9}, {"you", -4}};
    const QJsonObject timing{{"TurnStartTime", double(Clock::now_ms() + start_offset_ms)},
                             {"TurnDurationMs", duration_ms},
                             {"ReserveTimeRemaining", reserve}};
    const QJsonObject state{{"Timing", timing}};
    const double t = BackgammonMatchController::_turn_seconds(state);
    QTEST(t, "turn");
    QTEST(BackgammonMatchController::_compute_remaining_turn_seconds(state, t), "remaining");
    QCOMPARE(BackgammonMatchController::_get_reserve_seconds(state, "me"), 12);
    QCOMPARE(BackgammonMatchController::_get_reserve_seconds(state, "you"), 0);
}

QTEST_MAIN(TestBackgammonMatchFlow)
#include "test_backgammon_match_flow.moc"
