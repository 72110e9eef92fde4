#include "core/backend/backend_session.h"
#include "core/clock.h"
#include "core/dev_flags.h"
#include "core/frame_ticker.h"
#include "core/network/message_type.h"
#include "core/network/network_client.h"
#include "core/services/match_toast.h"
#include "core/services/player_state.h"
#include "core/services/snl_game_service.h"
#include "game/snakes_and_ladders/board_event_fx.h"
#include "game/snakes_and_ladders/snl_board_layout.h"
#include "game/snakes_and_ladders/snl_dice.h"
#include "game/snakes_and_ladders/snl_game_controller.h"
#include "game/snakes_and_ladders/snl_kit_ladder.h"
#include "game/snakes_and_ladders/snl_kit_snake.h"
#include "game/snakes_and_ladders/snl_match_controller.h"
#include "game/snakes_and_ladders/snl_number_chips.h"
#include "game/snakes_and_ladders/snl_power_draft.h"
#include "game/snakes_and_ladders/snl_token.h"
#include "match/gem_actions_config.h"
#include "match/overlays/match_background.h"
#include "match/overlays/player_panel.h"
#include "match/powers/buy_power_popup.h"
#include "match/powers/power_fx.h"
#include "shared/ui/dialogs/dialog_manager.h"
#include "singletons/game_manager.h"
#include "snl_match_rig.h"
#include "support/game_server_peer.h"
#include "support/log_capture.h"
#include "support/match_server.h"
#include "support/snl_table.h"
#include "support/test_loop.h"
#include "support/window_fixture.h"

#include <QFile>
#include <QJsonArray>
#include <QTest>
#include <QtQml/qqmlextensionplugin.h>

// One whole classic snakes-and-ladders match against the scripted table on loopback, from
// the session start to the result: every intent is checked as the server receives it,
// key by key, and nothing else is sent.
using namespace SnlRoad;

class TestSnlMatchWhole : public QObject, SnlMatchRig
{
    Q_OBJECT

    QStringList toasts;
    size_t mark = 0;

    SnlGameController *game() const { return m->game(); }
    SnlToken *token(int i) const { return qobject_cast<SnlToken *>(game()->all_tokens().value(i)); }
    void click_token(int i)
    {
        SnlToken *t = token(i);
        QVERIFY(t);
        w->settle();
        const QPointF c = t->mapToScene(QPointF(t->width() / 2, t->height() / 2));
        QTest::mouseClick(w->window, Qt::LeftButton, {}, c.toPoint());
        TestLoop::pump(1);
    }
    // Where a token stands in board units.
    QPointF at(int i) const { return token(i)->board_center(); }
    static QPointF cell(int n) { return SnlBoardLayout::CellCenter(n, QSizeF(SnlGameController::GRID, SnlGameController::GRID)); }
    // The commit by a tap on the own bead once it is armed; its intent exactly.
    void commit_by_tap()
    {
        QVERIFY(step_until([&] { return game()->commit_token() && game()->commit_token()->isVisible(); }, 6.0));
        // As a player would: once the dice have landed and the prompt has gone.
        QVERIFY(step_until([&] { return !game()->dice_busy() && prompt()->property("state").toInt() == 0; }, 6.0));
        const int before = count(MessageType::SNL_GAME_COMMIT_MOVE);
        const double t = double(Clock::now_ms());
        click_token(1);
        QVERIFY(TestLoop::wait_for([&] { return count(MessageType::SNL_GAME_COMMIT_MOVE) == before + 1; }));
        QCOMPARE(last(MessageType::SNL_GAME_COMMIT_MOVE),
                 (QJsonObject{{"GameId", table->game_id}, {"PlayerId", ME}, {"Timestamp", t}}));
    }
    // The turn of the current opponent: its dice rattle at its card, then the table's
    // throw from there and the move; waits until the move has been shown.
    void opponent_turn(int value, const char *card_name)
    {
        rattles_at(card_name);
        table->play_opponent_turn(value);
        QVERIFY(step_until([&] { return m->physical_dice()->values() == QList<int>{value}; }, 4.0));
    }
    void settle_moves(double seconds = 8.0)
    {
        QVERIFY(step_until([&] { return game()->pending_move_count() == 0 && !game()->dice_busy(); }, seconds));
    }

private slots:
    void initTestCase() { isolate_environment(); }
    void init()
    {
        toasts.clear();
        start_rig(ME, true);
    }
    void cleanup()
    {
        GemActionsConfig::enabled = false;
        stop_rig();
    }

    void whole_match();
    void rejoin_mid_turn_restarts_the_clock();
};

void TestSnlMatchWhole::whole_match()
{
    set_up_road();

    // The session start reaches the service before the scene opens.
    table->state = opening_state();
    table->start_session();
    QVERIFY(TestLoop::wait_for([&] { return gm->Snl->is_in_game(); }));
    QCOMPARE(gm->Snl->current_game_id, table->game_id);
    // What the match sends is counted from here (the sign-in's own frames are done).
    TestLoop::pump(20);
    mark = peer->frames().size();

    // The scene: the wait card, one state request, the seats from the answer.
    table->hold_state_request = true;
    m = qobject_cast<SnlMatchController *>(w->make("import QtQuick\nimport Torva.Game.Snakes\nSnlMatch {}", w->host));
    QVERIFY(m);
    watch_toasts(toasts);
    // The scene read the economy as it opened (none here): gem actions are on for this table.
    GemActionsConfig::enabled = true;
    QVERIFY(TestLoop::wait_for([&] { return count(MessageType::GET_GAME_STATE) == 1; }));
    QCOMPARE(last(MessageType::GET_GAME_STATE), (QJsonObject{{"GameId", table->game_id}, {"PlayerId", ME}}));
    QQuickItem *wait = UiParts::find_item(overlays(), "Wait");
    QVERIFY(wait && wait->isVisible());
    table->answer_state_request();
    QVERIFY(TestLoop::wait_for([&] { return !m->latest_state().isEmpty(); }));
    QVERIFY(step_until([&] { return !wait->isVisible(); }, 1.0));
    // The local player (blue) bottom left, then clockwise yellow, red, green.
    QCOMPARE(card("PanelBottomLeft")->player_id(), ME);
    QCOMPARE(card("PanelTopLeft")->player_id(), NIMA);
    QCOMPARE(card("PanelTopRight")->player_id(), BOT_R);
    QCOMPARE(card("PanelBottomRight")->player_id(), BOT_G);
    QCOMPARE(card("PanelBottomLeft")->panel_color(), int(PlayerPanel::Blue));
    QCOMPARE(card("PanelTopLeft")->panel_color(), int(PlayerPanel::Yellow));
    QCOMPARE(card("PanelTopRight")->panel_color(), int(PlayerPanel::Red));
    QCOMPARE(card("PanelBottomRight")->panel_color(), int(PlayerPanel::Green));
    QCOMPARE(card("PanelTopLeft")->player_name(), QStringLiteral("نیما"));
    // The clock from TurnStartTime: 20 s turns, 7.5 s gone; the local reserve behind it.
    PlayerPanel *mine = card("PanelBottomLeft");
    QVERIFY(mine->lit_shown());
    QVERIFY2(std::abs(mine->turn_remaining() - 12.5) < 0.05, qPrintable(QString::number(mine->turn_remaining())));
    QCOMPARE(mine->reserve_remaining(), 40.0);
    QCOMPARE(card("PanelTopRight")->turn_remaining(), 0.0);
    // The board: eight snakes, eight ladders, a bead per seat on its cell.
    QCOMPARE(game()->snake_nodes().size(), 8);
    QCOMPARE(game()->ladder_nodes().size(), 8);
    // Numbers under a snake or ladder sit on chips: the ladder from 1 covers its own foot.
    auto *chips = qobject_cast<SnlNumberChips *>(UiParts::find_item(game(), "Numbers"));
    QVERIFY(chips);
    QVERIFY2(chips->cells().size() > 8, qPrintable(QString::number(chips->cells().size())));
    QVERIFY(step_until([&] { return QLineF(at(1), cell(83)).length() < 1; }, 3.0));
    // Each bead wears its seat's colour, not its place in the turn order.
    const char *beads[4] = {"token_yellow_circle", "token_blue_circle", "token_red_circle", "token_green_circle"};
    for (int i = 0; i < 4; ++i)
        QVERIFY2(token(i)->sprite_source().toString().contains(QLatin1String(beads[i])),
                 qPrintable(token(i)->sprite_source().toString()));

    // 1. The local roll, its commit and the walk from 83 to 88, cell by cell.
    table->next_roll = QJsonArray{5};
    roll_from_prompt();
    QVERIFY(step_until([&] { return m->physical_dice()->values() == QList<int>{5}; }, 3.0));
    commit_by_tap();
    QVERIFY(TestLoop::wait_for([&] { return m->current_player_id() == BOT_R; }));
    QList<int> walked;
    QVERIFY(step_until([&] {
        for (int c = 84; c <= 88; ++c)
            if (QLineF(at(1), cell(c)).length() < 1 && !walked.contains(c))
                walked << c;
        return QLineF(at(1), cell(88)).length() < 1 && game()->pending_move_count() == 0;
    }, 8.0));
    QCOMPARE(walked, (QList<int>{84, 85, 86, 87, 88}));
    // The turn passed: red's clock runs, the local one stopped.
    QVERIFY(card("PanelTopRight")->turn_running());
    QVERIFY(!mine->turn_running());

    // 2. Red rattles at its card, throws 4 and climbs from 9 to 31: the ladder glows, the
    // arena flares, a trail follows the bead.
    opponent_turn(4, "PanelTopRight");
    auto *bg = qobject_cast<MatchBackground *>(UiParts::find_item(m, "Background"));
    QVERIFY(bg);
    // The player's arena is behind the board.
    QVERIFY(bg->plate_shown());
    SnlKitLadder *ladder = nullptr;
    for (QQuickItem *l : game()->ladder_nodes())
        if (qobject_cast<SnlKitLadder *>(l)->from_cell() == 9)
            ladder = qobject_cast<SnlKitLadder *>(l);
    QVERIFY(ladder);
    bool glowed = false, flared = false, trailed = false;
    QQuickItem *tokens = UiParts::find_item(game(), "Tokens");
    QQuickItem *cells = UiParts::find_item(game(), "Cells");
    QPointer<BoardEventFx> burst;
    double burst_at = 0;
    QVERIFY(step_until([&] {
        glowed = glowed || ladder->tint_r() > 1.01;
        flared = flared || bg->flare() > 0;
        trailed = trailed || !tokens->findChildren<TrailFx *>().isEmpty();
        if (!burst && burst_at == 0 && !cells->findChildren<BoardEventFx *>().isEmpty()) {
            burst = cells->findChildren<BoardEventFx *>().first();
            burst_at = Clock::monotonic_sec();
        }
        return QLineF(at(2), cell(31)).length() < 1 && game()->pending_move_count() == 0;
    }, 10.0));
    QVERIFY(glowed);
    QVERIFY(flared);
    QVERIFY(trailed);
    // The exhaust: a ladder burst at the foot's pixel spot on the cell layer, 1.4 times
    // its size, played once and freed 1.2 s later.
    QVERIFY(burst);
    QCOMPARE(burst->variant(), int(BoardEventFx::LADDER_CLIMB));
    QCOMPARE(burst->scale(), 1.4);
    QCOMPARE(burst->plays(), 1);
    QPointF foot;
    QMetaObject::invokeMethod(cells, "to_px", Q_RETURN_ARG(QPointF, foot), Q_ARG(QPointF, cell(9)));
    QVERIFY(QLineF(burst->position(), foot).length() < 0.01);
    QVERIFY(step_until([&] { return burst.isNull(); }, 2.0));
    const double lived = Clock::monotonic_sec() - burst_at;
    QVERIFY2(lived > 1.15 && lived < 1.25, qPrintable(QString::number(lived)));
    // The trail goes 0.6 s after the shot.
    QVERIFY(step_until([&] { return tokens->findChildren<TrailFx *>().isEmpty(); }, 1.0));

    // 3. Green throws 4: bitten at 34, it slides down the body to 7.
    QCOMPARE(m->current_player_id(), BOT_G);
    SnlKitSnake *snake34 = nullptr;
    for (QQuickItem *s : game()->snake_nodes())
        if (qobject_cast<SnlKitSnake *>(s)->head_cell() == 34)
            snake34 = qobject_cast<SnlKitSnake *>(s);
    QVERIFY(snake34);
    opponent_turn(4, "PanelBottomRight");
    bool struck = false, on_body = false;
    const QPointF mid_body = snake34->ride_point(0.5);
    QVERIFY(step_until([&] {
        struck = struck || snake34->strike_amount() > 0;
        on_body = on_body || QLineF(at(3), mid_body).length() < 25;
        return QLineF(at(3), cell(7)).length() < 1 && game()->pending_move_count() == 0;
    }, 12.0));
    QVERIFY(struck);
    QVERIFY(on_body);

    // 4. Nima throws 5 from 97: an overshoot, the bead stays, the sting is told once.
    QCOMPARE(m->current_player_id(), NIMA);
    opponent_turn(5, "PanelTopLeft");
    QVERIFY(TestLoop::wait_for([&] { return m->current_player_id() == ME; }));
    settle_moves();
    QVERIFY(QLineF(at(0), cell(97)).length() < 20);
    QCOMPARE(toasts.count(QStringLiteral("نزدیک بود! تاس بیش از حد آمد.")), 1);

    // 5. The local roll of 4 lands on the power cell at 92: the pickup fills the first
    // slot and the cell's marker goes.
    QVERIFY(game()->active_power_cells().contains(92));
    table->next_roll = QJsonArray{4};
    roll_from_prompt();
    commit_by_tap();
    QVERIFY(TestLoop::wait_for([&] { return m->current_player_id() == BOT_R; }));
    settle_moves();
    QVERIFY(QLineF(at(1), cell(92)).length() < 1);
    QVERIFY(!game()->active_power_cells().contains(92));
    QCOMPARE(SnlState::power_inventory(SnlState::player_at(bs(), 1)), QList<int>{int(SnlPowerType::Reverse)});

    // 6. Red throws 3 onto the snake at 34; its shield stops the bite (outcome 7).
    opponent_turn(3, "PanelTopRight");
    settle_moves();
    QVERIFY(QLineF(at(2), cell(34)).length() < 1);
    QVERIFY(toasts.contains(QStringLiteral("سپر حریف جلوی مار را گرفت.")));

    // 7.-8. Green 3, Nima 1: plain moves.
    opponent_turn(3, "PanelBottomRight");
    settle_moves();

    // A purchase while Nima is to play (the local roll prompt would cover the dock): the
    // dock's buy button, the popup, DoubleDice for gems (47 -> 48 -> 37).
    QVERIFY(!prompt_up());
    buy_power(int(SnlPowerType::DoubleDice));
    QVERIFY(TestLoop::wait_for([&] {
        return SnlState::player_at(bs(), 1).value("GemPowerBuysUsed").toInt() == 1;
    }));
    QCOMPARE(SnlState::power_inventory(SnlState::player_at(bs(), 1)).last(), int(SnlPowerType::DoubleDice));
    // The server's 48 is told on the banner: who bought which power for how many gems.
    QVERIFY(overlays()->property("banner_text").toString().contains(QStringLiteral("را خرید")));

    opponent_turn(1, "PanelTopLeft");
    QVERIFY(TestLoop::wait_for([&] { return m->current_player_id() == ME; }));
    settle_moves();

    // 9. The local turn with powers. The roll brings a draft in its place; Freeze is taken.
    table->draft_next_roll = true;
    table->draft_choices = QJsonArray{1, 3, 6};
    roll_from_prompt();
    SnlPowerDraft *draft = draft_shown(game(), 2.0);
    QVERIFY(draft);
    QVERIFY(!prompt_up());
    pick_in_draft(draft, 1, 3);
    QVERIFY(TestLoop::wait_for([&] { return SnlState::power_inventory(SnlState::player_at(bs(), 1)).size() == 3; }));

    // Reverse on the red bot: the bots' beads are offered, a tap on red's sends it.
    tap_slot(0);
    QCOMPARE(game()->pending_power(), int(SnlPowerType::Reverse));
    QVERIFY(token(2)->targetable());
    // The prompt fades out for the choice; its slot row would take a tap until it has gone.
    QVERIFY(step_until([&] { return !qobject_cast<QQuickItem *>(prompt())->isVisible(); }, 1.0));
    double t_power = double(Clock::now_ms());
    click_token(2);
    QVERIFY(TestLoop::wait_for([&] { return count(MessageType::SNL_POWER_ACTIVATE) == 1; }));
    expect_activation(QJsonObject{{"PowerType", 2}, {"TargetPlayerId", BOT_R}, {"ActivatingPlayerId", ME}}, t_power);
    QVERIFY(TestLoop::wait_for([&] { return SnlState::power_inventory(SnlState::player_at(bs(), 1)).size() == 2; }));
    QCOMPARE(game()->pending_power(), 0);

    // Freeze on Nima (behind the bought DoubleDice): her shield takes it (outcome 1).
    table->next_outcome = int(SnlPowerEventOutcome::BlockedByShield);
    tap_slot(1);
    QCOMPARE(game()->pending_power(), int(SnlPowerType::Freeze));
    t_power = double(Clock::now_ms());
    click_token(0);
    QVERIFY(TestLoop::wait_for([&] { return count(MessageType::SNL_POWER_ACTIVATE) == 2; }));
    expect_activation(QJsonObject{{"PowerType", 3}, {"TargetPlayerId", NIMA}, {"ActivatingPlayerId", ME}}, t_power);
    QVERIFY(TestLoop::wait_for([&] { return toasts.contains(QStringLiteral("سپر حریف حمله را خنثی کرد!")); }));
    // The shield flashes on her bead; she is not frozen.
    QVERIFY(step_until([&] { return token(0)->property("modulate").value<QColor>() != QColor(Qt::white); }, 0.5));
    QVERIFY(!SnlState::is_frozen(SnlState::player_at(bs(), 0)));
    QVERIFY(step_until([&] { return token(0)->property("modulate").value<QColor>() == QColor(Qt::white); }, 1.0));
    QCOMPARE(SnlState::power_inventory(SnlState::player_at(bs(), 1)), QList<int>{int(SnlPowerType::DoubleDice)});

    // DoubleDice: two dice for the roll of 3 and 5, 92 to 100: the local player has won.
    t_power = double(Clock::now_ms());
    tap_slot(0);
    QVERIFY(TestLoop::wait_for([&] { return count(MessageType::SNL_POWER_ACTIVATE) == 3; }));
    expect_activation(QJsonObject{{"PowerType", 4}, {"ActivatingPlayerId", ME}}, t_power);
    QVERIFY(TestLoop::wait_for([&] { return m->_local_dice_count() == 2; }));
    roll_from_prompt();
    QVERIFY(step_until([&] { return m->physical_dice()->values() == (QList<int>{3, 5}); }, 3.0));
    commit_by_tap();
    QVERIFY(TestLoop::wait_for([&] { return SnlState::has_won(SnlState::player_at(bs(), 1)); }));
    settle_moves();
    QVERIFY(QLineF(at(1), cell(100)).length() < 1);

    // 10.-11. Red and green move on.
    opponent_turn(1, "PanelTopRight");
    settle_moves();
    opponent_turn(2, "PanelBottomRight");
    settle_moves();

    // 12. Nima throws 1 onto the snake at 99 and the game is over; the conclusion comes
    // while she slides, and the result waits for the slide.
    table->end_after_next_move = true;
    opponent_turn(1, "PanelTopLeft");
    QVERIFY(TestLoop::wait_for([&] { return SnlState::is_game_over(bs()); }));
    QVERIFY(step_until([&] { return QLineF(at(0), cell(99)).length() < 1; }, 6.0));
    peer->push(MessageType::GAME_CONCLUSION,
               QJsonObject{{"GameId", table->game_id}, {"WinnerId", ME}, {"Reason", "NaturalWin"},
                           {"PlayerRewards", QJsonArray{QJsonObject{{"PlayerId", ME}, {"Xp", 40}, {"Coins", 100}}}}});
    QQuickItem *result = UiParts::find_item(overlays(), "WinLoss");
    QVERIFY(result && !result->isVisible());
    QVERIFY(TestLoop::wait_for([&] { return !mine->turn_running() && !card("PanelTopLeft")->turn_running(); }));
    bool shown_early = false;
    QVERIFY(step_until([&] {
        const bool sliding = game()->pending_move_count() > 0;
        shown_early = shown_early || (sliding && m->match_concluded());
        return m->match_concluded();
    }, 8.0));
    QVERIFY(!shown_early);
    QVERIFY(QLineF(at(0), cell(41)).length() < 1);
    QVERIFY(step_until([&] { return result->isVisible(); }, 2.0));
    QVERIFY(toasts.contains(QStringLiteral("آخ! درست کنار خط پایان نیش خوردی!")));

    // Nothing else was sent: the state request, the rolls, commits, the purchase (made here
    // on Nima's turn, before the local turn with powers), the draft choice and the
    // activations, in that order.
    QCOMPARE(kinds(peer->frames(), mark), QStringLiteral("80 39 108 39 108 47 39 46 44 44 44 39 108"));
}

void TestSnlMatchWhole::rejoin_mid_turn_restarts_the_clock()
{
    table->state = opening_state();
    table->start_session();
    QVERIFY(TestLoop::wait_for([&] { return gm->Snl->is_in_game(); }));
    m = qobject_cast<SnlMatchController *>(w->make("import QtQuick\nimport Torva.Game.Snakes\nSnlMatch {}", w->host));
    QVERIFY(m);
    QVERIFY(TestLoop::wait_for([&] { return !m->latest_state().isEmpty(); }));
    PlayerPanel *mine = card("PanelBottomLeft");
    TestLoop::step(4.0, FRAME);
    QVERIFY(std::abs(mine->turn_remaining() - 8.5) < 0.1);
    // The socket drops and comes back; the table restores the game, the same turn, whose
    // clock the server restarted 2 s ago.
    const int connections = peer->connection_count();
    peer->close_connection(1001);
    QVERIFY(step_until([&] { return peer->connection_count() > connections && gm->Network->is_authenticated(); }, 15.0));
    QJsonObject timing = table->state.value("Timing").toObject();
    timing.insert("TurnStartTime", double(Clock::now_ms() - 2000));
    table->state.insert("Timing", timing);
    table->push_response();
    QVERIFY(TestLoop::wait_for([&] { return std::abs(mine->turn_remaining() - 18.0) < 0.1; }));
    QCOMPARE(m->current_player_id(), ME);
    QVERIFY(mine->turn_running());
}

QTEST_MAIN(TestSnlMatchWhole)
#include "test_snl_match_whole.moc"
