#include "core/backend/backend_session.h"
#include "core/clock.h"
#include "core/dev_flags.h"
#include "core/frame_ticker.h"
#include "core/network/message_type.h"
#include "core/network/network_client.h"
#include "core/services/match_toast.h"
#include "core/services/snl_game_service.h"
#include "game/snakes_and_ladders/snl_game_controller.h"
#include "game/snakes_and_ladders/snl_match_controller.h"
#include "match/overlays/player_panel.h"
#include "shared/ui/dialogs/dialog_manager.h"
#include "shared/ui/navigation/routes.h"
#include "shared/ui/scene_registry.h"
#include "singletons/game_manager.h"
#include "snl_match_rig.h"
#include "support/game_server_peer.h"
#include "support/log_capture.h"
#include "support/snl_table.h"
#include "support/test_loop.h"
#include "support/window_fixture.h"

#include <QFile>
#include <QJsonArray>
#include <QTest>
#include <QtQml/qqmlextensionplugin.h>

namespace {
using namespace SnlSeats;

// Four players in turn order yellow (Nima), blue (the local player), red and green (bots).
QJsonObject four_players(int turn)
{
    return SnlTable::make_state({NIMA, ME, BOT_R, BOT_G}, {1, 0, 2, 3}, turn);
}
} // namespace

// The classic match scene itself over a scripted table on loopback.
class TestSnlMatch : public QObject, SnlMatchRig
{
    Q_OBJECT

    int frames(int type) const { return int(peer->frames_of(type).size()); }
    PlayerPanel *panel(const char *name) const { return qobject_cast<PlayerPanel *>(UiParts::find_item(m, name)); }
    void step(double seconds)
    {
        const int n = int(seconds * 60) + 1;
        for (int i = 0; i < n; ++i) {
            Clock::advance(1.0 / 60);
            FrameTicker::Instance()->tick(1.0 / 60);
            QCoreApplication::processEvents();
        }
    }
    // Opens the scene while the service already holds the game (the usual way in).
    void open()
    {
        gm->Snl->current_game_id = table->game_id;
        m = qobject_cast<SnlMatchController *>(w->make("import QtQuick\nimport Torva.Game.Snakes\nSnlMatch {}", w->host));
        QVERIFY(m);
        TestLoop::pump(1);
        QVERIFY(m->seats());
    }

private slots:
    void initTestCase() { isolate_environment(); }
    void init()
    {
        start_rig(ME);
        if (QTest::currentTestFailed())
            return;
        table->state = four_players(1);
        MatchToast::sink = [](const QString &, int) {};
        peer->clear_frames();
    }
    void cleanup() { stop_rig(); }

    void registered_as_the_snakes_scene();
    void restore_seats_the_ring_and_starts_the_clock();
    void clocks_restart_only_when_the_turn_passes();
    void landing_rect_leans_toward_the_current_card();
    void local_roll_and_commit_reach_the_table();
    void bad_records_keep_defaults();
    void auto_pilot_rolls_then_commits();
    void auto_pilot_needs_a_debug_build_data();
    void auto_pilot_needs_a_debug_build();
    void conclusion_stops_the_clocks_and_shows_the_result();
};

void TestSnlMatch::registered_as_the_snakes_scene()
{
    QVERIFY(SceneRegistry::exists(routes::SNL_MATCH));
    QCOMPARE(GameManager::path_for(QStringLiteral("SnakesAndLadders")), routes::SNL_MATCH);
}

void TestSnlMatch::restore_seats_the_ring_and_starts_the_clock()
{
    // The turn started 7.5 s ago by the device clock.
    QJsonObject timing{{"TurnDurationMs", 20000}, {"TurnStartTime", double(Clock::now_ms() - 7500)},
                       {"ReserveTimeRemaining", QJsonObject{{ME, 40}}}};
    table->state.insert("Timing", timing);
    open();
    // One state request, answered as a restored state.
    QVERIFY(TestLoop::wait_for([&] { return !m->latest_state().isEmpty(); }));
    QCOMPARE(frames(MessageType::GET_GAME_STATE), 1);
    QCOMPARE(m->seats()->my_color_index(), 0);
    QCOMPARE(m->_resolve_local_panel(), panel("PanelBottomLeft"));
    QCOMPARE(m->seats()->panel_for(0), panel("PanelBottomLeft"));
    QCOMPARE(m->current_player_id(), ME);
    QCOMPARE(m->last_timer_turn_color(), 0);
    PlayerPanel *mine = panel("PanelBottomLeft");
    // 20 s turn, 7.5 s gone: 12.5 s left and the reserve behind it; the others stopped.
    QVERIFY(std::abs(mine->turn_remaining() - 12.5) < 0.05);
    QVERIFY(std::abs(mine->reserve_remaining() - 40) < 0.05);
    QCOMPARE(panel("PanelTopRight")->turn_remaining(), 0.0);
    QCOMPARE(m->_match_game_type(), QStringLiteral("snakeLadder"));
    QCOMPARE(m->_match_game_id(), table->game_id);
    QCOMPARE(m->_emote_panels().size(), 4);
    QCOMPARE(m->_local_dice_count(), 1);
    QVERIFY(m->game());
    // The top tenth of the board.
    const QRectF g = m->game()->mapRectToScene(QRectF(0, 0, m->game()->width(), m->game()->height()));
    QCOMPARE(m->board_top_row(), QRectF(g.x(), g.y(), g.width(), g.height() / 10));
}

void TestSnlMatch::clocks_restart_only_when_the_turn_passes()
{
    open();
    QVERIFY(TestLoop::wait_for([&] { return !m->latest_state().isEmpty(); }));
    QCOMPARE(m->last_timer_turn_color(), 0);
    // Within the local turn the mark stays; passing to the red bot moves it.
    QJsonObject bs = table->board_state();
    bs.insert("NeedsRoll", false);
    table->set_board_state(bs);
    table->push_update();
    QVERIFY(TestLoop::wait_for([&] { return !SnlState::board_state(m->latest_state()).value("NeedsRoll").toBool(true); }));
    QCOMPARE(m->last_timer_turn_color(), 0);
    bs.insert("CurrentTurnIndex", 2);
    table->set_board_state(bs);
    table->push_update();
    QVERIFY(TestLoop::wait_for([&] { return m->current_player_id() == BOT_R; }));
    QCOMPARE(m->last_timer_turn_color(), 2);
    // A state with no current player stops every clock.
    bs.insert("CurrentTurnIndex", 9);
    table->set_board_state(bs);
    table->push_update();
    QVERIFY(TestLoop::wait_for([&] { return m->last_timer_turn_color() == -1; }));
}

void TestSnlMatch::landing_rect_leans_toward_the_current_card()
{
    open();
    QVERIFY(TestLoop::wait_for([&] { return !m->latest_state().isEmpty(); }));
    QQuickItem *g = m->game();
    const QRectF r = g->mapRectToScene(QRectF(0, 0, g->width(), g->height()));
    // Toward the local card by a tenth of the board on each axis (only the sign counts).
    QQuickItem *mine = m->seats()->local_panel();
    const QPointF mc = mine->mapToScene(QPointF(mine->width() / 2, mine->height() / 2));
    QRectF land = m->_dice_landing_rect({});
    QCOMPARE(land.size(), QSizeF(r.width() * 0.34, r.height() * 0.34));
    QCOMPARE(land.center(), r.center() + QPointF((mc.x() > r.center().x() ? 1 : -1) * r.width() * 0.1,
                                                 (mc.y() > r.center().y() ? 1 : -1) * r.height() * 0.1));
    // Nima (yellow) sits top right in the four-player ring: up and to the right.
    QJsonObject bs = table->board_state();
    bs.insert("CurrentTurnIndex", 0);
    table->set_board_state(bs);
    table->push_update();
    QVERIFY(TestLoop::wait_for([&] { return m->current_player_id() == NIMA; }));
    QQuickItem *nima = m->seats()->panel_for(1);
    QVERIFY(nima);
    const QPointF pc = nima->mapToScene(QPointF(nima->width() / 2, nima->height() / 2));
    land = m->_dice_landing_rect({});
    const QPointF lean = land.center() - r.center();
    QCOMPARE(lean.x() > 0, pc.x() > r.center().x());
    QCOMPARE(lean.y() > 0, pc.y() > r.center().y());
}

void TestSnlMatch::local_roll_and_commit_reach_the_table()
{
    open();
    QVERIFY(TestLoop::wait_for([&] { return !m->latest_state().isEmpty(); }));
    peer->clear_frames();
    gm->Snl->send_roll();
    QVERIFY(TestLoop::wait_for([&] { return SnlState::board_state(m->latest_state()).value("AwaitingCommit").toBool(); }));
    const QJsonObject roll = peer->frames_of(MessageType::SNL_GAME_MOVE).front().env.data;
    QCOMPARE(roll.value("GameId").toString(), table->game_id);
    QCOMPARE(roll.value("PlayerId").toString(), ME);
    gm->Snl->send_commit_move();
    QVERIFY(TestLoop::wait_for([&] { return m->current_player_id() != ME; }));
    step(3.0);
    QCOMPARE(frames(MessageType::SNL_GAME_MOVE), 1);
    QCOMPARE(frames(MessageType::SNL_GAME_COMMIT_MOVE), 1);
}

void TestSnlMatch::bad_records_keep_defaults()
{
    open();
    QVERIFY(TestLoop::wait_for([&] { return !m->latest_state().isEmpty(); }));
    LogCapture logs;
    // An update without a State record: logged, an empty state, no crash.
    peer->push(MessageType::SNL_STATE_UPDATE, QJsonObject{{"GameId", table->game_id}});
    QVERIFY(TestLoop::wait_for([&] { return m->latest_state().isEmpty(); }));
    const auto lines = logs.lines();
    QVERIFY(std::any_of(lines.begin(), lines.end(), [](const LogCapture::Line &l) {
        return l.text.contains("SnlMatchController: a record without a State record");
    }));
    // Timing not a record and a reserve that is no number: a 30 s turn, no reserve.
    QJsonObject s = four_players(2);
    s.insert("Timing", QStringLiteral("x"));
    table->state = s;
    table->push_update();
    QVERIFY(TestLoop::wait_for([&] { return m->current_player_id() == BOT_R; }));
    s.insert("Timing", QJsonObject{{"ReserveTimeRemaining", QJsonObject{{BOT_G, "x"}}}});
    QJsonObject bs = s.value("BoardState").toObject();
    bs.insert("CurrentTurnIndex", 3);
    s.insert("BoardState", bs);
    table->state = s;
    table->push_update();
    QVERIFY(TestLoop::wait_for([&] { return m->current_player_id() == BOT_G; }));
    QCOMPARE(m->last_timer_turn_color(), 3);
}

void TestSnlMatch::auto_pilot_rolls_then_commits()
{
    open();
    QVERIFY(TestLoop::wait_for([&] { return !m->latest_state().isEmpty(); }));
    peer->clear_frames();
    m->set_auto_pilot(true);
    QVERIFY(m->is_auto_pilot_on());
    // The auto-pilot's timer runs on the stepped clock.
    QVERIFY(TestLoop::wait_for([&] {
        step(0.05);
        return frames(MessageType::SNL_GAME_MOVE) == 1;
    }));
    // The table answers awaiting the commit; the next step commits.
    QVERIFY(TestLoop::wait_for([&] { return SnlState::board_state(m->latest_state()).value("AwaitingCommit").toBool(); }));
    // The dice rest on stepped time; the auto-pilot's timer waits for them.
    QVERIFY(TestLoop::wait_for([&] {
        step(0.05);
        return frames(MessageType::SNL_GAME_COMMIT_MOVE) == 1;
    }, 15000));
    QCOMPARE(frames(MessageType::SNL_GAME_MOVE), 1);
    m->set_auto_pilot(false);
}

void TestSnlMatch::auto_pilot_needs_a_debug_build_data()
{
    QTest::addColumn<bool>("debug");
    QTest::newRow("debug build") << true;
    QTest::newRow("release build") << false;
}

// The build flavour the controller reads decides; the timer's expiry is fired at once
// rather than waited for, so a release build that armed or obeyed it would be caught.
void TestSnlMatch::auto_pilot_needs_a_debug_build()
{
    QFETCH(bool, debug);
    DevFlags::reset_for_test({}, debug);
    open();
    QVERIFY(TestLoop::wait_for([&] { return !m->latest_state().isEmpty(); }));
    peer->clear_frames();
    QObject *timer = UiParts::find_unique(m, QStringLiteral("AutoPilotTimer"));
    QVERIFY(timer);
    m->set_auto_pilot(true);
    // The local roll is due: a debug build arms the step, a release build does not.
    QCOMPARE(timer->property("running").toBool(), debug);
    timer->setProperty("running", false);
    QMetaObject::invokeMethod(timer, "triggered");
    // As long as a debug build's roll takes to reach the table, and no more.
    QCOMPARE(TestLoop::wait_for([&] { return frames(MessageType::SNL_GAME_MOVE) > 0; }, 1500), debug);
    QCOMPARE(frames(MessageType::SNL_GAME_MOVE), debug ? 1 : 0);
    m->set_auto_pilot(false);
    DevFlags::reset_for_test({}, true);
}

void TestSnlMatch::conclusion_stops_the_clocks_and_shows_the_result()
{
    open();
    QVERIFY(TestLoop::wait_for([&] { return !m->latest_state().isEmpty(); }));
    QVERIFY(panel("PanelBottomLeft")->turn_remaining() > 0);
    peer->push(MessageType::GAME_CONCLUSION,
               QJsonObject{{"GameId", table->game_id}, {"WinnerId", ME}, {"Reason", "NaturalWin"}});
    QVERIFY(TestLoop::wait_for([&] {
        step(0.05);
        return m->match_concluded();
    }));
    QCOMPARE(panel("PanelBottomLeft")->turn_remaining(), 0.0);
}

QTEST_MAIN(TestSnlMatch)
#include "test_snl_match.moc"
