// A whole living backgammon game on loopback: the scripted table plays the server, the
// match session carries its records to the living match scene, the thrown dice land on the
// table and the player's taps on the living board travel back as intents. Every intent is
// checked to the byte of its move fields, nothing else leaves the client, and the result
// opens only after the dice are down and the board has shown its last change.

#include "../../game/backgammon/backgammon_scene_fixture.h"
#include "core/services/match_session.h"
#include "core/services/match_toast.h"
#include "living/backgammon/backgammon_game_living_controller.h"
#include "living/backgammon/backgammon_match_living_controller.h"
#include "living/backgammon/bg_dice_director_living.h"
#include "bg_living_states.h"
#include "living/backgammon/bg_living.h"
#include "living/living_shell.h"
#include "match/dice_throw/dice_throw.h"
#include "match/overlays/rules_popup.h"
#include "shared/ui/ui_tree.h"
#include "support/service_rig.h"

#include <QSignalSpy>
#include <QTest>

Q_IMPORT_QML_PLUGIN(Torva_LivingPlugin)
Q_IMPORT_QML_PLUGIN(Torva_Living_BackgammonPlugin)

using namespace bg_test;
using namespace Backgammon;

namespace {

const QString BOT = QStringLiteral("AI_bot");
const QString GAME = QStringLiteral("bg-living");

// The living match scene at the phone's size, its root and its parts.
struct LivingScene
{
    Scene s{BackgammonMatchLivingController::SCENE_URL, QSizeF(720, 1280)};
    BackgammonMatchLivingController *c = nullptr;
    BackgammonGameLivingController *inner = nullptr;

    LivingScene()
    {
        if (!s.root)
            return;
        s.root->setY(0);
        s.settle();
        c = qobject_cast<BackgammonMatchLivingController *>(s.root.data());
        inner = c ? c->living_inner() : nullptr;
    }
};

} // namespace

class TestBgLivingMatch : public QObject
{
    Q_OBJECT
private slots:
    void initTestCase() { TestLoop::init_test_env(); }
    void scene_fills_the_hooks();
    void whole_game_on_loopback();
    void no_move_text_data();
    void no_move_text();
    void whole_cleans_states();
    void roll_waits_for_the_board();
    void a_spectator_cannot_pick();
};

void TestBgLivingMatch::scene_fills_the_hooks()
{
    LivingScene l;
    BackgammonMatchLivingController *c = l.c;
    BackgammonGameLivingController *inner = l.inner;
    QVERIFY(c && inner && inner->living() && inner->shell());
    Scene &s = l.s;
    QCOMPARE(inner->shell()->objectName(), QStringLiteral("LivingShell"));
    QVERIFY(inner->living()->uses_external_dice());
    QCOMPARE(c->_dice_hud(inner->living()), inner->dice_display());
    QVERIFY(inner->dice_display());
    auto *dir = qobject_cast<BgDiceDirectorLiving *>(UiParts::find_item(s.root, QStringLiteral("DiceDirector")));
    QVERIFY(dir && dir->is_active());
    QCOMPARE(c->board_top_row(), inner->living()->top_row_rect());
    QVERIFY(c->board()->board_rect().contains(c->_dice_landing_rect({3, 5})));
}

void TestBgLivingMatch::no_move_text_data()
{
    QTest::addColumn<QList<int>>("dice");
    QTest::addColumn<QString>("text");
    QTest::newRow("two dice") << QList<int>{6, 3} << QStringLiteral("حرکتی با تاس ۶، ۳ ممکن نیست");
    QTest::newRow("doubles") << QList<int>{6, 6, 6, 6} << QStringLiteral("حرکتی با تاس ۶ ممکن نیست");
}

void TestBgLivingMatch::no_move_text()
{
    QFETCH(QList<int>, dice);
    QTEST(BackgammonGameLivingController::no_move_text(dice), "text");
}

void TestBgLivingMatch::whole_cleans_states()
{
    QJsonObject s{{"BoardState", QJsonObject{{"Player1State", QJsonObject{{"PlayerId", ""}}}, {"CurrentTurn", "a"}}},
                  {"Player1", QJsonObject{{"PlayerId", "a"}}},
                  {"Player2", "nobody"},
                  {"AvailableMovesByColumn",
                   QJsonObject{{"3", QJsonArray{QJsonObject{{"FromPosition", 3}, {"ToPosition", 33}}}},
                               {"5", QJsonArray{QJsonObject{{"FromPosition", 5}, {"ToPosition", 7}},
                                                QJsonObject{{"FromPosition", 5}, {"ToPosition", 32}}}}}}};
    const QJsonObject w = BackgammonGameLivingController::whole(s);
    const QJsonObject moves = w["AvailableMovesByColumn"].toObject();
    QCOMPARE(moves.keys(), QStringList{"5"});
    QCOMPARE(moves["5"].toArray().size(), 1);
    const QJsonObject b = w["BoardState"].toObject();
    QCOMPARE(b["Player1State"].toObject()["PlayerId"].toString(), QStringLiteral("a"));
    QCOMPARE(b["Player2State"].toObject()["PlayerId"].toString(), QString());
    QCOMPARE(BgLiving::_seat_of(w), BgLiving::LIGHT);
    QVERIFY(!BackgammonGameLivingController::has_board(QJsonObject{{"BoardState", 3}}));
}

void TestBgLivingMatch::whole_game_on_loopback()
{
    ServiceRig rig;
    QVERIFY(rig.start());
    BackgammonTable table(*rig.peer, GAME, ServiceRig::ME, BOT);
    rig.server->backgammon_table = [&](const GameServerPeer::Frame &f) { return table.answer(f); };
    endgame(table, ServiceRig::ME);
    table.rolls = {{1, 2}, {1, 2}, {6, 6}, {6, 3}, {6, 5}, {5, 4}, {1, 1}, {6, 2}, {6, 1}, {1, 1}, {6, 5}};

    LivingScene l;
    QVERIFY(l.c && l.inner);
    Scene &s = l.s;
    BackgammonMatchLivingController *c = l.c;
    BackgammonGameLivingController *view = l.inner;
    BgLiving *board = view->living();
    BackgammonDice *hud = view->dice_display();
    // After the scene, whose start may route the notices to its own overlays.
    QStringList toasts;
    MatchToast::sink = [&](const QString &m, int) { toasts << m; };
    c->director()->local_id = ServiceRig::ME;
    c->physical_dice()->setProperty("reduce_motion_override", 0);
    // The match session as the game manager hands it over: the scene's root sees each state
    // first (the director throws), then the view presents it.
    view->session = rig.match.get();
    QObject::connect(rig.match.get(), &MatchSession::state_changed, c, [c](const QJsonObject &st) { c->_on_state_changed(st); });
    QObject::connect(rig.backgammon.get(), &GameServiceBase::game_concluded, c, [c](const QJsonObject &m) { c->_on_game_concluded(m); });
    rig.match->attach(view);
    rig.peer->clear_frames();
    rig.peer->push(MessageType::GAME_SESSION_START, table.session_start(QStringLiteral("سارا"), QStringLiteral("ربات")));
    QVERIFY(TestLoop::wait_for([&] { return view->state_loaded(); }));
    s.settle();
    QCOMPARE(board->near_seat(), BgLiving::LIGHT);

    auto quiet = [&] { return board->is_settled() && !c->physical_dice()->is_busy() && !view->shell()->waiting(); };
    auto until_record = [&](const std::function<bool()> &cond) {
        return TestLoop::step_until([&] { return cond() && quiet(); }, 15.0, TaskRunner::FRAME);
    };
    QVERIFY(until_record([&] { return hud->roll_visible(); }));
    s.keep(QStringLiteral("living_flow_start"));
    auto dice_now = [&] { return dice(board_state(view->state())); };
    auto my_turn = [&] { return is_my_turn(view->state(), ServiceRig::ME); };
    auto tap = [&](int slot) {
        s.w.settle();
        const QPointF at = board->screen_of(board->_zone(slot).boundingRect().center());
        QTest::mouseClick(s.w.window, Qt::LeftButton, {}, at.toPoint());
    };
    QList<QJsonObject> expected;
    auto pick = [&](int from, int to) {
        tap(BgLiving::_key_of(from));
        tap(BgLiving::_key_of(to));
    };
    auto roll = [&](const QList<int> &faces) {
        if (!until_record([&] { return hud->roll_visible(); }))
            return false;
        s.w.click(hud->roll_button());
        expected << move_fields(0, 0, 0, 0);
        return until_record([&] { return dice_now() == faces && board->phase_name() != LivingBoard::ROLLING; });
    };

    // Turn 1: roll 1-2, play 17 -> 19, take it back, hit on 23, then 17 -> 19 again.
    QVERIFY(roll({1, 2}));
    QCOMPARE(board->phase_name(), LivingBoard::CHOOSE);
    pick(17, 19);
    expected << move_fields(1, 17, 19, 2);
    QVERIFY(until_record([&] { return dice_now() == QList<int>{1}; }));
    QCOMPARE(board->pile(19).size(), 1);
    QVERIFY(hud->undo_visible());
    s.w.click(hud->undo_button());
    expected << move_fields(5, 0, 0, 0);
    QVERIFY(until_record([&] { return dice_now() == (QList<int>{1, 2}); }));
    QCOMPARE(board->pile(17).size(), 1);
    QCOMPARE(board->pile(19).size(), 0);
    pick(22, 23);
    expected << move_fields(1, 22, 23, 1);
    QVERIFY(until_record([&] { return board->position()[BgSteps::BAR_DARK] == 1; }));
    QCOMPARE(board->pile(BgSteps::BAR_DARK).size(), 1);
    pick(17, 19);
    expected << move_fields(1, 17, 19, 2);
    // The bot enters on 23, hitting; my checker goes to the bar.
    QVERIFY(until_record([&] { return my_turn() && own_on_bar(view->state(), ServiceRig::ME); }));
    QCOMPARE(board->pile(BgSteps::BAR_LIGHT).size(), 1);

    // Turn 3: 6-6 cannot enter: the notice, once; a gem rethrow brings 6-3.
    QVERIFY(roll({6, 6, 6, 6}));
    QVERIFY(until_record([&] { return !toasts.isEmpty(); }));
    QCOMPARE(toasts, QStringList{QStringLiteral("حرکتی با تاس ۶ ممکن نیست")});
    TestLoop::step(0.5, TaskRunner::FRAME);
    QCOMPARE(toasts.size(), 1);
    rig.backgammon->send_rethrow_dice();
    QVERIFY(until_record([&] { return dice_now() == (QList<int>{6, 3}); }));
    QCOMPARE(rethrows_used(board_state(view->state()), PieceColor::White), 1);
    QCOMPARE(board->selection(), BgSteps::BAR_LIGHT);
    s.keep(QStringLiteral("living_flow_reentry"));
    tap(2);
    expected << move_fields(2, -30, 2, 3);

    // Turn 5: roll 5-4, one checker over both dice: 2 -> 7 -> 11.
    QVERIFY(until_record([&] { return my_turn() && dice_now().isEmpty(); }));
    QVERIFY(roll({5, 4}));
    pick(2, 11);
    expected << move_fields(1, 2, 11, 0, QJsonArray{5, 4});
    QVERIFY(until_record([&] { return my_turn() && dice_now().isEmpty(); }));
    QCOMPARE(board->pile(11).size(), 1);

    // Turn 7: roll 6-2, rethrow for 6-1, then 11 -> 17 -> 18 as two moves.
    QVERIFY(roll({6, 2}));
    rig.backgammon->send_rethrow_dice();
    QVERIFY(until_record([&] { return dice_now() == (QList<int>{6, 1}); }));
    pick(11, 17);
    expected << move_fields(1, 11, 17, 6);
    QVERIFY(until_record([&] { return dice_now() == QList<int>{1}; }));
    pick(17, 18);
    expected << move_fields(1, 17, 18, 1);
    QVERIFY(until_record([&] { return my_turn() && dice_now().isEmpty(); }));

    // Turn 9: roll 6-5 and bear off the last two; the last one ends the game.
    QVERIFY(roll({6, 5}));
    QSignalSpy concluded(rig.backgammon.get(), &GameServiceBase::game_concluded);
    pick(18, 30);
    expected << move_fields(3, 18, 30, 6);
    QVERIFY(until_record([&] { return dice_now() == QList<int>{5}; }));
    QCOMPARE(board->pile(BgSteps::TRAY_LIGHT).size(), 14);
    s.keep(QStringLiteral("living_flow_bearing_off"));
    pick(19, 30);
    expected << move_fields(3, 19, 30, 5);
    // A popup opened over the match at run time goes with the result.
    QPointer<RulesPopup> rules = RulesPopup::open(c->overlays(), QStringLiteral("backgammon"));
    QVERIFY(rules && rules->isVisible());
    QVERIFY(TestLoop::wait_for([&] { return !concluded.isEmpty(); }));
    // The result waits for the board's last change.
    QVERIFY(TestLoop::step_until([&] { return c->result_started(); }, 10.0, TaskRunner::FRAME));
    QVERIFY(board->is_settled());
    QCOMPARE(board->pile(BgSteps::TRAY_LIGHT).size(), 15);
    QVERIFY(board->is_over());
    QVERIFY(view->concluded());
    QVERIFY(!rules || UiTree::is_removing(rules));

    // Every intent as sent, in order, and nothing but intents and the rethrows.
    check_sent(*rig.peer, expected, {MessageType::RETHROW_DICE, MessageType::HEARTBEAT, MessageType::PLAYER_AUTHENTICATE});
    QCOMPARE(int(rig.peer->frames_of(MessageType::RETHROW_DICE).size()), 2);
    MatchToast::sink = nullptr;
    rig.match->detach();
}

// The roll button waits until the board has shown the state that asks for the roll.
void TestBgLivingMatch::roll_waits_for_the_board()
{
    using namespace bg_states;
    LivingScene l;
    QVERIFY(l.inner);
    BackgammonGameLivingController *view = l.inner;
    BgLiving *board = view->living();
    const QJsonObject before = state(pos({{0, 2}, {23, -2}, {12, -1}}), DARK_ID, {6, 5}, offer({move(23, 12, 0, false, QJsonArray{move(23, 17, 6), move(17, 12, 5)})}));
    view->present(BackgammonSnapshot(before, LIGHT_ID));
    QVERIFY(TestLoop::step_until([&] { return board->is_settled(); }, 5, TaskRunner::FRAME));
    QCOMPARE(board->near_seat(), BgLiving::LIGHT);
    view->present(BackgammonSnapshot(state(pos({{0, 2}, {23, -1}, {12, -2}}), LIGHT_ID), LIGHT_ID));
    QVERIFY(!board->is_settled());
    QVERIFY(!view->shown());
    QVERIFY(!view->dice_display()->shown());
    QVERIFY(TestLoop::step_until([&] { return board->is_settled(); }, 5, TaskRunner::FRAME));
    TestLoop::step(0.1, TaskRunner::FRAME);
    QVERIFY(view->shown());
    QVERIFY(view->dice_display()->shown());
    QVERIFY(view->dice_display()->roll_visible());
    QCOMPARE(board->phase_name(), LivingBoard::ROLL);
}

// Without a colour of one's own the board shows the game and takes no pick.
void TestBgLivingMatch::a_spectator_cannot_pick()
{
    using namespace bg_states;
    LivingScene l;
    QVERIFY(l.inner);
    BgLiving *board = l.inner->living();
    QSignalSpy wants(board, &LivingBoard::wants);
    l.inner->present(BackgammonSnapshot(state(BgSteps::start(), LIGHT_ID, {3, 1}, offer({move(0, 3, 3)})), QStringLiteral("someone")));
    QVERIFY(TestLoop::step_until([&] { return board->is_settled(); }, 5, TaskRunner::FRAME));
    QVERIFY(!board->input_enabled());
    for (int slot : {0, 3}) {
        const QPointF at = board->screen_of(board->_zone(slot).boundingRect().center());
        QTest::mouseClick(l.s.w.window, Qt::LeftButton, {}, at.toPoint());
    }
    QCOMPARE(wants.size(), 0);
    QCOMPARE(board->position(), BgSteps::start());
}

QTEST_MAIN(TestBgLivingMatch)
#include "test_bg_living_match.moc"
