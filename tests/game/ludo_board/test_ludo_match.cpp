/*
 * Drives the ludo match scene in a test window, playing the server's part by emitting the ludo
 * service's signals and calling the controller directly. Each test calls open(), which builds the
 * window, the service rig and the scene in that order and announces one fixed session; cleanup()
 * takes them down again. Results are read from the seat cards, the board, the dice and captured
 * log lines. Time moves by stepping the loop, so waits such as the 0.9 s dice rest are checked
 * from both sides.
 */
#include "core/dev_flags.h"
#include "core/frame_ticker.h"
#include "core/services/game_context.h"
#include "game/ludo/ludo_board.h"
#include "game/ludo/ludo_focus_controller.h"
#include "game/ludo/ludo_power_vfx.h"
#include "match/overlays/player_panel.h"
#include "game/ludo/ludo_match_controller.h"
#include "game/ludo/ludo_powers_fx.h"
#include "match/dice_throw/dice_throw.h"
#include "support/log_capture.h"
#include "support/service_rig.h"
#include "support/test_loop.h"
#include "support/window_fixture.h"

#include <QJsonArray>
#include <QTest>

namespace {

void frames(double seconds) { TestLoop::step(seconds, 1.0 / 60); }

// The classic match scene with its own seat cards, with or without the effects node.
QByteArray scene(bool with_fx)
{
    // The replacement below searches for the exact text "LudoMatch {", so the two strings must
    // change together. The handler it puts in finds the child named PowersFx and destroys it;
    // QML's destroy() takes effect later, not within the handler, so the loop has to run before
    // the node is gone.
    QByteArray qml = "import QtQuick\nimport Torva.Game.Ludo\nLudoMatch {}";
    if (!with_fx)
        qml.replace("LudoMatch {", "LudoMatch {\n    Component.onCompleted: { var fx = null; for (var i = 0; i < children.length; ++i) if (children[i].objectName === \"PowersFx\") fx = children[i]; if (fx) fx.destroy() }");
    return qml;
}

// Seat 1 is the local player, seat 2 another person, seats 3 and 4 bots with "AI_" ids. The tests
// use these seat numbers as colours, so reordering the players changes what they check.
QJsonObject session()
{
    return {{"GameId", "g1"},        {"Player1Id", "acc-1"},     {"Player1Name", "Sara"},
            {"Player2Id", "nima"},   {"Player2Name", "Nima"},    {"Player3Id", "AI_red"},
            {"Player3Name", "Bot R"}, {"Player4Id", "AI_green"}, {"Player4Name", "Bot G"}};
}

// Builds the inner GameState object. extra_bs is merged into BoardState, extra goes beside it at
// the top level; insert() overwrites, so either can replace a default. For example, BeadsToWin
// passed in extra sits next to BoardState, not in it.
QJsonObject state(int turn, bool needs_roll, QJsonObject extra_bs = {}, QJsonObject extra = {})
{
    QJsonObject bs{{"CurrentTurnColor", turn}, {"NeedsRoll", needs_roll}};
    for (auto it = extra_bs.begin(); it != extra_bs.end(); ++it)
        bs.insert(it.key(), it.value());
    QJsonObject s{{"BoardState", bs}, {"Game", QJsonObject{{"GameId", "g1"}}}};
    for (auto it = extra.begin(); it != extra.end(); ++it)
        s.insert(it.key(), it.value());
    return s;
}

} // namespace

class TestLudoMatch : public QObject
{
    Q_OBJECT
    std::unique_ptr<WindowFixture> w;
    std::unique_ptr<ServiceRig> rig;
    // Null until open() succeeds, and deleted by cleanup(), so dice() may only be called in
    // between.
    LudoMatchController *m = nullptr;
    DiceThrowBase *dice() { return m->physical_dice(); }

    void open(bool with_fx = true)
    {
        w = std::make_unique<WindowFixture>(720, 1280);
        rig = std::make_unique<ServiceRig>();
        QVERIFY(rig->start(false));
        // Set before the scene is made, so the controller finds a service whenever it first asks.
        // The lambda reads rig at call time.
        LudoMatchController::service_provider = [this] { return rig->ludo.get(); };
        m = qobject_cast<LudoMatchController *>(w->make(scene(with_fx), w->host));
        QVERIFY(m);
        TestLoop::pump(1);
        QVERIFY(m->seats());
        // Signals are not replayed, so the scene must exist and have had a loop turn before the
        // session is announced.
        emit rig->ludo->session_started(session());
        w->settle();
    }

private slots:
    void initTestCase() { TestLoop::init_test_env(); }
    void cleanup()
    {
        // The scene goes first, while its window and service still exist. Nulling the pointers
        // makes a second call harmless, which matters because one test calls cleanup() itself and
        // QtTest calls it again afterwards.
        delete m;
        m = nullptr;
        if (rig)
            rig->stop();
        rig.reset();
        w.reset();
        // The provider captured this object, so it must not stay set after the test.
        LudoMatchController::service_provider = nullptr;
    }

    void seats_board_and_rules();
    void landing_rect_and_die_size();
    void shield_rings_with_and_without_fx();
    void queued_rolls_follow_each_other();
    void expected_rolls_rattle_for_bots_only();
    void landing_cancels_a_waiting_rattle();
    void restore_lays_resting_dice();
    void spent_die_dims_and_recovers();
    void bad_updates_are_ignored();
    void no_auto_pilot_in_release();
    void focus_and_fallback_tints_reach_the_real_parts();
};

void TestLudoMatch::focus_and_fallback_tints_reach_the_real_parts()
{
    open();
    auto *board = qobject_cast<LudoBoard *>(UiParts::find_path(UiParts::find_item(m, "Inner"), "Board"));
    auto *blue = qobject_cast<PlayerPanel *>(m->panel_for(2));
    QVERIFY(board && blue);
    QQuickItem *roll = m->dice_button();
    QVERIFY(roll);
    // The focus dims the roll button and the unlit seats, and gives them back.
    LudoFocusController focus(board, m, nullptr);
    // Only seat 1 is lit, so blue, seat 2, dims. No frame is stepped before the checks: the dim
    // must apply at once.
    focus.enter_focus({}, {1});
    QCOMPARE(roll->property("tint").value<QColor>(), LudoFocusController::DIM);
    QCOMPARE(blue->modulate_color(), PlayerPanel::PANEL_DIM_COLOR);
    QCOMPARE(qobject_cast<PlayerPanel *>(m->panel_for(1))->modulate_color(), QColor(Qt::white));
    focus.exit_focus();
    QCOMPARE(roll->property("tint").value<QColor>(), QColor(Qt::white));
    QCOMPARE(blue->modulate_color(), QColor(Qt::white));

    // A fallback tint shows on the real card over its state and returns to white.
    QCOMPARE(LudoPowerVfx::modulate_of(blue), QVector4D(1, 1, 1, 1));
    LudoPowerVfx::play_freeze_vfx(blue);
    frames(0.1);
    // Caught 0.1 s into the effect. The tint must change the colour but leave the card opaque.
    const QColor mid = blue->modulate_color();
    QVERIFY2(mid != QColor(Qt::white) && mid.alphaF() == 1.0, qPrintable(mid.name(QColor::HexArgb)));
    frames(3.0);
    // modulate() is the tint alone, modulate_color() what the card shows once the tint and its dim
    // are combined; both must end white.
    QCOMPARE(blue->modulate(), QColor(Qt::white));
    QCOMPARE(blue->modulate_color(), QColor(Qt::white));
    // Over a dimmed card the tint multiplies the dim.
    blue->set_dimmed(true);
    blue->set_modulate(QColor::fromRgbF(0.5, 1, 1, 1));
    QVERIFY(std::abs(blue->modulate_color().redF() - PlayerPanel::PANEL_DIM_COLOR.redF() * 0.5) < 0.002);
    // An invalid colour is ignored and the earlier tint stays.
    blue->set_modulate(QColor());
    QCOMPARE(blue->modulate(), QColor::fromRgbF(0.5, 1, 1, 1));
}

void TestLudoMatch::seats_board_and_rules()
{
    open();
    QCOMPARE(m->my_color(), 1);
    QCOMPARE(m->local_panel(), UiParts::find_item(m, "PanelBottomLeft"));
    QCOMPARE(m->panel_for(3), UiParts::find_item(m, "PanelTopRight"));
    auto *board = qobject_cast<LudoBoard *>(UiParts::find_path(UiParts::find_item(m, "Inner"), "Board"));
    QVERIFY(board);
    QCOMPARE(board->rotation(), 90.0);
    QCOMPARE(m->_match_game_type(), QStringLiteral("ludo"));
    QCOMPARE(m->_rules_live(), QVariantMap());
    // Zero beads is not a usable rule and falls back to 4; a missing EntryRule reads as 0.
    emit rig->ludo->state_updated(QJsonObject{{"GameState", state(1, true, {}, {{"BeadsToWin", 0}})}});
    QCOMPARE(m->_rules_live(), (QVariantMap{{"BeadsToWin", 4}, {"EntryRule", 0}}));
    emit rig->ludo->state_updated(QJsonObject{{"GameState", state(1, true, {}, {{"BeadsToWin", 2}, {"EntryRule", 1}})}});
    QCOMPARE(m->_rules_live(), (QVariantMap{{"BeadsToWin", 2}, {"EntryRule", 1}}));
    QVERIFY(m->dice_button()->isVisible());
    // The top row of the turned board: the top fifteenth of its turned bounding box.
    const QRectF row = m->board_top_row();
    // united() returns the other rectangle when one is null, so the union starts at the first
    // cell, not at the origin.
    QRectF cells;
    for (LudoCell *c : board->all_cells())
        cells = cells.united(QRectF(c->position(), c->size()));
    const QRectF box = board->mapRectToScene(cells);
    QCOMPARE(row.topLeft(), box.topLeft());
    QCOMPARE(row.width(), box.width());
    QVERIFY(std::abs(row.height() - box.height() / 15) < 1e-6);
    QCOMPARE(m->_resolve_panel_by_sender_name("Nima"), m->panel_for(2));
    QCOMPARE(m->_emote_panels().size(), 4);
}

void TestLudoMatch::landing_rect_and_die_size()
{
    open();
    QQuickItem *inner = UiParts::find_item(m, "Inner");
    const QRectF r = inner->mapRectToScene(QRectF(0, 0, inner->width(), inner->height()));
    const double c = r.width() * LudoMatchController::BOARD_CELL_FRACTION;
    // One die gets a square three cells wide on the board's centre, two dice a width of five
    // cells.
    const QRectF one = m->_dice_landing_rect({4});
    QCOMPARE(one.center(), r.center());
    QVERIFY(std::abs(one.width() - 3 * c) < 1e-6 && std::abs(one.height() - 3 * c) < 1e-6);
    const QRectF two = m->_dice_landing_rect({4, 5});
    QVERIFY(std::abs(two.width() - 5 * c) < 1e-6);
    m->ludo_set_dice_count(2);
    // With no values given, the width follows the dice count set just before.
    QVERIFY(std::abs(m->_dice_landing_rect({}).width() - 5 * c) < 1e-6);
    QCOMPARE(dice()->die_px(), std::clamp(c * 1.12, 56.0, 110.0));
    // The die is 1.12 cells, held within 56 to 110. The lower limit applies up to a 50 px cell (56
    // / 1.12), the upper from about 98.2 px, and the two widths land beyond either end. The
    // landing rect call is what works out the size again.
    for (auto [w_px, die] : {std::pair{300.0, 56.0}, std::pair{2000.0, 110.0}}) {
        inner->setWidth(w_px);
        m->_dice_landing_rect({1});
        QCOMPARE(dice()->die_px(), die);
    }
    // The count is clamped to 1 or 2.
    m->ludo_set_dice_count(7);
    QCOMPARE(m->ludo_dice_count(), 2);
    m->ludo_set_dice_count(0);
    QCOMPARE(m->ludo_dice_count(), 1);
}

// With the effects node the shield shows there and the card's own ring stays off; without it the
// card shows the ring. RedPlayer is sent as an array, which must read as no shield.
void TestLudoMatch::shield_rings_with_and_without_fx()
{
    for (bool with_fx : {true, false}) {
        open(with_fx);
        auto *fx = qobject_cast<PowersFx *>(m->powers_fx());
        QCOMPARE(fx != nullptr, with_fx);
        emit rig->ludo->state_updated(QJsonObject{
            {"GameState", state(2, true, {{"BluePlayer", QJsonObject{{"HasShield", true}}}, {"RedPlayer", QJsonArray{}}})}});
        QQuickItem *blue = m->panel_for(2);
        if (with_fx) {
            QVERIFY(!blue->property("shield_shown").toBool());
            QVERIFY(fx->is_shield_armed(2));
            QVERIFY(!fx->is_shield_armed(3));
        } else {
            QVERIFY(blue->property("shield_shown").toBool());
            QVERIFY(!m->panel_for(3)->property("shield_shown").toBool());
        }
        cleanup();
    }
}

void TestLudoMatch::queued_rolls_follow_each_other()
{
    open();
    LogCapture log;
    m->ludo_land_roll(3, QList<int>{4}, false);
    QVERIFY(dice()->is_busy());
    // The first roll still holds the dice, so this one and the next wait in the queue.
    m->ludo_land_roll(4, QList<int>{2}, false);
    m->ludo_land_roll(2, QList<int>{6}, false);
    QCOMPARE(m->queued_roll_count(), 2);
    m->ludo_release_dice();
    QVERIFY(TestLoop::step_until([&] { return m->queued_roll_count() == 1; }, 6.0, 1.0 / 60));
    QVERIFY(dice()->is_busy());
    QVERIFY(TestLoop::step_until([&] { return m->queued_roll_count() == 0; }, 6.0, 1.0 / 60));
    QVERIFY(TestLoop::step_until([&] { return !dice()->is_busy(); }, 6.0, 1.0 / 60));
    QCOMPARE(dice()->values(), QList<int>{6});
    // Released during the queue: the dice fade 0.9 s after the last one lands.
    frames(0.8);
    QVERIFY(dice()->phase() != DiceThrowBase::FADING && dice()->phase() != DiceThrowBase::IDLE);
    // 0.8 s was short of the 0.9 s wait; 1.3 s in total is past it. Idle also passes, since the
    // fade may already be over.
    frames(0.5);
    QVERIFY(dice()->phase() == DiceThrowBase::FADING || dice()->phase() == DiceThrowBase::IDLE);
    int rolls = 0;
    for (const auto &l : log.lines())
        rolls += l.text.contains("[ludo-dice] roll color=");
    QCOMPARE(rolls, 3);
}

void TestLudoMatch::expected_rolls_rattle_for_bots_only()
{
    open();
    m->ludo_expect_roll(2, 1); // Nima is a person
    QVERIFY(!dice()->is_anticipating());
    m->ludo_expect_roll(3, 2); // a bot, nothing resting: at once
    QVERIFY(dice()->is_anticipating());
    QCOMPARE(m->ludo_dice_count(), 2);
    m->ludo_land_roll(3, QList<int>{3, 5}, false);
    QVERIFY(TestLoop::step_until([&] { return !dice()->is_busy(); }, 6.0, 1.0 / 60));
    // Dice resting: the next bot's rattle waits until they have rested 0.9 s.
    m->ludo_expect_roll(4, 1);
    QVERIFY(!dice()->is_anticipating());
    frames(0.6);
    QVERIFY(!dice()->is_anticipating());
    // 0.6 s plus 0.4 s makes 1.0 s, just past the rest time.
    frames(0.4);
    QVERIFY(dice()->is_anticipating());
}

void TestLudoMatch::landing_cancels_a_waiting_rattle()
{
    open();
    m->ludo_land_roll(3, QList<int>{1}, false);
    QVERIFY(TestLoop::step_until([&] { return !dice()->is_busy(); }, 6.0, 1.0 / 60));
    m->ludo_expect_roll(4, 1);
    // Read after the expectation, so the difference below comes from the landing alone.
    const int serial = m->expect_serial();
    m->ludo_land_roll(4, QList<int>{5}, false);
    QCOMPARE(m->expect_serial(), serial + 1);
    QVERIFY(TestLoop::step_until([&] { return !dice()->is_busy(); }, 6.0, 1.0 / 60));
    // Longer than the 0.9 s rest, so a rattle still waiting would have started by now.
    frames(1.0);
    QVERIFY(!dice()->is_anticipating());
}

void TestLudoMatch::restore_lays_resting_dice()
{
    open();
    LogCapture log;
    m->ludo_show_roll_at_rest(QList<int>{2, 6});
    QCOMPARE(dice()->values(), (QList<int>{2, 6}));
    // Shown at once; the dice player holds a laid roll a moment before it counts as resting.
    frames(0.35);
    QVERIFY(!dice()->is_busy());
    // Laid, not thrown: no roll was logged.
    for (const auto &l : log.lines())
        QVERIFY(!l.text.contains("[ludo-dice] roll"));
    QCOMPARE(m->ludo_dice_count(), 2);
    // Already shown: a second call does nothing.
    m->ludo_show_roll_at_rest(QList<int>{4});
    QCOMPARE(dice()->values(), (QList<int>{2, 6}));
}

void TestLudoMatch::spent_die_dims_and_recovers()
{
    open();
    m->ludo_show_roll_at_rest(QList<int>{2, 6});
    // 5 is on neither die; the 6, at index 1, is the one that dims, and the 2 stays bright.
    m->ludo_mark_die_spent(5);
    frames(0.3);
    QVERIFY(std::abs(dice()->get_die_dim(1) - 0.62) < 0.01);
    QCOMPARE(dice()->get_die_dim(0), 0.0);
    m->ludo_land_roll(1, QList<int>{3, 3}, false);
    // A new roll clears the dim at once, with no frame stepped.
    QCOMPARE(dice()->get_die_dim(1), 0.0);
}

void TestLudoMatch::bad_updates_are_ignored()
{
    open();
    // A GameState that is not an object is dropped whole, so no state is stored.
    emit rig->ludo->state_updated(QJsonObject{{"GameState", 5}});
    QVERIFY(!m->has_latest_state());
    // An object is accepted even with wrong types inside. Turn 9 is no seat's colour, so the roll
    // button stays hidden although a roll is due.
    emit rig->ludo->state_updated(QJsonObject{{"GameState", state(9, true, {{"YellowPlayer", "x"}}, {{"Timing", "soon"}})}});
    QVERIFY(m->has_latest_state());
    QVERIFY(!m->dice_button()->isVisible());
}

void TestLudoMatch::no_auto_pilot_in_release()
{
    DevFlags::reset_for_test({}, false);
    open();
    // The local player's turn with a roll due, so there is something an auto pilot could act on.
    emit rig->ludo->state_updated(QJsonObject{{"GameState", state(1, true)}});
    m->set_auto_pilot(true);
    QCOMPARE(int(m->pending_action()), int(LudoMatchController::AutoPilotAction::None));
    // The flags outlive this test, and another test runs after it.
    DevFlags::reset_for_test({}, true);
}

QTEST_MAIN(TestLudoMatch)
#include "test_ludo_match.moc"
