/*
 * Runs the shared life of a match scene, from its first ready call to the moment it leaves the
 * window. QML hands in the collaborators through the setters, then _ready leads to start_sequence,
 * which calls the subclass's _on_match_ready and only afterwards wires buttons, menu, result panel
 * and services. Connections are kept in lists, so exit_sequence, or the destructor if no exit ran,
 * can cut them again. The flags _started and _exited make each sequence run once. Menu presses and
 * reports are coroutines that wait for a screen capture, so they check that the controller still
 * exists before touching it again.
 */
#include "match/controller/match_controller_base.h"

#include "core/dev_flags.h"
#include "core/diagnostics/screenshot_capture.h"
#include "core/log.h"
#include "core/services/bug_report_service.h"
#include "core/services/chat_net_service.h"
#include "core/services/emote_net_service.h"
#include "core/services/game_service_base.h"
#include "core/services/match_league.h"
#include "core/services/match_toast.h"
#include "core/services/player_state.h"
#include "match/dice_throw/dice_throw.h"
#include "match/gem_actions_config.h"
#include "match/match_scenes.h"
#include "match/overlays/chat_dock.h"
#include "match/overlays/match_menu.h"
#include "match/overlays/player_panel.h"
#include "match/overlays/rules_popup.h"
#include "match/overlays/win_loss_panel.h"
#include "match/powers/buy_power_popup.h"
#include "match/powers/power_pickup_picker.h"
#include "shared/catalog/cosmetic_catalog.h"
#include "shared/catalog/emote_catalog.h"
#include "shared/ui/callable.h"
#include "shared/ui/dialogs/dialog_manager.h"
#include "shared/ui/navigation/routes.h"
#include "shared/ui/scene_registry.h"
#include "shared/ui/ui_parts.h"
#include "shared/ui/ui_tree.h"
#include "singletons/audio/audio_manager.h"
#include "singletons/game_manager.h"

#include <QGuiApplication>
#include <QQmlComponent>
#include <QQmlContext>
#include <QQmlEngine>
#include <QQuickWindow>
#include <QTimer>

namespace {

// The application's window: the one holding a screen host, else the first Quick window.
QQuickWindow *app_window()
{
    // Kept as the fallback when no Quick window holds a ScreenHost; stays null if there is no
    // Quick window at all, which match_toast allows for.
    QQuickWindow *first = nullptr;
    for (QWindow *w : QGuiApplication::topLevelWindows()) {
        auto *qw = qobject_cast<QQuickWindow *>(w);
        if (!qw)
            continue;
        if (!first)
            first = qw;
        if (UiParts::find_item(qw, QStringLiteral("ScreenHost")))
            return qw;
    }
    return first;
}

} // namespace

// Makes the auto-pilot timer here rather than in start_sequence, because its property is CONSTANT
// and on_auto_pilot_toggled uses the pointer without a null check.
MatchControllerBase::MatchControllerBase(QQuickItem *parent) : UiControl(parent)
{
    install();
    _auto_pilot_timer = new MatchTimer(this);
    // Found by this name among the controller's own objects (tests step it).
    _auto_pilot_timer->setObjectName(QStringLiteral("AutoPilotTimer"));
}

MatchControllerBase::~MatchControllerBase()
{
    // A scene deleted without leaving its window first still lets go of what it holds.
    if (_started && !_exited) {
        // Only part of exit_sequence is repeated here. By now the subclass part of the object is
        // gone, so hooks such as _match_game_type() or _on_match_exit() would resolve to the base
        // versions and never reach the game's controller.
        _exited = true;
        free_resign_dialog();
        watch_level(false);
        disconnect_services();
    }
}

// Called by each constructor, so it may run many times in one session. Whatever is registered here
// has to bear being registered again.
void MatchControllerBase::install()
{
    // The lambda captures nothing, so the sink can outlive any controller; match_toast looks up
    // the current screen anew for each message.
    MatchToast::sink = [](const QString &message, int type) { MatchControllerBase::match_toast(message, type); };
    match_scenes::set_controller_class(&MatchControllerBase::staticMetaObject);
    SceneRegistry::add(routes::POWER_PICKUP_PICKER, QUrl(PowerPickupPicker::SCENE), QString());
    SceneRegistry::add(routes::BUY_POWER_POPUP, QUrl(BuyPowerPopup::POPUP_SCENE), QString());
}

void MatchControllerBase::match_toast(const QString &message, int type)
{
    QQuickWindow *window = app_window();
    // Null when there is no window or the current screen is not a match; both cases, like a match
    // without overlays, fall through to the dialog manager. If that is missing too, the message is
    // dropped.
    auto *match = qobject_cast<MatchControllerBase *>(window ? UiTree::current_screen(window) : nullptr);
    if (MatchOverlays *overlays = match ? match->overlays() : nullptr) {
        overlays->toast(message, type);
        return;
    }
    if (DialogManager *dialogs = DialogManager::Instance())
        dialogs->toast(message, type);
}

// The base class gets ready first, so the hooks called by start_sequence meet a finished control.
void MatchControllerBase::_ready()
{
    UiControl::_ready();
    start_sequence();
}

void MatchControllerBase::itemChange(ItemChange change, const ItemChangeData &value)
{
    UiControl::itemChange(change, value);
    // ItemSceneChange also fires on entering a window, where value.window is set; only a null
    // window means leaving. A controller that never started has nothing to undo, and _exited keeps
    // a second removal from running the exit again.
    if (change == ItemSceneChange && !value.window && _started && !_exited)
        exit_sequence();
}

// The overlays may be absent or already destroyed (the field is a QPointer), so callers of this
// and the next two getters must test the result for null.
MatchMenu *MatchControllerBase::_menu() const
{
    return _overlays ? _overlays->menu() : nullptr;
}

WinLossPanel *MatchControllerBase::_win_loss() const
{
    return _overlays ? _overlays->win_loss() : nullptr;
}

ChatDock *MatchControllerBase::_chat_dock() const
{
    return _overlays ? _overlays->chat_dock() : nullptr;
}

// --- the scene's collaborators ------------------------------------------------------

void MatchControllerBase::set_overlays(MatchOverlays *overlays)
{
    if (_overlays == overlays)
        return;
    // The old overlays let go of this host before the new ones get it, so two sets never point at
    // the same controller through this setter.
    if (_overlays)
        _overlays->set_host(nullptr);
    _overlays = overlays;
    if (_overlays)
        _overlays->set_host(this);
    emit parts_changed();
}

void MatchControllerBase::set_dice(DiceThrowBase *dice)
{
    if (_physical_dice == dice)
        return;
    // The dice have a connection list of their own, so swapping them cuts just these two links and
    // leaves the scene and service connections alone.
    for (const auto &c : std::as_const(_dice_connections))
        disconnect(c);
    _dice_connections.clear();
    _physical_dice = dice;
    if (dice) {
        _dice_connections << connect(dice, &DiceThrowBase::settled, this, &MatchControllerBase::on_dice_settled_signal);
        _dice_connections << connect(dice, &DiceThrowBase::impacted, this, &MatchControllerBase::dice_impacted);
    }
    emit parts_changed();
}

namespace {

// Puts a collaborator in its field; false when it was already there.
template <typename T> bool replace(QPointer<T> &field, T *value)
{
    // Reporting "no change" lets the setters skip parts_changed, so QML bindings on these
    // properties are not evaluated again for nothing.
    if (field == value)
        return false;
    field = value;
    return true;
}

} // namespace

void MatchControllerBase::set_game_container(QQuickItem *item)
{
    if (replace(_game_container, item))
        emit parts_changed();
}

void MatchControllerBase::set_background(MatchBackground *background)
{
    if (replace(_background, background))
        emit parts_changed();
}

void MatchControllerBase::set_button_menu(UiButton *b)
{
    if (replace(_button_menu, b))
        emit parts_changed();
}

void MatchControllerBase::set_button_chat(UiButton *b)
{
    if (replace(_button_chat, b))
        emit parts_changed();
}

void MatchControllerBase::set_button_power_help(UiButton *b)
{
    if (replace(_button_power_help, b))
        emit parts_changed();
}

void MatchControllerBase::set_auto_pilot_toggle(SliderToggle *t)
{
    if (replace(_auto_pilot_toggle, t))
        emit parts_changed();
}

void MatchControllerBase::set_auto_pilot_row(QQuickItem *row)
{
    if (replace(_auto_pilot_row, row))
        emit parts_changed();
}

// Empty when no game manager exists, so an empty result means "unknown" and must not be matched
// against a player's id.
QString MatchControllerBase::_local_id() const
{
    GameManager *gm = GameManager::Instance();
    return gm ? gm->MyAccountId : QString();
}

void MatchControllerBase::start_sequence()
{
    // _ready may come more than once; a second pass would connect every button twice and make one
    // press act twice.
    if (_started)
        return;
    _started = true;
    _match_concluded = false;

    GameManager *gm = GameManager::Instance();
    // Chat and the current game type are set before the hook below, so a subclass can already rely
    // on them in _on_match_ready.
    _chat = gm ? gm->Chat : nullptr;
    if (gm)
        gm->CurrentMatchGameType = _match_game_type();

    // Must come before connect_services, which asks _gem_service() for the service the subclass
    // prepares in this hook.
    _on_match_ready();

    if (QPointer<DiceThrowBase> dice = physical_dice()) {
        // After the current frame's work.
        QTimer::singleShot(0, dice, [dice] {
            if (dice)
                dice->warm();
        });
    }
    if (DiceThrowModal *prompt = _dice_modal())
        _scene_connections << connect(prompt, &DiceThrowModal::rolling_timed_out, this,
                                      &MatchControllerBase::dice_cancel_anticipation);

    if (_button_menu)
        _scene_connections << connect(_button_menu, &UiButton::pressed, this, &MatchControllerBase::_on_menu_pressed);
    if (_button_chat)
        _scene_connections << connect(_button_chat, &UiButton::pressed, this, &MatchControllerBase::_on_chat_pressed);
    if (_button_power_help)
        _scene_connections << connect(_button_power_help, &UiButton::pressed, this,
                                      &MatchControllerBase::_on_power_help_pressed);

    if (MatchMenu *menu = _menu()) {
        _scene_connections << connect(menu, &MatchMenu::resign_requested, this, &MatchControllerBase::_on_resign_requested);
        // The overlays are read when the signal arrives, not captured now, since they may be gone
        // by then.
        _scene_connections << connect(menu, &MatchMenu::settings_requested, this, [this] {
            if (_overlays)
                _overlays->show_audio();
        });
        _scene_connections << connect(menu, &MatchMenu::report_requested, this, &MatchControllerBase::_on_report_requested);
        _scene_connections << connect(menu, &MatchMenu::power_icon_requested, this,
                                      &MatchControllerBase::open_power_pickup_picker);
        // The menu's power icon follows the help button: a scene that supplies no such button
        // shows no icon.
        menu->set_power_icon_shown(_button_power_help != nullptr);
    }
    if (WinLossPanel *result = _win_loss())
        _scene_connections << connect(result, &WinLossPanel::report_requested, this,
                                      &MatchControllerBase::_on_report_requested);

    connect_services();

    // Auto-pilot: the switch only in debug builds; a timer a subclass starts always ticks.
    if (_auto_pilot_toggle) {
        // Hiding the row takes the switch and whatever else sits in the row away together; without
        // a row the switch itself is hidden.
        QQuickItem *shown = _auto_pilot_row ? _auto_pilot_row.data() : static_cast<QQuickItem *>(_auto_pilot_toggle.data());
        const bool debug = DevFlags::debug_build();
        shown->setVisible(debug);
        if (debug)
            _scene_connections << connect(_auto_pilot_toggle, &SliderToggle::toggled, this,
                                          &MatchControllerBase::on_auto_pilot_toggled);
    }
    _scene_connections << connect(_auto_pilot_timer, &MatchTimer::triggered, this,
                                  &MatchControllerBase::_on_auto_pilot_tick);
}

// Runs after _on_match_ready. Every service is optional, and a missing one just leaves its signals
// unconnected.
void MatchControllerBase::connect_services()
{
    GameManager *gm = GameManager::Instance();
    if (_chat) {
        _service_connections << connect(_chat, &ChatNetService::message_sent, this, &MatchControllerBase::on_chat_sent);
        _service_connections << connect(_chat, &ChatNetService::message_received, this,
                                        &MatchControllerBase::on_chat_received);
    }
    if (ChatDock *dock = _chat_dock()) {
        QPointer<MatchControllerBase> self(this);
        // This callback is no signal connection, so disconnect_services does not remove it. The
        // guarded pointer makes it answer with an empty string once the controller is gone.
        dock->set_avatar_source_fn([self](bool mine, const QString &sender_name) {
            return self ? self->chat_avatar_for(sender_name, mine) : QString();
        });
    }
    EmoteCatalog::configure_from_economy();
    _emotes = gm ? gm->Emotes : nullptr;
    if (_emotes) {
        // With UniqueConnection a repeated connect gives back an invalid handle; storing it is
        // harmless, as disconnecting such a handle does nothing.
        _service_connections << connect(_emotes, &EmoteNetService::emote_received, this,
                                        &MatchControllerBase::on_emote_received, Qt::UniqueConnection);
        _service_connections << connect(_emotes, &EmoteNetService::emote_ack, this, &MatchControllerBase::on_emote_ack,
                                        Qt::UniqueConnection);
    }
    if (_overlays)
        _service_connections << connect(_overlays, &MatchOverlays::emote_chosen, this,
                                        &MatchControllerBase::on_emote_chosen, Qt::UniqueConnection);
    GemActionsConfig::configure_from_economy();
    _gem = _gem_service();
    if (_gem) {
        _service_connections << connect(_gem, &GameServiceBase::gem_action_received, this,
                                        &MatchControllerBase::on_gem_action, Qt::UniqueConnection);
        _service_connections << connect(_gem, &GameServiceBase::gem_action_failed, this,
                                        &MatchControllerBase::on_gem_failed, Qt::UniqueConnection);
    }
}

// Cuts the scene's connections as well as those of the services, despite the name. Both lists are
// emptied, so a second call finds nothing to do.
void MatchControllerBase::disconnect_services()
{
    for (const auto &c : std::as_const(_service_connections))
        disconnect(c);
    _service_connections.clear();
    for (const auto &c : std::as_const(_scene_connections))
        disconnect(c);
    _scene_connections.clear();
}

void MatchControllerBase::exit_sequence()
{
    // Set first, so that anything below that takes the item through another scene change, or its
    // destruction, cannot start the exit again.
    _exited = true;
    if (AudioManager *audio = AudioManager::Instance())
        audio->stop_music();
    free_resign_dialog();
    watch_level(false);
    // Buttons, menu, result panel, prompt, auto-pilot and the services.
    disconnect_services();
    // Stopped after its signal was disconnected, so no further tick reaches the subclass while it
    // is leaving.
    _auto_pilot_timer->stop();
    GameManager *gm = GameManager::Instance();
    // Cleared only while it still names this game. If a "ludo" match has already started and
    // written its type when a "backgammon" one leaves, the values differ and "ludo" stays.
    if (gm && gm->CurrentMatchGameType == _match_game_type())
        gm->CurrentMatchGameType.clear();
    CosmeticCatalog::clear_match_bead_skins();
    MatchLeague::clear_for(_match_game_id());
    // Last on purpose: the game type and game id hooks above are asked before the subclass takes
    // its own state down.
    _on_match_exit();
}

// --- buttons -------------------------------------------------------------------------

void MatchControllerBase::_on_menu_pressed()
{
    menu_pressed_async();
}

QCoro::Task<> MatchControllerBase::menu_pressed_async()
{
    // A second tap while the capture is pending would toggle the menu twice, opening and closing
    // it at once. It returns without menu_press_done, since the first press will emit that signal.
    if (_menu_busy)
        co_return;
    QPointer<MatchMenu> menu = _menu();
    if (!menu) {
        emit menu_press_done();
        co_return;
    }
    // Only opening takes a picture, and it does so before the toggle, so that a later report shows
    // the board and not the menu lying over it. Closing goes straight to the toggle.
    if (!menu->is_open()) {
        _menu_busy = true;
        QPointer<MatchControllerBase> self(this);
        QPointer<QQuickWindow> win(window());
        const QByteArray shot = co_await ScreenshotCapture::capture_async(win, CAPTURE_MAX_WIDTH, CAPTURE_JPG_QUALITY);
        // The scene may have been deleted during the wait; no member may be touched before this
        // check, not even to reset _menu_busy.
        if (!self)
            co_return;
        _menu_busy = false;
        // A failed capture is stored as a null array, because report_async uses isNull() to tell
        // "none held" from a picture.
        _board_snapshot = shot.isEmpty() ? QByteArray() : shot;
        // Looked up again, as the overlays may have been replaced or destroyed while the capture
        // ran.
        menu = _menu();
        if (!menu) {
            emit menu_press_done();
            co_return;
        }
    }
    menu->toggle();
    emit menu_press_done();
}

void MatchControllerBase::_on_chat_pressed()
{
    if (ChatDock *dock = _chat_dock())
        dock->toggle();
}

void MatchControllerBase::_on_power_help_pressed()
{
    if (!RulesPopup::open(this, _match_game_type(), _rules_live()))
        Log::warn(QStringLiteral("MatchControllerBase: the rules popup could not be opened"));
}

void MatchControllerBase::_on_report_requested()
{
    report_async();
}

QCoro::Task<> MatchControllerBase::report_async()
{
    // Built before the wait below, so the seed describes the match at the moment the report was
    // asked for.
    QVariantMap seed = _report_context_seed(_match_game_type());
    // A picture taken when the menu opened is preferred; otherwise, as with a report from the
    // result panel and none held, the window is captured as it looks now.
    if (!_board_snapshot.isNull()) {
        seed.insert(QStringLiteral("ScreenshotJpeg"), _board_snapshot);
    } else {
        QPointer<MatchControllerBase> self(this);
        QPointer<QQuickWindow> win(window());
        const QByteArray shot = co_await ScreenshotCapture::capture_async(win, CAPTURE_MAX_WIDTH, CAPTURE_JPG_QUALITY);
        if (!self)
            co_return;
        // The key is present even when the capture fails, then with an invalid QVariant, so
        // receivers can look it up in either case.
        seed.insert(QStringLiteral("ScreenshotJpeg"), shot.isEmpty() ? QVariant() : QVariant(shot));
    }
    // The picture serves one report only; the next one without a new menu opening takes a fresh
    // capture.
    _board_snapshot = QByteArray();
    _show_report_via_dialog_manager(seed);
    emit report_opened(seed);
}

QVariantMap MatchControllerBase::_report_context_seed(const QString &game_type)
{
    return BugReportService::make_seed_match(game_type, QString());
}

void MatchControllerBase::_show_report_via_dialog_manager(const QVariantMap &seed)
{
    if (DialogManager *dialogs = DialogManager::Instance())
        dialogs->show_report(seed);
}

// Makes a registered scene as a child of parent. Gives null for an unknown scene, a controller
// without a QML engine, a null parent or a failed load, so callers must check.
QQuickItem *MatchControllerBase::spawn_scene(const QString &scene, QQuickItem *parent)
{
    const QUrl url = SceneRegistry::url(scene);
    QQmlEngine *engine = qmlEngine(this);
    if (url.isEmpty() || !engine || !parent)
        return nullptr;
    QQmlComponent component(engine, url);
    // Created in the controller's own QML context, so the new scene sees the same context
    // properties and ids as the match scene.
    QObject *made = component.create(qmlContext(this));
    auto *item = qobject_cast<QQuickItem *>(made);
    if (!item) {
        // The root may exist without being a visual item; it has no owner yet, so it is deleted
        // here. For a failed load the pointer is null and the delete does nothing.
        delete made;
        Log::warn(QStringLiteral("MatchControllerBase: could not make %1: %2").arg(scene, component.errorString()));
        return nullptr;
    }
    // JavaScript ownership lets QML call destroy() on the item. The QObject parent set below keeps
    // the garbage collector from taking it earlier and deletes it along with the parent;
    // setParentItem alone sets just the visual parent.
    QQmlEngine::setObjectOwnership(item, QQmlEngine::JavaScriptOwnership);
    item->setParentItem(parent);
    item->setParent(parent);
    return item;
}

// --- auto-pilot ----------------------------------------------------------------------

bool MatchControllerBase::read_toggle() const
{
    return _auto_pilot_toggle && _auto_pilot_toggle->is_on();
}

void MatchControllerBase::write_toggle_no_signal(bool on)
{
    if (_auto_pilot_toggle)
        _auto_pilot_toggle->set_value_no_signal(on);
}

void MatchControllerBase::on_auto_pilot_toggled(bool on)
{
    // The flag changes before the signal and the hooks, so both already read the new state from
    // is_auto_pilot_on().
    _auto_pilot_enabled = on;
    emit auto_pilot_changed();
    if (!on) {
        // The pending wait ends before the hook runs, so no tick follows after the subclass was
        // told that auto-pilot is off.
        _auto_pilot_timer->stop();
        _on_auto_pilot_disabled();
    } else {
        _on_auto_pilot_enabled();
    }
}

void MatchControllerBase::_start_auto_pilot_timer(double seconds)
{
    _auto_pilot_timer->start_for(seconds);
}

bool MatchControllerBase::_auto_pilot_timer_running() const
{
    return _auto_pilot_timer->running();
}

// Moves the switch silently and then calls the handler itself. The handler thus runs exactly once,
// and this also works with no switch in the scene or outside debug builds, where its signal is not
// connected.
void MatchControllerBase::set_auto_pilot(bool on)
{
    write_toggle_no_signal(on);
    on_auto_pilot_toggled(on);
}

bool MatchControllerBase::uses_physical_dice()
{
    return physical_dice() != nullptr;
}

void MatchControllerBase::refresh_league_frames()
{
    // Seats without a panel may appear as null entries and are skipped.
    for (PlayerPanel *panel : _emote_panels())
        if (panel)
            panel->refresh_league();
}

// Logged as an error because a game that forgets this hook would otherwise let the player confirm
// a resignation that never reaches the server.
void MatchControllerBase::_send_resign()
{
    Log::error(QStringLiteral("MatchControllerBase._send_resign() not overridden"));
}

PlayerPanel *MatchControllerBase::_resolve_panel_by_sender_name(const QString &)
{
    return nullptr;
}

QVariantMap MatchControllerBase::_gem_power_display(int)
{
    return {};
}
