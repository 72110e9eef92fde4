/*
 * Plays Ludo turns against a controller that is wired to a real service and a scripted peer, and
 * checks what the player's taps send and which toasts appear. Each case describes a board with a
 * Desc, pushes it from the peer as a session start or an update, waits until the service has
 * announced it, then calls the controller's tap handlers. Outgoing moves and power activations are
 * read back from the peer's received frames, and toasts are caught by a sink. The window, service
 * rig and controller are set up before each data row and taken down after it, so no selection,
 * targeting or toast carries over.
 */
#include "core/network/message_type.h"
#include "core/services/match_toast.h"
#include "game/ludo/ludo_game_controller.h"
#include "match/ludo_power_catalog.h"
#include "shared/ui/dialogs/dialog_manager.h"
#include "shared/ui/ui_parts.h"
#include "support/log_capture.h"
#include "support/ludo_records.h"
#include "support/service_rig.h"
#include "support/window_fixture.h"

#include <QJsonDocument>
#include <QtQml/qqmlextensionplugin.h>

// Statically linked QML plugins must be imported by name in the executable, or their types are not
// there when the dialogs are loaded.
Q_IMPORT_QML_PLUGIN(Torva_UiPlugin)
Q_IMPORT_QML_PLUGIN(Torva_Ui_DialogsPlugin)

using namespace LudoGameState;
using LudoRecords::Desc;
using LudoRecords::move;

namespace {

// The controller as the scene's subclasses see it: the board is there and the local
// colour is known (the match controller's seating is not part of these cases).
class Ctrl : public LudoGameController
{
public:
    // Plain public fields, so a case can change the local colour while a game runs.
    // announcements_once starts with None and switches to Yellow later.
    int me = Yellow;
    bool board = true;
    using LudoGameController::_power_usable_now;
    using LudoGameController::_thief_target_colors;
    using LudoGameController::_on_opponent_panel_clicked;

protected:
    bool _has_board() const override { return board; }
    int _my_color() const override { return me; }
};

// One toast as it was handed to the sink, with the type number the event cases compare.
struct Toast
{
    QString text;
    int type;
};

// QJsonObject keeps its keys sorted, so two objects with equal content give the same text whatever
// order they were filled in. A mismatch then prints as readable JSON.
QString compact(const QJsonObject &o)
{
    return QString::fromUtf8(QJsonDocument(o).toJson(QJsonDocument::Compact));
}

} // namespace

// Qt Test pairs each slot with its _data slot and runs init() and cleanup() around every row, so
// the fields below are fresh for each row.
class TestLudoGameController : public QObject
{
    Q_OBJECT
private slots:
    void initTestCase() { TestLoop::init_test_env(); }
    void init();
    void cleanup();

    void own_token_then_lit_cell_sends_the_offered_move();
    void taps_that_send_nothing_data();
    void taps_that_send_nothing();
    void opponent_on_a_destination_sends_its_move();
    void another_colours_home_is_not_ours();
    void error_after_a_move_changes_nothing();
    void guard_asks_once_per_roll();
    void guard_never_for_the_winning_move();
    void stale_question_is_closed_by_a_state();
    void unused_dice_toast_data();
    void unused_dice_toast();
    void announcements_once();
    void pity_countdown();
    void three_sixes_and_free_start();

    void usable_now_data();
    void usable_now();
    void steal_rule_data();
    void steal_rule();
    void activation_data();
    void activation();
    void refusals_data();
    void refusals();
    void second_tap_cancels_and_state_ends_targeting();
    void shield_sends_nothing();
    void thief_refused_slot_keeps_targeting();

    void power_event_toasts_data();
    void power_event_toasts();
    void repeated_event_handled_once();
    void gained_power_feedback();

    void bad_input_data();
    void bad_input();

private:
    void start_game(const QJsonObject &state);
    void push_state(const QJsonObject &state);
    QList<QJsonObject> sent(int type) const;
    QStringList toast_texts() const;

    std::unique_ptr<WindowFixture> ui;
    ServiceRig rig;
    std::unique_ptr<Ctrl> ctrl;
    QList<Toast> toasts;
    // Counts sessions started and states updated. The helpers wait for it to grow, which tells
    // them that the pushed message has gone through the service.
    int applied = 0;
};

// The order matters: the dialog manager needs the window, and the controller needs the started
// rig's service.
void TestLudoGameController::init()
{
    ui = std::make_unique<WindowFixture>();
    QVERIFY(DialogManager::start(ui->window));
    QVERIFY(rig.start());
    ctrl = std::make_unique<Ctrl>();
    ctrl->set_service(rig.ludo.get());
    toasts.clear();
    // Replaces the toast output with a list, so texts and types can be checked without looking at
    // the screen.
    MatchToast::sink = [this](const QString &m, int t) { toasts.append({m, t}); };
    applied = 0;
    // Connected after set_service, because Qt runs direct connections in the order they were made.
    // When the counter grows, slots the controller connected to the same signal before it have
    // already run.
    connect(rig.ludo.get(), &LudoGameService::state_updated, this, [this] { ++applied; });
    connect(rig.ludo.get(), &LudoGameService::session_started, this, [this] { ++applied; });
}

// Takes things down in reverse. The sink goes first because its lambda holds this object, and the
// controller goes before the rig whose service it was given.
void TestLudoGameController::cleanup()
{
    MatchToast::sink = nullptr;
    ctrl.reset();
    rig.stop();
    DialogManager::stop();
    ui.reset();
}

void TestLudoGameController::start_game(const QJsonObject &state)
{
    // The count is taken before the push. Taken afterwards, it could already include the new state
    // and the wait would never end in success.
    const int before = applied;
    rig.peer->push(MessageType::LUDO_SESSION_START, LudoRecords::session_start(QStringLiteral("g1"), state));
    QVERIFY(TestLoop::wait_for([&] { return applied > before; }));
    // Toasts caused by the first state are dropped, so a case sees only what it provokes itself.
    // Cases about those first toasts can't use this helper.
    toasts.clear();
}

// Unlike start_game, this keeps the toasts, since many cases check what the update itself shows.
void TestLudoGameController::push_state(const QJsonObject &state)
{
    const int before = applied;
    rig.peer->push(MessageType::LUDO_STATE_UPDATE, LudoRecords::update(state));
    QVERIFY(TestLoop::wait_for([&] { return applied > before; }));
}

// Returns the data of all frames of one type the peer has received so far, oldest first. The list
// is not emptied between calls, so a later check in the same case counts earlier moves too.
QList<QJsonObject> TestLudoGameController::sent(int type) const
{
    // Gives frames time to reach the peer. Without it a check that nothing was sent could pass
    // simply because it looked too early.
    TestLoop::pump(20);
    QList<QJsonObject> out;
    for (const auto &f : rig.peer->frames_of(type))
        out.append(f.env.data);
    return out;
}

QStringList TestLudoGameController::toast_texts() const
{
    QStringList out;
    for (const Toast &t : toasts)
        out << t.text;
    return out;
}

namespace {

// Yellow (local, start 26) after a 6: token 0 may start, token 2 may move 30 -> 36.
Desc after_a_six()
{
    Desc d = LudoRecords::four_seats();
    d.turn = Yellow;
    d.needs_roll = 0;
    d.dice = 6;
    d.seats[Yellow].tracks = {-1, -1, 30, -1};
    // Blue stands on the cell that Yellow's token 2 can reach, so the same board also serves the
    // case of tapping an opponent on a destination.
    d.seats[Blue].tracks = {36, -1, -1, -1};
    LudoRecords::offer(d, move(StartToken, Yellow, 0, -1, 26));
    // The MoveId exists only in the offered record. Finding "m7" in a sent move shows that the
    // server's own move was sent back and not one rebuilt from the tap.
    LudoRecords::offer(d, move(MoveOnTrack, Yellow, 2, 30, 36, {{"MoveId", "m7"}}));
    return d;
}

// Yellow with BeadsToWin 2 and one token home: token 1 can win, token 2 can move.
Desc with_a_win()
{
    Desc d = LudoRecords::four_seats();
    d.turn = Yellow;
    d.needs_roll = 0;
    d.dice = 4;
    // Two tokens have to get home and one is there already at 72, so moving token 1 from 68 to 72
    // wins. The other two offers leave that win unused, which is what triggers the question.
    d.beads = 2;
    d.seats[Yellow].in_home = 1;
    d.seats[Yellow].tracks = {72, 68, 30, -1};
    LudoRecords::offer(d, move(EnterHome, Yellow, 1, 68, 72));
    LudoRecords::offer(d, move(MoveOnTrack, Yellow, 2, 30, 34));
    LudoRecords::offer(d, move(MoveOnTrack, Yellow, 3, 26, 30));
    return d;
}

} // namespace

// The basic path: the first tap selects a token, the second picks one of its offered destinations,
// and one message goes out.
void TestLudoGameController::own_token_then_lit_cell_sends_the_offered_move()
{
    start_game(LudoRecords::state(after_a_six()));
    ctrl->_on_token_tapped(Yellow, 2);
    QCOMPARE(ctrl->selected_token().index, 2);
    ctrl->_on_cell_tapped(36);
    const QList<QJsonObject> moves = sent(MessageType::LUDO_GAME_MOVE);
    QCOMPARE(moves.size(), 1);
    const QJsonObject data = moves.first();
    // keys() returns sorted names, so the expected list has to be alphabetical. Comparing the
    // whole list also catches extra fields.
    QCOMPARE(QStringList(data.keys()), (QStringList{"GameId", "Move", "MoveTimestamp", "PlayerId"}));
    QCOMPARE(data.value("GameId").toString(), QStringLiteral("g1"));
    QCOMPARE(data.value("PlayerId").toString(), ServiceRig::ME);
    QCOMPARE(compact(data.value("Move").toObject()),
             compact(move(MoveOnTrack, Yellow, 2, 30, 36, {{"MoveId", "m7"}})));
    // Sending ends the selection; -1 means no token is selected.
    QCOMPARE(ctrl->selected_token().index, -1);
    QVERIFY(sent(MessageType::LUDO_POWER_ACTIVATE).isEmpty());
    QVERIFY(toasts.isEmpty());
}

// Each row changes one thing in a sequence that otherwise sends a move: token 2, then cell 36, on
// Yellow's turn with the roll done.
void TestLudoGameController::taps_that_send_nothing_data()
{
    QTest::addColumn<int>("turn");
    QTest::addColumn<int>("needs_roll");
    QTest::addColumn<int>("token");
    QTest::addColumn<int>("cell");
    QTest::addColumn<QString>("toast");
    QTest::newRow("unlit cell") << int(Yellow) << 0 << 2 << 40 << "";
    QTest::newRow("off turn") << int(Blue) << 0 << 2 << 36 << "";
    QTest::newRow("roll due") << int(Yellow) << 1 << 2 << 36 << "";
    // Only this row expects a toast: it is the local turn and the roll is done, but token 1 has no
    // offer. Taps out of turn or before the roll stay silent.
    QTest::newRow("token without moves") << int(Yellow) << 0 << 1 << 36 << "حرکتی نیست";
}

void TestLudoGameController::taps_that_send_nothing()
{
    QFETCH(int, turn);
    QFETCH(int, needs_roll);
    QFETCH(int, token);
    QFETCH(int, cell);
    QFETCH(QString, toast);
    Desc d = after_a_six();
    d.turn = turn;
    d.needs_roll = needs_roll;
    start_game(LudoRecords::state(d));
    ctrl->_on_token_tapped(Yellow, token);
    ctrl->_on_cell_tapped(cell);
    QVERIFY(sent(MessageType::LUDO_GAME_MOVE).isEmpty());
    // Compares the full list, so a second toast or one in a silent row fails as well.
    QCOMPARE(toast_texts(), toast.isEmpty() ? QStringList() : QStringList{toast});
}

// A tap on an opponent's token counts as a tap on the cell under it, so a covered destination can
// still be chosen. The selection has to survive the tap on Green, which hits no destination.
void TestLudoGameController::opponent_on_a_destination_sends_its_move()
{
    start_game(LudoRecords::state(after_a_six()));
    ctrl->_on_token_tapped(Yellow, 2);
    ctrl->_on_token_tapped(Green, 0); // in its start area: no destination
    QVERIFY(sent(MessageType::LUDO_GAME_MOVE).isEmpty());
    ctrl->_on_token_tapped(Blue, 0); // on 36
    const QList<QJsonObject> moves = sent(MessageType::LUDO_GAME_MOVE);
    QCOMPARE(moves.size(), 1);
    QCOMPARE(moves.first().value("Move").toObject().value("MoveId").toString(), QStringLiteral("m7"));
}

// Every colour's home has the track number 72, so the number alone can't identify the destination.
// Blue's token on 72 and Red's centre both match token 1's target by number and must still send
// nothing; only Yellow's 72 does.
void TestLudoGameController::another_colours_home_is_not_ours()
{
    Desc d = with_a_win();
    d.seats[Blue].tracks = {72, -1, -1, -1};
    start_game(LudoRecords::state(d));
    ctrl->_on_token_tapped(Yellow, 1);
    ctrl->_on_token_tapped(Blue, 0);      // an opponent home
    ctrl->_on_cell_tapped(72, Red);       // another colour's centre
    QVERIFY(sent(MessageType::LUDO_GAME_MOVE).isEmpty());
    ctrl->_on_cell_tapped(72, Yellow);
    const QList<QJsonObject> moves = sent(MessageType::LUDO_GAME_MOVE);
    QCOMPARE(moves.size(), 1);
    QCOMPARE(moves.first().value("Move").toObject().value("MoveType").toInt(), int(EnterHome));
}

// An error from the server must not alter the state or make the controller send the move again.
// The player chooses again by hand, and the second tap sequence raises the count from 1 to 2.
void TestLudoGameController::error_after_a_move_changes_nothing()
{
    start_game(LudoRecords::state(after_a_six()));
    const QJsonObject before = ctrl->state();
    ctrl->_on_token_tapped(Yellow, 0);
    ctrl->_on_cell_tapped(26);
    QCOMPARE(sent(MessageType::LUDO_GAME_MOVE).size(), 1);
    rig.peer->push(MessageType::ERROR, {{"ErrorCode", "INVALID_MOVE"}, {"Description", "no"}});
    // An error does not raise the applied counter, so there is no signal to wait for here and the
    // loop is just run for a while.
    TestLoop::pump(20);
    QCOMPARE(ctrl->state(), before);
    QCOMPARE(sent(MessageType::LUDO_GAME_MOVE).size(), 1);
    // The same offered move can be chosen again.
    ctrl->_on_token_tapped(Yellow, 0);
    ctrl->_on_cell_tapped(26);
    QCOMPARE(sent(MessageType::LUDO_GAME_MOVE).size(), 2);
}

// Choosing a move that passes up an offered win opens a question instead of sending. The answer
// holds for the rest of that roll, and a new roll makes the controller ask again.
void TestLudoGameController::guard_asks_once_per_roll()
{
    start_game(LudoRecords::state(with_a_win()));
    ctrl->_on_token_tapped(Yellow, 2);
    ctrl->_on_cell_tapped(34);
    QVERIFY(ctrl->win_question_open());
    QVERIFY(sent(MessageType::LUDO_GAME_MOVE).isEmpty());
    QQuickItem *dialog = ctrl->win_question();
    QCOMPARE(UiParts::find_item(dialog, "LeftButton")->property("text").toString(), LudoGameController::WIN_ASK_NO);
    QCOMPARE(UiParts::find_item(dialog, "RightButton")->property("text").toString(), LudoGameController::WIN_ASK_YES);
    // The left button is the refusal. It closes the question and sends nothing.
    ui->click(UiParts::find_item(dialog, "LeftButton"));
    TestLoop::step(0.3);
    QVERIFY(sent(MessageType::LUDO_GAME_MOVE).isEmpty());
    // The selection stays; the next choice in this roll is sent at once.
    QCOMPARE(ctrl->selected_token().index, 2);
    ctrl->_on_token_tapped(Yellow, 3);
    // Moving token 3 also passes up the win, but the question was already asked in this roll, so
    // the move goes out at once.
    ctrl->_on_cell_tapped(30);
    QCOMPARE(sent(MessageType::LUDO_GAME_MOVE).size(), 1);
    QVERIFY(!ctrl->win_question_open());

    // After the next roll the question comes back, and confirming sends the move.
    Desc roll = with_a_win();
    // A state with the roll due has to come in between. It marks the start of a new roll; the
    // state pushed after it has the same offers as before, and the question opens again.
    roll.needs_roll = 1;
    push_state(LudoRecords::state(roll));
    push_state(LudoRecords::state(with_a_win()));
    ctrl->_on_token_tapped(Yellow, 2);
    ctrl->_on_cell_tapped(34);
    QVERIFY(ctrl->win_question_open());
    ui->click(UiParts::find_item(ctrl->win_question(), "RightButton"));
    const QList<QJsonObject> moves = sent(MessageType::LUDO_GAME_MOVE);
    // Two in total: token 3's move from the first roll and the one confirmed just now, which is
    // the last in the list.
    QCOMPARE(moves.size(), 2);
    QCOMPARE(moves.last().value("Move").toObject().value("ToTrackIndex").toInt(), 34);
}

// The counterpart of the case above: the chosen move is the win itself, so it is sent directly.
void TestLudoGameController::guard_never_for_the_winning_move()
{
    start_game(LudoRecords::state(with_a_win()));
    ctrl->_on_token_tapped(Yellow, 1);
    ctrl->_on_cell_tapped(72, Yellow);
    QVERIFY(!ctrl->win_question_open());
    QCOMPARE(sent(MessageType::LUDO_GAME_MOVE).size(), 1);
}

void TestLudoGameController::stale_question_is_closed_by_a_state()
{
    start_game(LudoRecords::state(with_a_win()));
    ctrl->_on_token_tapped(Yellow, 2);
    ctrl->_on_cell_tapped(34);
    // A QPointer turns null when its object is destroyed, so the case can tell a deleted dialog
    // from one that is only hidden.
    QPointer<QQuickItem> dialog = ctrl->win_question();
    QVERIFY(dialog);
    // Even a state with the same content closes the question, because the offers it was about
    // belong to the state before. The held move must not be sent either.
    push_state(LudoRecords::state(with_a_win()));
    TestLoop::pump(5);
    QVERIFY(!ctrl->win_question_open());
    QVERIFY(!dialog);
    QVERIFY(sent(MessageType::LUDO_GAME_MOVE).isEmpty());
}

void TestLudoGameController::unused_dice_toast_data()
{
    QTest::addColumn<QJsonArray>("unused");
    QTest::addColumn<int>("toasts");
    QTest::newRow("none") << QJsonArray{} << 0;
    QTest::newRow("a three") << QJsonArray{3} << 1;
}

void TestLudoGameController::unused_dice_toast()
{
    QFETCH(QJsonArray, unused);
    QFETCH(int, toasts);
    start_game(LudoRecords::state(after_a_six()));
    // This is a turn change and not a state, so the applied counter does not move and the loop is
    // run for a fixed time instead.
    rig.peer->push(MessageType::TURN_CHANGE, MatchRecords::turn_change(QStringLiteral("p2"), 1, unused));
    TestLoop::pump(30);
    // The fetched number has the same name as the list of toasts, so the list needs this-> in
    // front.
    QCOMPARE(this->toasts.size(), toasts);
    if (toasts)
        QCOMPARE(this->toasts.first().text, QStringLiteral("حرکتی نیست"));
}

// The rules of the match are announced once per game, but not before the local colour is known.
void TestLudoGameController::announcements_once()
{
    ctrl->me = None;
    Desc d = after_a_six();
    d.beads = 2;
    d.entry = SixOnly;
    // Pushed directly because start_game clears the toasts, and this case must see that the first
    // state shows none.
    rig.peer->push(MessageType::LUDO_SESSION_START, LudoRecords::session_start("g1", LudoRecords::state(d)));
    QVERIFY(TestLoop::wait_for([&] { return applied == 1; }));
    QVERIFY(toasts.isEmpty()); // no local colour yet: they wait
    ctrl->me = Yellow;
    // The first of the three updates shows the waiting announcements and the other two must not
    // repeat them. Each text is therefore expected exactly once.
    for (int i = 0; i < 3; ++i)
        push_state(LudoRecords::state(d));
    QCOMPARE(toast_texts().count(QStringLiteral("برای برد کافیست ۲ مهره به خانه برسد")), 1);
    QCOMPARE(toast_texts().count(QStringLiteral("برای ورود مهره به صفحه باید شش بیاوری")), 1);
}

// The toast counts down to a guaranteed power when the turn comes to the local player. With a
// limit of 3 and 1 turn since the last power, it says 2 more turns.
void TestLudoGameController::pity_countdown()
{
    Desc d = LudoRecords::four_seats();
    d.turn = Blue;
    d.pity = 3;
    d.seats[Yellow].turns_since_power = 1;
    start_game(LudoRecords::state(d));
    d.turn = Yellow;
    push_state(LudoRecords::state(d));
    QCOMPARE(toast_texts().filter(QStringLiteral("پاور تضمینی")), QStringList{"پاور تضمینی تا ۲ نوبت دیگر"});
    // Not again while the turn stays.
    push_state(LudoRecords::state(d));
    QCOMPARE(toast_texts().filter(QStringLiteral("پاور تضمینی")).size(), 1);
    // No pity rule: nothing.
    toasts.clear();
    // The turn goes to Blue and back so that Yellow's turn starts anew. Without that, silence
    // would prove only that the turn had not changed.
    d.turn = Blue;
    d.pity = 0;
    push_state(LudoRecords::state(d));
    d.turn = Yellow;
    push_state(LudoRecords::state(d));
    QVERIFY(toast_texts().filter(QStringLiteral("پاور تضمینی")).isEmpty());
}

void TestLudoGameController::three_sixes_and_free_start()
{
    Desc d = LudoRecords::four_seats();
    d.turn = Yellow;
    d.needs_roll = 0;
    d.dice = 6;
    // Two sixes are already counted and the dice show 6. When the next state gives the turn to
    // Blue, the controller takes it as a third six that cost Yellow the turn.
    d.sixes = 2;
    d.has_six = true;
    d.seats[Yellow].tracks = {30, -1, -1, -1};
    start_game(LudoRecords::state(d));
    d.turn = Blue;
    d.needs_roll = 1;
    push_state(LudoRecords::state(d));
    QVERIFY(toast_texts().contains(QStringLiteral("سه\u200Cتا شیش! این نوبت سوخت")));

    toasts.clear();
    d.turn = Yellow;
    d.sixes = 0;
    // With no token out, the hint that any number lets one start is shown. Two equal states show
    // it twice, so unlike the announcements it is not held back after the first time.
    d.seats[Yellow].tracks = {-1, -1, -1, -1};
    push_state(LudoRecords::state(d));
    push_state(LudoRecords::state(d));
    QCOMPARE(toast_texts().count(QStringLiteral("همه توکن\u200Cها در خانه\u200Cاند — با هر عددی می\u200Cتوانی خارج شوی!")), 2);
}

// --- powers -----------------------------------------------------------------------------

namespace {

// Yellow to roll, holding the given powers; Yellow token 0 on 30; Blue's token 0 on 10.
Desc holding(const QList<int> &powers, int needs_roll = 1)
{
    Desc d = LudoRecords::four_seats();
    d.turn = Yellow;
    d.needs_roll = needs_roll;
    // A due roll goes with a dice value of 0, and a finished roll with 3.
    d.dice = needs_roll ? 0 : 3;
    d.seats[Yellow].powers = powers;
    // Token 3 on 60 is on the board but not a valid target: the power cases treat it as off the
    // shared track. Only token 0 on 30 can be used, so a tap on token 3 must be ignored.
    d.seats[Yellow].tracks = {30, -1, -1, 60};
    d.seats[Blue].tracks = {10, -1, -1, -1};
    d.seats[Blue].powers = {int(LudoPowerType::Swap), int(LudoPowerType::Freeze)};
    return d;
}

} // namespace

// Each row gives a power number, the phase, and which sides have a token on the track. Together
// they show what each power depends on.
void TestLudoGameController::usable_now_data()
{
    QTest::addColumn<int>("power");
    QTest::addColumn<int>("needs_roll");
    QTest::addColumn<bool>("own_on_track");
    QTest::addColumn<bool>("opp_on_track");
    QTest::addColumn<bool>("usable");
    QTest::newRow("tornado") << 1 << 1 << true << true << true;
    QTest::newRow("tornado, none on track") << 1 << 1 << false << true << false;
    QTest::newRow("swap") << 2 << 1 << true << true << true;
    QTest::newRow("swap, no opponent") << 2 << 1 << true << false << false;
    // Shield is not usable even with everything in place, since the player does not activate it by
    // hand.
    QTest::newRow("shield") << 3 << 1 << true << true << false;
    QTest::newRow("thief") << 4 << 1 << true << true << true;
    QTest::newRow("double before roll") << 5 << 1 << true << true << true;
    // Double dice is tied to the time before the roll. Speed, further down, is still usable after
    // it.
    QTest::newRow("double after roll") << 5 << 0 << true << true << false;
    // Freeze aims at a player and not at a token, so it works with nobody on the track.
    QTest::newRow("freeze") << 6 << 1 << false << false << true;
    QTest::newRow("reverse") << 7 << 1 << false << true << true;
    QTest::newRow("reverse, none") << 7 << 1 << true << false << false;
    QTest::newRow("speed") << 8 << 0 << true << false << true;
    QTest::newRow("none") << 0 << 1 << true << true << false;
}

void TestLudoGameController::usable_now()
{
    QFETCH(int, power);
    QFETCH(int, needs_roll);
    QFETCH(bool, own_on_track);
    QFETCH(bool, opp_on_track);
    QFETCH(bool, usable);
    Desc d = holding({power}, needs_roll);
    // Moves the token off the shared track instead of removing it: 60 for Yellow and 55 for Blue
    // must not count as being on it.
    if (!own_on_track)
        d.seats[Yellow].tracks = {-1, -1, -1, 60};
    if (!opp_on_track)
        d.seats[Blue].tracks = {-1, -1, -1, 55};
    start_game(LudoRecords::state(d));
    QCOMPARE(ctrl->_power_usable_now(power, Yellow), usable);
}

// Rows give the thief's own powers, the victim's record as JSON and the slot to take. A slot can
// be stolen if the victim has not won, the slot holds a power, and the thief does not own that
// type yet.
void TestLudoGameController::steal_rule_data()
{
    QTest::addColumn<QList<int>>("mine");
    QTest::addColumn<QString>("victim");
    QTest::addColumn<int>("slot");
    QTest::addColumn<bool>("steal");
    const QString swap_freeze = R"({"PowerInventory":[{"PowerType":2},{"PowerType":6}]})";
    QTest::newRow("owned type") << QList<int>{4, 2} << swap_freeze << 0 << false;
    QTest::newRow("new type") << QList<int>{4, 2} << swap_freeze << 1 << true;
    // The Thief being used does not count as owned, so with [4] another Thief can be taken. With
    // [4,4] in the next row one would remain after use, and the theft is refused.
    QTest::newRow("thief from thief") << QList<int>{4} << R"({"PowerInventory":[{"PowerType":4}]})" << 0 << true;
    QTest::newRow("second thief kept") << QList<int>{4, 4} << R"({"PowerInventory":[{"PowerType":4}]})" << 0 << false;
    QTest::newRow("victim won") << QList<int>{4} << R"({"HasWon":true,"PowerInventory":[{"PowerType":2}]})" << 0 << false;
    QTest::newRow("slot beyond") << QList<int>{4} << swap_freeze << 2 << false;
    QTest::newRow("negative slot") << QList<int>{4} << swap_freeze << -1 << false;
    // Entries and records of the wrong JSON type count as having nothing to steal.
    QTest::newRow("empty entry") << QList<int>{4} << R"({"PowerInventory":[7]})" << 0 << false;
    QTest::newRow("inventory not a list") << QList<int>{4} << R"({"PowerInventory":{}})" << 0 << false;
    QTest::newRow("not a record") << QList<int>{4} << "" << 0 << false;
}

void TestLudoGameController::steal_rule()
{
    QFETCH(QList<int>, mine);
    QFETCH(QString, victim);
    QFETCH(int, slot);
    QFETCH(bool, steal);
    // An empty text stands for a victim that is not a record at all; a plain number is passed in
    // its place.
    const QJsonValue rec = victim.isEmpty() ? QJsonValue(5) : QJsonValue(QJsonDocument::fromJson(victim.toUtf8()).object());
    QCOMPARE(LudoGameController::thief_can_steal(mine, rec, slot), steal);
}

// The taps lead up to one activation. All but the last are wrong targets or intermediate steps and
// must send nothing.
void TestLudoGameController::activation_data()
{
    QTest::addColumn<int>("power");
    QTest::addColumn<int>("needs_roll");
    // Taps after the slot: "t:<colour>:<index>" a token, "p:<colour>" a panel, "s:<colour>:<slot>" a slot.
    QTest::addColumn<QStringList>("taps");
    QTest::addColumn<QString>("activation");
    // An opponent's token and Yellow's token 3 on 60 are both passed over; token 0 on the track is
    // accepted.
    QTest::newRow("tornado") << 1 << 0 << QStringList{"t:2:0", "t:1:3", "t:1:0"}
                             << R"({"ActivatingColor":1,"PowerType":1,"TargetTokenIndex":0})";
    // Swap needs an own token first and an opponent's second. The early tap on Blue is ignored,
    // and tapping the own token again neither sends nor cancels.
    QTest::newRow("swap") << 2 << 0 << QStringList{"t:2:0", "t:1:0", "t:1:0", "t:2:0"}
                          << R"({"ActivatingColor":1,"PowerType":2,"TargetOpponentTokenIndex":0,"TargetPlayerColor":2,"TargetTokenIndex":0})";
    // The expected record is built in the test itself, so the text here is only a filler. Slot 5
    // lies beyond Blue's two powers.
    QTest::newRow("thief") << 4 << 1 << QStringList{"s:2:0", "s:2:5", "s:2:1"}
                           << "{}";
    QTest::newRow("double dice") << 5 << 1 << QStringList{} << R"({"ActivatingColor":1,"PowerType":5})";
    // The own panel and an opponent's token are not targets for Freeze, only another player's
    // panel is.
    QTest::newRow("freeze") << 6 << 0 << QStringList{"p:1", "t:2:0", "p:3"}
                            << R"({"ActivatingColor":1,"PowerType":6,"TargetPlayerColor":3})";
    QTest::newRow("reverse") << 7 << 0 << QStringList{"t:1:0", "t:2:1", "t:2:0"}
                             << R"({"ActivatingColor":1,"PowerType":7,"TargetOpponentTokenIndex":0,"TargetPlayerColor":2})";
    QTest::newRow("speed") << 8 << 0 << QStringList{"t:1:3", "t:1:0"}
                           << R"({"ActivatingColor":1,"PowerType":8,"TargetTokenIndex":0})";
}

void TestLudoGameController::activation()
{
    QFETCH(int, power);
    QFETCH(int, needs_roll);
    QFETCH(QStringList, taps);
    QFETCH(QString, activation);
    // Thief: own [Thief, Swap] against Blue's [Swap, Freeze]: slot 0 is not stealable, 1 is.
    Desc d = holding(power == 4 ? QList<int>{4, 2} : QList<int>{power}, needs_roll);
    start_game(LudoRecords::state(d));
    ctrl->_on_dock_slot_clicked(0);
    // Double dice needs no target: the click on the slot sends it at once, so there is no
    // targeting to check.
    if (power != 5)
        QCOMPARE(ctrl->pending_power(), power);
    for (const QString &tap : taps) {
        // Checked before each tap, so a send caused by an earlier one is reported with the name of
        // the tap that followed it.
        QVERIFY2(sent(MessageType::LUDO_POWER_ACTIVATE).isEmpty(), qPrintable(tap));
        const QStringList p = tap.split(':');
        if (p[0] == "t")
            ctrl->_on_token_tapped(p[1].toInt(), p[2].toInt());
        else if (p[0] == "s")
            ctrl->_on_panel_power_slot_clicked(p[1].toInt(), p[2].toInt());
        else
            ctrl->_on_opponent_panel_clicked(p[1].toInt());
    }
    const QList<QJsonObject> acts = sent(MessageType::LUDO_POWER_ACTIVATE);
    QCOMPARE(acts.size(), 1);
    QCOMPARE(QStringList(acts.first().keys()), (QStringList{"Activation", "GameId", "PlayerId", "Timestamp"}));
    QJsonObject expected = QJsonDocument::fromJson(activation.toUtf8()).object();
    // Slot 1 of Blue holds Freeze, type 6. The activation names both the slot and the power type
    // found in it.
    if (power == 4)
        expected = {{"ActivatingColor", 1}, {"PowerType", 4}, {"TargetPlayerColor", 2},
                    {"TargetPowerType", 6}, {"TargetVictimSlotIndex", 1}};
    QCOMPARE(compact(acts.first().value("Activation").toObject()), compact(expected));
    // Sending ends the targeting, and the taps on own tokens along the way must not have turned
    // into moves.
    QCOMPARE(ctrl->pending_power(), 0);
    QVERIFY(sent(MessageType::LUDO_GAME_MOVE).isEmpty());
}

// A power that can't be used now is refused when its slot is clicked, with a toast that gives the
// reason. The setup text picks the change made to the board.
void TestLudoGameController::refusals_data()
{
    QTest::addColumn<int>("power");
    QTest::addColumn<int>("needs_roll");
    QTest::addColumn<QString>("setup");
    QTest::addColumn<QString>("toast");
    QTest::newRow("double after roll") << 5 << 0 << "" << "این پاور فقط پیش از تاس انداختن قابل استفاده است";
    QTest::newRow("tornado, none on track") << 1 << 1 << "own off" << "توکنی روی مسیر نداری";
    QTest::newRow("reverse, none on track") << 7 << 1 << "opp off" << "توکن حریفی روی مسیر نیست";
    QTest::newRow("swap, none of mine") << 2 << 1 << "own off" << "توکنی روی مسیر نداری";
    QTest::newRow("swap, none of theirs") << 2 << 1 << "opp off" << "توکن حریفی روی مسیر نیست";
    QTest::newRow("thief, nobody holds") << 4 << 1 << "no powers" << "حریفی برای دزدی نیست";
    // Different from the row before: Blue does hold a power, but it is Swap, which Yellow already
    // owns, so nothing new could be gained.
    QTest::newRow("thief, nothing new") << 4 << 1 << "same powers" << LudoPowerCatalog::ThiefNothingNewToast;
    QTest::newRow("freeze, alone") << 6 << 1 << "alone" << "حریفی نیست";
}

void TestLudoGameController::refusals()
{
    QFETCH(int, power);
    QFETCH(int, needs_roll);
    QFETCH(QString, setup);
    QFETCH(QString, toast);
    Desc d = holding({power}, needs_roll);
    if (setup == "own off")
        d.seats[Yellow].tracks = {-1, -1, -1, 60};
    if (setup == "opp off")
        d.seats[Blue].tracks = {-1, -1, -1, -1};
    if (setup == "no powers" || setup == "alone")
        d.seats[Blue].powers = {};
    if (setup == "same powers")
        d.seats[Blue].powers = {power == 4 ? 2 : 1};
    if (setup == "same powers")
        d.seats[Yellow].powers = {4, 2};
    if (setup == "alone") {
        d.seats.remove(Blue);
        d.seats.remove(Red);
        d.seats.remove(Green);
    }
    start_game(LudoRecords::state(d));
    ctrl->_on_dock_slot_clicked(0);
    // One toast and no pending power: a refused click must not start targeting, or the next tap
    // would be taken for a target.
    QCOMPARE(toast_texts(), QStringList{toast});
    QCOMPARE(ctrl->pending_power(), 0);
    QVERIFY(sent(MessageType::LUDO_POWER_ACTIVATE).isEmpty());
}

// Walks through the ways targeting ends without an activation: the same slot again, another slot,
// a cell tap, a new state and the cancel button.
void TestLudoGameController::second_tap_cancels_and_state_ends_targeting()
{
    Desc d = holding({int(LudoPowerType::Tornado), int(LudoPowerType::Freeze)}, 0);
    start_game(LudoRecords::state(d));
    ctrl->_on_dock_slot_clicked(0);
    QCOMPARE(ctrl->pending_power(), int(LudoPowerType::Tornado));
    ctrl->_on_dock_slot_clicked(0);
    QCOMPARE(ctrl->pending_power(), 0);
    // Another held slot switches to that power.
    ctrl->_on_dock_slot_clicked(0);
    ctrl->_on_dock_slot_clicked(1);
    QCOMPARE(ctrl->pending_power(), int(LudoPowerType::Freeze));
    // A cell tap cancels; a new state ends any targeting.
    ctrl->_on_cell_tapped(5);
    QCOMPARE(ctrl->pending_power(), 0);
    ctrl->_on_dock_slot_clicked(1);
    // The state has the same content as the first one. Its arrival alone ends the targeting,
    // because the old targets may no longer be valid.
    push_state(LudoRecords::state(d));
    QCOMPARE(ctrl->pending_power(), 0);
    // An own token still selects after a cancel in the move phase.
    ctrl->_on_dock_slot_clicked(0);
    ctrl->_on_hint_cancel_pressed();
    // Worked on a copy, so the offered move does not end up in d, which is pushed again below.
    Desc m = d;
    LudoRecords::offer(m, move(MoveOnTrack, Yellow, 0, 30, 33));
    push_state(LudoRecords::state(m));
    // If the cancelled power were still pending, this tap would be taken as a target for Tornado
    // and the token would not be selected.
    ctrl->_on_token_tapped(Yellow, 0);
    QCOMPARE(ctrl->selected_token().index, 0);
    QVERIFY(sent(MessageType::LUDO_POWER_ACTIVATE).isEmpty());
    // Outside the local turn a slot does nothing.
    d.turn = Blue;
    push_state(LudoRecords::state(d));
    ctrl->_on_dock_slot_clicked(0);
    QCOMPARE(ctrl->pending_power(), 0);
}

void TestLudoGameController::shield_sends_nothing()
{
    start_game(LudoRecords::state(holding({int(LudoPowerType::Shield)})));
    ctrl->_on_dock_slot_clicked(0);
    QCOMPARE(ctrl->pending_power(), 0);
    // Lets more than four seconds pass, so that an activation or toast set off with a delay would
    // show up too.
    TestLoop::step(4.2);
    QVERIFY(sent(MessageType::LUDO_POWER_ACTIVATE).isEmpty());
    QVERIFY(toasts.isEmpty());
}

void TestLudoGameController::thief_refused_slot_keeps_targeting()
{
    Desc d = holding({int(LudoPowerType::Thief), int(LudoPowerType::Swap)});
    d.seats[Red].won = true;
    d.seats[Red].powers = {int(LudoPowerType::Reverse)};
    start_game(LudoRecords::state(d));
    // Red holds a power but has already won, so it is left out and Blue is the only colour to
    // steal from.
    QCOMPARE(ctrl->_thief_target_colors(), QList<int>{Blue});
    ctrl->_on_dock_slot_clicked(0);
    // Blue's slot 0 is Swap, which Yellow owns, and Red has finished. Each refusal has its own
    // toast, and the Thief stays pending so the player can pick another slot.
    ctrl->_on_panel_power_slot_clicked(Blue, 0);
    ctrl->_on_panel_power_slot_clicked(Red, 0);
    QCOMPARE(toast_texts(), (QStringList{LudoPowerCatalog::ThiefAlreadyOwnedToast, LudoPowerCatalog::ThiefVictimFinishedToast}));
    QCOMPARE(ctrl->pending_power(), int(LudoPowerType::Thief));
    QVERIFY(sent(MessageType::LUDO_POWER_ACTIVATE).isEmpty());
}

// --- events -----------------------------------------------------------------------------

void TestLudoGameController::power_event_toasts_data()
{
    QTest::addColumn<int>("outcome");
    QTest::addColumn<int>("power");
    QTest::addColumn<int>("attacker");
    QTest::addColumn<int>("victim");
    QTest::addColumn<QString>("toast");
    QTest::addColumn<int>("type");
    const int Y = Yellow, B = Blue;
    QTest::newRow("thief, victim") << 0 << 4 << B << Y << "یکی از پاورهای شما دزدیده شد" << 2;
    QTest::newRow("thief, attacker") << 0 << 4 << Y << B << "پاور حریف دزدیده شد" << 1;
    // A theft between two other players is not shown to Yellow.
    QTest::newRow("thief, onlooker") << 0 << 4 << B << 3 << "" << 0;
    // An attacker of 0 tells a freeze that has just cost the turn from one newly cast by an
    // opponent, and the text differs.
    QTest::newRow("freeze spent") << 0 << 6 << 0 << Y << "نوبت شما رد شد!" << 2;
    QTest::newRow("freeze, victim") << 0 << 6 << B << Y << "نوبت شما یخ زد!" << 2;
    QTest::newRow("freeze, attacker") << 0 << 6 << Y << B << "حریف یخ زد!" << 1;
    QTest::newRow("reverse, attacker") << 0 << 7 << Y << B << "حریف ۶ خانه عقب رفت" << 1;
    QTest::newRow("reverse, victim") << 0 << 7 << B << Y << "توکن شما ۶ خانه عقب رفت" << 2;
    QTest::newRow("swap, attacker") << 0 << 2 << Y << B << "جای توکن\u200Cها عوض شد" << 1;
    QTest::newRow("swap, victim") << 0 << 2 << B << Y << "حریف توکن شما را جابه\u200Cجا کرد" << 2;
    QTest::newRow("tornado") << 0 << 1 << Y << Y << "توکن شما منتقل شد" << 1;
    QTest::newRow("speed") << 0 << 8 << Y << Y << "توکن شما جلو رفت" << 1;
    QTest::newRow("double, opponent") << 0 << 5 << B << B << "حریف تاس دوبل فعال کرد" << 0;
    QTest::newRow("double, mine") << 0 << 5 << Y << Y << "" << 0;
    // With outcome 1 the shield held, so the news turns round: bad for the attacker and good for
    // the victim, whatever the power was.
    QTest::newRow("shield, attacker") << 1 << 6 << Y << B << "سپر حریف حمله را خنثی کرد" << 2;
    QTest::newRow("shield, victim") << 1 << 7 << B << Y << "سپر شما حمله را خنثی کرد" << 1;
    QTest::newRow("nothing to steal") << 2 << 4 << Y << B << "صندوقچه\u200Cی حریف خالی بود" << 0;
    QTest::newRow("inventory full") << 3 << 4 << Y << B << "صندوقچه\u200Cی شما پر بود" << 2;
    QTest::newRow("no target") << 4 << 1 << Y << Y << "مقصدی یافت نشد" << 0;
    QTest::newRow("invalid target") << 5 << 7 << Y << B << "" << 0;
    QTest::newRow("already owned") << 6 << 4 << Y << B << "این پاور را از قبل دارید" << 2;
    // An outcome without a known meaning shows nothing instead of a wrong text.
    QTest::newRow("outcome 9") << 9 << 4 << Y << B << "" << 0;
}

void TestLudoGameController::power_event_toasts()
{
    QFETCH(int, outcome);
    QFETCH(int, power);
    QFETCH(int, attacker);
    QFETCH(int, victim);
    QFETCH(QString, toast);
    QFETCH(int, type);
    Desc d = LudoRecords::four_seats();
    // Red has the turn, so toasts that belong to Yellow's own turn don't mix with the event's.
    d.turn = Red;
    start_game(LudoRecords::state(d));
    d.event = LudoRecords::power_event(attacker, victim, power, outcome, power == 4 ? 8 : 0, 1);
    push_state(LudoRecords::state(d));
    QCOMPARE(toast_texts(), toast.isEmpty() ? QStringList() : QStringList{toast});
    if (!toast.isEmpty())
        QCOMPARE(toasts.first().type, type);
}

// The server may keep the last event in several states in a row, so an equal event in the next
// state is not news. Three pushes must give one toast.
void TestLudoGameController::repeated_event_handled_once()
{
    Desc d = LudoRecords::four_seats();
    d.turn = Red;
    start_game(LudoRecords::state(d));
    d.event = LudoRecords::power_event(Blue, Yellow, int(LudoPowerType::Freeze));
    for (int i = 0; i < 3; ++i)
        push_state(LudoRecords::state(d));
    QCOMPARE(toast_texts(), QStringList{"نوبت شما یخ زد!"});
    // A state without an event re-arms: the same event later is news again.
    d.event = QJsonValue(QJsonValue::Null);
    push_state(LudoRecords::state(d));
    d.event = LudoRecords::power_event(Blue, Yellow, int(LudoPowerType::Freeze));
    push_state(LudoRecords::state(d));
    QCOMPARE(toast_texts().size(), 2);
}

// The pickup toast comes from comparing the number of powers with the state before, so the order
// of the pushes matters.
void TestLudoGameController::gained_power_feedback()
{
    Desc d = LudoRecords::four_seats();
    d.turn = Red;
    d.seats[Yellow].powers = {1};
    start_game(LudoRecords::state(d)); // the first state only records sizes
    QVERIFY(toasts.isEmpty());
    // A theft of the local colour is shown by the fly, not the pickup toast.
    d.seats[Yellow].powers = {1, 8};
    d.event = LudoRecords::power_event(Yellow, Blue, int(LudoPowerType::Thief), 0, 8, 0);
    push_state(LudoRecords::state(d));
    QVERIFY(!toast_texts().contains(QStringLiteral("پاور جمع شد")));
    d.event = QJsonValue(QJsonValue::Null);
    // Now the count grows from 2 to 3 without an event, so this one is a pickup and shows the
    // toast.
    d.seats[Yellow].powers = {1, 8, 2};
    push_state(LudoRecords::state(d));
    QCOMPARE(toast_texts().count(QStringLiteral("پاور جمع شد")), 1);
    // Another colour's gain and a shrink show nothing here.
    d.seats[Yellow].powers = {1};
    d.seats[Blue].powers = {3};
    push_state(LudoRecords::state(d));
    QCOMPARE(toast_texts().count(QStringLiteral("پاور جمع شد")), 1);
}

// --- bad input --------------------------------------------------------------------------

void TestLudoGameController::bad_input_data()
{
    QTest::addColumn<QString>("state");
    QTest::addColumn<QString>("log");
    QTest::newRow("board not object") << R"({"BoardState":[1,2]})" << "BoardState is not an object";
    QTest::newRow("null tokens") << R"({"BoardState":{"CurrentTurnColor":1,"NeedsRoll":false,"YellowPlayer":{"PlayerId":"acc-1","Tokens":[null,null]}},
        "AvailableMovesByToken":{"0":[{"MoveType":2,"ToTrackIndex":5}]}})" << "Tokens[0]";
    QTest::newRow("track 99") << R"({"BoardState":{"YellowPlayer":{"Tokens":[{"TrackIndex":99}]}}})" << "TrackIndex 99";
    QTest::newRow("keys abc and 9") << R"({"BoardState":{"CurrentTurnColor":1,"NeedsRoll":false},
        "AvailableMovesByToken":{"abc":[{"MoveType":2,"ToTrackIndex":5}],"9":[{"MoveType":2,"ToTrackIndex":5}],"1":5}})" << "\"abc\"";
    QTest::newRow("no MoveType") << R"({"BoardState":{"CurrentTurnColor":1,"NeedsRoll":false,"YellowPlayer":{"Tokens":[{"TrackIndex":3}]}},
        "AvailableMovesByToken":{"0":[{"ToTrackIndex":5}]}})" << "without a MoveType";
    QTest::newRow("power 9") << R"({"BoardState":{"CurrentTurnColor":1,"YellowPlayer":{"PowerInventory":[{"PowerType":9}]}}})" << "unknown power";
    QTest::newRow("outcome 9") << R"({"BoardState":{"LastPowerEvent":{"Outcome":9,"Attacker":1,"Victim":2,"Power":4}}})" << "Outcome 9";
    QTest::newRow("turn 7") << R"({"BoardState":{"CurrentTurnColor":7,"NeedsRoll":false}})" << "CurrentTurnColor 7";
}

void TestLudoGameController::bad_input()
{
    QFETCH(QString, state);
    QFETCH(QString, log);
    // Begins with a valid state that offers moves. If the bad state failed to replace them, the
    // taps below could still send one, for example to cell 36.
    start_game(LudoRecords::state(after_a_six()));
    // Created after the valid state, so only warnings from the bad one are searched.
    LogCapture capture;
    push_state(QJsonDocument::fromJson(state.toUtf8()).object());
    QVERIFY2(capture.texts(QtWarningMsg).join("\n").contains(log), qPrintable(capture.texts(QtWarningMsg).join("\n")));
    // Nothing the state does not hold is sent, whatever is tapped.
    for (int c = 0; c <= 5; ++c) {
        for (int i = -1; i <= 9; ++i)
            ctrl->_on_token_tapped(c, i);
    }
    // Includes 36, a real destination in the first state, and 72, the home cell, along with
    // numbers that lie off the track.
    for (int t : {-1, 0, 5, 36, 72, 99})
        ctrl->_on_cell_tapped(t, Yellow);
    for (int s = -1; s <= 3; ++s)
        ctrl->_on_dock_slot_clicked(s);
    QVERIFY(sent(MessageType::LUDO_GAME_MOVE).isEmpty());
    QVERIFY(sent(MessageType::LUDO_POWER_ACTIVATE).isEmpty());
}

// These cases open a window and click in it, so a GUI application is needed here, unlike in the
// dice tests.
QTEST_MAIN(TestLudoGameController)
#include "test_ludo_game_controller.moc"
