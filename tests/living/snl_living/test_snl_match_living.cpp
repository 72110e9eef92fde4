#include "core/network/message_type.h"
#include "core/services/player_state.h"
#include "core/services/snl_game_service.h"
#include "game/snakes_and_ladders/snl_power_draft.h"
#include "living/living_overlays.h"
#include "living/living_shell.h"
#include "living/looks.h"
#include "living/snakes_and_ladders/snl_game_living_controller.h"
#include "living/snakes_and_ladders/snl_living.h"
#include "living/snakes_and_ladders/snl_match_living_controller.h"
#include "match/controller/match_controller_base.h"
#include "shared/catalog/avatar_catalog.h"
#include "match/gem_actions_config.h"
#include "match/match_scenes.h"
#include "match/overlays/player_panel.h"
#include "match/powers/buy_power_popup.h"
#include "shared/ui/navigation/routes.h"
#include "shared/ui/scene_registry.h"
#include "shared/ui/ui_parts.h"
#include "shared/ui/ui_tree.h"
#include "../../game/snakes_and_ladders/snl_match_rig.h"
#include "support/test_loop.h"

#include <QJsonArray>
#include <QQmlComponent>
#include <QTest>

Q_IMPORT_QML_PLUGIN(Torva_LivingPlugin)
Q_IMPORT_QML_PLUGIN(Torva_Living_CavePlugin)
Q_IMPORT_QML_PLUGIN(Torva_Living_SnakesPlugin)

// The whole living snakes-and-ladders match against the scripted table on loopback, after
// the sign-in, in the scene the match table picks: the classic road (rolls, commits, a
// climb, a bite, an overshoot, a draft, Reverse, Freeze against a shield, DoubleDice, a
// purchase, the conclusion during a slide) with every intent checked as the server
// receives it, every throw made only once the board has shown the state before it, and the
// result only after the board has shown the last state. Then a match opened mid-turn.
namespace {
using namespace SnlRoad;
// The board seats players by their place in the state: Nima, the local player, red, green.
const QString NIMA_SEAT = QStringLiteral("blue");
const QString MY_SEAT = QStringLiteral("yellow");
const QString RED_SEAT = QStringLiteral("red");
const QString GREEN_SEAT = QStringLiteral("green");
} // namespace

class TestSnlMatchLiving : public QObject, SnlMatchRig
{
    Q_OBJECT

    QStringList toasts;
    // Every throw of the thrown dice: the numbers of the newest state and of the state the
    // board had shown, and whether the board had settled.
    struct Throw
    {
        int seq = 0;
        int seen = 0;
    };
    QList<Throw> throws;
    // The board's cell for the roller at each landing of the dice.
    QList<int> cell_at_landing;
    QString roller_seat;

    SnlMatchLivingController *lm() const { return qobject_cast<SnlMatchLivingController *>(m); }
    SnlGameLivingController *game() const { return lm()->living_game(); }
    SnlLiving *board() const { return lm()->board(); }
    bool settled() const { return board()->is_settled() && !game()->dice_busy(); }
    void click_at(QPointF p)
    {
        w->settle();
        QTest::mouseClick(w->window, Qt::LeftButton, {}, p.toPoint());
        TestLoop::pump(1);
    }
    void watch()
    {
        watch_toasts(toasts);
        connect(m->physical_dice(), &DiceThrowBase::thrown, this, [this] { throws.append({game()->seq(), game()->seen()}); });
        connect(m, &MatchControllerBase::dice_settled, this, [this] {
            if (!roller_seat.isEmpty())
                cell_at_landing.append(board()->pos_of(roller_seat));
        });
    }
    // Opens the match scene the table picks for snakes and ladders.
    void open_chosen_scene()
    {
        MatchControllerBase::install();
        match_scenes::install();
        const QString path = GameManager::path_for(QStringLiteral("SnakesAndLadders"));
        QCOMPARE(path, routes::SNL_MATCH_LIVING);
        QQmlComponent c(w->engine.get(), SceneRegistry::url(path));
        auto *item = qobject_cast<QQuickItem *>(c.create());
        QVERIFY2(item, qPrintable(c.errorString()));
        // As the router shows a scene: filling the window's design canvas.
        item->setParentItem(w->host);
        UiTree::fill_parent(item, w->host);
        m = qobject_cast<SnlMatchController *>(item);
        QVERIFY(lm());
        QVERIFY(game() && board());
        watch();
    }
    // The commit by a tap on the destination the board marks; its intent exactly, then the
    // board stays locked until the answer.
    void commit_by_tap()
    {
        QVERIFY(step_until([&] { return board()->phase_name() == LivingBoard::CHOOSE && board()->destination(); }, 6.0));
        const int before = count(MessageType::SNL_GAME_COMMIT_MOVE);
        const double t = double(Clock::now_ms());
        click_at(board()->screen_of(*board()->destination()));
        QVERIFY(TestLoop::wait_for([&] { return count(MessageType::SNL_GAME_COMMIT_MOVE) == before + 1; }));
        QCOMPARE(last(MessageType::SNL_GAME_COMMIT_MOVE),
                 (QJsonObject{{"GameId", table->game_id}, {"PlayerId", ME}, {"Timestamp", t}}));
    }
    // A tap on a piece, once the dice prompt has gone from over the board; its time.
    double tap_piece(const QString &seat)
    {
        const bool gone = step_until([&] { return !qobject_cast<QQuickItem *>(prompt())->isVisible(); }, 2.0);
        if (!gone)
            qWarning("the dice prompt stayed over the board");
        const double t = double(Clock::now_ms());
        click_at(board()->piece_rect(seat, 0).center());
        return t;
    }
    // An opponent's turn: the rattle beside its card once the board shows the state that
    // asks for the roll, the throw, the board's move after the landing.
    void opponent_turn(int value, const QString &seat, const char *card_name)
    {
        rattles_at(card_name);
        // It began once the board showed the state that asks for the roll.
        QCOMPARE(game()->seen(), game()->seq());
        roller_seat = seat;
        cell_at_landing.clear();
        const int before = board()->pos_of(seat);
        table->play_opponent_turn(value);
        QVERIFY(step_until([&] { return m->physical_dice()->values() == QList<int>{value} && !cell_at_landing.isEmpty(); }, 4.0));
        // The board held the move until the dice were down.
        QCOMPARE(cell_at_landing.first(), before);
        // The dice lie in the board's dice area.
        const QPointF at = m->physical_dice()->mapToScene(m->physical_dice()->die0()->pos());
        QVERIFY(board()->dice_rect(1).adjusted(-60, -60, 60, 60).contains(at));
    }
    void settle_moves(double seconds = 10.0) { QVERIFY(step_until([&] { return settled(); }, seconds)); }
    // The local roll, once the prompt opens: only after the board has shown everything.
    void roll_when_asked()
    {
        QVERIFY(step_until([&] { return prompt_up(); }, 6.0));
        QVERIFY(board()->is_settled());
        roll_from_prompt();
    }
    // The session starts on this state and the scene the table picks opens on it; what
    // the match sends is counted from the mark returned.
    size_t open_on(const QJsonObject &state)
    {
        table->state = state;
        table->start_session();
        [&] { QVERIFY(TestLoop::wait_for([&] { return gm->Snl->is_in_game(); })); }();
        TestLoop::pump(20);
        const size_t mark = peer->frames().size();
        open_chosen_scene();
        [&] { QVERIFY(TestLoop::wait_for([&] { return !m->latest_state().isEmpty(); })); }();
        return mark;
    }
    // The road's opening with Nima's roll of `value` shown and not yet moved.
    static QJsonObject nima_rolled(int value)
    {
        QJsonObject s = opening_state();
        QJsonObject b = s.value("BoardState").toObject();
        b.insert("CurrentTurnIndex", 0);
        b.insert("NeedsRoll", false);
        b.insert("AwaitingCommit", true);
        b.insert("PendingDiceValues", QJsonArray{value});
        b.insert("LastDiceValue", value);
        s.insert("BoardState", b);
        return s;
    }
    // The road's opening with Reverse in the local player's first slot, the scene open.
    void open_with_reverse()
    {
        QJsonObject s = opening_state();
        QJsonObject b = s.value("BoardState").toObject();
        QJsonArray players = b.value("Players").toArray();
        QJsonObject mine = players[1].toObject();
        mine.insert("PowerInventory", QJsonArray{QJsonObject{{"PowerType", int(SnlPowerType::Reverse)}}});
        players[1] = mine;
        b.insert("Players", players);
        s.insert("BoardState", b);
        open_on(s);
        settle_moves();
    }
    QList<bool> dimmed_cards() const
    {
        QList<bool> out;
        for (const char *name : {"PanelTopLeft", "PanelTopRight", "PanelBottomLeft", "PanelBottomRight"})
            out << card(name)->dimmed();
        return out;
    }

private slots:
    void initTestCase() { isolate_environment(); }
    void init()
    {
        toasts.clear();
        throws.clear();
        roller_seat.clear();
        start_rig(ME, true);
    }
    void cleanup()
    {
        GemActionsConfig::enabled = false;
        stop_rig();
    }

    void whole_match();
    void opened_mid_turn();
    void aiming_dims_the_cards();
    void cards_hang_by_the_screen_shape_data();
    void cards_hang_by_the_screen_shape();
};

void TestSnlMatchLiving::whole_match()
{
    set_up_road();
    const size_t mark = open_on(opening_state());
    GemActionsConfig::enabled = true;
    // The shell was made once, named, and prepared the board for this game.
    QCOMPARE(lm()->findChildren<LivingShell *>().size(), 1);
    QCOMPARE(lm()->shell()->objectName(), QStringLiteral("LivingShell"));
    QCOMPARE(lm()->shell()->game(), QStringLiteral("snakeLadder"));
    QVERIFY(board()->uses_external_dice());
    // Seats: the local player bottom left; the board's local seat is the local player's
    // place in the state.
    QCOMPARE(card("PanelBottomLeft")->player_id(), ME);
    QCOMPARE(card("PanelTopLeft")->player_id(), NIMA);
    QCOMPARE(board()->local_seat(), MY_SEAT);
    // Each piece wears its player's look; one the catalog does not know (Nima's pilot)
    // wears the default.
    QCOMPARE(board()->look_of(MY_SEAT), Looks::resolve(LOOKS[0]));
    QCOMPARE(board()->look_of(NIMA_SEAT), Looks::resolve(AvatarConfiguration().to_config_string()));
    // The first state is shown at once, without a throw.
    QVERIFY(step_until([&] { return board()->is_settled(); }, 2.0));
    QCOMPARE(board()->pos_of(MY_SEAT), 83);
    QCOMPARE(board()->pos_of(NIMA_SEAT), 97);
    QVERIFY(throws.isEmpty());

    // 1. The local roll, the commit by the board's tap, the walk to 88.
    table->next_roll = QJsonArray{5};
    roll_when_asked();
    QVERIFY(step_until([&] { return m->physical_dice()->values() == QList<int>{5}; }, 3.0));
    commit_by_tap();
    QVERIFY(TestLoop::wait_for([&] { return m->current_player_id() == BOT_R; }));
    settle_moves();
    QCOMPARE(board()->pos_of(MY_SEAT), 88);

    // 2. Red climbs from 5 + 4 = 9 to 31; 3. green is bitten at 34 and slides to 7.
    opponent_turn(4, RED_SEAT, "PanelTopRight");
    settle_moves();
    QCOMPARE(board()->pos_of(RED_SEAT), 31);
    opponent_turn(4, GREEN_SEAT, "PanelBottomRight");
    settle_moves();
    QCOMPARE(board()->pos_of(GREEN_SEAT), 7);

    // 4. Nima's overshoot from 97: she stays; the sting is told once, after the board.
    opponent_turn(5, NIMA_SEAT, "PanelTopLeft");
    QVERIFY(TestLoop::wait_for([&] { return m->current_player_id() == ME; }));
    settle_moves();
    QCOMPARE(board()->pos_of(NIMA_SEAT), 97);
    QVERIFY(step_until([&] { return toasts.contains(QStringLiteral("نزدیک بود! تاس بیش از حد آمد.")); }, 1.0));
    QCOMPARE(toasts.count(QStringLiteral("نزدیک بود! تاس بیش از حد آمد.")), 1);

    // 5. The local 4 onto the power cell at 92 picks up Reverse.
    table->next_roll = QJsonArray{4};
    roll_when_asked();
    commit_by_tap();
    QVERIFY(TestLoop::wait_for([&] { return m->current_player_id() == BOT_R; }));
    settle_moves();
    QCOMPARE(board()->pos_of(MY_SEAT), 92);
    QCOMPARE(SnlState::power_inventory(SnlState::player_at(bs(), 1)), QList<int>{int(SnlPowerType::Reverse)});

    // 6. Red's shield stops the snake at 34: the notice follows the board.
    opponent_turn(3, RED_SEAT, "PanelTopRight");
    settle_moves();
    QCOMPARE(board()->pos_of(RED_SEAT), 34);
    QVERIFY(step_until([&] { return toasts.contains(QStringLiteral("سپر حریف جلوی مار را گرفت.")); }, 1.0));

    // 7.-8. Plain moves, and a purchase between them.
    opponent_turn(3, GREEN_SEAT, "PanelBottomRight");
    settle_moves();
    // The purchase, on Nima's turn: while the local roll is asked for, the dice prompt
    // covers the screen. DoubleDice for gems.
    buy_power(int(SnlPowerType::DoubleDice));
    QVERIFY(TestLoop::wait_for([&] {
        return SnlState::power_inventory(SnlState::player_at(bs(), 1)) == (QList<int>{2, 4});
    }));

    opponent_turn(1, NIMA_SEAT, "PanelTopLeft");
    QVERIFY(TestLoop::wait_for([&] { return m->current_player_id() == ME; }));
    settle_moves();

    // 9. The draft in place of the roll: Freeze.
    table->draft_next_roll = true;
    table->draft_choices = QJsonArray{1, 3, 6};
    roll_when_asked();
    SnlPowerDraft *draft = draft_shown(game(), 5.0);
    QVERIFY(draft);
    QVERIFY(board()->is_settled());
    pick_in_draft(draft, 1, 3);
    QVERIFY(TestLoop::wait_for([&] { return SnlState::power_inventory(SnlState::player_at(bs(), 1)).size() == 3; }));
    settle_moves();

    // Reverse: the bots' pieces are the board's targets, every card dims; a tap on red's
    // piece sends it at red.
    tap_slot(0);
    QCOMPARE(game()->pending_power(), int(SnlPowerType::Reverse));
    QCOMPARE(board()->target_kind(), LivingBoard::FOE);
    QStringList aimed;
    for (const TargetEntry &t : board()->targets())
        aimed << t.seat;
    QVERIFY2(aimed.contains(RED_SEAT) && !aimed.contains(MY_SEAT), qPrintable(aimed.join(',')));
    for (const char *name : {"PanelTopLeft", "PanelTopRight", "PanelBottomLeft", "PanelBottomRight"})
        QVERIFY2(card(name)->dimmed(), name);
    double t_power = tap_piece(RED_SEAT);
    QVERIFY(TestLoop::wait_for([&] { return count(MessageType::SNL_POWER_ACTIVATE) == 1; }));
    expect_activation(QJsonObject{{"PowerType", 2}, {"TargetPlayerId", BOT_R}, {"ActivatingPlayerId", ME}}, t_power);
    QVERIFY(board()->targets().isEmpty());
    for (const char *name : {"PanelTopLeft", "PanelTopRight", "PanelBottomLeft", "PanelBottomRight"})
        QVERIFY2(!card(name)->dimmed(), name);
    QVERIFY(TestLoop::wait_for([&] { return SnlState::power_inventory(SnlState::player_at(bs(), 1)).size() == 2; }));
    settle_moves();

    // Freeze (now the second slot) on Nima: her shield takes it.
    table->next_outcome = int(SnlPowerEventOutcome::BlockedByShield);
    QVERIFY(step_until([&] { return !board()->is_locked(); }, 4.0));
    tap_slot(1);
    QCOMPARE(game()->pending_power(), int(SnlPowerType::Freeze));
    t_power = tap_piece(NIMA_SEAT);
    QVERIFY(TestLoop::wait_for([&] { return count(MessageType::SNL_POWER_ACTIVATE) == 2; }));
    expect_activation(QJsonObject{{"PowerType", 3}, {"TargetPlayerId", NIMA}, {"ActivatingPlayerId", ME}}, t_power);
    QVERIFY(step_until([&] { return toasts.contains(QStringLiteral("سپر حریف حمله را خنثی کرد!")); }, 2.0));
    QVERIFY(!SnlState::is_frozen(SnlState::player_at(bs(), 0)));
    settle_moves();

    // DoubleDice, then two dice of 3 and 5 to 100: the local player has won.
    QVERIFY(step_until([&] { return !board()->is_locked(); }, 4.0));
    t_power = double(Clock::now_ms());
    tap_slot(0);
    QVERIFY(TestLoop::wait_for([&] { return count(MessageType::SNL_POWER_ACTIVATE) == 3; }));
    expect_activation(QJsonObject{{"PowerType", 4}, {"ActivatingPlayerId", ME}}, t_power);
    QVERIFY(TestLoop::wait_for([&] { return m->_local_dice_count() == 2; }));
    table->next_roll = QJsonArray{3, 5};
    roll_when_asked();
    QVERIFY(step_until([&] { return m->physical_dice()->values() == (QList<int>{3, 5}); }, 3.0));
    // Two dice take the wider dice area.
    QCOMPARE(lm()->aimed_at(), board()->dice_rect(2));
    commit_by_tap();
    QVERIFY(TestLoop::wait_for([&] { return SnlState::has_won(SnlState::player_at(bs(), 1)); }));
    settle_moves(12.0);
    QCOMPARE(board()->pos_of(MY_SEAT), 100);

    // 10.-11.
    opponent_turn(1, RED_SEAT, "PanelTopRight");
    settle_moves();
    opponent_turn(2, GREEN_SEAT, "PanelBottomRight");
    settle_moves();

    // 12. Nima onto the snake at 99; the conclusion arrives while the board shows the bite,
    // and the result waits until the board has shown the last state.
    table->end_after_next_move = true;
    opponent_turn(1, NIMA_SEAT, "PanelTopLeft");
    QVERIFY(TestLoop::wait_for([&] { return SnlState::is_game_over(bs()); }));
    QVERIFY(!board()->is_settled());
    peer->push(MessageType::GAME_CONCLUSION,
               QJsonObject{{"GameId", table->game_id}, {"WinnerId", ME}, {"Reason", "NaturalWin"},
                           {"PlayerRewards", QJsonArray{QJsonObject{{"PlayerId", ME}, {"Xp", 40}, {"Coins", 100}}}}});
    QQuickItem *result = UiParts::find_item(overlays(), "WinLoss");
    QVERIFY(result);
    bool early = false;
    QVERIFY(step_until([&] {
        early = early || (result->isVisible() && !board()->is_settled());
        return result->isVisible();
    }, 10.0));
    QVERIFY(!early);
    QCOMPARE(board()->pos_of(NIMA_SEAT), 41);
    QVERIFY(m->match_concluded());
    QVERIFY(board()->is_over());

    // No throw began before the board had shown the state before its roll.
    QVERIFY(!throws.isEmpty());
    for (const Throw &t : std::as_const(throws))
        QVERIFY2(t.seen >= t.seq - 1, qPrintable(QStringLiteral("seen %1 seq %2").arg(t.seen).arg(t.seq)));
    // The classic road's intents, the purchase made on Nima's turn.
    QCOMPARE(kinds(peer->frames(), mark), QStringLiteral("80 39 108 39 108 47 39 46 44 44 44 39 108"));
}

void TestSnlMatchLiving::opened_mid_turn()
{
    // Nima has rolled a 3 and not yet moved when the scene opens, from 40.
    QJsonObject s = nima_rolled(3);
    QJsonObject b = s.value("BoardState").toObject();
    QJsonArray players = b.value("Players").toArray();
    QJsonObject nima = players[0].toObject();
    nima.insert("Position", 40);
    players[0] = nima;
    b.insert("Players", players);
    s.insert("BoardState", b);
    const size_t mark = open_on(s);
    // The state is shown at once; its dice are laid at rest in the board's dice area,
    // never thrown.
    QVERIFY(game()->jumped);
    QVERIFY(step_until([&] { return board()->is_settled() && !lm()->laying(); }, 2.0));
    QCOMPARE(board()->pos_of(NIMA_SEAT), 40);
    QCOMPARE(lm()->on_table(), QList<int>{3});
    QCOMPARE(m->physical_dice()->values(), QList<int>{3});
    QCOMPARE(lm()->aimed_at(), board()->dice_rect(1));
    QCOMPARE(throws.size(), 1);
    QVERIFY(game()->queued_dice().isEmpty());

    // Nima moves: the board walks her on; the dice stay until the next roll is asked for
    // by a state the board shows while the newest state still asks for it.
    b.insert("NeedsRoll", true);
    b.insert("AwaitingCommit", false);
    b.insert("PendingDiceValues", QJsonArray{});
    b.insert("CurrentTurnIndex", 1);
    nima.insert("Position", 43);
    players[0] = nima;
    b.insert("Players", players);
    b.insert("LastMove", QJsonObject{{"PlayerId", NIMA}, {"FromPosition", 40}, {"LandedPosition", 43},
                                     {"FinalPosition", 43}, {"DiceValue", 3}});
    table->set_board_state(b);
    table->push_update();
    QVERIFY(TestLoop::wait_for([&] { return m->current_player_id() == ME; }));
    QVERIFY(!game()->jumped);
    QVERIFY(step_until([&] { return board()->is_settled() && lm()->on_table().isEmpty(); }, 6.0));
    QCOMPARE(board()->pos_of(NIMA_SEAT), 43);
    QVERIFY(step_until([&] { return prompt_up(); }, 6.0));
    QCOMPARE(throws.size(), 1);
    QCOMPARE(kinds(peer->frames(), mark), QStringLiteral("80"));
}

// The card focus: a slot aim keeps the victims' cards bright and darkens the board with
// no piece to tap; a piece aim dims every card; a new turn ends the aim; a slot tap while
// an intent is out does nothing but cancel an aim.
void TestSnlMatchLiving::aiming_dims_the_cards()
{
    open_with_reverse();
    auto *focus = static_cast<SnlGameLivingController::CardFocus *>(game()->get_focus());
    QVERIFY(focus);
    // Red's card (colour 2, top right) stays bright.
    focus->enter_focus({}, {2});
    QVERIFY(focus->IsActive());
    QCOMPARE(dimmed_cards(), (QList<bool>{true, false, true, true}));
    QCOMPARE(board()->targets().size(), 1);
    QCOMPARE(board()->targets().first().seat, QString());
    QCOMPARE(board()->target_kind(), LivingBoard::FOE);
    focus->exit_focus();
    QCOMPARE(dimmed_cards(), (QList<bool>{false, false, false, false}));
    game()->clear_power_targeting();
    QVERIFY(board()->targets().isEmpty());

    // Reverse from the dock: the prompt goes, the bots' pieces are offered, all cards dim.
    tap_slot(0);
    QCOMPARE(game()->pending_power(), int(SnlPowerType::Reverse));
    QCOMPARE(dimmed_cards(), (QList<bool>{true, true, true, true}));
    QVERIFY(!board()->targets().isEmpty());
    // The turn passes (the server moved on): the aim ends, the cards light up.
    QJsonObject b = table->board_state();
    b.insert("CurrentTurnIndex", 2);
    table->set_board_state(b);
    table->push_update();
    QVERIFY(TestLoop::wait_for([&] { return m->current_player_id() == BOT_R; }));
    QCOMPARE(game()->pending_power(), 0);
    QCOMPARE(dimmed_cards(), (QList<bool>{false, false, false, false}));
    QVERIFY(board()->targets().isEmpty());

    // Back to the local turn; while an intent is out a slot tap starts nothing.
    b.insert("CurrentTurnIndex", 1);
    table->set_board_state(b);
    table->push_update();
    QVERIFY(TestLoop::wait_for([&] { return m->current_player_id() == ME; }));
    settle_moves();
    lm()->shell()->sent();
    QVERIFY(board()->is_locked());
    game()->_on_local_slot_clicked(0);
    QCOMPARE(game()->pending_power(), 0);
    QCOMPARE(count(MessageType::SNL_POWER_ACTIVATE), 0);
    // No answer in 3 s: the board opens again and the slot aims.
    QVERIFY(step_until([&] { return !board()->is_locked(); }, 3.5));
    game()->_on_local_slot_clicked(0);
    QCOMPARE(game()->pending_power(), int(SnlPowerType::Reverse));
    // A tap while aiming, even with an intent out, cancels the aim.
    lm()->shell()->sent();
    game()->_on_local_slot_clicked(0);
    QCOMPARE(game()->pending_power(), 0);
}

void TestSnlMatchLiving::cards_hang_by_the_screen_shape_data()
{
    QTest::addColumn<QSize>("view");
    QTest::addColumn<bool>("wide");
    QTest::newRow("portrait") << QSize(720, 1280) << false;
    QTest::newRow("just under 2.05") << QSize(1434, 700) << false;
    QTest::newRow("2.05") << QSize(1435, 700) << true;
    QTest::newRow("phone landscape") << QSize(2340, 1080) << true;
}

// The cards stand on the spots of the set the screen's shape picks, and dice at rest on the
// board follow the board's dice area when the screen changes.
void TestSnlMatchLiving::cards_hang_by_the_screen_shape()
{
    QFETCH(QSize, view);
    QFETCH(bool, wide);
    open_on(nima_rolled(4));
    QVERIFY(step_until([&] { return board()->is_settled() && !lm()->laying(); }, 3.0));

    w->window->resize(view);
    TestLoop::pump(5);
    QVERIFY(step_until([&] { return !lm()->laying(); }, 3.0));
    QCOMPARE(lm()->wide(), wide);
    QQuickItem *spots = UiParts::find_path(UiParts::find_item(m, "CardSpots"), wide ? "Wide" : "Narrow");
    QVERIFY(spots);
    for (const char *name : {"PanelTopLeft", "PanelTopRight", "PanelBottomLeft", "PanelBottomRight"}) {
        QQuickItem *spot = UiParts::find_path(spots, name);
        QVERIFY(spot);
        QCOMPARE(card(name)->position(), spot->position());
    }
    // The resting dice moved with the dice area.
    QCOMPARE(lm()->on_table(), QList<int>{4});
    QCOMPARE(lm()->aimed_at(), board()->dice_rect(1));
    QVERIFY(QRectF(QPointF(0, 0), QSizeF(view)).contains(board()->dice_rect(1)));
}

QTEST_MAIN(TestSnlMatchLiving)
#include "test_snl_match_living.moc"
