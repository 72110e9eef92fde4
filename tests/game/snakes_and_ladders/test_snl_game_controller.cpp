#include "core/backend/backend_session.h"
#include "core/clock.h"
#include "core/dev_flags.h"
#include "core/frame_ticker.h"
#include "core/network/message_type.h"
#include "core/network/network_client.h"
#include "core/services/match_toast.h"
#include "core/services/snl_game_service.h"
#include "game/snakes_and_ladders/snl_game_controller.h"
#include "game/snakes_and_ladders/snl_power_draft.h"
#include "shared/ui/callable.h"
#include "shared/ui/dialogs/dialog_manager.h"
#include "singletons/game_manager.h"
#include "support/game_server_peer.h"
#include "support/log_capture.h"
#include "support/snl_table.h"
#include "support/test_loop.h"
#include "support/window_fixture.h"

#include <QFile>
#include <QJsonDocument>
#include <QJsonArray>
#include <QTemporaryDir>
#include <QTest>
#include <QtQml/qqmlextensionplugin.h>

// Statically linked QML modules have to be named here so that the linker keeps them for the
// imports in SCENE_QML and in the pieces the controller creates.
Q_IMPORT_QML_PLUGIN(Torva_UiPlugin)
Q_IMPORT_QML_PLUGIN(Torva_Ui_FxPlugin)
Q_IMPORT_QML_PLUGIN(Torva_Ui_DialogsPlugin)
Q_IMPORT_QML_PLUGIN(Torva_Game_SnakesPlugin)

// The seats of the test scene: colour index to one panel item each (the match
// controller's seat manager answers the same questions).
class PanelSeats : public SnlSeatLookup
{
public:
    // A colour without a panel gives null from panel_for(), since QMap::value() returns a default
    // pointer for a missing key. The fixture leaves the local player's colour out on purpose of
    // this rule: only colour 1 has an entry.
    QMap<int, QQuickItem *> panels;
    QHash<QString, int> colours;
    int mine = -1;
    int my_color_index() const override { return mine; }
    QQuickItem *panel_for(int c) const override { return panels.value(c); }
    std::optional<int> try_get_color_for_player_id(const QString &id) const override
    {
        // An unknown id gives an empty optional. Returning colours.value(id) alone would give 0,
        // which is a real colour, the local player's in these tests.
        return colours.contains(id) ? std::optional<int>(colours.value(id)) : std::nullopt;
    }
    QMap<int, QQuickItem *> seat_by_color() const override { return panels; }
};

static const QString ME = QStringLiteral("acc-1");
static const QString BOT = QStringLiteral("AI_bot");

// A plain token for the controller to create. It offers the functions the controller calls and
// keeps what it was told in properties, which the tests read by name. Position is bound to
// board_center, so place_at() changes that and leaves the binding whole: on a 720 wide board,
// 48.185 units is 36 pixels, less half of the 60 wide token gives x = 6. takes_presses can switch
// off the token's own press handler.
static const char *TOKEN_QML = R"(import QtQuick
Item {
    id: t
    property int player_index: -1
    property point board_center: Qt.point(0, 0)
    property bool highlighted: false
    property bool tap_cue: false
    property bool targetable: false
    property bool dimmed: false
    property bool takes_presses: true
    signal clicked(var token)
    width: 60; height: 60
    x: board_center.x * parent.width / 963.7 - width / 2
    y: board_center.y * parent.width / 963.7 - height / 2
    function set_highlighted(h, cue) { highlighted = h; tap_cue = cue }
    function set_targetable(on) { targetable = on }
    function set_solo(s) {}
    function set_dimmed(d) { dimmed = d }
    function place_at(c) { board_center = c }
    MouseArea { anchors.fill: parent; enabled: t.targetable && t.takes_presses; onPressed: t.clicked(t) }
}
)";

// The outer item plays the match screen that owns the controller. Each function notes its call as
// text, and a list joined to a string loses its brackets, so a throw of [4] is kept as resolve:4.
// The array is changed in place, which sends no change signal, so the tests read it when they need
// it.
static const char *SCENE_QML = R"(import QtQuick
import Torva.Game.Snakes
Item {
    id: match
    width: 720; height: 1280
    property var calls: []
    property var throw_cb: null
    function show_dice_prompt(on_throw, powers, on_power) { calls.push("show"); throw_cb = on_throw }
    function dismiss_dice_prompt() { calls.push("dismiss") }
    function resolve_dice_throw(values) { calls.push("resolve:" + values) }
    function cover_match_toasts(on) { calls.push("cover:" + on) }
    SnlGameController { objectName: "Game"; owner_node: match; y: 200; width: 720; height: 720 }
    Item { objectName: "PanelTopLeft"; property string playerId: "AI_bot"; x: 0; y: 0; width: 200; height: 150
           function set_dimmed(d) {} }
}
)";

class TestSnlGameController : public QObject
{
    Q_OBJECT

    std::unique_ptr<GameServerPeer> peer;
    std::unique_ptr<SnlTable> table;
    std::unique_ptr<GameManager> gm;
    std::unique_ptr<WindowFixture> w;
    // A member, not a local, because the directory is deleted with this object and the token file
    // in it must exist as long as tokens are created.
    QTemporaryDir pieces;
    QStringList toasts;
    PanelSeats seats;
    QQuickItem *scene = nullptr;
    SnlGameController *game = nullptr;

    int frames(int type) const { return int(peer->frames_of(type).size()); }
    // Needs at least one frame of that type, since back() on an empty list is undefined. The tests
    // call it after waiting for the count to reach 1.
    QJsonObject last_data(int type) const { return peer->frames_of(type).back().env.data; }
    QStringList calls() const { return scene->property("calls").toStringList(); }
    void step(double seconds)
    {
        // Sends one tick more than the whole frames in the time given, so 0.2 s is at least 12
        // ticks and a deadline is passed, not just met. The clock moves before each tick so that
        // handlers see the new time, and pending events are handled after it.
        const int n = int(seconds * 60) + 1;
        for (int i = 0; i < n; ++i) {
            Clock::advance(1.0 / 60);
            FrameTicker::Instance()->tick(1.0 / 60);
            QCoreApplication::processEvents();
        }
    }
    // Waits for the table's answer to land in the controller.
    bool until_state(std::function<bool(const QJsonObject &bs)> pred)
    {
        // Looks at the state the controller last applied, not at the table's copy, so a true
        // result means the update has crossed the connection.
        return TestLoop::wait_for([&] { return pred(SnlState::board_state(game->last_state())); });
    }

private slots:
    void initTestCase()
    {
        // Settings from the machine's environment and a session saved by an earlier run could
        // change how the client starts, so they are removed before any GameManager exists.
        for (const char *name : {"TORVA_SERVER_ADDRESS", "TORVA_SERVER_PORT", "TORVA_ENV", "TORVA_BACKEND_URL"})
            qunsetenv(name);
        DevFlags::reset_for_test({}, true);
        QFile::remove(BackendSession::path());
        QFile f(pieces.filePath("TestToken.qml"));
        QVERIFY(f.open(QIODevice::WriteOnly));
        f.write(TOKEN_QML);
        // The file has to be closed, and so written out, before the QML engine loads it. QML takes
        // the type name from the file name, which is why TestToken.qml matches the name set below.
        f.close();
        // The escaped quotes are part of the value: QML imports a directory as a quoted URL,
        // whereas a module name stands without quotes.
        SnlPieceTypes::module = QStringLiteral("\"%1\"").arg(QUrl::fromLocalFile(pieces.path()).toString());
        SnlPieceTypes::token = QStringLiteral("TestToken");
    }

    void init()
    {
        Clock::set_manual();
        // The peer must be listening before the client is configured, because the port passed to
        // configure() is read from it.
        peer = std::make_unique<GameServerPeer>();
        QVERIFY(peer->listen());
        table = std::make_unique<SnlTable>(*peer);
        gm = std::make_unique<GameManager>(nullptr);
        gm->MyAccountId = ME;
        w = std::make_unique<WindowFixture>();
        DialogManager::start(w->window.data());
        toasts.clear();
        MatchToast::sink = [this](const QString &m, int) { toasts << m; };
        gm->Network->configure(QStringLiteral("127.0.0.1"), peer->port());
        gm->Network->connect_to_server();
        // Each stage is awaited before the next: authentication is sent on an open connection, and
        // the game requests below need an authenticated one.
        QVERIFY(TestLoop::wait_for([&] { return gm->Network->state() == NetworkClient::CONNECTED; }));
        gm->Network->send_authentication(ME, QStringLiteral("سارا"), QStringLiteral("tok"));
        QVERIFY(TestLoop::wait_for([&] { return gm->Network->state() == NetworkClient::AUTHENTICATED; }));

        scene = w->make(SCENE_QML, w->host);
        QVERIFY(scene);
        game = UiParts::find_unique_as<SnlGameController>(scene, "Game");
        QVERIFY(game);
        seats = PanelSeats();
        seats.mine = 0;
        seats.colours = {{ME, 0}, {BOT, 1}};
        seats.panels = {{1, UiParts::find_item(scene, "PanelTopLeft")}};
        // The controller is given a pointer to a member of the test object, which outlives the
        // scene. Its maps are filled first so that the first lookup already finds both seats.
        game->bind_seat_manager(&seats);
        game->bind_opponent_panels({QVariant::fromValue<QObject *>(seats.panels.value(1))});
        // Using game as the context object ends this connection when the scene is deleted. An
        // update carries the state under a State key, while a restored state arrives bare, so the
        // two signals are unpacked differently.
        connect(gm->Snl, &SnlGameService::state_updated, game, [this](const QJsonObject &msg) {
            game->apply_state(msg.value("State").toObject());
        });
        connect(gm->Snl, &SnlGameService::state_restored, game, [this](const QJsonObject &s) { game->apply_state(s); });

        // Players in turn order yellow (the bot), blue (the local player).
        table->state = SnlTable::make_state({BOT, ME}, {1, 0}, 1);
        // The game id must be set before the request, because the service sends nothing for a game
        // it does not know to be current.
        gm->Snl->current_game_id = table->game_id;
        gm->Snl->request_game_state();
        QVERIFY(until_state([](const QJsonObject &bs) { return !SnlState::players(bs).isEmpty(); }));
        // Forgets the frames sent while signing in and asking for the state, so that the counts in
        // each test start from 0.
        peer->clear_frames();
    }

    void cleanup()
    {
        // The sink captures this test object and comes first. The scene goes before the window and
        // manager it uses, and the table before the peer, because it was built on a reference to
        // that peer.
        MatchToast::sink = nullptr;
        delete scene;
        scene = nullptr;
        w.reset();
        gm.reset();
        table.reset();
        peer.reset();
        Clock::set_real();
    }

    void first_state_prompts_the_local_roll_and_builds_tokens()
    {
        QCOMPARE(game->all_tokens().size(), 2);
        QVERIFY(calls().contains("show"));
        // Without the board's cell layer no power cell is marked.
        QVERIFY(game->active_power_cells().isEmpty());
        // Tokens at Position 0 stand on cell 1, side by side.
        const QPointF a = game->all_tokens()[0]->property("board_center").toPointF();
        const QPointF b = game->all_tokens()[1]->property("board_center").toPointF();
        // Both players start at Position 0, which is off the track. Their tokens share cell 1, set
        // 30 board units apart on the same height so that neither hides the other.
        QCOMPARE(b.x() - a.x(), 30.0);
        QCOMPARE(a.y(), b.y());
    }

    void two_taps_send_one_roll_and_no_answer_rearms()
    {
        LogCapture log;
        // The table keeps its answer back, so the roll stays open long enough for the second tap
        // and the timeout to be tested.
        table->hold_next_roll = true;
        game->_send_roll_once();
        game->_send_roll_once();
        QVERIFY(TestLoop::wait_for([&] { return frames(MessageType::SNL_GAME_MOVE) == 1; }));
        const QJsonObject d = last_data(MessageType::SNL_GAME_MOVE);
        QCOMPARE(d.value("GameId").toString(), table->game_id);
        QCOMPARE(d.value("PlayerId").toString(), ME);
        QVERIFY(d.contains("Timestamp"));
        QVERIFY(game->roll_in_flight());
        // An unanswered roll is given up after 6 s. This is at most 355 ticks, or 5.92 s, so the
        // latch still holds; the next 0.2 s adds at least 12 ticks and takes the total past 6 s.
        step(5.9);
        QVERIFY(game->roll_in_flight());
        step(0.2);
        QVERIFY(!game->roll_in_flight());
        bool warned = false;
        for (const auto &l : log.lines())
            warned = warned || l.text.contains("[SNL] roll got no answer in 6s — re-arming the dice");
        QVERIFY(warned);
        // A late answer still applies.
        QJsonObject bs = table->board_state();
        bs.insert("NeedsRoll", false);
        bs.insert("AwaitingCommit", true);
        bs.insert("PendingDiceValues", QJsonArray{4});
        table->set_board_state(bs);
        table->push_update();
        QVERIFY(until_state([](const QJsonObject &s) { return SnlState::awaiting_commit(s); }));
        QVERIFY(game->commit_token());
        // Checked again at the end because the first wait stops as soon as one frame is there; a
        // second roll frame arriving later would show up here.
        QCOMPARE(frames(MessageType::SNL_GAME_MOVE), 1);
    }

    void a_press_on_the_armed_token_commits_once()
    {
        game->_send_roll_once();
        QVERIFY(until_state([](const QJsonObject &s) { return SnlState::awaiting_commit(s); }));
        QVERIFY(calls().contains("resolve:4"));
        // The reminder to commit appears once for the roll, not again for each state that still
        // awaits the commit.
        QCOMPARE(toasts.count(SnlGameController::COMMIT_REMINDER), 1);
        QQuickItem *token = game->commit_token();
        QVERIFY(token);
        QCOMPARE(token->property("tap_cue").toBool(), true);
        // The token's own handler is off: the board-level catcher takes the press.
        token->setProperty("takes_presses", false);
        w->click(token);
        QVERIFY(TestLoop::wait_for([&] { return frames(MessageType::SNL_GAME_COMMIT_MOVE) == 1; }));
        const QJsonObject d = last_data(MessageType::SNL_GAME_COMMIT_MOVE);
        // QJsonObject::keys() is sorted, so this list fixes the exact set of fields whatever order
        // they were written in. The dice value is not among them.
        QCOMPARE(d.keys(), (QStringList{"GameId", "PlayerId", "Timestamp"}));
        QVERIFY(until_state([](const QJsonObject &s) { return SnlState::last_move(s).has_value(); }));
        QVERIFY(!game->commit_token());
        // Gives a second commit frame time to arrive; without the pause the count could be read
        // before a duplicate was received.
        QTest::qWait(50);
        QCOMPARE(frames(MessageType::SNL_GAME_COMMIT_MOVE), 1);
    }

    void a_dialog_over_the_token_keeps_its_press()
    {
        game->_send_roll_once();
        QVERIFY(until_state([](const QJsonObject &s) { return SnlState::awaiting_commit(s); }));
        QQuickItem *token = game->commit_token();
        QVERIFY(token);
        // A confirmation over the whole screen, in the dialog layer.
        QQuickItem *dialog = w->make("import QtQuick\nMouseArea { property int presses: 0; anchors.fill: parent; onPressed: presses++ }",
                                     w->layer("DialogLayer"));
        QVERIFY(dialog);
        // The click lands on the token's place, under the dialog. One press on the dialog and no
        // commit show that the board-wide catcher leaves presses alone when something in front has
        // taken them.
        w->click(token);
        QTest::qWait(50);
        QCOMPARE(dialog->property("presses").toInt(), 1);
        QCOMPARE(frames(MessageType::SNL_GAME_COMMIT_MOVE), 0);
        delete dialog;
    }

    void a_draft_in_answer_to_the_roll_releases_the_latch_and_sends_the_choice()
    {
        table->draft_next_roll = true;
        game->_send_roll_once();
        QVERIFY(until_state([](const QJsonObject &s) { return SnlState::is_draft_pending(s); }));
        // A draft counts as the answer to the roll although no dice value came back. If the latch
        // stayed closed, the player could not roll again until the timeout.
        QVERIFY(!game->roll_in_flight());
        auto *modal = scene->findChild<SnlPowerDraft *>();
        QVERIFY(modal);
        QVERIFY(modal->isVisible());
        QCOMPARE(modal->choices(), (QVariantList{1, 5, 6}));
        QVERIFY(calls().contains("cover:true"));
        // The argument is a card's position counted from 0, not a power: card 1 of the choices 1,
        // 5 and 6 is power 5, which is the number sent.
        modal->press_card(1);
        QVERIFY(TestLoop::wait_for([&] { return frames(MessageType::SNL_POWER_DRAFT_CHOOSE) == 1; }));
        const QJsonObject d = last_data(MessageType::SNL_POWER_DRAFT_CHOOSE);
        QCOMPARE(d.keys(), (QStringList{"ChosenPower", "GameId", "PlayerId", "Timestamp"}));
        QCOMPARE(d.value("ChosenPower").toInt(), 5);
        // Read as soon as the choice has been sent, before waiting for the server to clear the
        // draft: the modal closes on the press and not on the reply.
        QVERIFY(!modal->isVisible());
        QVERIFY(until_state([](const QJsonObject &s) { return !SnlState::is_draft_pending(s); }));
    }

    void slot_taps_send_each_power_exactly_data()
    {
        QTest::addColumn<int>("power");
        QTest::addColumn<bool>("needs_roll");
        QTest::addColumn<QByteArray>("activation"); // empty: nothing sent
        QTest::addColumn<QString>("toast");
        // Each row puts one power in the local player's first slot. An activation names the player
        // who uses it and no target here; the rows with an empty activation must be refused
        // locally, with a toast giving the reason.
        QTest::newRow("speed boost") << 1 << true << QByteArray(R"({"ActivatingPlayerId":"acc-1","PowerType":1})") << QString();
        QTest::newRow("double dice before the roll") << 4 << true << QByteArray(R"({"ActivatingPlayerId":"acc-1","PowerType":4})") << QString();
        QTest::newRow("double dice after the roll") << 4 << false << QByteArray() << QString("تاس دوبل را باید قبل از انداختن تاس فعال کنی");
        QTest::newRow("shield") << 5 << true << QByteArray() << QString("سپر فعال است — اولین حملهٔ حریف را خنثی می\u200Cکند.");
        // The bot is still at Position 0, which is not on the track, so there is nobody to send
        // back.
        QTest::newRow("reverse, nobody on the track") << 2 << true << QByteArray() << QString("حریفی روی مسیر برای بازگشت نیست.");
    }
    void slot_taps_send_each_power_exactly()
    {
        QFETCH(int, power);
        QFETCH(bool, needs_roll);
        QFETCH(QByteArray, activation);
        QFETCH(QString, toast);
        QJsonObject me = table->player(1);
        me.insert("PowerInventory", QJsonArray{QJsonObject{{"PowerType", power}}});
        table->set_player(1, me);
        QJsonObject bs = table->board_state();
        bs.insert("NeedsRoll", needs_roll);
        table->set_board_state(bs);
        table->push_update();
        // The power must have reached the controller before the slot is tapped; until then slot 0
        // is empty there.
        QVERIFY(until_state([&](const QJsonObject &s) { return SnlState::power_count(SnlState::player_at(s, 1)) == 1; }));
        toasts.clear();
        game->_on_local_slot_clicked(0);
        if (activation.isEmpty()) {
            // Nothing can be awaited when no frame is expected, so a short real pause gives a
            // wrongly sent one time to reach the peer.
            QTest::qWait(50);
            QCOMPARE(frames(MessageType::SNL_POWER_ACTIVATE), 0);
            QVERIFY2(toasts.contains(toast), qPrintable(toasts.join(" / ")));
            return;
        }
        QVERIFY(TestLoop::wait_for([&] { return frames(MessageType::SNL_POWER_ACTIVATE) == 1; }));
        const QJsonObject d = last_data(MessageType::SNL_POWER_ACTIVATE);
        QCOMPARE(d.keys(), (QStringList{"Activation", "GameId", "PlayerId", "Timestamp"}));
        // Both sides are compared as parsed objects, so the order of keys in the expected text
        // does not matter, but a missing or extra field fails.
        QCOMPARE(d.value("Activation").toObject(), QJsonDocument::fromJson(activation).object());
    }

    void reverse_picks_a_token_and_an_own_slot_cancels()
    {
        QJsonObject me = table->player(1);
        me.insert("PowerInventory", QJsonArray{QJsonObject{{"PowerType", 2}}});
        table->set_player(1, me);
        QJsonObject bot = table->player(0);
        // Position 17 puts the bot on the track, which makes it a possible target. At 0 the tap
        // would end in the toast of the refused case.
        bot.insert("Position", 17);
        table->set_player(0, bot);
        table->push_update();
        QVERIFY(until_state([](const QJsonObject &s) { return SnlState::position(SnlState::player_at(s, 0)) == 17; }));
        // This power needs a victim, so the first tap sends nothing. It stores the power as
        // pending, takes down the dice prompt and marks the bot's token.
        game->_on_local_slot_clicked(0);
        QCOMPARE(game->pending_power(), 2);
        QVERIFY(calls().contains("dismiss"));
        QQuickItem *target = game->all_tokens()[0];
        QVERIFY(target->property("targetable").toBool());
        QVERIFY(target->property("highlighted").toBool());
        // An own slot tap cancels the choice and uses nothing.
        game->_on_local_slot_clicked(0);
        QCOMPARE(game->pending_power(), 0);
        QVERIFY(!target->property("targetable").toBool());
        QVERIFY(!target->property("highlighted").toBool());
        // The choice is opened again after the cancel and finished on the token. The wait for
        // exactly one frame also covers the two earlier taps: had either of them sent something,
        // the count would differ.
        game->_on_local_slot_clicked(0);
        game->on_opponent_token_clicked_for_targeting(target);
        QVERIFY(TestLoop::wait_for([&] { return frames(MessageType::SNL_POWER_ACTIVATE) == 1; }));
        QCOMPARE(last_data(MessageType::SNL_POWER_ACTIVATE).value("Activation").toObject(),
                 (QJsonObject{{"PowerType", 2}, {"TargetPlayerId", BOT}, {"ActivatingPlayerId", ME}}));
        QCOMPARE(game->pending_power(), 0);
    }

    void outcomes_toast_once_data()
    {
        QTest::addColumn<int>("outcome");
        QTest::addColumn<QString>("victim");
        QTest::addColumn<QString>("toast");
        // The same outcome number can read differently for each side, so the victim decides the
        // text: a blocked attack says your shield when the victim is the local player and the
        // opponent's shield otherwise. An outcome without a text, such as 42, stays silent.
        QTest::newRow("applied") << 0 << BOT << QString("%1 اعمال شد.").arg(SnlPowerCatalog::name_of(3));
        QTest::newRow("shield, mine") << 1 << ME << QString("سپر شما حمله را خنثی کرد!");
        QTest::newRow("shield, theirs") << 1 << BOT << QString("سپر حریف حمله را خنثی کرد!");
        QTest::newRow("snake, mine") << 7 << ME << QString("سپرت تو را از نیش مار نجات داد!");
        QTest::newRow("unknown 42") << 42 << BOT << QString();
    }
    void outcomes_toast_once()
    {
        QFETCH(int, outcome);
        QFETCH(QString, victim);
        QFETCH(QString, toast);
        QJsonObject bs = table->board_state();
        bs.insert("LastPowerEvent", QJsonObject{{"Power", 3}, {"Outcome", outcome}, {"VictimPlayerId", victim}});
        table->set_board_state(bs);
        toasts.clear();
        // The same event is pushed twice, as happens when a later update still carries it. The
        // whole toast list is compared, so a repeat or an unrelated toast fails the row.
        table->push_update();
        table->push_update();
        QVERIFY(TestLoop::wait_for([&] { return SnlState::last_power_event(SnlState::board_state(game->last_state())).has_value(); }));
        QTest::qWait(50);
        if (toast.isEmpty())
            QVERIFY(toasts.isEmpty());
        else
            QCOMPARE(toasts, QStringList{toast});
    }

    void near_miss_once_and_no_move_never_animates()
    {
        QJsonObject me = table->player(1);
        me.insert("Position", 97);
        table->set_player(1, me);
        QJsonObject bs = table->board_state();
        // From 97 a throw of 4 would reach 101, past the last cell, so the piece stays and all
        // three positions are equal. NoMove tells this apart from an ordinary move.
        bs.insert("LastMove", QJsonObject{{"PlayerId", ME}, {"FromPosition", 97}, {"LandedPosition", 97},
                                          {"FinalPosition", 97}, {"NoMove", true}});
        table->set_board_state(bs);
        toasts.clear();
        table->push_update();
        table->push_update();
        QVERIFY(TestLoop::wait_for([&] { return SnlState::last_move(SnlState::board_state(game->last_state())).has_value(); }));
        QTest::qWait(50);
        QCOMPARE(toasts.count("نزدیک بود! تاس بیش از حد آمد."), 1);
    }

    void turn_start_toast_reads_the_pity_count()
    {
        // The bot's turn, then the local turn with pity 3 and 1 turn since a power.
        QJsonObject bs = table->board_state();
        // The turn is given to the bot first. Without that change the later state would show the
        // turn the local player already had, and no turn would start.
        bs.insert("CurrentTurnIndex", 0);
        bs.insert("PowerPityTurns", 3);
        table->set_board_state(bs);
        QJsonObject me = table->player(1);
        me.insert("TurnsSincePower", 1);
        table->set_player(1, me);
        table->push_update();
        QVERIFY(until_state([](const QJsonObject &s) { return SnlState::current_turn_index(s) == 0; }));
        // Cleared after the bot's turn has arrived, so the list holds just what the change back to
        // the local player produces. The second push repeats the same turn and must add nothing.
        toasts.clear();
        bs = table->board_state();
        bs.insert("CurrentTurnIndex", 1);
        table->set_board_state(bs);
        table->push_update();
        table->push_update();
        QVERIFY(until_state([](const QJsonObject &s) { return SnlState::current_turn_index(s) == 1; }));
        QTest::qWait(50);
        // 3 pity turns less the 1 turn since the last power leaves 2, the number in the text.
        QCOMPARE(toasts, QStringList{QStringLiteral("پاور تضمینی تا ۲ نوبت دیگر")});
    }

    void bad_states_send_and_draw_nothing_they_do_not_hold()
    {
        LogCapture log;
        // Given to the controller directly, not through the table. Here BoardState is a number
        // where a record is expected, and the call must simply return.
        game->apply_state(QJsonObject{{"BoardState", 5}});
        // Each field is readable JSON with an unusable value: a player that is a number, a
        // position past 100, a turn index beyond the two seats, dice outside 1 to 6 or not
        // numeric, and draft choices that are no known power.
        game->apply_state(QJsonObject{{"BoardState", QJsonObject{{"Players", QJsonArray{3, QJsonObject{{"PlayerId", ME}, {"Position", 250}}}},
                                                                 {"CurrentTurnIndex", 9},
                                                                 {"PendingDiceValues", QJsonArray{0, 7, "x"}},
                                                                 {"PendingDraftPlayerId", ME},
                                                                 {"PendingDraftChoices", QJsonArray{0, 99}}}}});
        // The bad first entry still takes up a seat, so the second player keeps index 1. Dropping
        // it would shift the players against their tokens.
        QCOMPARE(game->all_tokens().size(), 2);
        QVERIFY(!game->all_tokens()[0]->isVisible()); // a non-record entry is an inert seat
        QVERIFY(!game->commit_token());
        QVERIFY(!scene->findChild<SnlPowerDraft *>());
        game->_on_local_slot_clicked(0);
        QTest::qWait(50);
        // Counts frames of every type, so neither the states nor the slot tap may have caused a
        // send of any kind.
        QCOMPARE(int(peer->frames().size()), 0);
        bool logged = false;
        for (const auto &l : log.lines())
            logged = logged || l.text.contains("[SNL] unreadable state: Players[0] is not a record");
        QVERIFY(logged);
    }

    void without_a_current_game_no_intent_leaves()
    {
        // Both sends put this id in their GameId field. Once it is empty they have no game to name
        // and must leave nothing on the connection.
        gm->Snl->current_game_id.clear();
        game->_send_roll_once();
        game->_send_commit();
        QTest::qWait(50);
        QCOMPARE(int(peer->frames().size()), 0);
    }
};

QTEST_MAIN(TestSnlGameController)
#include "test_snl_game_controller.moc"
