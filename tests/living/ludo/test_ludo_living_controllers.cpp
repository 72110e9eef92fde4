#include "core/services/ludo_game_service.h"
#include "core/services/match_toast.h"
#include "living/living_shell.h"
#include "living/ludo/ludo_living.h"
#include "living/ludo/ludo_living_focus.h"
#include "match/ludo_power_catalog.h"
#include "match/overlays/player_panel.h"
#include "match/powers/local_power_dock.h"
#include "shared/ui/dialogs/dialog_manager.h"
#include "support/log_capture.h"
#include "support/ludo_table.h"
#include "support/service_rig.h"
#include "support/test_loop.h"

#include "ludo_match_living_rig.h"

#include <QJsonArray>
#include <QTest>

// The living ludo controllers in the real scene against a scripted ludo table on loopback:
// the board made again once when the local seat was guessed wrong, the win question that
// a new state withdraws, what each power offers on the board, the Thief's slot under the
// pointer on a plaque card, and bad records.
namespace {

constexpr double FRAME = 1.0 / 60;
using SentIntents::expect_intent;

QString targets_text(const LudoLiving *board)
{
    QStringList parts;
    for (const TargetEntry &e : board->targets())
        parts << QStringLiteral("%1:%2%3").arg(e.seat).arg(e.idx).arg(e.picked ? QStringLiteral("*") : QString());
    return parts.join(u',') + u'|' + board->target_kind();
}

// One scene on one table: the session started with `desc`, the scene opened and seated.
struct Match
{
    ServiceRig rig;
    std::unique_ptr<LudoTable> table;
    std::unique_ptr<WindowFixture> w;
    std::unique_ptr<QQuickItem> holder;
    LudoLivingMatchController *m = nullptr;
    LudoLivingGameController *game = nullptr;
    QStringList toasts;

    bool open(const std::function<void(LudoTable &)> &setup = {})
    {
        if (!rig.start())
            return false;
        table = std::make_unique<LudoTable>(*rig.peer);
        if (setup)
            setup(*table);
        table->start_session();
        if (!TestLoop::wait_for([&] { return rig.ludo->is_in_game(); }))
            return false;
        w = std::make_unique<WindowFixture>(720, 1280);
        DialogManager::start(w->window);
        LudoMatchController::service_provider = [this] { return rig.ludo.get(); };
        m = LudoMatchLivingRig::open(*w, holder);
        // The scene installs the notices' way; they are read here on their way through.
        MatchToast::sink = [this](const QString &text, int type) {
            toasts << text;
            MatchControllerBase::match_toast(text, type);
        };
        game = holder ? holder->findChild<LudoLivingGameController *>() : nullptr;
        return m && game && TestLoop::wait_for([&] { return m->has_latest_state() && m->seated(); })
               && TestLoop::step_until([&] { return m->board() && m->board()->is_settled(); }, 10.0, FRAME);
    }
    void push(const QJsonObject &state)
    {
        rig.peer->push(MessageType::LUDO_STATE_UPDATE, LudoRecords::update(state));
    }
    ~Match()
    {
        holder.reset();
        MatchToast::sink = nullptr;
        DialogManager::stop();
        LudoMatchController::service_provider = nullptr;
        rig.stop();
    }
};

// Yellow has rolled a three with one piece home of two: 54 -> 72 wins, 34 -> 37 does not.
void win_at_hand(LudoTable &t)
{
    t.desc.beads = 2;
    t.desc.needs_roll = 0;
    t.desc.dice = 3;
    t.desc.pending = {3};
    t.desc.seats[1].tracks = {34, 54, -1, 72};
    t.desc.seats[1].in_home = 1;
    LudoRecords::offer(t.desc, LudoRecords::move(2, 1, 0, 34, 37));
    LudoRecords::offer(t.desc, LudoRecords::move(5, 1, 1, 54, 72));
}

} // namespace

class TestLudoLivingControllers : public QObject
{
    Q_OBJECT
private slots:
    void initTestCase() { TestLoop::init_test_env(); }
    void wrong_seat_guess_makes_the_board_once();
    void new_state_withdraws_the_win_question();
    void turned_down_win_question_reopens_the_board();
    void power_targets_data();
    void power_targets();
    void thief_slot_under_the_pointer_data();
    void thief_slot_under_the_pointer();
    void bad_records_are_logged();
};

// Without a game manager the first board is yellow's; the local player plays red, so the
// seating makes a red board once, which jumps to the state held; later states keep it.
void TestLudoLivingControllers::wrong_seat_guess_makes_the_board_once()
{
    Match x;
    QVERIFY(x.open([](LudoTable &t) {
        t.desc.seats[1].id = QStringLiteral("p1");
        t.desc.seats[3].id = ServiceRig::ME;
        t.desc.seats[3].tracks = {12, -1, -1, -1};
    }));
    QCOMPARE(x.m->my_color(), 3);
    QCOMPARE(x.m->boards_made(), 2);
    LudoLiving *board = x.m->board();
    QCOMPARE(board->local_seat(), QStringLiteral("red"));
    QCOMPARE(board->objectName(), QStringLiteral("Board"));
    QCOMPARE(board->parentItem()->objectName(), QStringLiteral("BoardHost"));
    QCOMPARE(board->positions().value("red").value(0), LudoLiving::_step_of("red", 12));
    // A restored state and two updates: the same board, the new positions walked to.
    x.rig.peer->push(MessageType::LUDO_STATE_RESPONSE, LudoRecords::response("g1", x.table->state()));
    x.table->desc.seats[3].tracks = {15, -1, -1, -1};
    x.table->push_state();
    QVERIFY(TestLoop::step_until([&] { return board->positions().value("red").value(0) == LudoLiving::_step_of("red", 15); }, 10.0, FRAME));
    QCOMPARE(x.m->boards_made(), 2);
    QCOMPARE(x.m->board(), board);
}

// The board picks a move that gives up the win: the question is asked; a new state closes
// it, the board is not reopened by a refusal, and a late yes sends nothing.
void TestLudoLivingControllers::new_state_withdraws_the_win_question()
{
    Match x;
    QVERIFY(x.open(win_at_hand));
    LudoLiving *board = x.m->board();
    const int moves_before = int(x.rig.peer->frames_of(MessageType::LUDO_GAME_MOVE).size());
    emit board->wants(LivingBoard::WANT_MOVE, LudoRecords::move(2, 1, 0, 34, 37));
    QVERIFY(x.game->question_open());
    QPointer<QQuickItem> question = x.game->question();
    int reopened = 0;
    QObject::connect(x.m->shell(), &LivingShell::reopened, x.m, [&] { ++reopened; });
    x.table->desc.turn = 2;
    x.table->desc.needs_roll = 1;
    x.table->desc.moves = QJsonObject();
    x.table->push_state();
    QVERIFY(TestLoop::wait_for([&] { return !x.game->question_open(); }));
    QVERIFY(TestLoop::step_until([&] { return question.isNull(); }, 2.0, FRAME));
    QCOMPARE(reopened, 0);
    QCOMPARE(int(x.rig.peer->frames_of(MessageType::LUDO_GAME_MOVE).size()), moves_before);
}

// Turned down (its first button), the question reopens the board that its pick had locked.
void TestLudoLivingControllers::turned_down_win_question_reopens_the_board()
{
    Match x;
    QVERIFY(x.open(win_at_hand));
    LudoLiving *board = x.m->board();
    board->lock();
    emit board->wants(LivingBoard::WANT_MOVE, LudoRecords::move(2, 1, 0, 34, 37));
    QVERIFY(x.game->question_open());
    QQuickItem *no = UiParts::find_item(x.game->question(), "LeftButton");
    QVERIFY(no);
    QCOMPARE(no->property("text").toString(), LudoGameController::WIN_ASK_NO);
    x.w->click(no);
    QVERIFY(TestLoop::step_until([&] { return !x.game->question_open() || !board->is_locked(); }, 2.0, FRAME));
    QVERIFY(TestLoop::step_until([&] { return !board->is_locked(); }, 2.0, FRAME));
    // The guard asked once this roll: the same pick now sends the move as it is.
    emit board->wants(LivingBoard::WANT_MOVE, LudoRecords::move(2, 1, 0, 34, 37));
    // Sent, and locked until the answer.
    QVERIFY(board->is_locked());
    QVERIFY(x.rig.until_frames(MessageType::LUDO_GAME_MOVE));
    expect_intent(x.rig.peer->frames_of(MessageType::LUDO_GAME_MOVE).back().env.data,
                  {{"GameId", "g1"}, {"PlayerId", ServiceRig::ME}, {"Move", LudoRecords::move(2, 1, 0, 34, 37)}}, "MoveTimestamp");
}

// What each power offers on the board once chosen on the dock, and the cards it lights.
// Yellow (local) stands on 5, in its lane and home; Blue on 10 and on a safe 21, Red on
// 30, Green in its yard.
void TestLudoLivingControllers::power_targets_data()
{
    QTest::addColumn<int>("power");
    QTest::addColumn<bool>("blue_shield");
    QTest::addColumn<QString>("first");
    QTest::addColumn<QString>("second"); // after tapping yellow 0 ("" : no second step)
    QTest::addColumn<QString>("lit_cards");

    QTest::newRow("tornado") << int(LudoPowerType::Tornado) << false << "yellow:0|own" << "" << "";
    QTest::newRow("speed boost") << int(LudoPowerType::SpeedBoost) << false << "yellow:0|own" << "" << "";
    QTest::newRow("reverse") << int(LudoPowerType::Reverse) << false << "blue:0,blue:1,red:0|foe" << "" << "";
    QTest::newRow("swap, safe token left out") << int(LudoPowerType::Swap) << false << "yellow:0|own"
                                               << "blue:0,red:0,yellow:0*|foe" << "";
    QTest::newRow("swap, a shield keeps it in") << int(LudoPowerType::Swap) << true << "yellow:0|own"
                                                << "blue:0,blue:1,red:0,yellow:0*|foe" << "";
    QTest::newRow("freeze") << int(LudoPowerType::Freeze) << false
                            << "blue:0,blue:1,blue:2,blue:3,red:0,red:1,red:2,red:3,green:0,green:1,green:2,green:3|foe"
                            << "" << "2,3,4";
    QTest::newRow("thief") << int(LudoPowerType::Thief) << false << ":0|foe" << "" << "2";
    QTest::newRow("shield") << int(LudoPowerType::Shield) << false << "|" << "" << "";
}

void TestLudoLivingControllers::power_targets()
{
    QFETCH(int, power);
    QFETCH(bool, blue_shield);
    QFETCH(QString, first);
    QFETCH(QString, second);
    QFETCH(QString, lit_cards);
    Match x;
    QVERIFY(x.open([&](LudoTable &t) {
        t.desc.seats[1].tracks = {5, 60, -1, 72};
        t.desc.seats[1].powers = {power};
        t.desc.seats[2].tracks = {10, 21, -1, -1};
        t.desc.seats[2].powers = blue_shield ? QList<int>{int(LudoPowerType::Shield)} : QList<int>{int(LudoPowerType::Tornado)};
        t.desc.seats[3].tracks = {30, -1, -1, -1};
    }));
    // Blue's second token stands on a safe cell.
    QJsonObject st = x.table->state();
    QJsonObject bs = st.value("BoardState").toObject();
    QJsonObject blue = bs.value("BluePlayer").toObject();
    QJsonArray toks = blue.value("Tokens").toArray();
    QJsonObject safe = toks.at(1).toObject();
    safe.insert("IsInSafeZone", true);
    toks.replace(1, safe);
    blue.insert("Tokens", toks);
    bs.insert("BluePlayer", blue);
    st.insert("BoardState", bs);
    x.push(st);
    LudoLiving *board = x.m->board();
    QVERIFY(TestLoop::step_until([&] { return x.game->state() == st && board->is_settled(); }, 5.0, FRAME));
    x.game->_on_dock_slot_clicked(0);
    QCOMPARE(targets_text(board), first);
    QStringList lit;
    for (int c : {1, 2, 3, 4})
        if (PlayerPanel *p = x.m->panel_for(c); p && p->targetable())
            lit << QString::number(c);
    QCOMPARE(lit.join(u','), lit_cards);
    // The cards that take no part are dimmed while a target is asked for.
    if (!lit_cards.isEmpty())
        QVERIFY(x.m->panel_for(1)->dimmed());
    if (!second.isEmpty()) {
        emit board->target_tapped("yellow", 0);
        QCOMPARE(targets_text(board), second);
    }
}

// Thief on Blue's plaque card: the local player holds Thief and Freeze; Blue holds Freeze
// (not stealable: it would be owned twice), Shield and Tornado. A press between wells
// takes the nearest stealable one; a press under a slot that cannot be stolen names it.
void TestLudoLivingControllers::thief_slot_under_the_pointer_data()
{
    QTest::addColumn<QString>("where"); // "above 0.5": above the wells, between 0 and 1
    QTest::addColumn<int>("sent_slot");  // -1: nothing sent, the notice given
    QTest::newRow("between slots, above them") << "above 0.5" << 1;
    QTest::newRow("under the unstealable slot") << "under 0" << -1;
    QTest::newRow("right of every slot") << "above 2.6" << 2;
    QTest::newRow("under a stealable slot") << "under 1" << 1;
}

void TestLudoLivingControllers::thief_slot_under_the_pointer()
{
    QFETCH(QString, where);
    QFETCH(int, sent_slot);
    Match x;
    QVERIFY(x.open([](LudoTable &t) {
        t.desc.seats[1].powers = {int(LudoPowerType::Thief), int(LudoPowerType::Freeze)};
        t.desc.seats[2].powers = {int(LudoPowerType::Freeze), int(LudoPowerType::Shield), int(LudoPowerType::Tornado)};
    }));
    x.game->_on_dock_slot_clicked(0);
    QCOMPARE(x.game->pending_power(), int(LudoPowerType::Thief));
    PlayerPanel *blue = x.m->panel_for(2);
    QVERIFY(blue->targetable());
    // Slot rectangles in the card's own space.
    QList<QRectF> wells;
    for (int k = 0; k < 3; ++k) {
        QQuickItem *s = blue->get_power_slot(k);
        QVERIFY(s);
        wells << s->mapRectToItem(blue, QRectF(0, 0, s->width(), s->height()));
    }
    const QStringList parts = where.split(u' ');
    const double at = parts.at(1).toDouble();
    const int lo = std::clamp(int(at), 0, 2), hi = std::clamp(lo + 1, 0, 2);
    const double y_at = parts.at(0) == u"above" ? wells[0].top() - 4 : wells[0].bottom() + 6;
    // The row may run either way (the window is mirrored right to left).
    const double dir = wells[2].center().x() > wells[0].center().x() ? 1 : -1;
    const double x_at = wells[lo].center().x() + (at - lo) * (wells[hi].center().x() - wells[lo].center().x())
                        + (at > 2 ? dir * (at - 2) * wells[2].width() : 0);

    const int activations = int(x.rig.peer->frames_of(MessageType::LUDO_POWER_ACTIVATE).size());
    blue->target_pressed_at(QPointF(x_at, y_at));
    if (sent_slot < 0) {
        QVERIFY(x.toasts.contains(LudoPowerCatalog::ThiefAlreadyOwnedToast));
        TestLoop::pump(50);
        QCOMPARE(int(x.rig.peer->frames_of(MessageType::LUDO_POWER_ACTIVATE).size()), activations);
        QCOMPARE(x.game->pending_power(), int(LudoPowerType::Thief));
        return;
    }
    // Sending locked the board until the answer.
    QVERIFY(x.m->board()->is_locked());
    QVERIFY(x.rig.until_frames(MessageType::LUDO_POWER_ACTIVATE, activations + 1));
    const int types[] = {int(LudoPowerType::Freeze), int(LudoPowerType::Shield), int(LudoPowerType::Tornado)};
    expect_intent(x.rig.peer->frames_of(MessageType::LUDO_POWER_ACTIVATE).back().env.data,
                  {{"GameId", "g1"}, {"PlayerId", ServiceRig::ME},
                   {"Activation", QJsonObject{{"ActivatingColor", 1}, {"PowerType", int(LudoPowerType::Thief)},
                                              {"TargetPlayerColor", 2}, {"TargetPowerType", types[sent_slot]},
                                              {"TargetVictimSlotIndex", sent_slot}}}},
                  "Timestamp");
}

// A power event naming a seat that does not play and a state with a fifth seat: a log
// line each, the scene goes on.
void TestLudoLivingControllers::bad_records_are_logged()
{
    Match x;
    QVERIFY(x.open());
    LogCapture log;
    QJsonObject st = x.table->state();
    QJsonObject bs = st.value("BoardState").toObject();
    bs.insert("LastPowerEvent", QJsonObject{{"Power", 4}, {"Attacker", 9}, {"Victim", 7}, {"Outcome", 0}, {"StolenPower", 3}});
    bs.insert("PurplePlayer", QJsonObject{{"PlayerId", "p5"}, {"Tokens", QJsonArray{QJsonObject{{"TokenIndex", 0}, {"TrackIndex", 3}}}}});
    st.insert("BoardState", bs);
    x.push(st);
    QVERIFY(TestLoop::step_until([&] { return x.game->state() == st && x.m->board()->is_settled(); }, 5.0, FRAME));
    QStringList warnings = log.texts(QtWarningMsg);
    QVERIFY2(warnings.filter("names a seat that does not play").size() == 1, qPrintable(warnings.join('\n')));
    QVERIFY2(warnings.filter("PurplePlayer").size() >= 1, qPrintable(warnings.join('\n')));
    // The next state is shown as ever.
    x.table->desc.seats[1].tracks = {26, -1, -1, -1};
    x.table->push_state();
    QVERIFY(TestLoop::step_until([&] { return x.m->board()->positions().value("yellow").value(0) == LudoLiving::_step_of("yellow", 26); }, 10.0, FRAME));
}

QTEST_MAIN(TestLudoLivingControllers)
#include "test_ludo_living_controllers.moc"
