// The whole living ludo match on loopback, after a real sign-in: the game manager keeps the
// four-seat session start, the match-scene table picks the living scene (packaged, switched
// on by default), and the classic match's road is played on the living board with the
// plaque cards: a rethrow for gems, a piece out of its yard, a bot's roll, DoubleDice, a
// capture sending a piece home, Thief from a slot chosen on a plaque card, three sixes, a
// purchase, the winning-move question withdrawn by a new state and then confirmed, the
// second piece home and the conclusion. Every intent is checked as the server received it,
// nothing else is sent, and the result shows only after the board's last animation.

#include "../../singletons/gm_signed_in_home.h"
#include "core/services/ludo_game_service.h"
#include "core/services/match_toast.h"
#include "core/services/player_state.h"
#include "living/ludo/ludo_living.h"
#include "living/player_panel_plaque.h"
#include "match/gem_actions_config.h"
#include "match/ludo_power_catalog.h"
#include "match/match_scenes.h"
#include "match/overlays/player_panel.h"
#include "match/overlays/win_loss_panel.h"
#include "match/powers/buy_power_popup.h"
#include "match/powers/local_power_dock.h"
#include "shared/ui/dialogs/dialog_manager.h"
#include "shared/ui/navigation/routes.h"
#include "shared/ui/navigation/scene_router.h"
#include "shared/ui/ui_tree.h"
#include "support/ludo_road.h"
#include "support/ludo_table.h"
#include "support/window_fixture.h"

#include "ludo_match_living_rig.h"

#include <QJsonArray>
#include <QTest>

namespace {
constexpr double FRAME = 1.0 / 60;
using SentIntents::expect_intent;
} // namespace

class TestLudoLivingMatch : public QObject
{
    Q_OBJECT
private slots:
    void initTestCase() { TestLoop::init_test_env(); }
    void whole_match_after_sign_in();
};

void TestLudoLivingMatch::whole_match_after_sign_in()
{
    GmFixture f;
    QVERIFY(f.start());
    MatchControllerBase::install();
    match_scenes::install();
    WindowFixture w(720, 1280);
    QVERIFY(sign_in_at_home(f, w));
    const QString me = f.gm->MyAccountId;
    f.gm->PlayerState->apply_balance(100, 50);

    LudoTable table(*f.server);
    table.desc.seats[1].id = me;
    table.desc.beads = 2;
    table.desc.entry = 1;
    table.desc.pity = 3;
    table.rolls = {3, 6};
    table.offer_for_roll = [](LudoRecords::Desc &d, int value) {
        if (value == 6)
            LudoRecords::offer(d, LudoRecords::move(1, 1, 0, -1, 26));
    };
    // Blue's first piece waits on 34 for a capture.
    table.desc.seats[2].tracks = {34, -1, -1, -1};
    table.session_extra = QJsonObject{{"Player1Id", me}, {"Player1Name", "Sara"}, {"Player2Name", "Nima"}};
    const int before = int(f.server->frames().size());
    f.server->push(MessageType::MATCH_FOUND, QJsonObject{{"GameId", "g1"}, {"GameType", "Ludo"}});
    table.start_session();
    QVERIFY(TestLoop::wait_for([&] { return f.gm->Ludo->is_in_game() && !f.gm->PendingSessionStart.isEmpty(); }));

    // The table picks the living scene; the waiting room opens it.
    const QJsonObject start = f.gm->take_pending_session_start();
    const QString path = GameManager::path_for(start.value("GameType").toString());
    QCOMPARE(path, routes::LUDO_MATCH_LIVING);
    QVERIFY(SceneRouter::change_scene(w.window.data(), path));
    auto *m = qobject_cast<LudoLivingMatchController *>(UiTree::current_screen(w.window));
    QVERIFY(m);
    QVERIFY(TestLoop::wait_for([&] { return m->has_latest_state() && m->seated(); }));
    GemActionsConfig::enabled = true;
    auto *game = m->findChild<LudoLivingGameController *>();
    QVERIFY(game);
    QStringList toasts;
    MatchToast::sink = [&toasts](const QString &text, int type) {
        toasts << text;
        MatchControllerBase::match_toast(text, type);
    };
    // Yellow bottom left on a yellow board; the plaque cards clockwise from it.
    QCOMPARE(m->my_color(), 1);
    LudoLiving *board = m->board();
    QCOMPARE(board->local_seat(), QStringLiteral("yellow"));
    QCOMPARE(m->boards_made(), 1);
    auto card = [&](const char *name) { return qobject_cast<PlayerPanel *>(UiParts::find_item(m, name)); };
    QCOMPARE(card("PanelBottomLeft")->player_id(), me);
    QCOMPARE(card("PanelBottomRight")->player_id(), QStringLiteral("p2"));
    for (const char *name : {"PanelBottomLeft", "PanelTopLeft", "PanelTopRight", "PanelBottomRight"})
        QVERIFY2(qobject_cast<PlayerPanelPlaque *>(card(name)), name);
    QQuickItem *overlays = UiParts::find_item(m, "Overlays");
    QVERIFY(overlays);
    auto *prompt = qobject_cast<QQuickItem *>(UiParts::find_unique(overlays, QStringLiteral("DiceThrow")));
    QVERIFY(prompt);
    QQuickItem *throw_button = UiParts::find_item(prompt, "ThrowButton");
    QVERIFY(throw_button);
    // The prompt up and done moving in.
    auto prompt_up = [&] {
        const auto up = [&] {
            return board->is_settled() && prompt->isVisible() && prompt->property("prompt_shown").toBool() && throw_button->isVisible();
        };
        for (int tries = 0; tries < 4; ++tries) {
            if (!TestLoop::step_until(up, 8.0, FRAME))
                return false;
            TestLoop::step(0.5, FRAME);
            if (up())
                return true;
        }
        return false;
    };
    auto moves_sent = [&] { return int(f.server->frames_of(MessageType::LUDO_GAME_MOVE).size()); };
    auto last_of = [&](int type) { return f.server->frames_of(type).back().env.data; };
    auto until = [&](int type, int n) { return TestLoop::wait_for([&] { return int(f.server->frames_of(type).size()) >= n; }); };
    // A piece of the local seat tapped where the board draws it.
    auto tap_piece = [&](int idx) {
        QVERIFY(TestLoop::step_until([&] { return board->is_settled() && board->phase_name() == LivingBoard::CHOOSE; }, 8.0, FRAME));
        w.settle();
        const QPointF at = board->piece_rect(QStringLiteral("yellow"), idx).center();
        QTest::mouseClick(w.window, Qt::LeftButton, {}, at.toPoint());
    };
    auto roll_of = [&](const QList<int> &values) {
        return TestLoop::step_until([&] { return m->physical_dice()->values() == values && !m->physical_dice()->is_busy(); }, 6.0, FRAME);
    };
    // A roll from the prompt, the n-th move intent, the dice down showing `values`.
    auto roll_from_prompt = [&](int n, const QList<int> &values) {
        return prompt_up() && (w.click(throw_button), until(MessageType::LUDO_GAME_MOVE, n)) && roll_of(values);
    };

    // A roll from the prompt once the board has shown the start.
    QVERIFY(prompt_up());
    w.click(throw_button);
    QVERIFY(until(MessageType::LUDO_GAME_MOVE, 1));
    expect_intent(last_of(MessageType::LUDO_GAME_MOVE),
                  {{"GameId", "g1"}, {"PlayerId", me}, {"Move", QJsonObject{{"MoveType", 0}, {"PlayerColor", 1}}}}, "MoveTimestamp");
    QVERIFY(roll_of({3}));
    // A rethrow for gems locks the board until its state; the six brings a piece out.
    QQuickItem *rethrow = UiParts::find_item(m, "ButtonGemRethrow");
    QVERIFY(TestLoop::wait_for([&] { return rethrow->isVisible(); }));
    QMetaObject::invokeMethod(rethrow, "pressed");
    QVERIFY(board->is_locked());
    QVERIFY(until(MessageType::RETHROW_DICE, 1));
    expect_intent(last_of(MessageType::RETHROW_DICE), {{"GameId", "g1"}, {"PlayerId", me}}, "Timestamp");
    QVERIFY(roll_of({6}));
    tap_piece(0);
    QVERIFY(until(MessageType::LUDO_GAME_MOVE, 2));
    expect_intent(last_of(MessageType::LUDO_GAME_MOVE), {{"GameId", "g1"}, {"PlayerId", me}, {"Move", LudoRecords::move(1, 1, 0, -1, 26)}},
                  "MoveTimestamp");
    QVERIFY(TestLoop::step_until([&] { return board->positions().value("yellow").value(0) == LudoLiving::_step_of("yellow", 26) && board->is_settled(); }, 8.0, FRAME));

    // A bot's turn: its rattle once the dice have rested, its roll thrown from its card and
    // reported to the board when it lands.
    table.desc.turn = 3;
    table.desc.needs_roll = 1;
    table.desc.dice = 0;
    table.desc.pending.clear();
    table.push_state();
    QVERIFY(TestLoop::step_until([&] { return m->physical_dice()->is_anticipating(); }, 4.0, FRAME));
    table.desc.needs_roll = 0;
    table.desc.dice = 4;
    table.desc.pending = {4};
    table.push_state();
    QVERIFY(roll_of({4}));
    QCOMPARE(m->physical_dice()->speed(), LudoMatchController::OPPONENT_THROW_SPEED);
    QVERIFY(TestLoop::step_until([&] { return board->is_settled(); }, 4.0, FRAME));

    // DoubleDice from the prompt's power row before the roll: one activation, two dice.
    table.desc.turn = 1;
    table.desc.needs_roll = 1;
    table.desc.dice = 0;
    table.desc.pending.clear();
    table.desc.seats[1].powers = {int(LudoPowerType::DoubleDice)};
    table.push_state();
    QVERIFY(prompt_up());
    QQuickItem *prompt_slot0 = UiParts::find_item(prompt, "Slots")->childItems().value(0);
    QVERIFY(TestLoop::step_until([&] { return prompt_slot0->isVisible(); }, 2.0, FRAME));
    table.next_event = LudoRecords::power_event(1, 0, int(LudoPowerType::DoubleDice));
    table.apply_activation = [](LudoRecords::Desc &d, const QJsonObject &) {
        d.double_dice = true;
        d.seats[1].powers.clear();
    };
    w.click(prompt_slot0);
    QVERIFY(until(MessageType::LUDO_POWER_ACTIVATE, 1));
    expect_intent(last_of(MessageType::LUDO_POWER_ACTIVATE),
                  {{"GameId", "g1"}, {"PlayerId", me},
                   {"Activation", QJsonObject{{"ActivatingColor", 1}, {"PowerType", int(LudoPowerType::DoubleDice)}}}},
                  "Timestamp");
    LudoRoad::capture_after_double(table);
    QVERIFY(TestLoop::wait_for([&] { return toasts.contains(QStringLiteral("تاس دوبل فعال شد")); }));
    QVERIFY(roll_from_prompt(3, {3, 5}));
    // The three first, then the five onto Blue's piece on 34, which is knocked home.
    tap_piece(0);
    QVERIFY(until(MessageType::LUDO_GAME_MOVE, 4));
    QCOMPARE(last_of(MessageType::LUDO_GAME_MOVE).value("Move").toObject(), LudoRecords::move(2, 1, 0, 26, 29));
    tap_piece(0);
    QVERIFY(until(MessageType::LUDO_GAME_MOVE, 5));
    QCOMPARE(last_of(MessageType::LUDO_GAME_MOVE).value("Move").toObject(), LudoRecords::move(2, 1, 0, 29, 34));
    QVERIFY(TestLoop::step_until([&] { return board->positions().value("blue").value(0) == -1 && board->is_settled(); }, 10.0, FRAME));
    QCOMPARE(board->positions().value("yellow").value(0), LudoLiving::_step_of("yellow", 34));

    // Thief from Blue's second slot, chosen by a press on Blue's plaque card beside it.
    LudoRoad::thief_from_blue(table);
    table.push_state();
    QVERIFY(prompt_up());
    QVERIFY(TestLoop::step_until([&] { return prompt_slot0->isVisible(); }, 2.0, FRAME));
    w.click(prompt_slot0);
    PlayerPanel *blue = card("PanelBottomRight");
    QVERIFY(TestLoop::wait_for([&] { return blue->targetable(); }));
    QCOMPARE(board->target_kind(), LivingBoard::FOE);
    QQuickItem *well = blue->get_power_slot(1);
    const QRectF well_box = well->mapRectToScene(QRectF(0, 0, well->width(), well->height()));
    w.settle();
    // Just above the well: the card's target overlay takes the press, the well is meant.
    QTest::mouseClick(w.window, Qt::LeftButton, {}, QPointF(well_box.center().x(), well_box.top() - 3).toPoint());
    QVERIFY(until(MessageType::LUDO_POWER_ACTIVATE, 2));
    expect_intent(last_of(MessageType::LUDO_POWER_ACTIVATE),
                  {{"GameId", "g1"}, {"PlayerId", me},
                   {"Activation", LudoRoad::thief_activation()}},
                  "Timestamp");
    QVERIFY(TestLoop::wait_for([&] { return toasts.contains(QStringLiteral("پاور حریف دزدیده شد")); }));

    // Three sixes: the third roll of six burns the turn.
    LudoRoad::three_sixes(table);
    table.push_state();
    QVERIFY(prompt_up());
    w.click(throw_button);
    QVERIFY(until(MessageType::LUDO_GAME_MOVE, 6));
    QCOMPARE(last_of(MessageType::LUDO_GAME_MOVE).value("Move").toObject(), (QJsonObject{{"MoveType", 0}, {"PlayerColor", 1}}));
    QVERIFY(TestLoop::wait_for([&] { return toasts.contains(QStringLiteral("سه\u200Cتا شیش! این نوبت سوخت")); }));

    // A purchase from the dock's gem button while Blue is to play.
    LocalPowerDock *dock = m->local_power_dock();
    QVERIFY(dock);
    QQuickItem *buy = UiParts::find_item(dock, "BuyButton");
    QVERIFY(TestLoop::step_until([&] { return buy->isVisible() && !prompt->isVisible(); }, 3.0, FRAME));
    QVERIFY(LudoRoad::buy_power(w, m, buy, int(LudoPowerType::Shield)));
    QVERIFY(until(MessageType::BUY_POWER, 1));
    expect_intent(last_of(MessageType::BUY_POWER), {{"GameId", "g1"}, {"PlayerId", me}, {"PowerType", int(LudoPowerType::Shield)}},
                  "Timestamp");
    QVERIFY(TestLoop::wait_for([&] { return !UiParts::find_item(dock, "Slot1")->property("isEmpty").toBool(); }));

    // The winning move: one piece home already, a three brings the second in. Choosing the
    // other piece asks; a new state withdraws the question and nothing is sent.
    LudoRoad::win_in_reach(table);
    table.rolls = {3, 3};
    QVERIFY(roll_from_prompt(7, {3}));
    QVERIFY(TestLoop::wait_for([&] { return m->win_alert_bar()->isVisible(); }));
    tap_piece(0);
    QVERIFY(TestLoop::wait_for([&] { return game->question_open(); }));
    QCOMPARE(UiParts::find_item(game->question(), "LeftButton")->property("text").toString(), LudoGameController::WIN_ASK_NO);
    table.push_state();
    QVERIFY(TestLoop::wait_for([&] { return !game->question_open(); }));
    TestLoop::step(0.5, FRAME);
    QCOMPARE(moves_sent(), 7);
    // The turn begins again (the guard re-armed): this time the question is confirmed.
    table.desc.needs_roll = 1;
    table.desc.dice = 0;
    table.desc.pending.clear();
    table.desc.moves = QJsonObject();
    table.push_state();
    table.apply_move = [](LudoRecords::Desc &d, const QJsonObject &mv) {
        d.seats[1].tracks[mv.value("TokenIndex").toInt()] = mv.value("ToTrackIndex").toInt();
        d.moves = QJsonObject();
        d.pending.clear();
        d.dice = 0;
        d.needs_roll = 1;
        if (mv.value("MoveType").toInt() == 5) {
            d.seats[1].in_home = 2;
            d.seats[1].won = true;
        }
    };
    table.offer_for_roll = [](LudoRecords::Desc &d, int) {
        if (d.seats[1].tracks[0] == 34)
            LudoRecords::offer(d, LudoRecords::move(2, 1, 0, 34, 37));
        LudoRecords::offer(d, LudoRecords::move(5, 1, 1, 54, 72));
    };
    QVERIFY(roll_from_prompt(8, {3}));
    tap_piece(0);
    QVERIFY(TestLoop::wait_for([&] { return game->question_open(); }));
    w.click(UiParts::find_item(game->question(), "RightButton"));
    QVERIFY(until(MessageType::LUDO_GAME_MOVE, 9));
    QCOMPARE(last_of(MessageType::LUDO_GAME_MOVE).value("Move").toObject(), LudoRecords::move(2, 1, 0, 34, 37));
    // The second piece home on the next three.
    table.rolls = {3};
    QVERIFY(roll_from_prompt(10, {3}));
    tap_piece(1);
    QVERIFY(until(MessageType::LUDO_GAME_MOVE, 11));
    QCOMPARE(last_of(MessageType::LUDO_GAME_MOVE).value("Move").toObject(), LudoRecords::move(5, 1, 1, 54, 72));

    // The conclusion while the board still walks the piece home: the result waits for it.
    auto *result = m->findChild<WinLossPanel *>(QStringLiteral("WinLoss"));
    QVERIFY(result);
    bool settled_at_result = false, result_seen = false;
    QObject::connect(result, &QQuickItem::visibleChanged, m, [&] {
        if (result->isVisible() && !result_seen) {
            result_seen = true;
            settled_at_result = board->is_settled();
        }
    });
    f.server->push(MessageType::GAME_CONCLUSION,
                   QJsonObject{{"GameId", "g1"}, {"WinnerId", me}, {"Reason", "NaturalWin"},
                               {"PlayerRewards", QJsonObject{{me, QJsonObject{{"XPEarned", 40}, {"CoinsEarned", 120}}}}}});
    QVERIFY(TestLoop::wait_for([&] { return m->match_concluded(); }));
    QVERIFY(!board->input_enabled());
    QVERIFY(TestLoop::step_until([&] { return result->isVisible() && result->buttons_enabled(); }, 15.0, FRAME));
    QVERIFY(settled_at_result);
    QCOMPARE(result->outcome(), QStringLiteral("win"));
    QCOMPARE(result->hero_seat(), QStringLiteral("yellow"));
    QCOMPARE(board->positions().value("yellow").value(1), LudoLiving::HOME);

    // Of the game's messages: the state request, the rolls, the rethrow, the moves, the two
    // activations and the purchase, nothing else.
    QStringList game_frames;
    const auto &frames = f.server->frames();
    for (size_t i = size_t(before); i < frames.size(); ++i)
        if (frames[i].env.data.value("GameId").toString() == u"g1")
            game_frames << QString::number(frames[i].env.type);
    const QString mv = QString::number(MessageType::LUDO_GAME_MOVE), act = QString::number(MessageType::LUDO_POWER_ACTIVATE);
    QCOMPARE(game_frames, (QStringList{QString::number(MessageType::GET_GAME_STATE), mv, QString::number(MessageType::RETHROW_DICE),
                                       mv, act, mv, mv, mv, act, mv, QString::number(MessageType::BUY_POWER), mv, mv, mv, mv, mv}));
    MatchToast::sink = nullptr;
    GemActionsConfig::enabled = false;
    DialogManager::stop();
    f.stop();
}

QTEST_MAIN(TestLudoLivingMatch)
#include "test_ludo_living_match.moc"
