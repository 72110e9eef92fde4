#include "core/clock.h"
#include "core/network/message_type.h"
#include "game/ludo/ludo_board.h"
#include "game/ludo/ludo_game_controller.h"
#include "game/ludo/ludo_match_controller.h"
#include "game/ludo/ludo_powers_fx.h"
#include "match/gem_actions_config.h"
#include "match/ludo_power_catalog.h"
#include "core/services/match_toast.h"
#include "match/overlays/player_panel.h"
#include "match/overlays/win_loss_panel.h"
#include "match/powers/buy_power_popup.h"
#include "shared/ui/dialogs/dialog_manager.h"
#include "support/log_capture.h"
#include "support/sent_intents.h"
#include "support/ludo_road.h"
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

using SentIntents::expect_intent;
using SentIntents::sent_types;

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
    // Blue's first pawn waits on 34 for a capture.
    table.desc.seats[2].tracks = {34, -1, -1, -1};
    rig.player_state->apply_balance(100, 50);
    const qint64 turn_start = Clock::now_ms() - 10000;
    table.session_extra = QJsonObject{{"Player1Name", "Sara"}, {"Player2Name", "Nima"}};
    const int before_session = int(rig.peer->frames().size());
    table.start_session();
    QVERIFY(TestLoop::wait_for([&] { return rig.ludo->is_in_game(); }));

    // The scene opens once the session has started: the wait card, one state request.
    WindowFixture w(720, 1280);
    QVERIFY(DialogManager::start(w.window));
    LudoMatchController::service_provider = [&] { return rig.ludo.get(); };
    table.desc.turn = 1;
    table.timing = QJsonObject{{"TurnDurationMs", 30000}, {"TurnStartTime", double(turn_start)},
                               {"ReserveTimeRemaining", QJsonObject{{ServiceRig::ME, 40}}}};
    std::unique_ptr<QQuickItem> holder;
    auto *m = open_scene(w, holder);
    QVERIFY(m);
    // The toasts are shown as ever (the scene installs their way), and read here.
    QStringList toasts;
    MatchToast::sink = [&toasts](const QString &text, int type) {
        toasts << text;
        MatchControllerBase::match_toast(text, type);
    };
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
    expect_intent(rig.peer->frames_of(MessageType::LUDO_GAME_MOVE).back().env.data,
                  {{"GameId", "g1"}, {"PlayerId", ServiceRig::ME}, {"Move", QJsonObject{{"MoveType", 0}, {"PlayerColor", 1}}}},
                  "MoveTimestamp");
    QVERIFY(TestLoop::wait_for([&] { return !roll->isVisible(); }));
    // The revealed roll is thrown from the local card and the prompt gives way to it.
    QVERIFY(TestLoop::step_until([&] { return m->physical_dice()->values() == QList<int>{3}; }, 3.0, 1.0 / 60));
    QVERIFY(TestLoop::step_until([&] { return !qobject_cast<QQuickItem *>(prompt)->isVisible(); }, 1.0, 1.0 / 60));

    // A rethrow for gems: one intent, then the state with one rethrow used.
    QQuickItem *rethrow = UiParts::find_item(m, "ButtonGemRethrow");
    QVERIFY(rethrow->isVisible());
    QCOMPARE(rethrow->property("labelText").toString(), QStringLiteral("۵ (۳)"));
    QMetaObject::invokeMethod(rethrow, "pressed");
    QVERIFY(rig.until_frames(MessageType::RETHROW_DICE));
    QVERIFY(TestLoop::wait_for([&] { return rethrow->property("labelText").toString() == QStringLiteral("۵ (۲)"); }));
    QCOMPARE(int(rig.peer->frames_of(MessageType::RETHROW_DICE).size()), 1);
    expect_intent(rig.peer->frames_of(MessageType::RETHROW_DICE).back().env.data,
                  {{"GameId", "g1"}, {"PlayerId", ServiceRig::ME}}, "Timestamp");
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
    expect_intent(rig.peer->frames_of(MessageType::LUDO_GAME_MOVE).back().env.data,
                  {{"GameId", "g1"}, {"PlayerId", ServiceRig::ME}, {"Move", LudoRecords::move(1, 1, 0, -1, 26)}}, "MoveTimestamp");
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
    // Its roll is thrown from its card, faster than the local one.
    table.desc.needs_roll = 0;
    table.desc.dice = 4;
    table.desc.pending = {4};
    table.push_state();
    QVERIFY(TestLoop::step_until([&] { return m->physical_dice()->values() == QList<int>{4}; }, 3.0, 1.0 / 60));
    QCOMPARE(m->physical_dice()->speed(), LudoMatchController::OPPONENT_THROW_SPEED);
    TestLoop::step(2.0, 1.0 / 60);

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
    // DoubleDice from the prompt's power row before the roll: one activation, then two
    // dice thrown from the prompt.
    table.desc.seats[1].shield = false;
    table.desc.seats[1].powers = {int(LudoPowerType::DoubleDice)};
    table.push_state();
    auto *prompt_item = qobject_cast<QQuickItem *>(prompt);
    QQuickItem *slot0 = UiParts::find_item(dock, "Slot0");
    QQuickItem *prompt_slot0 = UiParts::find_item(prompt_item, "Slots")->childItems().value(0);
    QVERIFY(slot0 && prompt_slot0);
    QVERIFY(TestLoop::wait_for([&] { return !slot0->property("isEmpty").toBool() && dock->property("active").toBool(); }));
    QVERIFY(TestLoop::step_until([&] { return prompt_item->isVisible() && prompt_slot0->isVisible(); }, 2.0, 1.0 / 60));
    table.next_event = LudoRecords::power_event(1, 0, int(LudoPowerType::DoubleDice));
    table.apply_activation = [](LudoRecords::Desc &d, const QJsonObject &) {
        d.double_dice = true;
        d.seats[1].powers.clear();
    };
    w.click(prompt_slot0);
    QVERIFY(rig.until_frames(MessageType::LUDO_POWER_ACTIVATE));
    expect_intent(rig.peer->frames_of(MessageType::LUDO_POWER_ACTIVATE).back().env.data,
                  {{"GameId", "g1"}, {"PlayerId", ServiceRig::ME},
                   {"Activation", QJsonObject{{"ActivatingColor", 1}, {"PowerType", int(LudoPowerType::DoubleDice)}}}},
                  "Timestamp");
    QQuickItem *badge = UiParts::find_item(roll, "DoubleDiceBadge");
    QVERIFY(TestLoop::wait_for([&] { return badge->isVisible(); }));
    // The roll shows [3, 5]; the three moves the pawn on 26 to 29, leaving the five for
    // the capture that waits on 34: Blue's first pawn.
    LudoRoad::capture_after_double(table);
    table.offer_for_roll = [](LudoRecords::Desc &d, int) {
        LudoRecords::offer(d, LudoRecords::move(2, 1, 0, 26, 29));
        LudoRecords::offer(d, LudoRecords::move(2, 1, 0, 26, 31));
    };
    QQuickItem *throw_button = UiParts::find_item(prompt_item, "ThrowButton");
    QVERIFY(TestLoop::step_until([&] { return prompt_item->property("prompt_shown").toBool() && throw_button->isVisible(); }, 2.0, 1.0 / 60));
    TestLoop::step(0.5, 1.0 / 60);
    w.click(throw_button);
    QVERIFY(rig.until_frames(MessageType::LUDO_GAME_MOVE, 4));
    QVERIFY(TestLoop::step_until([&] { return m->physical_dice()->values() == (QList<int>{3, 5}) && !m->physical_dice()->is_busy(); }, 5.0, 1.0 / 60));
    auto tap_move = [&](int token, int to) {
        LudoToken *t = board->get_token(1, token);
        w.settle();
        QTest::mouseClick(w.window, Qt::LeftButton, {}, t->mapToScene(QPointF(t->width() / 2, t->height() / 2)).toPoint());
        LudoCell *cell = board->get_cell_by_track_index(to);
        QVERIFY(cell->highlighted());
        QTest::mouseClick(w.window, Qt::LeftButton, {}, cell->mapToScene(QPointF(cell->width() / 2, cell->height() / 2)).toPoint());
    };
    tap_move(0, 29);
    QVERIFY(rig.until_frames(MessageType::LUDO_GAME_MOVE, 5));
    QCOMPARE(rig.peer->frames_of(MessageType::LUDO_GAME_MOVE).back().env.data.value("Move").toObject(),
             LudoRecords::move(2, 1, 0, 26, 29));
    // The five left dims the spent first die.
    QVERIFY(TestLoop::step_until([&] { return std::abs(m->physical_dice()->get_die_dim(0) - 0.62) < 0.01; }, 2.0, 1.0 / 60));
    QCOMPARE(m->physical_dice()->get_die_dim(1), 0.0);

    // The capture: the pawn lands on Blue's, which spins away to its start slot.
    TestLoop::step(1.0, 1.0 / 60);
    tap_move(0, 34);
    QVERIFY(rig.until_frames(MessageType::LUDO_GAME_MOVE, 6));
    QCOMPARE(rig.peer->frames_of(MessageType::LUDO_GAME_MOVE).back().env.data.value("Move").toObject(),
             LudoRecords::move(2, 1, 0, 29, 34));
    LudoToken *blue = board->get_token(2, 0);
    const QPointF blue_home = board->get_cell_center_local(board->get_start_slot(2, 0));
    QVERIFY(TestLoop::step_until([&] { return QLineF(blue->position() + QPointF(blue->width() / 2, blue->height() / 2), blue_home).length() < 2; }, 5.0, 1.0 / 60));
    QVERIFY(TestLoop::wait_for([&] { return card("PanelBottomRight")->lit_shown(); }));

    // Thief from Blue's slot 1: the dock's Thief, then the second well of Blue's card.
    LudoRoad::thief_from_blue(table);
    table.push_state();
    QVERIFY(TestLoop::step_until([&] { return prompt_item->property("prompt_shown").toBool() && prompt_slot0->isVisible(); }, 2.0, 1.0 / 60));
    TestLoop::step(0.5, 1.0 / 60);
    w.click(prompt_slot0);
    QVERIFY(TestLoop::step_until([&] { return !prompt_item->isVisible(); }, 1.0, 1.0 / 60));
    QQuickItem *well = UiParts::find_item(UiParts::find_item(card("PanelBottomRight"), "PowerInventory"), "Slot1");
    QVERIFY(well);
    QVERIFY(TestLoop::wait_for([&] { return well->property("targetable").toBool(); }));
    w.click(well);
    QVERIFY(rig.until_frames(MessageType::LUDO_POWER_ACTIVATE, 2));
    expect_intent(rig.peer->frames_of(MessageType::LUDO_POWER_ACTIVATE).back().env.data,
                  {{"GameId", "g1"}, {"PlayerId", ServiceRig::ME},
                   {"Activation", LudoRoad::thief_activation()}},
                  "Timestamp");
    QVERIFY(TestLoop::wait_for([&] { return toasts.contains(QStringLiteral("پاور حریف دزدیده شد")); }));

    // Three sixes: after two, the third roll of six burns the turn.
    LudoRoad::three_sixes(table);
    table.push_state();
    QVERIFY(TestLoop::step_until([&] { return prompt_item->property("prompt_shown").toBool(); }, 2.0, 1.0 / 60));
    TestLoop::step(0.5, 1.0 / 60);
    w.click(throw_button);
    QVERIFY(rig.until_frames(MessageType::LUDO_GAME_MOVE, 7));
    QCOMPARE(rig.peer->frames_of(MessageType::LUDO_GAME_MOVE).back().env.data.value("Move").toObject(),
             (QJsonObject{{"MoveType", 0}, {"PlayerColor", 1}}));
    QVERIFY(TestLoop::wait_for([&] { return toasts.contains(QStringLiteral("سه\u200Cتا شیش! این نوبت سوخت")); }));

    // A purchase from the dock's gem button while Blue is to play: 47, the match server's
    // 48, then the state with one purchase used and the bought power in the second slot.
    QQuickItem *buy = UiParts::find_item(dock, "BuyButton");
    QVERIFY(TestLoop::step_until([&] { return buy->isVisible() && !prompt_item->isVisible(); }, 1.0, 1.0 / 60));
    QVERIFY(LudoRoad::buy_power(w, m, buy, int(LudoPowerType::Shield)));
    QVERIFY(rig.until_frames(MessageType::BUY_POWER));
    expect_intent(rig.peer->frames_of(MessageType::BUY_POWER).back().env.data,
                  {{"GameId", "g1"}, {"PlayerId", ServiceRig::ME}, {"PowerType", int(LudoPowerType::Shield)}}, "Timestamp");
    QVERIFY(TestLoop::wait_for([&] {
        return m->latest_state().value("BoardState").toObject().value("YellowPlayer").toObject().value("GemPowerBuysUsed").toInt() == 1;
    }));
    QVERIFY(overlays->property("banner_text").toString().contains(QStringLiteral("سارا")));
    QVERIFY(!UiParts::find_item(dock, "Slot1")->property("isEmpty").toBool());

    // The winning move: one pawn home already, a three brings the second in. Choosing
    // another pawn first asks; cancelling keeps the choice and sends nothing.
    LudoRoad::win_in_reach(table);
    table.rolls = {3};
    table.apply_move = [](LudoRecords::Desc &d, const QJsonObject &mv) {
        d.seats[1].tracks[1] = mv.value("ToTrackIndex").toInt();
        d.seats[1].in_home = 2;
        d.seats[1].won = true;
        d.moves = QJsonObject();
        d.pending.clear();
    };
    QVERIFY(TestLoop::step_until([&] { return prompt_item->property("prompt_shown").toBool(); }, 2.0, 1.0 / 60));
    TestLoop::step(0.5, 1.0 / 60);
    w.click(throw_button);
    QVERIFY(rig.until_frames(MessageType::LUDO_GAME_MOVE, 8));
    QVERIFY(TestLoop::step_until([&] { return m->physical_dice()->values() == QList<int>{3} && !m->physical_dice()->is_busy(); }, 5.0, 1.0 / 60));
    auto *game = holder->findChild<LudoGameController *>();
    QVERIFY(TestLoop::wait_for([&] { return m->win_alert_bar()->isVisible(); }));
    tap_move(0, 37);
    QVERIFY(TestLoop::wait_for([&] { return game->win_question_open(); }));
    QQuickItem *question = game->win_question();
    QCOMPARE(UiParts::find_item(question, "LeftButton")->property("text").toString(), LudoGameController::WIN_ASK_NO);
    w.click(UiParts::find_item(question, "LeftButton"));
    TestLoop::step(0.5, 1.0 / 60);
    QCOMPARE(int(rig.peer->frames_of(MessageType::LUDO_GAME_MOVE).size()), 8);
    // The second pawn home: a tap on it, then on the lit centre.
    LudoToken *second = board->get_token(1, 1);
    w.settle();
    QTest::mouseClick(w.window, Qt::LeftButton, {}, second->mapToScene(QPointF(second->width() / 2, second->height() / 2)).toPoint());
    LudoCell *centre = board->get_center_for_color(1);
    QVERIFY(centre->highlighted());
    QTest::mouseClick(w.window, Qt::LeftButton, {}, centre->mapToScene(QPointF(centre->width() / 2, centre->height() / 2)).toPoint());
    QVERIFY(rig.until_frames(MessageType::LUDO_GAME_MOVE, 9));
    QCOMPARE(rig.peer->frames_of(MessageType::LUDO_GAME_MOVE).back().env.data.value("Move").toObject(),
             LudoRecords::move(5, 1, 1, 54, 72));
    QVERIFY(TestLoop::step_until([&] { return second->finished(); }, 4.0, 1.0 / 60));

    // The conclusion reaches the result panel (who won is read against the signed-in
    // account: the game manager's path shows the win and leaves with Continue).
    rig.peer->push(MessageType::GAME_CONCLUSION,
                   QJsonObject{{"GameId", "g1"}, {"WinnerId", ServiceRig::ME}, {"Reason", "NaturalWin"},
                               {"PlayerRewards", QJsonObject{{ServiceRig::ME, QJsonObject{{"XPEarned", 40}, {"CoinsEarned", 120}, {"GemsEarned", 2}}}}}});
    QVERIFY(TestLoop::wait_for([&] { return m->match_concluded(); }));
    auto *result = qobject_cast<WinLossPanel *>(UiParts::find_item(qobject_cast<QQuickItem *>(overlays), "WinLoss"));
    QVERIFY(result);
    QVERIFY(TestLoop::step_until([&] { return result->isVisible() && result->buttons_enabled(); }, 10.0, 1.0 / 60));

    // Nothing else was sent: the state request, the rolls, the rethrow, the moves, the
    // refused move, the two activations and the purchase.
    const QString move = QString::number(MessageType::LUDO_GAME_MOVE), act = QString::number(MessageType::LUDO_POWER_ACTIVATE);
    QCOMPARE(sent_types(*rig.peer, before_session),
             (QStringList{QString::number(MessageType::GET_GAME_STATE), move, QString::number(MessageType::RETHROW_DICE),
                          move, move, act, move, move, move, act, move, QString::number(MessageType::BUY_POWER), move, move}));
    holder.reset();
    DialogManager::stop();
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
    table.desc.seats[1].tracks = {26, -1, -1, -1};
    table.desc.seats[1].powers = {int(LudoPowerType::Shield)};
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
    // The pawns stand where the state has them and the dock holds the powers.
    auto *board = qobject_cast<LudoBoard *>(UiParts::find_path(UiParts::find_item(m, "Inner"), "Board"));
    LudoToken *pawn = board->get_token(1, 0);
    const QPointF cell26 = board->get_cell_center_local(board->get_cell_by_track_index(26));
    QVERIFY2(QLineF(pawn->position() + QPointF(pawn->width() / 2, pawn->height() / 2), cell26).length() < 1,
             qPrintable(QStringLiteral("%1,%2").arg(pawn->x()).arg(pawn->y())));
    QVERIFY(!UiParts::find_item(m->local_power_dock(), "Slot0")->property("isEmpty").toBool());
    for (const auto &l : log.lines())
        QVERIFY2(!l.text.contains("[ludo-dice] roll"), qPrintable(l.text));
    holder.reset();
    LudoMatchController::service_provider = nullptr;
    rig.stop();
}

QTEST_MAIN(TestLudoMatchLoopback)
#include "test_ludo_match_loopback.moc"
