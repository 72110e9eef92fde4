/*
 * Seats players around the ludo board from a session start or a game state, then runs the turn
 * clocks and the dice buttons on top of those seats. The seat manager picks each card from the
 * account id that GameContext returns, and the clock binding and the dice controller look up seats
 * through it, so seats are seeded before a state is applied. Spy cards record the calls they get,
 * and the tests read them back as properties. For presses, a service rig carries the intents to a
 * peer whose frames are checked.
 */
#include "core/clock.h"
#include "core/network/message_type.h"
#include "core/services/game_context.h"
#include "game/ludo/ludo_dice_controller.h"
#include "game/ludo/ludo_seat_manager.h"
#include "match/gem_actions_config.h"
#include "match/overlays/player_panel.h"
#include "shared/ui/ui_button.h"
#include "support/service_rig.h"
#include "support/test_loop.h"
#include "support/window_fixture.h"

#include <QJsonArray>
#include <QJsonDocument>
#include <QTest>

// A seat card as the seat manager drives it: it keeps what it was told (the seat card's
// operations, recorded before the card would draw them).
class SeatCardSpy : public PlayerPanel
{
    Q_OBJECT
    Q_PROPERTY(QString player_id MEMBER player_id CONSTANT)
    Q_PROPERTY(QString display_name MEMBER display_name CONSTANT)
    Q_PROPERTY(QString avatar MEMBER avatar CONSTANT)
    Q_PROPERTY(int level MEMBER level CONSTANT)
    Q_PROPERTY(int card_color MEMBER card_color CONSTANT)
    Q_PROPERTY(bool active MEMBER is_active CONSTANT)
    Q_PROPERTY(bool empty_seat MEMBER empty_seat CONSTANT)
    Q_PROPERTY(bool dimmed MEMBER is_dimmed CONSTANT)
    Q_PROPERTY(bool empties_shown MEMBER empties_shown CONSTANT)
    Q_PROPERTY(QVariantList bank MEMBER bank CONSTANT)
    Q_PROPERTY(QVariantList turn MEMBER turn CONSTANT)
    Q_PROPERTY(int stops MEMBER stops CONSTANT)
public:
    // The dash marks a card that was never given a player, which an empty id could not show.
    QString player_id = QStringLiteral("-");
    QString display_name, avatar;
    // Level and colour start at -1, so a level of 0 that was really set can be told from one never
    // set.
    int level = -1, card_color = -1, stops = 0;
    bool is_active = false, empty_seat = false, is_dimmed = false, empties_shown = false;
    QVariantList bank, turn;

    void set_player(const QString &id, const QString &name, const QString &avatar_config, int lvl) override
    {
        player_id = id;
        display_name = name;
        avatar = avatar_config;
        level = lvl;
    }
    void set_color(int c) override { card_color = c; }
    void set_active(bool on) override { is_active = on; }
    void set_empty_seat(bool on) override { empty_seat = on; }
    void set_dimmed(bool on) override { is_dimmed = on; }
    // False unless a test changes it, so the seat manager hides cards without a player.
    bool shows_empty_seat() const override { return empties_shown; }
    // The bank list is {remaining, total} and the turn list below is {seconds, reserve}, both in
    // seconds.
    void set_time_bank(double remaining, double total) override { bank = {remaining, total}; }
    void start_turn(double seconds, double reserve) override { turn = {seconds, reserve}; }
    // Clears the turn list, so an empty list means no running clock, while the counter shows how
    // often the card was stopped.
    void stop_turn() override
    {
        ++stops;
        turn.clear();
    }
};

namespace {

// Cards start hidden, so a visible card in a test was shown by the seat manager.
const QByteArray CARD = R"(import Test.Seats
SeatCardSpy { visible: false })";

// The badge is found by its object name and starts hidden, so it shows only when the dice
// controller turns it on.
const QByteArray BUTTON = R"(import QtQuick
import Torva.Ui
UiButton {
    Text { objectName: "DoubleDiceBadge"; visible: false }
})";

// Text that does not parse gives an empty object and no error, so a typing mistake in a test's
// JSON looks like an empty state.
QJsonObject obj(const char *json) { return QJsonDocument::fromJson(json).object(); }

// Builds a session start for two to four players. Players 3 and 4 get no avatar or level keys, so
// those values have to come from elsewhere or fall back.
QJsonObject session(int players)
{
    QJsonObject m{{"GameId", "g1"},
                  {"Player1Id", "me"}, {"Player1Name", "Sara"}, {"Player1AvatarConfig", "a1"}, {"Player1Level", 7},
                  {"Player2Id", "p2"}, {"Player2Name", "Nima"}, {"Player2AvatarConfig", "a2"}, {"Player2Level", 4}};
    if (players >= 3)
        m.insert("Player3Id", "AI_red"), m.insert("Player3Name", "Bot R");
    if (players >= 4)
        m.insert("Player4Id", "AI_green"), m.insert("Player4Name", "Bot G");
    // Added for each player count. Player3 carries an avatar for the seat without one, and Player4
    // is a list on purpose, to be read as no record.
    m.insert("InitialGameState", QJsonObject{{"Player3", QJsonObject{{"AvatarUrl", "bot3"}}}, {"Player4", QJsonArray{}}});
    return m;
}

} // namespace

class TestLudoSeats : public QObject
{
    Q_OBJECT
    std::unique_ptr<WindowFixture> w;
    QList<PlayerPanel *> cards; // tl, tr, bl, br

    // Deletes the cards of the previous call before making new ones, so a manager from an earlier
    // call must not be used after it. The constructor takes the cards in the order of the list.
    std::unique_ptr<LudoSeatManager> seats()
    {
        qDeleteAll(cards);
        cards.clear();
        for (int i = 0; i < 4; ++i)
            cards.append(qobject_cast<PlayerPanel *>(w->make(CARD, w->host)));
        return std::make_unique<LudoSeatManager>(cards[0], cards[1], cards[2], cards[3]);
    }
    // The list holds PlayerPanel pointers, so the spy's recorded id is read through the property
    // system.
    static QString id_of(QQuickItem *c) { return c->property("player_id").toString(); }

private slots:
    void initTestCase()
    {
        TestLoop::init_test_env();
        qmlRegisterType<SeatCardSpy>("Test.Seats", 1, 0, "SeatCardSpy");
        // One window serves the whole class; only the cards are replaced between tests.
        w = std::make_unique<WindowFixture>();
    }
    void cleanupTestCase()
    {
        // The cards are hosted in the window, so they are deleted while it still exists.
        qDeleteAll(cards);
        w.reset();
    }
    // Some tests put another account id in this global callback and leave it there, so it is set
    // back before each test.
    void init() { GameContext::my_account_id = [] { return QStringLiteral("me"); }; }

    void local_colour_sits_bottom_left_data();
    void local_colour_sits_bottom_left();
    void session_seats_records();
    void restore_respects_empty_board_seats();
    void clocks_follow_turns();
    void clocks_read_timing_data();
    void clocks_read_timing();
    void buttons_follow_state_data();
    void buttons_follow_state();
    void presses_send_intents();
};

void TestLudoSeats::local_colour_sits_bottom_left_data()
{
    QTest::addColumn<QString>("me");
    QTest::addColumn<QStringList>("order"); // bl, tl, tr, br by player id
    // Each row walks clockwise from the bottom left. The ring always runs p4, p3, p2, p1 and only
    // its starting point changes with the local player.
    QTest::newRow("yellow") << "p1" << QStringList{"p1", "p4", "p3", "p2"};
    QTest::newRow("blue") << "p2" << QStringList{"p2", "p1", "p4", "p3"};
    QTest::newRow("red") << "p3" << QStringList{"p3", "p2", "p1", "p4"};
    QTest::newRow("green") << "p4" << QStringList{"p4", "p3", "p2", "p1"};
    // An id that holds no seat gets the same layout as green.
    QTest::newRow("spectator") << "zz" << QStringList{"p4", "p3", "p2", "p1"};
}

void TestLudoSeats::local_colour_sits_bottom_left()
{
    QFETCH(QString, me);
    QFETCH(QStringList, order);
    // The id is captured by copy, because the callback stays in place after this function has
    // returned.
    GameContext::my_account_id = [me] { return me; };
    auto s = seats();
    s->seed_from_session(QJsonObject{{"Player1Id", "p1"}, {"Player2Id", "p2"}, {"Player3Id", "p3"}, {"Player4Id", "p4"}});
    // The cards are stored as top left, top right, bottom left, bottom right; indexes 2, 0, 1, 3
    // give the clockwise order of the rows.
    const QList<PlayerPanel *> bl_tl_tr_br{cards[2], cards[0], cards[1], cards[3]};
    for (int i = 0; i < 4; ++i)
        QCOMPARE(id_of(bl_tl_tr_br[i]), order[i]);
    QCOMPARE(s->local_panel(), cards[2]);
    // The digit in the id picks the colour, so p3 reads COLOR_RING[2]. A spectator has colour 0
    // but still gets the bottom left card as the local panel.
    QCOMPARE(s->MyColor, me == u"zz" ? 0 : int(LudoSeatManager::COLOR_RING[me.mid(1).toInt() - 1]));
}

void TestLudoSeats::session_seats_records()
{
    auto s = seats();
    s->seed_from_session(session(3));
    QCOMPARE(s->MyColor, int(LudoSeatManager::Yellow));
    PlayerPanel *yellow = s->panel_for(LudoSeatManager::Yellow);
    QCOMPARE(yellow, cards[2]);
    QCOMPARE(yellow->property("display_name").toString(), QStringLiteral("Sara"));
    QCOMPARE(yellow->property("avatar").toString(), QStringLiteral("a1"));
    QCOMPARE(yellow->property("level").toInt(), 7);
    // The card's colour has its own enum and is compared with that, not with the seat colour.
    QCOMPARE(yellow->property("card_color").toInt(), int(LudoSeatManager::CardYellow));
    QVERIFY(yellow->isVisible());
    PlayerPanel *red = s->panel_for(LudoSeatManager::Red);
    // The session has no avatar key for this player, so the one in InitialGameState is used; the
    // missing level becomes 0.
    QCOMPARE(red->property("avatar").toString(), QStringLiteral("bot3"));
    QCOMPARE(red->property("level").toInt(), 0);
    // Three players: only the green card is an empty seat, hidden as this card hides them.
    QVERIFY(!s->panel_for(LudoSeatManager::Green));
    PlayerPanel *green = cards[0]; // top left, with yellow bottom left
    // The label is Persian for an empty seat.
    QCOMPARE(green->property("display_name").toString(), QStringLiteral("جای خالی"));
    QVERIFY(green->property("empty_seat").toBool());
    QVERIFY(!green->isVisible());
    QCOMPARE(s->seat_by_color().size(), 3);
    QCOMPARE(s->avatars.value(LudoSeatManager::Blue), QStringLiteral("a2"));
    QVERIFY(!s->avatars.contains(LudoSeatManager::Green));
    QCOMPARE(s->get_panel_by_name("Nima"), s->panel_for(LudoSeatManager::Blue));
    // An empty name must find nothing, even with a seat standing empty.
    QVERIFY(!s->get_panel_by_name(""));
    QVERIFY(!s->get_panel_by_name("nobody"));
    QCOMPARE(s->get_player_id_for(LudoSeatManager::Red), QStringLiteral("AI_red"));
    // A colour without a player gives an empty id.
    QCOMPARE(s->get_player_id_for(LudoSeatManager::Green), QString());
    // Two players with one display name: the later one's card answers.
    QJsonObject twins = session(4);
    twins.insert("Player4Name", "Nima");
    // Seeding the same manager again replaces the earlier seats and names.
    s->seed_from_session(twins);
    QCOMPARE(s->get_panel_by_name("Nima"), s->panel_for(LudoSeatManager::Green));
    // Bad input: null ids, a Player3 that is a list.
    QJsonObject bad = session(2);
    bad.insert("Player3Id", QJsonValue::Null);
    bad.insert("InitialGameState", QJsonObject{{"Player3", QJsonArray{1, 2}}});
    s->seed_from_session(bad);
    // The null id leaves the third seat empty and the list in place of a record is passed over, so
    // the first two players remain.
    QCOMPARE(s->seat_by_color().size(), 2);
}

void TestLudoSeats::restore_respects_empty_board_seats()
{
    auto s = seats();
    // The player records and the board's seats disagree on purpose. Blue's board seat has no
    // PlayerId key and keeps its player, while red's has an empty one, which empties the seat
    // although Player3 names somebody. Green has neither a record nor a board seat.
    const QJsonObject state = obj(R"({
        "Player1": {"PlayerId": "me", "DisplayName": "Sara", "AvatarUrl": "a1", "Level": 3},
        "Player2": {"PlayerId": "p2", "DisplayName": "Nima"},
        "Player3": {"PlayerId": "p3", "DisplayName": "Ghost"},
        "Player4": [1],
        "BoardState": {"YellowPlayer": {"PlayerId": "me"}, "BluePlayer": {}, "RedPlayer": {"PlayerId": ""}}
    })");
    s->seed_from_state(state);
    QCOMPARE(s->MyColor, int(LudoSeatManager::Yellow));
    QVERIFY(s->panel_for(LudoSeatManager::Blue));
    QVERIFY(!s->panel_for(LudoSeatManager::Red));
    QVERIFY(!s->panel_for(LudoSeatManager::Green));
    QCOMPARE(s->panel_for(LudoSeatManager::Yellow)->property("level").toInt(), 3);
    // A player left out by the board must not be found by name either.
    QVERIFY(!s->get_panel_by_name("Ghost"));
    // A state that is not a record seats nobody and keeps the local colour unknown.
    s->seed_from_state(QJsonObject{});
    QCOMPARE(s->MyColor, 0);
    QVERIFY(s->seat_by_color().isEmpty());
}

void TestLudoSeats::clocks_follow_turns()
{
    auto s = seats();
    s->seed_from_session(session(4));
    LudoTurnTimerBinding turn(s.get());
    const qint64 now = Clock::now_ms();
    // JSON numbers are doubles, hence the cast; a time in milliseconds is far below the point
    // where a double loses whole numbers.
    auto state = [&](int colour, qint64 start) {
        return QJsonObject{{"BoardState", QJsonObject{{"CurrentTurnColor", colour}}},
                           {"Timing", QJsonObject{{"TurnDurationMs", 20000}, {"TurnStartTime", double(start)}}}};
    };
    turn.apply_from_state(state(2, now - 5000));
    PlayerPanel *blue = s->panel_for(2);
    QVERIFY(blue->property("active").toBool());
    QVERIFY(!s->panel_for(1)->property("active").toBool());
    // A turn of 20 s that began 5 s ago has 15 s left. No reserve is sent, so the turn list ends
    // in 0.
    QCOMPARE(blue->property("bank").toList(), (QVariantList{15.0, 20.0}));
    QCOMPARE(blue->property("turn").toList(), (QVariantList{15.0, 0.0}));
    // The turn passing to blue stops yellow's card once; the repeat of the same colour below must
    // not add to this.
    QCOMPARE(s->panel_for(1)->property("stops").toInt(), 1);
    // Same colour with a new TurnStartTime: the clock keeps running.
    turn.apply_from_state(state(2, now));
    QCOMPARE(blue->property("bank").toList(), (QVariantList{15.0, 20.0}));
    QCOMPARE(s->panel_for(1)->property("stops").toInt(), 1);
    // Another colour restarts.
    turn.apply_from_state(state(3, now));
    QCOMPARE(s->panel_for(3)->property("bank").toList(), (QVariantList{20.0, 20.0}));
    // Blue's clock was stopped when red's turn began, which emptied its list.
    QCOMPARE(blue->property("turn").toList(), QVariantList{});
    turn.reset_for_new_match();
    // The same state as before the reset is applied again, as a new match could begin with the
    // colour that played last.
    turn.apply_from_state(state(3, now));
    QCOMPARE(s->panel_for(3)->property("stops").toInt(), 1);
    QCOMPARE(s->panel_for(3)->property("turn").toList().size(), 2);
}

void TestLudoSeats::clocks_read_timing_data()
{
    QTest::addColumn<QJsonValue>("timing");
    QTest::addColumn<QVariantList>("turn");
    // Must equal the time the test sets on the clock, as the rows give their start stamps relative
    // to it.
    const double now = double(1767139200000LL);
    // 30 s minus the 10 s already gone leaves 20 s, and the reserve is looked up by the player's
    // id.
    QTest::newRow("half gone, reserve") << QJsonValue(QJsonObject{{"TurnDurationMs", 30000}, {"TurnStartTime", now - 10000}, {"ReserveTimeRemaining", QJsonObject{{"AI_red", 12.5}}}}) << QVariantList{20.0, 12.5};
    // A start 9 s ahead would give 39 s, so the rest is capped at the full 30.
    QTest::newRow("future stamp") << QJsonValue(QJsonObject{{"TurnDurationMs", 30000}, {"TurnStartTime", now + 9000}}) << QVariantList{30.0, 0.0};
    // 10 s minus 60 s would be negative, so the turn is 0 and only the reserve is left to run.
    QTest::newRow("long gone") << QJsonValue(QJsonObject{{"TurnDurationMs", 10000}, {"TurnStartTime", now - 60000}, {"ReserveTimeRemaining", QJsonObject{{"AI_red", 7}}}}) << QVariantList{0.0, 7.0};
    // Without a start stamp the turn counts as just begun and gets its full length.
    QTest::newRow("no start") << QJsonValue(QJsonObject{{"TurnDurationMs", 25000}}) << QVariantList{25.0, 0.0};
    // A negative reserve becomes 0. No duration is sent here either, so the turn falls back to 30
    // s, as in the rows below.
    QTest::newRow("negative reserve") << QJsonValue(QJsonObject{{"ReserveTimeRemaining", QJsonObject{{"AI_red", -4}}}}) << QVariantList{30.0, 0.0};
    QTest::newRow("reserve abc") << QJsonValue(QJsonObject{{"ReserveTimeRemaining", QJsonObject{{"AI_red", "abc"}}}}) << QVariantList{30.0, 0.0};
    QTest::newRow("reserve a list") << QJsonValue(QJsonObject{{"ReserveTimeRemaining", QJsonArray{5}}}) << QVariantList{30.0, 0.0};
    QTest::newRow("timing not an object") << QJsonValue("soon") << QVariantList{30.0, 0.0};
}

void TestLudoSeats::clocks_read_timing()
{
    QFETCH(QJsonValue, timing);
    QFETCH(QVariantList, turn);
    // The clock is set before the state is applied, so the remaining time comes out as an exact
    // number.
    Clock::set_wall_ms(1767139200000LL);
    auto s = seats();
    s->seed_from_session(session(3));
    LudoTurnTimerBinding binding(s.get());
    // Colour 3 is red, seated by session(3) as AI_red, the id the rows use for the reserve.
    binding.apply_from_state(QJsonObject{{"BoardState", QJsonObject{{"CurrentTurnColor", 3}}}, {"Timing", timing}});
    QCOMPARE(s->panel_for(3)->property("turn").toList(), turn);
}

void TestLudoSeats::buttons_follow_state_data()
{
    QTest::addColumn<int>("turn");
    QTest::addColumn<bool>("needs_roll");
    QTest::addColumn<bool>("consumed");
    QTest::addColumn<int>("used");
    QTest::addColumn<int>("gems");
    QTest::addColumn<bool>("roll_shown");
    QTest::addColumn<bool>("rethrow_shown");
    QTest::addColumn<QString>("label");
    // While a roll is due only the roll button shows; there is nothing to throw again yet.
    QTest::newRow("my roll") << 1 << true << false << 0 << 50 << true << false << "";
    // The label gives the price and the rethrows left in Persian digits: 5 gems, and 3 - 2 = 1.
    QTest::newRow("rolled") << 1 << false << false << 2 << 50 << false << true << "۵ (۱)";
    QTest::newRow("all rethrows used") << 1 << false << false << 3 << 50 << false << false << "";
    QTest::newRow("a die used") << 1 << false << true << 0 << 50 << false << false << "";
    // 4 gems do not cover the price of 5, so the button is hidden.
    QTest::newRow("too few gems") << 1 << false << false << 0 << 4 << false << false << "";
    QTest::newRow("their turn") << 2 << true << false << 0 << 50 << false << false << "";
    // No seat has colour 9, so neither button shows.
    QTest::newRow("turn colour 9") << 9 << true << false << 0 << 50 << false << false << "";
}

void TestLudoSeats::buttons_follow_state()
{
    QFETCH(int, turn);
    QFETCH(bool, needs_roll);
    QFETCH(bool, consumed);
    QFETCH(int, used);
    QFETCH(int, gems);
    QFETCH(bool, roll_shown);
    QFETCH(bool, rethrow_shown);
    QFETCH(QString, label);
    auto s = seats();
    s->seed_from_session(session(4));
    auto *roll = qobject_cast<UiButton *>(w->make(BUTTON, w->host));
    auto *gem = qobject_cast<UiButton *>(w->make(BUTTON, w->host));
    // These settings are static and shared by the whole program, so they are set here for the
    // limit and price the rows count on, and the feature is switched off again at the end.
    GemActionsConfig::enabled = true;
    GemActionsConfig::rethrow_limit = 3;
    GemActionsConfig::rethrow_price = 5;
    ServiceRig rig;
    QVERIFY(rig.start(false));
    rig.player_state->apply_balance(0, gems);
    LudoDiceController dice(roll, s.get(), rig.ludo.get(), gem);
    dice.attach();
    // Before the first state arrives nobody is known to be on turn, so the roll button is hidden.
    QVERIFY(!roll->isVisible());
    const QJsonObject state{{"BoardState", QJsonObject{{"CurrentTurnColor", turn}, {"NeedsRoll", needs_roll}, {"TurnDiceConsumed", consumed},
                                                      {"DoubleDiceActive", true},
                                                      {"YellowPlayer", QJsonObject{{"GemRethrowsUsed", used}}}}}};
    dice.update_from_state(state);
    QCOMPARE(roll->isVisible(), roll_shown);
    QCOMPARE(gem->isVisible(), rethrow_shown);
    roll->setVisible(true); // the badge shows with its button
    // DoubleDiceActive is true in each row, so the badge depends on the turn being the local
    // player's alone.
    QCOMPARE(UiParts::find_item(roll, "DoubleDiceBadge")->isVisible(), turn == 1);
    if (!label.isEmpty())
        QCOMPARE(gem->property("text").toString(), label);
    // A spectator never sees either button.
    GameContext::my_account_id = [] { return QStringLiteral("zz"); };
    // Seats are seeded again because the local colour is worked out from the account id at that
    // moment.
    s->seed_from_session(session(4));
    dice.update_from_state(state);
    QVERIFY(!roll->isVisible());
    QVERIFY(!gem->isVisible());
    QCOMPARE(LudoDiceController::_gem_rethrows_used(state.value("BoardState").toObject(), 1), used);
    // A seat that is a number instead of an object counts as no rethrows used, and so does colour
    // 7 below, which has no seat.
    QCOMPARE(LudoDiceController::_gem_rethrows_used(QJsonObject{{"YellowPlayer", 3}}, 1), 0);
    QCOMPARE(LudoDiceController::_gem_rethrows_used(QJsonObject{}, 7), 0);
    // The controller lives until the end of the function, past the deletion of its buttons, so it
    // is detached first.
    dice.detach();
    rig.stop();
    delete roll;
    delete gem;
    GemActionsConfig::enabled = false;
}

void TestLudoSeats::presses_send_intents()
{
    auto s = seats();
    s->seed_from_session(session(4));
    auto *roll = qobject_cast<UiButton *>(w->make(BUTTON, w->host));
    auto *gem = qobject_cast<UiButton *>(w->make(BUTTON, w->host));
    ServiceRig rig;
    QVERIFY(rig.start());
    // No session start passes through the service here, so the game id is set by hand.
    rig.ludo->current_game_id = QStringLiteral("g1");
    LudoDiceController dice(roll, s.get(), rig.ludo.get(), gem);
    dice.attach();
    // The press is invoked by name, so it needs no pointer and no visible button.
    QMetaObject::invokeMethod(roll, "pressed");
    QVERIFY(rig.until_frames(MessageType::LUDO_GAME_MOVE));
    const QJsonObject move = rig.peer->frames_of(MessageType::LUDO_GAME_MOVE).back().env.data.value("Move").toObject();
    // The move carries the local player's colour, 1 for yellow, taken from the seats.
    QCOMPARE(move, (QJsonObject{{"MoveType", 0}, {"PlayerColor", 1}}));
    // Two presses of rethrow send one intent: the first disables the button.
    QMetaObject::invokeMethod(gem, "pressed");
    QMetaObject::invokeMethod(gem, "pressed");
    QVERIFY(rig.until_frames(MessageType::RETHROW_DICE));
    // Leaves time for a second intent to arrive; counting at once could miss it.
    TestLoop::pump(50);
    QCOMPARE(int(rig.peer->frames_of(MessageType::RETHROW_DICE).size()), 1);
    QVERIFY(gem->property("disabled").toBool());
    // The next state enables it again.
    dice.update_from_state(QJsonObject{});
    QVERIFY(!gem->property("disabled").toBool());
    dice.detach();
    rig.stop();
    delete roll;
    delete gem;
}

QTEST_MAIN(TestLudoSeats)
#include "test_ludo_seats.moc"
