/*
 * Loads the backgammon match scene without a session and calls the controller's hooks and handlers
 * directly. One test compares the hooks' answers with items in the scene; the other sends a
 * session start, state records and a conclusion in the order of a match and reads the two player
 * panels. The turn kept in last_turn links them: a record that names another turn starts that
 * player's clock, and after the conclusion it stays as it was.
 */
#include "backgammon_scene_fixture.h"
#include "game/backgammon/backgammon_match_controller.h"
#include "match/overlays/player_panel.h"

#include <QTest>

using namespace bg_test;
using namespace Backgammon;
using M = MockBackgammonScenes;

class TestBackgammonMatchController : public QObject
{
    Q_OBJECT
private slots:
    void initTestCase() { TestLoop::init_test_env(); }
    void scene_fills_the_hooks();
    void clocks_start_once_per_turn_and_never_after_the_end();
};

void TestBackgammonMatchController::scene_fills_the_hooks()
{
    Scene s(BackgammonMatchController::SCENE_URL, QSizeF(720, 1280));
    s.root->setY(0);
    auto *c = qobject_cast<BackgammonMatchController *>(s.root.data());
    QVERIFY(c);
    QVERIFY(c->inner());
    QCOMPARE(c->_resolve_game_view(), c->inner());
    QCOMPARE(c->_match_game_type(), QStringLiteral("backgammon"));
    QCOMPARE(c->_local_dice_count(), 2);
    QCOMPARE(c->_dice_rest_hold_sec(), -1.0);
    QQuickItem *right = UiParts::find_item(c->inner()->board(), QStringLiteral("RightSide"));
    const QRectF half(right->mapToScene(QPointF(0, 0)), right->size());
    const QRectF landing = c->_dice_landing_rect({3, 5});
    // The landing strip spans the full width of the right half and reaches 100 above and below its
    // middle. A half from y 300 to 700 would give 400 to 600.
    QCOMPARE(landing, QRectF(half.left(), half.center().y() - 100, half.width(), 200));
    QCOMPARE(c->board_top_row(), c->inner()->board()->top_row_rect());
    QCOMPARE(c->_match_game_id(), QString()); // no game manager: no game
    c->inner()->present(BackgammonSnapshot(M::StartingPosition(), M::LocalPlayerId));
    s.settle();
    s.keep(QStringLiteral("match_scene"));
}

void TestBackgammonMatchController::clocks_start_once_per_turn_and_never_after_the_end()
{
    Scene s(BackgammonMatchController::SCENE_URL, QSizeF(720, 1280));
    auto *c = qobject_cast<BackgammonMatchController *>(s.root.data());
    auto *left = qobject_cast<PlayerPanel *>(UiParts::find_item(s.root, QStringLiteral("LeftPanel")));
    auto *right = qobject_cast<PlayerPanel *>(UiParts::find_item(s.root, QStringLiteral("RightPanel")));
    // QVERIFY leaves the test on failure, so the panels are not used as null pointers below.
    QVERIFY(left && right);
    c->_on_session_started(QJsonObject{{"GameId", "g"}, {"Player1Id", M::LocalPlayerId}, {"Player2Id", M::OpponentId},
                                       {"Player1Name", "p1"}, {"Player2Name", "p2"}});
    // Without a session the local id is unknown: the local player sits as Player2, in Black.
    QCOMPARE(c->right_player_id(), M::OpponentId);
    QCOMPARE(c->left_player_id(), M::LocalPlayerId);
    QCOMPARE(right->player_name(), QStringLiteral("p2"));
    QCOMPARE(right->panel_color(), int(PlayerPanel::Black));
    QCOMPARE(left->player_name(), QStringLiteral("p1"));
    QCOMPARE(left->panel_color(), int(PlayerPanel::White));
    // The session start names the players but no turn, so no clock has a reason to run yet.
    QCOMPARE(c->last_turn(), QString());
    c->_on_state_changed(M::StartingPosition());
    QCOMPARE(c->last_turn(), M::LocalPlayerId);
    QVERIFY(left->turn_running());
    QVERIFY(!right->turn_running());
    // A second record of the same turn leaves the running clock alone.
    left->set_reserve_time(7);
    c->_on_state_changed(M::with_dice(M::StartingPosition(), {}));
    QCOMPARE(c->last_turn(), M::LocalPlayerId);
    QCOMPARE(left->reserve_remaining(), 7.0);
    c->_on_game_concluded(QJsonObject{{"GameId", "g"}, {"WinnerId", M::LocalPlayerId}, {"Reason", "all_checkers_borne_off"}});
    QVERIFY(c->inner()->concluded());
    QVERIFY(!c->inner()->dice_display()->shown());
    // A late record that names the opponent would start the right clock during play. After the end
    // it must change neither last_turn nor the panels' clocks.
    QJsonObject late = M::StartingPosition();
    QJsonObject bs = late.value("BoardState").toObject();
    bs.insert("CurrentTurn", M::OpponentId);
    late.insert("BoardState", bs);
    c->_on_state_changed(late);
    QCOMPARE(c->last_turn(), M::LocalPlayerId);
    QVERIFY(!right->turn_running());
}

// The Q_OBJECT class is declared in a .cpp, so its moc output is included after it; without that
// the meta-object code is missing at link time.
QTEST_MAIN(TestBackgammonMatchController)
#include "test_backgammon_match_controller.moc"
