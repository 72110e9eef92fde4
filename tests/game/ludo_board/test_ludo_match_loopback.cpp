#include "core/clock.h"
#include "core/network/message_type.h"
#include "game/ludo/ludo_board.h"
#include "game/ludo/ludo_game_controller.h"
#include "game/ludo/ludo_match_controller.h"
#include "game/ludo/ludo_powers_fx.h"
#include "match/gem_actions_config.h"
#include "match/ludo_power_catalog.h"
#include "match/overlays/player_panel.h"
#include "support/log_capture.h"
#include "support/ludo_table.h"
#include "support/service_rig.h"
#include "support/test_loop.h"
#include "support/window_fixture.h"

#include <QJsonArray>
#include <QTest>

// The classic match scene against a scripted ludo table on loopback: opened after the
// session start, it asks for the state once, seats the players and turns the board, rolls
// from its button, rethrows for gems and reaches the result; every intent is checked as
// the server receives it, and nothing else is sent.
namespace {

// The real scene, inside a plain item as a screen host would hold it.
const QByteArray SCENE = R"(import QtQuick
import Torva.Game.Ludo
Item {
    width: 720; height: 1280
    LudoMatch {}
})";

LudoMatchController *open_scene(WindowFixture &w, std::unique_ptr<QQuickItem> &holder)
{
    holder.reset(w.make(SCENE, w.host));
    auto *m = holder ? holder->findChild<LudoMatchController *>() : nullptr;
    // The game controller takes the same service (the game manager's, in the app).
    if (auto *game = holder ? holder->findChild<LudoGameController *>() : nullptr)
        game->set_service(LudoMatchController::service_provider());
    return m;
}

// TORVA_SCREENSHOT_DIR=<dir> keeps the match mid-game and at its result (software drawing).
void keep(WindowFixture &w, const QString &name)
{
    const QString dir = qEnvironmentVariable("TORVA_SCREENSHOT_DIR");
    if (!dir.isEmpty())
        w.window->grabWindow().save(dir + QStringLiteral("/ludo_") + name + QStringLiteral(".png"));
}

QStringList sent_types(const GameServerPeer &peer, int from)
{
    QStringList out;
    const auto &frames = peer.frames();
    for (size_t i = size_t(from); i < frames.size(); ++i)
        if (frames[i].env.type != MessageType::HEARTBEAT)
            out << QString::number(frames[i].env.type);
    return out;
}

} // namespace

class TestLudoMatchLoopback : public QObject
{
    Q_OBJECT
private slots:
    void initTestCase() { TestLoop::init_test_env(); }
    void whole_flow_on_loopback();
    void opened_mid_turn_lays_the_dice();
};

void TestLudoMatchLoopback::whole_flow_on_loopback()
{
    ServiceRig rig;
    QVERIFY(rig.start());
    LudoTable table(*rig.peer);
    table.desc.beads = 2;
    table.desc.entry = 1;
    table.desc.pity = 3;
    table.rolls = {3, 6, 5};
    table.offer_for_roll = [](LudoRecords::Desc &d, int value) {
        if (value == 6)
            LudoRecords::offer(d, LudoRecords::move(1, 1, 0, -1, 26));
    };
    rig.player_state->apply_balance(100, 50);
    const qint64 turn_start = Clock::now_ms() - 10000;
    table.session_extra = QJsonObject{{"Player1Name", "Sara"}, {"Player2Name", "Nima"}};
    const int before_session = int(rig.peer->frames().size());
    table.start_session();
    QVERIFY(TestLoop::wait_for([&] { return rig.ludo->is_in_game(); }));

    // The scene opens once the session has started: the wait card, one state request.
    WindowFixture w(720, 1280);
    LudoMatchController::service_provider = [&] { return rig.ludo.get(); };
    table.desc.turn = 1;
    table.timing = QJsonObject{{"TurnDurationMs", 30000}, {"TurnStartTime", double(turn_start)},
                               {"ReserveTimeRemaining", QJsonObject{{ServiceRig::ME, 40}}}};
    std::unique_ptr<QQuickItem> holder;
    auto *m = open_scene(w, holder);
    QVERIFY(m);
    // The table answers with Timing from the turn's start.
    QVERIFY(rig.until_frames(MessageType::GET_GAME_STATE));
    const QJsonObject request = rig.peer->frames_of(MessageType::GET_GAME_STATE).back().env.data;
    QCOMPARE(request, (QJsonObject{{"GameId", "g1"}, {"PlayerId", ServiceRig::ME}}));
    QVERIFY(TestLoop::wait_for([&] { return m->has_latest_state(); }));
    // The match read the economy as it opened (none here): gem actions are on for this table.
    GemActionsConfig::enabled = true;
    QCOMPARE(m->my_color(), 1);
    auto *board = qobject_cast<LudoBoard *>(UiParts::find_path(UiParts::find_item(m, "Inner"), "Board"));
    QCOMPARE(board->rotation(), 90.0);
    // The real cards: Yellow (local) bottom left, then clockwise Green, Red, Blue.
    auto card = [&](const char *name) { return qobject_cast<PlayerPanel *>(UiParts::find_item(m, name)); };
    PlayerPanel *mine = card("PanelBottomLeft");
    QVERIFY(mine);
    QCOMPARE(m->local_panel(), mine);
    QCOMPARE(mine->player_id(), ServiceRig::ME);
    QCOMPARE(card("PanelTopLeft")->player_id(), QStringLiteral("AI_g"));
    QCOMPARE(card("PanelTopRight")->player_id(), QStringLiteral("AI_r"));
    QCOMPARE(card("PanelBottomRight")->player_id(), QStringLiteral("p2"));
    QCOMPARE(card("PanelBottomRight")->panel_color(), int(PlayerPanel::Blue));
    QCOMPARE(mine->panel_color(), int(PlayerPanel::Yellow));
    // The clock runs from the turn's start; the reserve is the local player's entry.
    QVERIFY(mine->lit_shown());
    QVERIFY(mine->turn_running());
    QVERIFY2(mine->turn_remaining() > 18 && mine->turn_remaining() <= 20.5, qPrintable(QString::number(mine->turn_remaining())));
    QCOMPARE(mine->reserve_remaining(), 40.0);
    QVERIFY(!card("PanelTopRight")->turn_running());
    QCOMPARE(m->_rules_live(), (QVariantMap{{"BeadsToWin", 2}, {"EntryRule", 1}}));
    // The overlays, the hint bar and the dock are the framework's own pieces.
    QObject *overlays = UiParts::find_unique(m, QStringLiteral("Overlays"));
    QVERIFY(overlays);
    QVERIFY(m->power_hint_bar() && !m->power_hint_bar()->isVisible());
    QQuickItem *dock = m->local_power_dock();
    QVERIFY(dock);
    QCOMPARE(dock->objectName(), QStringLiteral("LocalPowerDock"));
    QVERIFY(TestLoop::wait_for([&] { return dock->property("active").toBool(); }));
    // The local turn's prompt is up over the board.
    auto *prompt = UiParts::find_unique(qobject_cast<QQuickItem *>(overlays), QStringLiteral("DiceThrow"));
    QVERIFY(prompt);
    QVERIFY(TestLoop::step_until([&] { return prompt->property("prompt_shown").toBool(); }, 2.0, 1.0 / 60));

    // A roll from the button.
    QQuickItem *roll = UiParts::find_item(m, "ButtonThrowDice");
    QVERIFY(roll->isVisible());
    QMetaObject::invokeMethod(roll, "pressed");
    QVERIFY(rig.until_frames(MessageType::LUDO_GAME_MOVE));
    const QJsonObject intent = rig.peer->frames_of(MessageType::LUDO_GAME_MOVE).back().env.data;
    QCOMPARE(intent.value("Move").toObject(), (QJsonObject{{"MoveType", 0}, {"PlayerColor", 1}}));
    QCOMPARE(intent.value("GameId").toString(), QStringLiteral("g1"));
    QVERIFY(intent.value("MoveTimestamp").toDouble() > 0);
    QVERIFY(TestLoop::wait_for([&] { return !roll->isVisible(); }));
    // The revealed roll is thrown from the local card.
    QVERIFY(TestLoop::step_until([&] { return m->physical_dice()->values() == QList<int>{3}; }, 3.0, 1.0 / 60));

    // A rethrow for gems: one intent, then the state with one rethrow used.
    QQuickItem *rethrow = UiParts::find_item(m, "ButtonGemRethrow");
    QVERIFY(rethrow->isVisible());
    QCOMPARE(rethrow->property("labelText").toString(), QStringLiteral("۵ (۳)"));
    QMetaObject::invokeMethod(rethrow, "pressed");
    QVERIFY(rig.until_frames(MessageType::RETHROW_DICE));
    QVERIFY(TestLoop::wait_for([&] { return rethrow->property("labelText").toString() == QStringLiteral("۵ (۲)"); }));
    QCOMPARE(int(rig.peer->frames_of(MessageType::RETHROW_DICE).size()), 1);
    QVERIFY(TestLoop::step_until([&] { return m->physical_dice()->values() == QList<int>{6}; }, 4.0, 1.0 / 60));

    // The six offers the first pawn's start: a tap on it lights its destination, a tap
    // there sends that move unchanged.
    LudoToken *pawn = board->get_token(1, 0);
    w.settle();
    QTest::mouseClick(w.window, Qt::LeftButton, {}, pawn->mapToScene(QPointF(32, 32)).toPoint());
    QVERIFY(pawn->ring_visible());
    LudoCell *dest = board->get_cell_by_track_index(26);
    QVERIFY(dest->highlighted());
    QTest::mouseClick(w.window, Qt::LeftButton, {}, dest->mapToScene(QPointF(dest->width() / 2, dest->height() / 2)).toPoint());
    QVERIFY(rig.until_frames(MessageType::LUDO_GAME_MOVE, 2));
    QCOMPARE(rig.peer->frames_of(MessageType::LUDO_GAME_MOVE).back().env.data.value("Move").toObject(),
             LudoRecords::move(1, 1, 0, -1, 26));
    const QPointF cell26 = board->get_cell_center_local(board->get_cell_by_track_index(26));
    QVERIFY(TestLoop::step_until([&] { return QLineF(pawn->position() + QPointF(32, 32), cell26).length() < 1; }, 4.0, 1.0 / 60));

    // A move the server did not offer is refused with no state.
    const int states = table.states_sent();
    rig.ludo->send_token_move(LudoRecords::move(2, 1, 3, 10, 14));
    QVERIFY(rig.until_frames(MessageType::LUDO_GAME_MOVE, 3));
    TestLoop::pump(50);
    QCOMPARE(table.states_sent(), states);

    // A bot's turn: its rattle starts once the resting dice have rested 0.9 s.
    table.desc.turn = 3;
    table.desc.needs_roll = 1;
    table.desc.dice = 0;
    table.desc.pending.clear();
    table.push_state();
    QVERIFY(TestLoop::wait_for([&] { return card("PanelTopRight")->lit_shown(); }));
    QVERIFY(!roll->isVisible());
    QVERIFY(TestLoop::step_until([&] { return m->physical_dice()->is_anticipating(); }, 3.0, 1.0 / 60));

    // Powers. Freeze on Red: the ice comes over Red's card; its skipped turn shatters it.
    auto *fx = qobject_cast<PowersFx *>(m->powers_fx());
    QVERIFY(fx);
    table.desc.turn = 1;
    table.desc.needs_roll = 1;
    table.desc.seats[3].frozen = true;
    table.desc.event = LudoRecords::power_event(1, 3, int(LudoPowerType::Freeze));
    table.push_state();
    QVERIFY(TestLoop::wait_for([&] { return fx->is_frozen(3); }));
    TestLoop::step(2.5, 1.0 / 60);
    table.desc.seats[3].frozen = false;
    table.desc.event = LudoRecords::power_event(0, 3, int(LudoPowerType::Freeze));
    table.push_state();
    QVERIFY(TestLoop::wait_for([&] { return fx->is_consuming(3); }));
    QVERIFY(TestLoop::step_until([&] { return !fx->is_frozen(3); }, 4.0, 1.0 / 60));
    // A bot's Reverse stopped by the local shield: the dome on the local card.
    table.desc.seats[1].shield = true;
    table.desc.event = LudoRecords::power_event(3, 1, int(LudoPowerType::Reverse), 1);
    table.push_state();
    QVERIFY(TestLoop::wait_for([&] { return fx->is_blocking(1); }));
    TestLoop::step(2.5, 1.0 / 60);
    QVERIFY(fx->is_shield_armed(1));
    // Double dice: [3, 5], then [5] left dims the first die.
    table.desc.seats[1].shield = false;
    table.desc.double_dice = true;
    table.desc.needs_roll = 0;
    table.desc.dice = 3;
    table.desc.pending = {3, 5};
    table.push_state();
    QVERIFY(TestLoop::step_until([&] { return m->physical_dice()->values() == (QList<int>{3, 5}) && !m->physical_dice()->is_busy(); }, 5.0, 1.0 / 60));
    table.desc.pending = {5};
    table.desc.consumed = true;
    table.push_state();
    QVERIFY(TestLoop::step_until([&] { return std::abs(m->physical_dice()->get_die_dim(0) - 0.62) < 0.01; }, 2.0, 1.0 / 60));
    QCOMPARE(m->physical_dice()->get_die_dim(1), 0.0);
    keep(w, QStringLiteral("match_mid_game"));

    // The conclusion reaches the base's result flow.
    rig.peer->push(MessageType::GAME_CONCLUSION,
                   QJsonObject{{"GameId", "g1"}, {"WinnerId", ServiceRig::ME}, {"Reason", "NaturalWin"}, {"PlayerRewards", QJsonArray{}}});
    QVERIFY(TestLoop::wait_for([&] { return m->match_concluded(); }));
    TestLoop::step(1.0, 1.0 / 60);
    keep(w, QStringLiteral("match_result"));

    // Nothing else was sent: the state request, the roll, the rethrow, the pawn's move and the refused move.
    QCOMPARE(sent_types(*rig.peer, before_session),
             (QStringList{QString::number(MessageType::GET_GAME_STATE), QString::number(MessageType::LUDO_GAME_MOVE),
                          QString::number(MessageType::RETHROW_DICE), QString::number(MessageType::LUDO_GAME_MOVE),
                          QString::number(MessageType::LUDO_GAME_MOVE)}));
    holder.reset();
    LudoMatchController::service_provider = nullptr;
    GemActionsConfig::enabled = false;
    rig.stop();
}

void TestLudoMatchLoopback::opened_mid_turn_lays_the_dice()
{
    ServiceRig rig;
    QVERIFY(rig.start());
    LudoTable table(*rig.peer);
    table.desc.turn = 1;
    table.desc.needs_roll = 0;
    table.desc.dice = 4;
    table.desc.pending = {4};
    table.start_session();
    QVERIFY(TestLoop::wait_for([&] { return rig.ludo->is_in_game(); }));
    WindowFixture w(720, 1280);
    LudoMatchController::service_provider = [&] { return rig.ludo.get(); };
    LogCapture log;
    std::unique_ptr<QQuickItem> holder;
    auto *m = open_scene(w, holder);
    QVERIFY(TestLoop::wait_for([&] { return m->has_latest_state(); }));
    TestLoop::step(0.5, 1.0 / 60);
    QCOMPARE(m->physical_dice()->values(), QList<int>{4});
    QVERIFY(!m->physical_dice()->is_busy());
    for (const auto &l : log.lines())
        QVERIFY2(!l.text.contains("[ludo-dice] roll"), qPrintable(l.text));
    holder.reset();
    LudoMatchController::service_provider = nullptr;
    rig.stop();
}

QTEST_MAIN(TestLudoMatchLoopback)
#include "test_ludo_match_loopback.moc"
