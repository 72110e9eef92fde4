/*
 * Drives the snakes and ladders game controller end to end: a local server peer and table answer
 * its messages over a real connection, and a QML scene holds the match, die, board and one
 * opponent card. Each test gets a fresh connection, scene and first state from init. States reach
 * the controller either through the network, with push_update and a wait, or directly through
 * apply. The tests then read the frames the peer received, the calls recorded by the match, the
 * toasts, item properties and grabbed pictures. Game time is manual and moves only in step and
 * step_until.
 */
#include "core/backend/backend_session.h"
#include "core/clock.h"
#include "core/dev_flags.h"
#include "core/frame_ticker.h"
#include "core/network/message_type.h"
#include "core/network/network_client.h"
#include "core/services/match_toast.h"
#include "core/services/snl_game_service.h"
#include "game/snakes_and_ladders/snl_focus_controller.h"
#include "game/snakes_and_ladders/snl_game_controller.h"
#include "game/snakes_and_ladders/snl_power_draft.h"
#include "shared/ui/callable.h"
#include "shared/ui/dialogs/dialog_manager.h"
#include "singletons/game_manager.h"
#include "support/game_server_peer.h"
#include "support/log_capture.h"
#include "support/picture_measure.h"
#include "support/screenshot.h"
#include "support/snl_table.h"
#include "support/test_loop.h"
#include "support/window_fixture.h"

#include <QFile>
#include <QJsonDocument>
#include <QJsonArray>
#include <QTemporaryDir>
#include <QSignalSpy>
#include <QTest>
#include <QtQml/qqmlextensionplugin.h>

// Pulls in the statically linked QML modules; without these lines the imports in the scene strings
// would not be found at run time.
Q_IMPORT_QML_PLUGIN(Torva_UiPlugin)
Q_IMPORT_QML_PLUGIN(Torva_Ui_FxPlugin)
Q_IMPORT_QML_PLUGIN(Torva_Ui_DialogsPlugin)
Q_IMPORT_QML_PLUGIN(Torva_Game_SnakesPlugin)

// The seats of the test scene: colour index to one panel each (the match
// controller's seat manager answers the same questions).
class PanelSeats : public SnlSeatLookup
{
public:
    // Borrowed pointers into the scene. They go stale when the scene is deleted, so a test that
    // rebuilds the scene must fill this map again. A colour with no entry gives a null panel.
    QMap<int, PlayerPanel *> panels;
    QHash<QString, int> colours;
    int mine = -1;
    int my_color_index() const override { return mine; }
    PlayerPanel *panel_for(int c) const override { return panels.value(c); }
    std::optional<int> try_get_color_for_player_id(const QString &id) const override
    {
        return colours.contains(id) ? std::optional<int>(colours.value(id)) : std::nullopt;
    }
    QMap<int, PlayerPanel *> seat_by_color() const override { return panels; }
};

// The match the game controller drives: it records the prompt and dice calls it gets.
class RecordingMatch : public MatchControllerBase
{
    Q_OBJECT
    Q_PROPERTY(QStringList calls MEMBER calls)
    Q_PROPERTY(QStringList dice_calls MEMBER dice_calls)
public:
    using MatchControllerBase::MatchControllerBase;
    // Kept as two lists, so a test can check the order of prompt calls without dice calls mixed
    // in. Both are read, and calls also emptied, through the QML properties above.
    QStringList calls, dice_calls;

    // Makes the part after the colon in a recorded call: {4} gives "4" and {2, 5} gives "2,5".
    static QString joined(const QList<int> &values)
    {
        QStringList out;
        for (int v : values)
            out << QString::number(v);
        return out.join(QLatin1Char(','));
    }
    // A throw is recorded by the name of the item it starts from, such as "PanelTopLeft". A
    // variant that holds no object is written as "none".
    static QString name_of(const QVariant &from)
    {
        QObject *o = from.value<QObject *>();
        return o ? o->objectName() : QStringLiteral("none");
    }
    // The callbacks are dropped, so the prompt cannot roll or use a power by itself. Tests call
    // the controller's own entry points instead.
    void show_dice_prompt(std::function<void()>, const QList<PowerRowEntry> &, std::function<void(int)>) override
    {
        calls << QStringLiteral("show");
    }
    void dismiss_dice_prompt() override { calls << QStringLiteral("dismiss"); }
    void resolve_dice_throw(const QList<int> &values) override { calls << QStringLiteral("resolve:") + joined(values); }
    void cover_match_toasts(bool on) override { calls << (on ? QStringLiteral("cover:true") : QStringLiteral("cover:false")); }
    ThrowPlan dice_throw(const QList<int> &values, const QVariant &from, const QRectF &) override
    {
        // Only the call is noted and an empty plan goes back, so no dice fly. A test that needs
        // the dice to land emits settled on the scene's PhysicalDice.
        dice_calls << QStringLiteral("throw:%1:%2").arg(joined(values), name_of(from));
        return {};
    }
    void dice_begin_anticipation(const QVariant &from, int count) override
    {
        dice_calls << QStringLiteral("rattle:%1:%2").arg(name_of(from)).arg(count);
    }
    void dice_cancel_anticipation() override { dice_calls << QStringLiteral("cancel"); }
};

// A seat card that keeps what the controller set on it.
class PanelSpy : public PlayerPanel
{
    Q_OBJECT
    Q_PROPERTY(bool dimmed MEMBER is_dimmed NOTIFY marks_changed)
    Q_PROPERTY(bool interactive MEMBER interactive NOTIFY marks_changed)
    Q_PROPERTY(QVariantList targetable_slots MEMBER targetable_slots NOTIFY marks_changed)
    Q_PROPERTY(QString seat_player_id WRITE set_seat_player_id READ player_id)
public:
    using PlayerPanel::PlayerPanel;
    bool is_dimmed = false, interactive = false;
    QVariantList targetable_slots;

    void set_seat_player_id(const QString &id) { PlayerId = id; }
    void set_dimmed(bool on) override
    {
        is_dimmed = on;
        emit marks_changed();
    }
    void set_inventory_interactive(bool on) override
    {
        interactive = on;
        emit marks_changed();
    }
    void set_slot_targetable(int i, bool on) override
    {
        // Slots can be marked in any order, so the list grows up to the asked index first. Marking
        // slot 2 of an empty list gives three entries, of which 0 and 1 stay invalid and read as
        // false.
        while (targetable_slots.size() <= i)
            targetable_slots << QVariant();
        targetable_slots[i] = on;
        emit marks_changed();
    }
    void clear_slot_targetable() override
    {
        targetable_slots.clear();
        emit marks_changed();
    }
    void clear_slot_selection() override {}
    void set_targetable(bool) override {}

protected:
    // No card parts: the spy is only the marks.
    void _ready() override {}

signals:
    void marks_changed();
};

// A flat die that keeps the last clickable it was given (none at first).
class DieSpy : public SnlDice
{
    Q_OBJECT
    Q_PROPERTY(QVariant clickable MEMBER given)
public:
    using SnlDice::SnlDice;
    // Stays an invalid variant until set_clickable is first called, which lets a test tell "was
    // never called" from "was switched off".
    QVariant given;
    void set_clickable(bool c, const QVariant &) override { given = c; }
};

static const QString ME = QStringLiteral("acc-1");

// TORVA_SCREENSHOT_DIR=<dir> ctest -R snl_game_controller keeps the pictures to look at.
static QImage keep(const QImage &shot, const QString &name)
{
    Screenshot::keep(shot, name + QStringLiteral(".png"));
    return shot;
}
static const QString BOT = QStringLiteral("AI_bot");

// The controller's marks are turned into plain paint that a picture test can find: a 6 pixel
// border when the halo is on, cyan for the tap cue and orange otherwise. takes_presses lets a test
// switch off the token's own press handler while it stays targetable.
static const char *TOKEN_QML = R"(import QtQuick
import Torva.Game.Snakes
SnlTokenBase {
    id: t
    property bool highlighted: halo_visible
    property bool takes_presses: true
    Rectangle {
        anchors.fill: parent; radius: width / 2
        color: t.player_index == 0 ? "gold" : "deepskyblue"
        border.width: t.halo_visible ? 6 : 0; border.color: t.tap_cue ? "cyan" : "orange"
        opacity: t.dimmed ? 0.45 : 1
    }
    MouseArea { anchors.fill: parent; enabled: t.targetable && t.takes_presses; onPressed: t.clicked(t) }
}
)";

// The green rectangle lies exactly under the game controller, so whatever differs from that green
// in a picture was drawn by the board. The seat card is painted gold, or grey when dimmed, for the
// same kind of colour count. Object names are what the tests look items up by.
static const char *SCENE_QML = R"(import QtQuick
import Torva.Game.Snakes
import Torva.Match.DiceThrow
import SnlTest
RecordingMatch {
    id: match
    width: 720; height: 1280
    dice: dice
    SnlDice { id: die; objectName: "DiceVisual" }
    DiceThrowBase { id: dice; objectName: "PhysicalDice" }
    Rectangle { y: 200; width: 720; height: 720; color: "#2f5d3a" }
    SnlGameController { objectName: "Game"; match: match; flat_die: die; y: 200; width: 720; height: 720 }
    PanelSpy { id: panel; objectName: "PanelTopLeft"; seat_player_id: "AI_bot"; x: 0; y: 0; width: 200; height: 150
           Rectangle { anchors.fill: parent; color: panel.dimmed ? "#4a4a52" : "#d8b13a" } }
}
)";

class GpuTestSnlGameController : public QObject
{
    Q_OBJECT

    std::unique_ptr<GameServerPeer> peer;
    // Built with a reference to the peer, so it has to go before the peer does; cleanup resets
    // them in that order.
    std::unique_ptr<SnlTable> table;
    std::unique_ptr<GameManager> gm;
    std::unique_ptr<WindowFixture> w;
    // Holds the three QML piece files. It lives as long as the test object, because each new scene
    // loads the pieces from it.
    QTemporaryDir pieces;
    QStringList toasts;
    PanelSeats seats;
    // Owned by hand: init makes it and cleanup deletes it. The game pointer below points inside
    // this scene and is dead as soon as the scene is.
    QQuickItem *scene = nullptr;
    SnlGameController *game = nullptr;

    // Gives the item's box in scene coordinates, widened to whole pixels, to be used directly as a
    // region of the grabbed window.
    QRect box_of(QQuickItem *item) const
    {
        return item->mapRectToScene(QRectF(0, 0, item->width(), item->height())).toAlignedRect();
    }
    // The snakes, ladders and number chips drawn over the flat green: what differs from
    // it spans the board.
    bool board_drawn(const QImage &img) const
    {
        const QRect board = box_of(game);
        const QRect ink = PictureMeasure::ink_box(img, board, QColor("#2f5d3a"));
        // Ink has to span more than 80 percent both ways: on the 720 by 720 board that is over 576
        // pixels in width and in height. A few stray pieces in one corner would not pass.
        return ink.width() > board.width() * 8 / 10 && ink.height() > board.height() * 8 / 10;
    }

    // Counts the messages of one type that have reached the peer since the last clear_frames.
    // Sending takes real time, so tests wait on this count instead of reading it straight after an
    // action.
    int frames(int type) const { return int(peer->frames_of(type).size()); }
    // Needs at least one such frame, because back() on an empty list is undefined. Callers first
    // wait until frames() reports one.
    QJsonObject last_data(int type) const { return peer->frames_of(type).back().env.data; }
    QStringList calls() const { return scene->property("calls").toStringList(); }
    QStringList dice_calls() const { return scene->property("dice_calls").toStringList(); }
    // Stores the board in the table and hands the state to the controller at once, with no network
    // between. The effect can be checked on the next line, unlike after push_update, which needs
    // until_state.
    void apply(const QJsonObject &bs)
    {
        table->set_board_state(bs);
        game->apply_state(table->state);
    }
    // Steps time in hundredths until pred holds; the seconds it took, or -1.
    double step_until(std::function<bool()> pred, double max_seconds = 10.0)
    {
        double t = 0;
        while (!pred()) {
            // The limit is counted in stepped time, not real time. A result of -1 means pred did
            // not come true; it also fails the range checks made on the returned seconds.
            if (t > max_seconds)
                return -1;
            // The clock moves before the tick, so code run by the tick already sees the new time.
            // No Qt events are processed here, unlike in step.
            Clock::advance(0.01);
            FrameTicker::Instance()->tick(0.01);
            t += 0.01;
        }
        return t;
    }
    void step(double seconds)
    {
        // The extra frame makes sure that the asked time is really passed despite rounding:
        // step(4.0) makes 241 ticks, a little over 4 s. Limits tested close to their edge must
        // leave room for it.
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
        // Waits in real time and looks at the state the controller last took in, not at the table,
        // so the answer has gone through the whole connection before the test goes on.
        return TestLoop::wait_for([&] { return pred(SnlState::board_state(game->last_state())); });
    }

private slots:
    void initTestCase()
    {
        // Settings from the shell could point the client at another server, so they are removed
        // before anything reads them. The saved session file goes for the same reason: a run must
        // not depend on an earlier one.
        for (const char *name : {"TORVA_SERVER_ADDRESS", "TORVA_SERVER_PORT", "TORVA_ENV", "TORVA_BACKEND_URL"})
            qunsetenv(name);
        DevFlags::reset_for_test({}, true);
        QFile::remove(BackendSession::path());
        // The stand-in token beside the real snakes and ladders, all from one folder.
        const QList<QPair<const char *, QByteArray>> types{
            {"TestToken.qml", TOKEN_QML},
            {"TestLadder.qml", "import Torva.Game.Snakes\nSnlKitLadder {}\n"},
            {"TestSnake.qml", "import Torva.Game.Snakes\nSnlKitSnake {}\n"}};
        for (const auto &[name, text] : types) {
            QFile f(pieces.filePath(QString::fromLatin1(name)));
            QVERIFY(f.open(QIODevice::WriteOnly));
            f.write(text);
        }
        // The module text carries its own quotation marks, because QML imports a folder by a
        // quoted URL. The three type names after it are the file names in that folder without
        // their ending.
        SnlPieceTypes::module = QStringLiteral("\"%1\"").arg(QUrl::fromLocalFile(pieces.path()).toString());
        SnlPieceTypes::token = QStringLiteral("TestToken");
        SnlPieceTypes::ladder = QStringLiteral("TestLadder");
        SnlPieceTypes::snake = QStringLiteral("TestSnake");
        // Both types must be registered before the first scene is made, since the scene string
        // imports SnlTest and names them.
        qmlRegisterType<RecordingMatch>("SnlTest", 1, 0, "RecordingMatch");
        qmlRegisterType<PanelSpy>("SnlTest", 1, 0, "PanelSpy");
    }

    void init()
    {
        // Time is frozen before the objects that use it are built, so a timeout cannot start on
        // real time and finish on stepped time.
        Clock::set_manual();
        peer = std::make_unique<GameServerPeer>();
        QVERIFY(peer->listen());
        table = std::make_unique<SnlTable>(*peer);
        gm = std::make_unique<GameManager>(nullptr);
        gm->MyAccountId = ME;
        w = std::make_unique<WindowFixture>();
        DialogManager::start(w->window.data());
        toasts.clear();
        gm->Network->configure(QStringLiteral("127.0.0.1"), peer->port());
        gm->Network->connect_to_server();
        // Each step of the handshake is waited for: authentication is sent only once the socket is
        // connected, and the scene is made only after the server has accepted the player.
        QVERIFY(TestLoop::wait_for([&] { return gm->Network->state() == NetworkClient::CONNECTED; }));
        gm->Network->send_authentication(ME, QStringLiteral("سارا"), QStringLiteral("tok"));
        QVERIFY(TestLoop::wait_for([&] { return gm->Network->state() == NetworkClient::AUTHENTICATED; }));

        scene = w->make(SCENE_QML, w->host);
        QVERIFY(scene);
        // The match installs its own toast sink as it is made: the test's goes after it.
        MatchToast::sink = [this](const QString &m, int) { toasts << m; };
        game = UiParts::find_unique_as<SnlGameController>(scene, "Game");
        QVERIFY(game);
        seats = PanelSeats();
        // The local player has colour 0 and the bot colour 1. Only the bot has a card in this
        // scene, so panel_for(0) gives null.
        seats.mine = 0;
        seats.colours = {{ME, 0}, {BOT, 1}};
        seats.panels = {{1, UiParts::find_unique_as<PlayerPanel>(scene, "PanelTopLeft")}};
        // The controller gets the address of a member, which outlives the scene. Assigning a new
        // PanelSeats above changes the contents, not the address.
        game->bind_seat_manager(&seats);
        game->bind_opponent_panels({seats.panels.value(1)});
        // An update carries the state inside a "State" field, while a restored state arrives bare.
        // With game as the context object, both connections end when that controller is deleted.
        connect(gm->Snl, &SnlGameService::state_updated, game, [this](const QJsonObject &msg) {
            game->apply_state(msg.value("State").toObject());
        });
        connect(gm->Snl, &SnlGameService::state_restored, game, [this](const QJsonObject &s) { game->apply_state(s); });

        // Players in turn order yellow (the bot), blue (the local player).
        table->state = SnlTable::make_state({BOT, ME}, {1, 0}, 1);
        // The service needs a current game before it can ask for or send anything; without one, no
        // intent leaves the client.
        gm->Snl->current_game_id = table->game_id;
        gm->Snl->request_game_state();
        // The first state has to land before the frames are cleared. After that the peer's list is
        // empty and every count in a test starts from zero.
        QVERIFY(until_state([](const QJsonObject &bs) { return !SnlState::players(bs).isEmpty(); }));
        peer->clear_frames();
    }

    void cleanup()
    {
        // The sink captures this test object, so it is emptied before the teardown starts. The
        // rest goes from user to used: scene, window, game manager with its connection, table,
        // peer, and the real clock last.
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
        // Token order follows the Players list, not the colour index. Throughout these tests token
        // 0 and player 0 are the bot, and token 1 and player 1 are the local player.
        QCOMPARE(game->all_tokens().size(), 2);
        // Turn order yellow, blue: each token takes its entry's colour.
        QCOMPARE(game->all_tokens()[0]->property("color_index").toInt(), 1);
        QCOMPARE(game->all_tokens()[1]->property("color_index").toInt(), 0);
        QVERIFY(calls().contains("show"));
        // Without the board's cell layer no power cell is marked.
        QVERIFY(game->active_power_cells().isEmpty());
        // Tokens at Position 0 stand on cell 1, side by side.
        const QPointF a = game->all_tokens()[0]->property("board_center").toPointF();
        const QPointF b = game->all_tokens()[1]->property("board_center").toPointF();
        // Both tokens share a cell, so they are set 30 apart on the same height instead of
        // covering each other.
        QCOMPARE(b.x() - a.x(), 30.0);
        QCOMPARE(a.y(), b.y());
    }

    void two_taps_send_one_roll_and_no_answer_rearms()
    {
        LogCapture log;
        // The table keeps its answer back, so the roll stays open and the time limit can run out.
        table->hold_next_roll = true;
        game->_send_roll_once();
        game->_send_roll_once();
        // The second call finds the roll already in flight and sends nothing; the count is checked
        // once more at the end of the test.
        QVERIFY(TestLoop::wait_for([&] { return frames(MessageType::SNL_GAME_MOVE) == 1; }));
        const QJsonObject d = last_data(MessageType::SNL_GAME_MOVE);
        QCOMPARE(d.value("GameId").toString(), table->game_id);
        QCOMPARE(d.value("PlayerId").toString(), ME);
        QVERIFY(d.contains("Timestamp"));
        QVERIFY(game->roll_in_flight());
        // These two steps stand on either side of the 6 s limit: about 5.9 s in, the latch still
        // holds, and the next 0.2 s carry the time past 6 s and release it.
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
        // Builds by hand the state the table would have sent: a 4 was thrown and waits for the
        // player to commit it. The controller must take it although it has given up waiting.
        bs.insert("NeedsRoll", false);
        bs.insert("AwaitingCommit", true);
        bs.insert("PendingDiceValues", QJsonArray{4});
        table->set_board_state(bs);
        table->push_update();
        QVERIFY(until_state([](const QJsonObject &s) { return SnlState::awaiting_commit(s); }));
        QVERIFY(game->commit_token());
        QCOMPARE(frames(MessageType::SNL_GAME_MOVE), 1);
    }

    void a_press_on_the_armed_token_commits_once()
    {
        game->_send_roll_once();
        QVERIFY(until_state([](const QJsonObject &s) { return SnlState::awaiting_commit(s); }));
        // The table answered the roll with a 4, and the controller passes that value on to the
        // prompt. The reminder to commit is shown once with it.
        QVERIFY(calls().contains("resolve:4"));
        QCOMPARE(toasts.count(SnlGameController::COMMIT_REMINDER), 1);
        QQuickItem *token = game->commit_token();
        QVERIFY(token);
        QCOMPARE(token->property("tap_cue").toBool(), true);
        const QImage cue = keep(w->window->grabWindow(), "snl_commit_cue");
        QVERIFY(board_drawn(cue));
        // The armed token wears its cyan ring.
        QVERIFY(PictureMeasure::count_near(cue, box_of(token), QColor("cyan")) > 20);
        // The token's own handler is off: the board-level catcher takes the press.
        token->setProperty("takes_presses", false);
        // With the token's own mouse area off, the press can only become a commit through the
        // controller's catcher over the board.
        w->click(token);
        QVERIFY(TestLoop::wait_for([&] { return frames(MessageType::SNL_GAME_COMMIT_MOVE) == 1; }));
        const QJsonObject d = last_data(MessageType::SNL_GAME_COMMIT_MOVE);
        // QJsonObject lists its keys in sorted order, so this compares the whole set: a missing
        // field fails as well as an extra one.
        QCOMPARE(d.keys(), (QStringList{"GameId", "PlayerId", "Timestamp"}));
        QVERIFY(until_state([](const QJsonObject &s) { return SnlState::last_move(s).has_value(); }));
        QVERIFY(!game->commit_token());
        // A second commit would need a moment to arrive, so the count is read again after a short
        // real wait.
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
        // The click goes to the window at the token's place, and the dialog lies over it there.
        // The dialog must count the press and no commit may be sent, even though the token is
        // armed underneath.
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
        // A draft is an answer to the roll as well, so it has to release the latch. If it did not,
        // the roll would look unanswered while the player is choosing.
        QVERIFY(!game->roll_in_flight());
        // The modal is made only when a draft needs it, so it is looked up by type in the scene
        // after the state has landed.
        auto *modal = scene->findChild<SnlPowerDraft *>();
        QVERIFY(modal);
        QVERIFY(modal->isVisible());
        QCOMPARE(modal->choices(), (QVariantList{1, 5, 6}));
        QVERIFY(calls().contains("cover:true"));
        const QImage draft = keep(w->window->grabWindow(), "snl_draft");
        QVERIFY(board_drawn(draft));
        QVERIFY(!PictureMeasure::ink_box(draft, box_of(modal), QColor("#2f5d3a")).isEmpty());
        // The argument is the card's place, not the power: card 1 of {1, 5, 6} is power 5, and 5
        // is what has to be sent.
        modal->press_card(1);
        QVERIFY(TestLoop::wait_for([&] { return frames(MessageType::SNL_POWER_DRAFT_CHOOSE) == 1; }));
        const QJsonObject d = last_data(MessageType::SNL_POWER_DRAFT_CHOOSE);
        QCOMPARE(d.keys(), (QStringList{"ChosenPower", "GameId", "PlayerId", "Timestamp"}));
        QCOMPARE(d.value("ChosenPower").toInt(), 5);
        // The modal closes on the press itself, and only afterwards does the test wait for the
        // table to clear the draft.
        QVERIFY(!modal->isVisible());
        QVERIFY(until_state([](const QJsonObject &s) { return !SnlState::is_draft_pending(s); }));
    }

    void slot_taps_send_each_power_exactly_data()
    {
        QTest::addColumn<int>("power");
        QTest::addColumn<bool>("needs_roll");
        QTest::addColumn<QByteArray>("activation"); // empty: nothing sent
        QTest::addColumn<QString>("toast");
        // Either a row expects an activation message or it expects a toast. Power 4 appears in
        // both forms: it is sent while the roll is still due and refused once the dice have been
        // thrown.
        QTest::newRow("speed boost") << 1 << true << QByteArray(R"({"ActivatingPlayerId":"acc-1","PowerType":1})") << QString();
        QTest::newRow("double dice before the roll") << 4 << true << QByteArray(R"({"ActivatingPlayerId":"acc-1","PowerType":4})") << QString();
        QTest::newRow("double dice after the roll") << 4 << false << QByteArray() << QString("تاس دوبل را باید قبل از انداختن تاس فعال کنی");
        QTest::newRow("shield") << 5 << true << QByteArray() << QString("سپر فعال است — اولین حملهٔ حریف را خنثی می\u200Cکند.");
        // Both players stand on Position 0 at the start, so power 2 has no target and ends in a
        // toast instead of a choice.
        QTest::newRow("reverse, nobody on the track") << 2 << true << QByteArray() << QString("حریفی روی مسیر برای بازگشت نیست.");
    }
    void slot_taps_send_each_power_exactly()
    {
        QFETCH(int, power);
        QFETCH(bool, needs_roll);
        QFETCH(QByteArray, activation);
        QFETCH(QString, toast);
        // Index 1 is the local player's entry. The bag is given a single power, so a tap on slot 0
        // always means the power of the row.
        QJsonObject me = table->player(1);
        me.insert("PowerInventory", QJsonArray{QJsonObject{{"PowerType", power}}});
        table->set_player(1, me);
        QJsonObject bs = table->board_state();
        bs.insert("NeedsRoll", needs_roll);
        table->set_board_state(bs);
        table->push_update();
        QVERIFY(until_state([&](const QJsonObject &s) { return SnlState::power_count(SnlState::player_at(s, 1)) == 1; }));
        // The states received so far may have shown toasts of their own; they are dropped so that
        // only the tap's toast can match.
        toasts.clear();
        game->_on_local_slot_clicked(0);
        if (activation.isEmpty()) {
            // That nothing was sent can only be seen by giving a message time to arrive and then
            // finding none.
            QTest::qWait(50);
            QCOMPARE(frames(MessageType::SNL_POWER_ACTIVATE), 0);
            QVERIFY2(toasts.contains(toast), qPrintable(toasts.join(" / ")));
            return;
        }
        QVERIFY(TestLoop::wait_for([&] { return frames(MessageType::SNL_POWER_ACTIVATE) == 1; }));
        const QJsonObject d = last_data(MessageType::SNL_POWER_ACTIVATE);
        QCOMPARE(d.keys(), (QStringList{"Activation", "GameId", "PlayerId", "Timestamp"}));
        // Compared as parsed objects, so the order and spacing of the expected text do not matter,
        // only its fields and values.
        QCOMPARE(d.value("Activation").toObject(), QJsonDocument::fromJson(activation).object());
    }

    void reverse_picks_a_token_and_an_own_slot_cancels()
    {
        QJsonObject me = table->player(1);
        me.insert("PowerInventory", QJsonArray{QJsonObject{{"PowerType", 2}}});
        table->set_player(1, me);
        QJsonObject bot = table->player(0);
        // Any position above the start puts the bot on the track and makes it a valid target for
        // power 2. The previous test had it at 0, where the same tap is refused.
        bot.insert("Position", 17);
        table->set_player(0, bot);
        table->push_update();
        QVERIFY(until_state([](const QJsonObject &s) { return SnlState::position(SnlState::player_at(s, 0)) == 17; }));
        game->_on_local_slot_clicked(0);
        // The tap only opens the choice. The power stays pending, the dice prompt is taken away
        // and the target lights up; nothing is sent until a token is picked.
        QCOMPARE(game->pending_power(), 2);
        QVERIFY(calls().contains("dismiss"));
        SnlToken *target = game->all_tokens()[0];
        QVERIFY(target->property("targetable").toBool());
        QVERIFY(target->property("highlighted").toBool());
        // An own slot tap cancels the choice and uses nothing.
        game->_on_local_slot_clicked(0);
        QCOMPARE(game->pending_power(), 0);
        QVERIFY(!target->property("targetable").toBool());
        QVERIFY(!target->property("highlighted").toBool());
        // Opens the choice a second time, this time to finish it. The single activation counted
        // below also shows that the cancelled attempt sent nothing.
        game->_on_local_slot_clicked(0);
        game->on_opponent_token_clicked_for_targeting(target);
        QVERIFY(TestLoop::wait_for([&] { return frames(MessageType::SNL_POWER_ACTIVATE) == 1; }));
        QCOMPARE(last_data(MessageType::SNL_POWER_ACTIVATE).value("Activation").toObject(),
                 (QJsonObject{{"PowerType", 2}, {"TargetPlayerId", BOT}, {"ActivatingPlayerId", ME}}));
        QCOMPARE(game->pending_power(), 0);
    }

    void thief_marks_stealable_slots_and_sends_the_pick_data()
    {
        QTest::addColumn<QByteArray>("mine");
        QTest::addColumn<QString>("refusal"); // empty: the choice begins
        // Slot 0 holds power 6 in each row, and the bot owns only power 2. Three powers make a
        // full bag, so nothing can be taken; in the last row the player already has a 2, so there
        // is nothing new to take.
        QTest::newRow("steals") << QByteArray(R"([{"PowerType": 6}])") << QString();
        QTest::newRow("bag full") << QByteArray(R"([{"PowerType": 6}, {"PowerType": 1}, {"PowerType": 3}])") << SnlPowerCatalog::ThiefBagFullToast;
        QTest::newRow("nothing new") << QByteArray(R"([{"PowerType": 6}, {"PowerType": 2}])") << SnlPowerCatalog::ThiefNothingNewToast;
    }
    void thief_marks_stealable_slots_and_sends_the_pick()
    {
        QFETCH(QByteArray, mine);
        QFETCH(QString, refusal);
        QJsonObject me = table->player(1);
        me.insert("PowerInventory", QJsonDocument::fromJson(mine).array());
        table->set_player(1, me);
        QJsonObject bot = table->player(0);
        bot.insert("PowerInventory", QJsonArray{QJsonObject{{"PowerType", 2}}});
        table->set_player(0, bot);
        // Given to the controller directly, so the slot can be tapped on the next lines without
        // waiting for the network.
        apply(table->board_state());
        toasts.clear();
        QQuickItem *panel = seats.panels.value(1);
        game->_on_local_slot_clicked(0);
        if (!refusal.isEmpty()) {
            // The refusal must be the only toast, and the opponent's card must not have become
            // interactive.
            QCOMPARE(toasts, QStringList{refusal});
            QCOMPARE(game->pending_power(), 0);
            QVERIFY(!panel->property("interactive").toBool());
            return;
        }
        QCOMPARE(game->pending_power(), 6);
        QVERIFY(panel->property("interactive").toBool());
        // Only slot 0 of the bot's card holds something to steal. The list was filled by
        // set_slot_targetable, and an index it lacks would read as false.
        QCOMPARE(panel->property("targetable_slots").toList().value(0).toBool(), true);
        QVERIFY(board_drawn(keep(w->window->grabWindow(), "snl_thief_targeting")));
        // A slot beyond the victim's bag is ignored; the stealable one is sent.
        QMetaObject::invokeMethod(panel, "power_slot_clicked", Q_ARG(int, 2));
        QCOMPARE(game->pending_power(), 6);
        // The bag has one power, so index 2 was past its end and left the choice open. Index 0
        // completes it, and the message names both the power taken and the slot it came from.
        QMetaObject::invokeMethod(panel, "power_slot_clicked", Q_ARG(int, 0));
        QVERIFY(TestLoop::wait_for([&] { return frames(MessageType::SNL_POWER_ACTIVATE) == 1; }));
        QCOMPARE(last_data(MessageType::SNL_POWER_ACTIVATE).value("Activation").toObject(),
                 (QJsonObject{{"PowerType", 6}, {"TargetPlayerId", BOT}, {"TargetPowerType", 2},
                              {"TargetVictimSlotIndex", 0}, {"ActivatingPlayerId", ME}}));
        QCOMPARE(game->pending_power(), 0);
        QVERIFY(!panel->property("interactive").toBool());
    }

    void outcomes_toast_once_data()
    {
        QTest::addColumn<int>("outcome");
        QTest::addColumn<QString>("victim");
        QTest::addColumn<QString>("toast");
        // The same outcome reads differently by victim: for outcome 1 the text depends on whether
        // the shield was the local player's. A code the controller does not know shows nothing.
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
        // The same event is pushed twice, as a server does when it repeats its state. It must be
        // toasted for the first push only.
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
        // From, landed and final are all 97 and NoMove is set: the throw was too big to be used.
        // The two pushes below carry the same move, so the near-miss toast is expected once.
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
        // The bot's turn is sent first because the toast belongs to the change of turn. Starting
        // on the local turn would leave no change to react to.
        bs.insert("CurrentTurnIndex", 0);
        bs.insert("PowerPityTurns", 3);
        table->set_board_state(bs);
        QJsonObject me = table->player(1);
        me.insert("TurnsSincePower", 1);
        table->set_player(1, me);
        table->push_update();
        QVERIFY(until_state([](const QJsonObject &s) { return SnlState::current_turn_index(s) == 0; }));
        toasts.clear();
        bs = table->board_state();
        bs.insert("CurrentTurnIndex", 1);
        table->set_board_state(bs);
        table->push_update();
        table->push_update();
        QVERIFY(until_state([](const QJsonObject &s) { return SnlState::current_turn_index(s) == 1; }));
        QTest::qWait(50);
        // The number shown is what is left of the pity count: 3 turns needed, 1 already passed, so
        // 2 remain. The repeated push must not add a second toast.
        QCOMPARE(toasts, QStringList{QStringLiteral("پاور تضمینی تا ۲ نوبت دیگر")});
    }

    void turn_phases_data()
    {
        QTest::addColumn<bool>("local");
        QTest::addColumn<bool>("needs_roll");
        QTest::addColumn<bool>("awaiting_commit");
        QTest::addColumn<bool>("draft");
        QTest::addColumn<bool>("latch");
        QTest::addColumn<QString>("prompt");
        QTest::addColumn<bool>("die");
        QTest::addColumn<bool>("armed");
        // Each row is one phase of a turn and what it should look like. NeedsRoll is not enough to
        // enable the die: it has to be the local turn, with no roll in flight and no draft open.
        // The token is armed only when a commit is due.
        QTest::newRow("waiting") << false << true << false << false << false << "dismiss" << false << false;
        QTest::newRow("roll due") << true << true << false << false << false << "show" << true << false;
        QTest::newRow("roll in flight") << true << true << false << false << true << "show" << false << false;
        QTest::newRow("draft") << true << true << false << true << false << "dismiss" << false << false;
        QTest::newRow("commit due") << true << false << true << false << false << "resolve:3" << false << true;
        QTest::newRow("moving") << true << false << false << false << false << "dismiss" << false << false;
    }
    void turn_phases()
    {
        QFETCH(bool, local);
        QFETCH(bool, needs_roll);
        QFETCH(bool, awaiting_commit);
        QFETCH(bool, draft);
        QFETCH(bool, latch);
        QFETCH(QString, prompt);
        QFETCH(bool, die);
        QFETCH(bool, armed);
        // The latch comes from a real unanswered roll, which has to be sent before the row's state
        // is applied. The table holds its answer, so no other state gets in between.
        if (latch) {
            table->hold_next_roll = true;
            game->_send_roll_once();
        }
        QJsonObject bs = table->board_state();
        bs.insert("CurrentTurnIndex", local ? 1 : 0);
        bs.insert("NeedsRoll", needs_roll);
        bs.insert("AwaitingCommit", awaiting_commit);
        bs.insert("PendingDiceValues", awaiting_commit ? QJsonArray{3} : QJsonArray());
        if (draft) {
            bs.insert("PendingDraftPlayerId", ME);
            bs.insert("PendingDraftChoices", QJsonArray{1, 5, 6});
        }
        // Drops what init recorded, so the first entry afterwards is the prompt call made for this
        // row's state.
        scene->setProperty("calls", QVariantList());
        apply(bs);
        QCOMPARE(calls().value(0), prompt);
        QCOMPARE(UiParts::find_item(scene, "DiceVisual")->property("clickable").toBool(), die);
        QCOMPARE(game->commit_token() != nullptr, armed);
        QCOMPARE(game->roll_in_flight(), latch);
        // In rows without a draft the modal may not have been made at all, so a missing modal
        // counts as not shown.
        QCOMPARE(scene->findChild<SnlPowerDraft *>() && scene->findChild<SnlPowerDraft *>()->isVisible(), draft);
    }

    void a_tap_on_the_die_sends_the_roll()
    {
        QQuickItem *die = UiParts::find_item(scene, "DiceVisual");
        QVERIFY(die->property("clickable").toBool());
        QMetaObject::invokeMethod(die, "clicked");
        // Checked before any answer can arrive: the die is switched off by the tap itself, which
        // keeps a second tap from rolling again.
        QVERIFY(!die->property("clickable").toBool());
        QVERIFY(TestLoop::wait_for([&] { return frames(MessageType::SNL_GAME_MOVE) == 1; }));
    }

    void a_frozen_seat_shows_the_frost_until_cleared()
    {
        // Index 0 is the bot, whose card is the only one in the scene; the frost is looked up
        // inside that card.
        QJsonObject bot = table->player(0);
        bot.insert("IsFrozen", true);
        table->set_player(0, bot);
        apply(table->board_state());
        QQuickItem *frost = UiParts::find_item(seats.panels.value(1), "FrozenOverlay");
        QVERIFY(frost);
        QVERIFY(frost->isVisible());
        QVERIFY(!frost->isEnabled()); // taps pass through
        const QImage frozen = keep(w->window->grabWindow(), "snl_frozen_seat");
        QVERIFY(board_drawn(frozen));
        // The frost covers the seat card: most of it is no longer the card's gold.
        const QRect card = box_of(seats.panels.value(1));
        // A tolerance of 30 still counts slightly changed gold as gold, so fewer than half the
        // pixels matching means that the frost really covers the card.
        QVERIFY(PictureMeasure::count_near(frozen, card, QColor("#d8b13a"), 30) < card.width() * card.height() / 2);
        bot.insert("IsFrozen", false);
        table->set_player(0, bot);
        apply(table->board_state());
        // The overlay item is kept and only hidden, so the pointer found earlier stays valid here.
        QVERIFY(!frost->isVisible());
    }

    void one_anticipation_per_opponent_roll()
    {
        QJsonObject bs = table->board_state();
        bs.insert("CurrentTurnIndex", 0);
        apply(bs);
        apply(bs);
        // The same state was applied twice but the rattle started once. The number at the end is
        // the count of dice, which is why turning on double dice starts a new rattle with 2.
        QCOMPARE(dice_calls(), QStringList{"rattle:PanelTopLeft:1"});
        bs.insert("DoubleDiceActive", true);
        apply(bs);
        QCOMPARE(dice_calls(), (QStringList{"rattle:PanelTopLeft:1", "rattle:PanelTopLeft:2"}));
        // A draft closes the window.
        bs.insert("PendingDraftPlayerId", BOT);
        bs.insert("PendingDraftChoices", QJsonArray{1, 5});
        apply(bs);
        QCOMPARE(dice_calls().last(), QStringLiteral("cancel"));
        bs.remove("PendingDraftPlayerId");
        bs.insert("PendingDraftChoices", QJsonArray());
        // The rattle was already cancelled by the draft, so the end of the game has nothing left
        // to stop and must not cancel again.
        bs.insert("IsGameOver", true);
        apply(bs);
        QCOMPARE(dice_calls().count("cancel"), 1);
    }

    void a_result_during_the_rest_is_thrown_after_it_once()
    {
        // The local roll is revealed and rests; the bot's result comes meanwhile.
        QJsonObject bs = table->board_state();
        bs.insert("NeedsRoll", false);
        bs.insert("AwaitingCommit", true);
        bs.insert("PendingDiceValues", QJsonArray{3});
        apply(bs);
        QVERIFY(calls().contains("resolve:3"));
        // The revealed roll keeps the dice busy until they settle and have rested. A result that
        // comes in this time has to be held back.
        QVERIFY(game->dice_busy());
        // The bot's turn arrives in two states, as in play: first its roll is due, then its 5 is
        // known. The second is applied twice to see that the held result is not queued twice.
        bs.insert("CurrentTurnIndex", 0);
        bs.insert("NeedsRoll", true);
        bs.insert("AwaitingCommit", false);
        bs.insert("PendingDiceValues", QJsonArray());
        apply(bs);
        bs.insert("NeedsRoll", false);
        bs.insert("PendingDiceValues", QJsonArray{5});
        apply(bs);
        apply(bs);
        QVERIFY(!dice_calls().contains("throw:5:PanelTopLeft"));
        // Stands for the dice coming to rest. Only from this point does the pause run, and the
        // held throw follows between 0.33 and 0.4 s later.
        emit UiParts::find_unique_as<DiceThrowBase>(scene, "PhysicalDice")->settled(QVariantList{3});
        const double waited = step_until([&] { return dice_calls().contains("throw:5:PanelTopLeft"); }, 1.0);
        QVERIFY(waited > 0.33 && waited < 0.4);
        apply(bs);
        // Four more seconds, after the same state once more, give a duplicate throw time to show
        // itself.
        step(4.0);
        QCOMPARE(dice_calls().count("throw:5:PanelTopLeft"), 1);
    }

    void a_restore_after_the_local_roll_reveals_and_animates_nothing()
    {
        // A new controller has seen no state yet, which is the situation after a restore. The
        // connections made in init end with the old one, so this test feeds it through apply. The
        // new match also installs its own toast sink, so toasts are not collected here.
        delete scene;
        scene = w->make(SCENE_QML, w->host);
        game = UiParts::find_unique_as<SnlGameController>(scene, "Game");
        seats.panels = {{1, UiParts::find_unique_as<PlayerPanel>(scene, "PanelTopLeft")}};
        game->bind_seat_manager(&seats);
        QJsonObject bs = table->board_state();
        bs.insert("NeedsRoll", false);
        bs.insert("AwaitingCommit", true);
        bs.insert("PendingDiceValues", QJsonArray{6});
        // An old move of the bot, already contained in its Position of 8. The state holds both
        // this finished move and the local player's unplayed 6.
        bs.insert("LastMove", QJsonObject{{"PlayerId", BOT}, {"FromPosition", 3}, {"LandedPosition", 8}, {"FinalPosition", 8}});
        QJsonArray players = bs.value("Players").toArray();
        QJsonObject b = players[0].toObject();
        b.insert("Position", 8);
        players[0] = b;
        bs.insert("Players", players);
        apply(bs);
        QVERIFY(calls().contains("resolve:6"));
        QVERIFY(game->commit_token());
        // No move is walked on a first state: the bot's token glides to its place.
        QVERIFY(!dice_calls().contains("throw:6:none"));
    }

    void moves_walk_glide_and_wait_data()
    {
        QTest::addColumn<int>("from");
        QTest::addColumn<int>("to");
        QTest::addColumn<int>("final");
        QTest::addColumn<int>("kind"); // 0 plain, 1 snake, 2 ladder
        QTest::addColumn<double>("seconds");
        // A walk takes 0.19 s for each cell and 0.08 s between two cells: 12 cells give 12 * 0.19
        // + 11 * 0.08 = 3.16 s. One cell more and the token glides straight there in 0.2 s.
        QTest::newRow("12 cells walk") << 5 << 17 << 17 << 0 << 12 * 0.19 + 11 * 0.08;
        QTest::newRow("1 cell") << 5 << 6 << 6 << 0 << 0.19;
        QTest::newRow("13 cells glide") << 5 << 18 << 18 << 0 << 0.2;
        QTest::newRow("from 0 glides") << 0 << 6 << 6 << 0 << 0.2;
        // Without the snake on the board the bitten token goes straight down in 0.5 s.
        QTest::newRow("bite, no snake") << 40 << 45 << 26 << 1 << 5 * 0.19 + 4 * 0.08 + 0.5;
        // Walk to the foot, crouch 0.12, hold, shoot, land 0.08 + 0.12.
        QTest::newRow("launch") << 3 << 8 << 30 << 2 << 5 * 0.19 + 4 * 0.08 + 0.12 + 0.28 + 0.4 + 0.2;
    }
    void moves_walk_glide_and_wait()
    {
        QFETCH(int, from);
        QFETCH(int, to);
        QFETCH(int, final);
        QFETCH(int, kind);
        QFETCH(double, seconds);
        // Static so that the coroutine below needs no capture. Captures live in the lambda object,
        // which is gone once the hook is emptied, while the coroutine itself may still be waiting.
        static int moves = 0;
        SnlTokenMoves::move_to_center = [](QQuickItem *t, QPointF c, double d, PieceBase::Transition, PieceBase::Easing,
                                           QString, bool) -> QCoro::Task<> {
            ++moves;
            // The token can be deleted during the sleep, so it is held weakly and checked before
            // it is moved.
            QPointer<QQuickItem> token(t);
            // A negative duration asks for the default, taken here as 0.2 s. It matches the glide
            // time in the rows above.
            co_await Clock::sleep(d < 0 ? 0.2 : d);
            if (token)
                token->setProperty("board_center", c);
        };
        QJsonObject bs = table->board_state();
        QJsonArray players = bs.value("Players").toArray();
        QJsonObject b = players[0].toObject();
        b.insert("Position", from);
        players[0] = b;
        bs.insert("Players", players);
        apply(bs);
        // Placing the bot on its starting cell is a glide of its own. It has to finish first, or
        // it would be added to the measured time.
        step_until([&] { return game->pending_move_count() == 0; });
        // Position already holds the end of the move, after the snake or ladder. The cells in
        // between are known only from LastMove: in the launch row 3 to 8 is walked and 8 to 30 is
        // the ladder.
        b.insert("Position", final);
        players[0] = b;
        bs.insert("Players", players);
        bs.insert("LastMove", QJsonObject{{"PlayerId", BOT}, {"FromPosition", from}, {"LandedPosition", to},
                                          {"FinalPosition", final}, {"HitSnake", kind == 1}, {"HitLadder", kind == 2}});
        apply(bs);
        // The other token does not travel: only the mover counts once it is done.
        const double took = step_until([&] { return game->pending_move_count() == 0; });
        // Time is stepped in hundredths and each part of the move can end up to a step late, hence
        // the 0.03 s margin.
        QVERIFY2(std::abs(took - seconds) < 0.03, qPrintable(QString::number(took)));
        // The same move repeated is not walked again: one glide (the local token stands off the board).
        moves = 0;
        apply(bs);
        step_until([&] { return game->pending_move_count() == 0; });
        // The hook is a static shared by the whole process; emptying it keeps this version out of
        // the following tests.
        SnlTokenMoves::move_to_center = nullptr;
        QCOMPARE(moves, 1);
    }

    void focus_dims_all_but_the_lit()
    {
        QQuickItem *layers = UiParts::find_item(game, "BoardLayers");
        QQuickItem *panel = seats.panels.value(1);
        auto *die = new DieSpy(scene);
        // The board's frame binds the game's focus tint, as the match scene's does.
        QQuickItem *chrome = w->make("import QtQuick\nItem { property color self_modulate: \"white\" }", scene);
        connect(game, &SnlGameController::focus_tint_changed, chrome,
                [this, chrome] { chrome->setProperty("self_modulate", game->focus_tint()); });
        SnlFocusController focus(game, &seats, die);
        // Leaving while inactive touches nothing, not even the die.
        focus.exit_focus();
        // The controller was not active, so the die must not even have been told to switch off.
        // The value would be false, not invalid, had set_clickable been called.
        QVERIFY(!die->property("clickable").isValid() || die->property("clickable").isNull());
        const QList<SnlToken *> tokens = game->all_tokens();
        // Two empty lists light nothing: both tokens, the card and the board layers go dim, and
        // the die stops taking taps.
        focus.enter_focus({}, {});
        QVERIFY(focus.IsActive());
        QCOMPARE(layers->property("modulate").value<QColor>(), SnlFocusController::Dim);
        QCOMPARE(chrome->property("self_modulate").value<QColor>(), SnlFocusController::Dim);
        QVERIFY(tokens[0]->property("dimmed").toBool() && tokens[1]->property("dimmed").toBool());
        QVERIFY(panel->property("dimmed").toBool());
        QCOMPARE(die->property("clickable").toBool(), false);
        const QImage dim = keep(w->window->grabWindow(), "snl_focus_dim");
        QVERIFY(board_drawn(dim));
        // The dimmed seat card shows its grey.
        const QRect card = box_of(panel);
        QVERIFY(PictureMeasure::count_near(dim, card, QColor("#4a4a52"), 30) > card.width() * card.height() / 2);
        // Entering again applies the new lists.
        focus.enter_focus({tokens[0]}, {1});
        QVERIFY(!tokens[0]->property("dimmed").toBool());
        QVERIFY(tokens[1]->property("dimmed").toBool());
        QVERIFY(!panel->property("dimmed").toBool());
        focus.exit_focus();
        QCOMPARE(layers->property("modulate").value<QColor>(), QColor(Qt::white));
        QVERIFY(!tokens[1]->property("dimmed").toBool());
    }

    void draft_cards_show_at_most_the_choices()
    {
        SnlPowerDraft *modal = game->ensure_draft_modal();
        QVERIFY(modal);
        // The modal is made once and reused; a second call must not put another one over the
        // first.
        QCOMPARE(game->ensure_draft_modal(), modal);
        QQuickItem *cards = UiParts::find_item(modal, "Cards");
        QVERIFY(cards);
        QSignalSpy chosen(modal, &SnlPowerDraft::chosen);
        modal->ShowChoices({1, 5, 6, 2});
        int shown = 0;
        for (QQuickItem *c : cards->childItems())
            shown += c->isVisible() && c->objectName().startsWith("Card") ? 1 : 0;
        // Four choices were offered and three cards are shown, so the fourth is cut off. Only
        // children named Card... are counted, which leaves helper items out.
        QCOMPARE(shown, 3);
        // Card 3 has no visible card, so the press is ignored even though the list passed in had a
        // fourth entry.
        modal->press_card(3);
        QCOMPARE(chosen.count(), 0);
        modal->ShowChoices({4, 3});
        // The cards are reused between drafts, so with only two choices the third one must be
        // hidden again and the first one relabelled.
        QVERIFY(!UiParts::find_item(modal, "Card2")->isVisible());
        QCOMPARE(UiParts::find_path(UiParts::find_item(modal, "Card0"), "V/Name")->property("text").toString(),
                 SnlPowerCatalog::name_of(4));
        modal->press_card(1);
        QCOMPARE(chosen.count(), 1);
        QCOMPARE(chosen.first().first().toInt(), 3);
        QVERIFY(!modal->isVisible());
    }

    void the_result_waits_five_seconds_at_most()
    {
        LogCapture log;
        // A move that never arrives.
        SnlTokenMoves::move_to_center = [](QQuickItem *, QPointF, double, PieceBase::Transition, PieceBase::Easing,
                                           QString, bool) -> QCoro::Task<> { co_await Clock::sleep(100.0); };
        QJsonObject bs = table->board_state();
        QJsonArray players = bs.value("Players").toArray();
        QJsonObject b = players[0].toObject();
        b.insert("Position", 9);
        players[0] = b;
        bs.insert("Players", players);
        // The bot goes from 0 to 9, which starts one move that will sleep for 100 s. It stays
        // pending through the whole test.
        apply(bs);
        QVERIFY(game->pending_move_count() > 0);
        bool done = false;
        // The controller and flag are passed as parameters because a coroutine copies its
        // parameters into its own frame, while captures would stay behind in the lambda object.
        auto wait = [](SnlGameController *g, bool *flag) -> QCoro::Task<> {
            co_await g->wait_for_pending_move_async();
            *flag = true;
        };
        wait(game, &done);
        // The 8 s limit lies above the expected 5 s, so a wait that never gives up returns -1 and
        // fails the check below.
        const double took = step_until([&] { return done; }, 8.0);
        SnlTokenMoves::move_to_center = nullptr;
        QVERIFY2(took > 4.9 && took < 5.1, qPrintable(QString::number(took)));
        // Giving up also resets the count, although the move itself is still asleep. Later waits
        // must not be held up by it again.
        QCOMPARE(game->pending_move_count(), 0);
        bool warned = false;
        for (const auto &l : log.lines())
            warned = warned || l.text.contains("[SNL] pending move animations did not settle in 5s (count=1)");
        QVERIFY(warned);
    }

    void bad_states_send_and_draw_nothing_they_do_not_hold()
    {
        LogCapture log;
        // BoardState is a number here, not an object. It is followed by a board in which each
        // field is wrong in its own way: a bare number as a player, a position past the board, a
        // turn index past the list and unknown dice and draft values.
        game->apply_state(QJsonObject{{"BoardState", 5}});
        game->apply_state(QJsonObject{{"BoardState", QJsonObject{{"Players", QJsonArray{3, QJsonObject{{"PlayerId", ME}, {"Position", 250}}}},
                                                                 {"CurrentTurnIndex", 9},
                                                                 {"PendingDiceValues", QJsonArray{0, 7, "x"}},
                                                                 {"PendingDraftPlayerId", ME},
                                                                 {"PendingDraftChoices", QJsonArray{0, 99}}}}});
        // The unreadable entry still gets a token, hidden, so that list places and token places
        // keep matching.
        QCOMPARE(game->all_tokens().size(), 2);
        QVERIFY(!game->all_tokens()[0]->isVisible()); // a non-record entry is an inert seat
        QVERIFY(!game->commit_token());
        // Neither 0 nor 99 is a power that can be offered, so the draft has no cards and no modal
        // is made, even though it names the local player.
        QVERIFY(!scene->findChild<SnlPowerDraft *>());
        game->_on_local_slot_clicked(0);
        QTest::qWait(50);
        // Counts frames of every type, not just activations: broken states must not make the
        // client send anything.
        QCOMPARE(int(peer->frames().size()), 0);
        bool logged = false;
        for (const auto &l : log.lines())
            logged = logged || l.text.contains("[SNL] unreadable state: Players[0] is not a record");
        QVERIFY(logged);
    }

    void without_a_current_game_no_intent_leaves()
    {
        // Both intents are tried directly, past the checks of die and token, so what stops them is
        // the missing game id and not a disabled control.
        gm->Snl->current_game_id.clear();
        game->_send_roll_once();
        game->_send_commit();
        QTest::qWait(50);
        QCOMPARE(int(peer->frames().size()), 0);
    }
};

QTEST_MAIN(GpuTestSnlGameController)
#include "gpu_test_snl_game_controller.moc"
