#pragma once

// The classic snakes match on loopback: a game-server peer carrying the scripted snakes
// table (and the match server, for tests that need its answers), a game manager signed in
// over the socket, and a window to open the match scene in. Test classes take it as a
// second base and call start_rig / stop_rig from their set-up and clean-up.

#include "core/backend/backend_session.h"
#include "core/clock.h"
#include "core/dev_flags.h"
#include "core/network/message_type.h"
#include "core/network/network_client.h"
#include "core/services/player_state.h"
#include "match/dice_throw/dice_throw.h"
#include "core/services/match_toast.h"
#include "game/snakes_and_ladders/snl_match_controller.h"
#include "game/snakes_and_ladders/snl_power_draft.h"
#include "game/snakes_and_ladders/snl_state.h"
#include "match/overlays/player_panel.h"
#include "match/powers/buy_power_popup.h"
#include "match/powers/local_power_dock.h"
#include "shared/ui/ui_parts.h"
#include "shared/ui/dialogs/dialog_manager.h"
#include "singletons/game_manager.h"
#include "support/game_server_peer.h"
#include "support/match_server.h"
#include "support/snl_table.h"
#include "support/test_loop.h"
#include "support/window_fixture.h"

#include <QFile>
#include <QJsonArray>
#include <QLineF>
#include <QJsonObject>
#include <QTest>
#include <QtQml/qqmlextensionplugin.h>
#include <functional>
#include <memory>

Q_IMPORT_QML_PLUGIN(Torva_UiPlugin)
Q_IMPORT_QML_PLUGIN(Torva_Ui_FxPlugin)
Q_IMPORT_QML_PLUGIN(Torva_Ui_DialogsPlugin)
Q_IMPORT_QML_PLUGIN(Torva_Game_SnakesPlugin)

// The seats of the scripted matches: the local player, a person and two bots.
namespace SnlSeats {
inline const QString ME = QStringLiteral("acc-1");
inline const QString NIMA = QStringLiteral("nima");
inline const QString BOT_R = QStringLiteral("AI_red");
inline const QString BOT_G = QStringLiteral("AI_green");
} // namespace SnlSeats

// The scripted road the whole-match tests of the classic and the living scenes share.
namespace SnlRoad {
using namespace SnlSeats;
// Avatar looks (character|expression|tier) by seat.
inline const QString LOOKS[4] = {QStringLiteral("female_astronaut|happy|normal"), QStringLiteral("male_pilot|neutral|normal"),
                                 QStringLiteral("robot|neutral|normal"), QStringLiteral("robot|angry|normal")};

// Turn order yellow (Nima), blue (the local player), red and green (bots), as the game
// stood when the scene opened: the local player's turn, 7.5 s into it.
inline QJsonObject opening_state()
{
    QJsonObject s = SnlTable::make_state({NIMA, ME, BOT_R, BOT_G}, {1, 0, 2, 3}, 1);
    const QStringList ids{ME, NIMA, BOT_R, BOT_G};
    const QStringList names{QStringLiteral("سارا"), QStringLiteral("نیما"), QStringLiteral("ربات قرمز"),
                            QStringLiteral("ربات سبز")};
    for (int k = 1; k <= 4; ++k)
        s.insert(QStringLiteral("Player%1").arg(k),
                 QJsonObject{{"PlayerId", ids[k - 1]}, {"DisplayName", names[k - 1]},
                             {"AvatarUrl", LOOKS[k - 1]}, {"Level", 4 + k}});
    s.insert("Timing", QJsonObject{{"TurnDurationMs", 20000},
                                   {"TurnStartTime", double(Clock::now_ms() - 7500)},
                                   {"ReserveTimeRemaining", QJsonObject{{ME, 40}, {NIMA, 35}, {BOT_R, 30}, {BOT_G, 30}}}});
    QJsonObject bs = s.value("BoardState").toObject();
    bs.insert("Board", SnlTable::classic_board());
    bs.insert("PowerCells", QJsonArray{QJsonObject{{"Cell", 92}}});
    bs.insert("PowerPityTurns", 0);
    QJsonArray players = bs.value("Players").toArray();
    const int pos[4] = {97, 83, 5, 30};
    for (int i = 0; i < 4; ++i) {
        QJsonObject e = players[i].toObject();
        e.insert("Position", pos[i]);
        e.insert("GemPowerBuysUsed", 0);
        // Nima's shield takes the local Freeze, red's the bite of the snake at 34.
        e.insert("HasShield", i == 0 || i == 2);
        players[i] = e;
    }
    bs.insert("Players", players);
    s.insert("BoardState", bs);
    return s;
}

// The session start's fields beside the state: names, looks and levels.
inline QJsonObject session_extra()
{
    return QJsonObject{{"Player1Name", "سارا"}, {"Player2Name", "نیما"},
                       {"Player1AvatarConfig", LOOKS[0]}, {"Player2AvatarConfig", LOOKS[1]},
                       {"Player1Level", 5}, {"Player2Level", 6},
                       {"Player3Name", "ربات قرمز"}, {"Player4Name", "ربات سبز"}};
}

// The message types of the frames from `from` on, heartbeats left out.
inline QString kinds(const std::vector<GameServerPeer::Frame> &frames, size_t from)
{
    QStringList out;
    for (size_t i = from; i < frames.size(); ++i)
        if (frames[i].env.type != MessageType::HEARTBEAT)
            out << QString::number(frames[i].env.type);
    return out.join(' ');
}

// Everything the road's local player sends after the state request, in order: the rolls,
// commits, the draft choice, the activations and the purchase.
inline const QString ROAD_SENT = QStringLiteral("80 39 108 39 108 39 46 44 44 47 44 39 108");
} // namespace SnlRoad

struct SnlMatchRig
{
    std::unique_ptr<GameServerPeer> peer;
    std::unique_ptr<MatchServer> server;
    std::unique_ptr<SnlTable> table;
    std::unique_ptr<GameManager> gm;
    std::unique_ptr<WindowFixture> w;
    SnlMatchController *m = nullptr;

    // No address, tier or kept session from the machine running the tests.
    static void isolate_environment()
    {
        for (const char *name : {"TORVA_SERVER_ADDRESS", "TORVA_SERVER_PORT", "TORVA_ENV", "TORVA_BACKEND_URL"})
            qunsetenv(name);
        DevFlags::reset_for_test({}, true);
        QFile::remove(BackendSession::path());
    }

    // The match server, when wanted, is made before the table so that it answers a gem
    // purchase before the table sends its state. Fails the running test on a timeout.
    void start_rig(const QString &me, bool with_match_server = false)
    {
        Clock::set_manual();
        peer = std::make_unique<GameServerPeer>();
        QVERIFY(peer->listen());
        if (with_match_server)
            server = std::make_unique<MatchServer>(*peer);
        table = std::make_unique<SnlTable>(*peer);
        gm = std::make_unique<GameManager>(nullptr);
        gm->MyAccountId = me;
        w = std::make_unique<WindowFixture>(720, 1280);
        DialogManager::start(w->window.data());
        gm->Network->configure(QStringLiteral("127.0.0.1"), peer->port());
        gm->Network->connect_to_server();
        QVERIFY(TestLoop::wait_for([&] { return gm->Network->state() == NetworkClient::CONNECTED; }));
        gm->Network->send_authentication(me, QStringLiteral("سارا"), QStringLiteral("tok"));
        QVERIFY(TestLoop::wait_for([&] { return gm->Network->state() == NetworkClient::AUTHENTICATED; }));
    }

    void stop_rig()
    {
        delete m;
        m = nullptr;
        MatchToast::sink = nullptr;
        w.reset();
        gm.reset();
        table.reset();
        server.reset();
        peer.reset();
        Clock::set_real();
    }

    // ---- what the whole-match tests read and do

    static constexpr double FRAME = 1.0 / 60;
    PlayerPanel *card(const char *name) const { return qobject_cast<PlayerPanel *>(UiParts::find_item(m, name)); }
    QJsonObject bs() const { return SnlState::board_state(m->latest_state()); }
    bool step_until(const std::function<bool()> &cond, double seconds) { return TestLoop::step_until(cond, seconds, FRAME); }
    // The last frame of a type the table received.
    QJsonObject last(int type) const { return peer->frames_of(type).back().env.data; }
    int count(int type) const { return int(peer->frames_of(type).size()); }
    QQuickItem *overlays() const { return qobject_cast<QQuickItem *>(UiParts::find_unique(m, QStringLiteral("Overlays"))); }
    QObject *prompt() const { return UiParts::find_unique(overlays(), QStringLiteral("DiceThrow")); }
    // The roll prompt waits for the tap (the modal's PROMPT state, on screen).
    bool prompt_up() const
    {
        auto *modal = qobject_cast<QQuickItem *>(prompt());
        return modal->property("state").toInt() == 1 && modal->isVisible();
    }
    void click(QQuickItem *item)
    {
        QVERIFY(item);
        w->settle();
        QTest::mouseClick(w->window, Qt::LeftButton, {}, item->mapToScene(QPointF(item->width() / 2, item->height() / 2)).toPoint());
        TestLoop::pump(1);
    }
    // The match routes its notices to its overlays; the test reads them on the way.
    void watch_toasts(QStringList &toasts)
    {
        auto shown = MatchToast::sink;
        MatchToast::sink = [&toasts, shown](const QString &text, int type) {
            toasts << text;
            if (shown)
                shown(text, type);
        };
    }
    // The local roll from the prompt's button; its intent exactly.
    void roll_from_prompt()
    {
        QVERIFY(step_until([&] { return prompt_up(); }, 6.0));
        const int before = count(MessageType::SNL_GAME_MOVE);
        const double t = double(Clock::now_ms());
        click(UiParts::find_item(qobject_cast<QQuickItem *>(prompt()), "ThrowButton"));
        QVERIFY(TestLoop::wait_for([&] { return count(MessageType::SNL_GAME_MOVE) == before + 1; }));
        QCOMPARE(last(MessageType::SNL_GAME_MOVE), (QJsonObject{{"GameId", table->game_id}, {"PlayerId", SnlSeats::ME}, {"Timestamp", t}}));
    }
    // A tap on a power slot of the local player: the roll prompt's row while the prompt
    // is up (it covers the board), else the dock's.
    void tap_slot(int slot)
    {
        auto *modal = qobject_cast<QQuickItem *>(prompt());
        if (prompt_up()) {
            QQuickItem *row = UiParts::find_item(modal, "Slots");
            QVERIFY(row && slot < row->childItems().size());
            click(row->childItems().at(slot));
            return;
        }
        QQuickItem *dock = card("PanelBottomLeft")->get_power_dock();
        QVERIFY(dock);
        click(UiParts::find_item(dock, QStringLiteral("Slot%1").arg(slot)));
    }
    // An activation's intent exactly.
    void expect_activation(const QJsonObject &activation, double t)
    {
        QCOMPARE(last(MessageType::SNL_POWER_ACTIVATE), (QJsonObject{{"GameId", table->game_id},
                                                                      {"PlayerId", SnlSeats::ME},
                                                                      {"Activation", activation},
                                                                      {"Timestamp", t}}));
    }
    // The road's table: a purse for the purchase, turn clocks restarted at each pass,
    // Reverse on the power cell, the session's names and looks.
    void set_up_road()
    {
        gm->PlayerState->apply_balance(500, 60);
        table->stamp_turns = true;
        table->pickup_power = int(SnlPowerType::Reverse);
        table->session_extra = SnlRoad::session_extra();
    }
    // The thrown dice rattle at this card: of the four cards, it is the nearest.
    void rattles_at(const char *card_name)
    {
        QVERIFY(step_until([&] { return m->physical_dice()->is_anticipating(); }, 8.0));
        PlayerPanel *from = card(card_name);
        const QPointF dice = m->physical_dice()->mapToScene(m->physical_dice()->die0()->pos());
        const QPointF mine = from->mapToScene(QPointF(from->width() / 2, from->height() / 2));
        for (const char *other : {"PanelTopLeft", "PanelTopRight", "PanelBottomLeft", "PanelBottomRight"}) {
            PlayerPanel *p = card(other);
            const QPointF c = p->mapToScene(QPointF(p->width() / 2, p->height() / 2));
            QVERIFY2(QLineF(dice, mine).length() <= QLineF(dice, c).length(), other);
        }
    }
    // The draft the roll brought in its place, once it shows (null when it did not).
    SnlPowerDraft *draft_shown(SnlGameController *game, double seconds)
    {
        SnlPowerDraft *draft = nullptr;
        step_until([&] {
            draft = game->findChild<SnlPowerDraft *>();
            return draft && draft->isVisible();
        }, seconds);
        return draft && draft->isVisible() ? draft : nullptr;
    }
    // A card of the draft taken; its intent exactly.
    void pick_in_draft(SnlPowerDraft *draft, int card, int power)
    {
        QVERIFY(draft);
        const int before = count(MessageType::SNL_POWER_DRAFT_CHOOSE);
        const double t = double(Clock::now_ms());
        draft->press_card(card);
        QVERIFY(TestLoop::wait_for([&] { return count(MessageType::SNL_POWER_DRAFT_CHOOSE) == before + 1; }));
        QCOMPARE(last(MessageType::SNL_POWER_DRAFT_CHOOSE),
                 (QJsonObject{{"GameId", table->game_id}, {"PlayerId", SnlSeats::ME}, {"ChosenPower", power}, {"Timestamp", t}}));
    }
    // A purchase from the dock's buy button: the popup, the power's item, its intent exactly.
    void buy_power(int power)
    {
        QQuickItem *buy = UiParts::find_item(card("PanelBottomLeft")->get_power_dock(), "BuyButton");
        QVERIFY(buy);
        QVERIFY(step_until([&] { return buy->isVisible(); }, 1.0));
        const int before = count(MessageType::BUY_POWER);
        click(buy);
        BuyPowerPopup *popup = nullptr;
        QVERIFY(TestLoop::wait_for([&] { return (popup = m->findChild<BuyPowerPopup *>()) && popup->isVisible(); }));
        BuyPowerItem *item = nullptr;
        for (BuyPowerItem *i : popup->findChildren<BuyPowerItem *>())
            if (i->power_type() == power)
                item = i;
        QVERIFY(item);
        step_until([] { return false; }, 0.5);
        const double t = double(Clock::now_ms());
        click(item);
        QVERIFY(TestLoop::wait_for([&] { return count(MessageType::BUY_POWER) == before + 1; }));
        QCOMPARE(last(MessageType::BUY_POWER),
                 (QJsonObject{{"GameId", table->game_id}, {"PlayerId", SnlSeats::ME}, {"PowerType", power}, {"Timestamp", t}}));
    }
};
