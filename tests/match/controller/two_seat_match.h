/*
 * Gives tests a concrete match scene whose hooks count their calls, return values the test has
 * set, or pass work on to the backgammon service. On completion it looks up the scene's parts by
 * name, hands them to the base and only then lets the base complete. Panels and the game item are
 * looked up again at each call, and the service is reached through the game manager, so the hooks
 * that need them answer null or empty when they are absent.
 */
#pragma once

#include "core/services/backgammon_game_service.h"
#include "match/controller/match_scene_base.h"
#include "match/overlays/player_panel.h"
#include "shared/ui/ui_parts.h"
#include "singletons/game_manager.h"

#include <QQuickItem>
#include <QtQml/qqml.h>
#include <memory>

// The game view the session is attached to: the scene's "Game" stands for it.
class GameViewStub : public QObject, public BackgammonView
{
    Q_OBJECT
public:
    using QObject::QObject;
    void present(const BackgammonSnapshot &) override {}
    // The handler is dropped and an empty connection comes back, so no intent ever arrives from
    // this view.
    QMetaObject::Connection on_intent(QObject *, std::function<void(const BackgammonIntent &)>) override { return {}; }
    QObject *view_object() override { return this; }
};

// A two-seat match over the backgammon service, as a game's controller fills the hooks:
// the seats are the scene's "SeatLocal" and "SeatOpponent", the game view its "Game".
// Like a match scene, it hands the base its parts: the test scenes name them.
class TwoSeatMatch : public MatchSceneBase
{
    Q_OBJECT
public:
    explicit TwoSeatMatch(QQuickItem *parent = nullptr) : MatchSceneBase(parent) {}

    // Before the base completes: a scene shown as it completes starts at once.
    void componentComplete() override
    {
        // A part of another type than expected reaches its setter as null, because qobject_cast
        // yields null on a mismatch.
        set_overlays(qobject_cast<MatchOverlays *>(UiParts::find_unique(this, QStringLiteral("Overlays"))));
        set_dice(qobject_cast<DiceThrowBase *>(UiParts::find_unique(this, QStringLiteral("PhysicalDice"))));
        set_game_container(UiParts::find_path(this, QStringLiteral("GameContainer")));
        set_button_menu(qobject_cast<UiButton *>(UiParts::find_unique(this, QStringLiteral("ButtonMenu"))));
        set_button_chat(qobject_cast<UiButton *>(UiParts::find_unique(this, QStringLiteral("ButtonChat"))));
        set_button_power_help(qobject_cast<UiButton *>(UiParts::find_unique(this, QStringLiteral("ButtonPowerHelp"))));
        set_auto_pilot_toggle(qobject_cast<SliderToggle *>(UiParts::find_unique(this, QStringLiteral("AutoPilotToggle"))));
        set_auto_pilot_row(UiParts::find_item(this, QStringLiteral("AutoPilotRow")));
        MatchSceneBase::componentComplete();
    }

    // Nothing in this class resets the counters, so a test that looks at one step compares the
    // values before and after it.
    int ready_calls = 0;
    int exit_calls = 0;
    int resigns = 0;
    int ticks = 0;
    int pilot_on = 0;
    int pilot_off = 0;
    int gem_ui_refreshes = 0;
    // The hooks below return these three as they stand; a test changes them before the base asks.
    QString game_type = QStringLiteral("backgammon");
    QVariantMap power_display;
    QVariantList buy_entries;

    static void register_type() { qmlRegisterType<TwoSeatMatch>("TorvaTest", 1, 0, "TwoSeatMatch"); }

    QString _match_game_type() const override { return game_type; }
    void _on_match_ready() override
    {
        // With this as context object, the connection made below ends when the match is destroyed.
        // Without a service the ready call still counts, but no conclusion is connected.
        ++ready_calls;
        MatchSceneBase::_on_match_ready();
        // As a game's controller: the conclusion once its own animations are done (none here).
        if (BackgammonGameService *s = service())
            connect(s, &GameServiceBase::game_concluded, this, [this](const QJsonObject &msg) { _handle_game_concluded(msg); });
    }
    void _on_match_exit() override
    {
        ++exit_calls;
        MatchSceneBase::_on_match_exit();
    }
    void _send_resign() override
    {
        // Counted even when there is no service and nothing is sent.
        ++resigns;
        if (BackgammonGameService *s = service())
            s->send_resignation();
    }
    QString _match_game_id() const override { return service() ? service()->current_game_id : QString(); }
    GameServiceBase *_gem_service() override { return service(); }
    QVariantMap _gem_power_display(int) override { return power_display; }
    QVariantList _gem_buy_entries() override { return buy_entries; }
    void _refresh_gem_ui() override { ++gem_ui_refreshes; }
    BackgammonView *_resolve_game_view() override
    {
        if (!UiParts::find_unique(this, QStringLiteral("Game")))
            return nullptr;
        // Made on the first request and kept, so later calls give the same address. The caller
        // only borrows the pointer.
        if (!game_view)
            game_view = std::make_unique<GameViewStub>();
        return game_view.get();
    }
    // As a game's board refreshes its pickups: the scene's "Game" counts them.
    void _refresh_power_pickup_icons() override
    {
        // A property not yet set reads as 0 through toInt(), so the first refresh stores 1 and the
        // second 2.
        if (QObject *game = UiParts::find_unique(this, QStringLiteral("Game")))
            game->setProperty("refreshed", game->property("refreshed").toInt() + 1);
    }
    QList<PlayerPanel *> _emote_panels() override
    {
        QList<PlayerPanel *> out;
        // The local seat comes first. A seat that is missing or is no PlayerPanel is skipped, so
        // the list holds zero to two panels and no nulls.
        for (const char *name : {"SeatLocal", "SeatOpponent"})
            if (auto *p = qobject_cast<PlayerPanel *>(UiParts::find_item(this, QString::fromLatin1(name))))
                out << p;
        return out;
    }
    PlayerPanel *_resolve_local_panel() override
    {
        return qobject_cast<PlayerPanel *>(UiParts::find_item(this, QStringLiteral("SeatLocal")));
    }
    PlayerPanel *_resolve_panel_by_sender_name(const QString &name) override
    {
        // The name must match exactly. If both seats carry the same name, the local one wins
        // because it is first in the list.
        for (PlayerPanel *p : _emote_panels())
            if (p->PlayerName == name)
                return p;
        return nullptr;
    }
    // The stub has no QObject parent, so this pointer is its only owner. As a member of the
    // derived class it is destroyed before the base part of the match.
    std::unique_ptr<GameViewStub> game_view;
    void _on_auto_pilot_tick() override { ++ticks; }
    QList<bool> flares;
    void _flare_arena(bool big) override
    {
        // Keeps the size of each flare in call order, then lets the base do its own flare.
        flares << big;
        MatchSceneBase::_flare_arena(big);
    }
    void _on_auto_pilot_enabled() override { ++pilot_on; }
    void _on_auto_pilot_disabled() override { ++pilot_off; }

    // For the tests: the protected state.
    bool concluded() const { return _match_concluded; }
    qint64 result_level() const { return _result_level; }
    QByteArray snapshot() const { return _board_snapshot; }
    int fade_token() const { return _dice_fade_token; }
    bool local_rattle() const { return _dice_local_rattle; }
    QObject *session_view() const { return _view; }

private:
    BackgammonGameService *service() const
    {
        // Looked up at each call and never stored, so a service that is replaced or removed
        // between calls is noticed.
        GameManager *gm = GameManager::Instance();
        return gm ? gm->Backgammon : nullptr;
    }
};
