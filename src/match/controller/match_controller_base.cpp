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
#include "match/overlays/rules_popup.h"
#include "match/powers/buy_power_popup.h"
#include "match/powers/power_pickup_picker.h"
#include "shared/catalog/cosmetic_catalog.h"
#include "shared/catalog/emote_catalog.h"
#include "shared/ui/callable.h"
#include "shared/ui/dialogs/dialog_manager.h"
#include "shared/ui/navigation/routes.h"
#include "shared/ui/scene_hooks.h"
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

QQuickItem *find_overlays_in(QQuickItem *root)
{
    if (!root)
        return nullptr;
    if (auto *o = qobject_cast<QQuickItem *>(UiParts::find_unique(root, QStringLiteral("Overlays"))))
        return o;
    return UiParts::find_path(root, QStringLiteral("Overlays"));
}

// The application's window: the one holding a screen host, else the first Quick window.
QQuickWindow *app_window()
{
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

bool is_standard_toggle(const QObject *toggle)
{
    return toggle && toggle->metaObject()->indexOfProperty("checkable") >= 0 &&
           toggle->metaObject()->indexOfProperty("checked") >= 0;
}

} // namespace

MatchControllerBase::MatchControllerBase(QQuickItem *parent) : UiControl(parent)
{
    install();
}

MatchControllerBase::~MatchControllerBase()
{
    // A scene deleted without leaving its window first still lets go of what it holds.
    if (_started && !_exited) {
        _exited = true;
        free_resign_dialog();
        watch_level(false);
        disconnect_services();
    }
}

void MatchControllerBase::install()
{
    MatchToast::sink = [](const QString &message, int type) { MatchControllerBase::match_toast(message, type); };
    match_scenes::set_controller_class(&MatchControllerBase::staticMetaObject);
    SceneRegistry::add(routes::POWER_PICKUP_PICKER, QUrl(PowerPickupPicker::SCENE), QString());
    SceneRegistry::add(routes::BUY_POWER_POPUP, QUrl(BuyPowerPopup::POPUP_SCENE), QString());
}

void MatchControllerBase::match_toast(const QString &message, int type)
{
    QQuickWindow *window = app_window();
    QQuickItem *scene = window ? UiTree::current_screen(window) : nullptr;
    if (QQuickItem *overlays = find_overlays_in(scene); overlays && SceneHooks::has(overlays, "toast")) {
        SceneHooks::call(overlays, "toast", {message, type});
        return;
    }
    if (DialogManager *dialogs = DialogManager::Instance())
        dialogs->toast(message, type);
}

void MatchControllerBase::_ready()
{
    UiControl::_ready();
    start_sequence();
}

void MatchControllerBase::itemChange(ItemChange change, const ItemChangeData &value)
{
    UiControl::itemChange(change, value);
    if (change == ItemSceneChange && !value.window && _started && !_exited)
        exit_sequence();
}

QQuickItem *MatchControllerBase::_menu() const
{
    return _overlays ? qobject_cast<QQuickItem *>(UiParts::find_unique(_overlays, QStringLiteral("Menu"))) : nullptr;
}

QQuickItem *MatchControllerBase::_win_loss() const
{
    return _overlays ? qobject_cast<QQuickItem *>(UiParts::find_unique(_overlays, QStringLiteral("WinLoss"))) : nullptr;
}

QQuickItem *MatchControllerBase::_chat_dock() const
{
    return _overlays ? qobject_cast<QQuickItem *>(UiParts::find_unique(_overlays, QStringLiteral("Chat"))) : nullptr;
}

QString MatchControllerBase::_local_id() const
{
    GameManager *gm = GameManager::Instance();
    return gm ? gm->MyAccountId : QString();
}

namespace {

// A seat card's field, under its QML spelling (first letter lower-cased) or its own.
QVariant panel_field(const QObject *panel, const char *qml_name, const char *name)
{
    if (!panel)
        return {};
    const QVariant v = panel->property(qml_name);
    return v.isValid() ? v : panel->property(name);
}

} // namespace

QString MatchControllerBase::panel_player_id(const QObject *panel)
{
    return panel_field(panel, "playerId", "PlayerId").toString();
}

QString MatchControllerBase::panel_player_name(const QObject *panel)
{
    return panel_field(panel, "playerName", "PlayerName").toString();
}

bool MatchControllerBase::panel_is_empty_seat(const QObject *panel)
{
    if (!panel)
        return true;
    const QVariant v = panel->property("_empty_seat");
    if (v.isValid())
        return v.toBool();
    // The seat card shows its avatar exactly while the seat is filled.
    const QVariant shown = panel->property("avatar_shown");
    return shown.isValid() && !shown.toBool();
}

void MatchControllerBase::start_sequence()
{
    if (_started)
        return;
    _started = true;
    _match_concluded = false;

    _overlays = find_overlays_in(this);
    _button_menu = UiParts::find_item(this, QStringLiteral("ButtonMenu"));
    _button_chat = UiParts::find_item(this, QStringLiteral("ButtonChat"));
    _button_power_help = UiParts::find_item(this, QStringLiteral("ButtonPowerHelp"));
    _auto_pilot_toggle = UiParts::find_unique(this, QStringLiteral("AutoPilotToggle"));
    _auto_pilot_row = UiParts::find_item(this, QStringLiteral("AutoPilotRow"));
    _auto_pilot_timer = UiParts::find_unique(this, QStringLiteral("AutoPilotTimer"));

    GameManager *gm = GameManager::Instance();
    _chat = gm ? gm->Chat : nullptr;
    if (gm)
        gm->CurrentMatchGameType = _match_game_type();

    _on_match_ready();

    if (DiceThrowBase *dice = physical_dice())
        QMetaObject::invokeMethod(dice, "warm", Qt::QueuedConnection, Q_ARG(QStringList, QStringList()));

    if (_button_menu)
        UiParts::connect_click(_button_menu, this, SLOT(_on_menu_pressed()));
    if (_button_chat)
        UiParts::connect_click(_button_chat, this, SLOT(_on_chat_pressed()));
    if (_button_power_help)
        UiParts::connect_click(_button_power_help, this, SLOT(_on_power_help_pressed()));

    if (QQuickItem *menu = _menu()) {
        const auto add = [&](const char *sig, std::function<void()> fn) {
            if (menu->metaObject()->indexOfSignal(sig) < 0)
                return false;
            QObject *ctx = new QObject(this);
            ctx->setObjectName(QStringLiteral("menu_link"));
            UiParts::connect_signal(menu, sig, ctx, std::move(fn));
            return true;
        };
        add("resign_requested()", [this] { _on_resign_requested(); });
        add("settings_requested()", [this] {
            if (_overlays)
                SceneHooks::call(_overlays, "show_audio");
        });
        add("report_requested()", [this] { _on_report_requested(); });
        if (add("power_icon_requested()", [this] { open_power_pickup_picker(); })) {
            if (auto *icon_btn = UiParts::find_item(menu, QStringLiteral("PowerIconBtn")))
                icon_btn->setVisible(_button_power_help != nullptr);
        }
    }
    if (QQuickItem *result = _win_loss()) {
        if (result->metaObject()->indexOfSignal("report_requested()") >= 0) {
            QObject *ctx = new QObject(this);
            ctx->setObjectName(QStringLiteral("menu_link"));
            UiParts::connect_signal(result, "report_requested()", ctx, [this] { _on_report_requested(); });
        }
    }

    connect_services();

    // Auto-pilot: the switch only in debug builds; a timer a subclass starts always ticks.
    if (_auto_pilot_toggle) {
        QObject *shown = _auto_pilot_row ? static_cast<QObject *>(_auto_pilot_row.data()) : _auto_pilot_toggle.data();
        const bool debug = DevFlags::debug_build();
        if (auto *item = qobject_cast<QQuickItem *>(shown))
            item->setVisible(debug);
        if (debug) {
            if (is_standard_toggle(_auto_pilot_toggle))
                UiParts::connect_signal(_auto_pilot_toggle, "toggled()", this,
                                        [this] { on_auto_pilot_toggled(read_toggle()); });
            else
                _scene_connections << connect(_auto_pilot_toggle, SIGNAL(toggled(bool)), this,
                                              SLOT(_on_auto_pilot_toggled_slot(bool)));
        }
    }
    if (_auto_pilot_timer) {
        if (!UiParts::connect_signal(_auto_pilot_timer, "timeout()", this, [this] { on_auto_pilot_timeout(); }))
            UiParts::connect_signal(_auto_pilot_timer, "triggered()", this, [this] { on_auto_pilot_timeout(); });
    }
}

void MatchControllerBase::_on_auto_pilot_toggled_slot(bool on)
{
    on_auto_pilot_toggled(on);
}

void MatchControllerBase::connect_services()
{
    GameManager *gm = GameManager::Instance();
    if (_chat) {
        _service_connections << connect(_chat, &ChatNetService::message_sent, this, &MatchControllerBase::on_chat_sent);
        _service_connections << connect(_chat, &ChatNetService::message_received, this,
                                        &MatchControllerBase::on_chat_received);
    }
    if (QQuickItem *dock = _chat_dock(); dock && SceneHooks::has(dock, "set_avatar_source")) {
        QPointer<MatchControllerBase> self(this);
        SceneHooks::call(dock, "set_avatar_source",
                         {Callable::of_args(
                             [self](const QVariantList &args) -> QVariant {
                                 if (!self)
                                     return QString();
                                 return self->chat_avatar_for(args.value(1).toString(), args.value(0).toBool());
                             },
                             this)});
    }
    EmoteCatalog::configure_from_economy();
    _emotes = gm ? gm->Emotes : nullptr;
    if (_emotes) {
        _service_connections << connect(_emotes, &EmoteNetService::emote_received, this,
                                        &MatchControllerBase::on_emote_received, Qt::UniqueConnection);
        _service_connections << connect(_emotes, &EmoteNetService::emote_ack, this, &MatchControllerBase::on_emote_ack,
                                        Qt::UniqueConnection);
    }
    if (_overlays && _overlays->metaObject()->indexOfSignal("emote_chosen(QString,QString)") >= 0)
        _service_connections << connect(_overlays, SIGNAL(emote_chosen(QString,QString)), this,
                                        SLOT(_on_emote_chosen_slot(QString,QString)), Qt::UniqueConnection);
    GemActionsConfig::configure_from_economy();
    _gem = _gem_service();
    if (_gem) {
        _service_connections << connect(_gem, &GameServiceBase::gem_action_received, this,
                                        &MatchControllerBase::on_gem_action, Qt::UniqueConnection);
        _service_connections << connect(_gem, &GameServiceBase::gem_action_failed, this,
                                        &MatchControllerBase::on_gem_failed, Qt::UniqueConnection);
    }
}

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
    _exited = true;
    if (AudioManager *audio = AudioManager::Instance())
        audio->stop_music();
    free_resign_dialog();
    // Buttons, menu, result panel and auto-pilot links end with their context objects.
    for (QObject *ctx : findChildren<QObject *>(QStringLiteral("menu_link"), Qt::FindDirectChildrenOnly))
        delete ctx;
    if (_button_menu)
        disconnect(_button_menu, nullptr, this, nullptr);
    if (_button_chat)
        disconnect(_button_chat, nullptr, this, nullptr);
    if (_button_power_help)
        disconnect(_button_power_help, nullptr, this, nullptr);
    watch_level(false);
    disconnect_services();
    if (_auto_pilot_toggle)
        disconnect(_auto_pilot_toggle, nullptr, this, nullptr);
    if (_auto_pilot_timer)
        disconnect(_auto_pilot_timer, nullptr, this, nullptr);
    GameManager *gm = GameManager::Instance();
    if (gm && gm->CurrentMatchGameType == _match_game_type())
        gm->CurrentMatchGameType.clear();
    CosmeticCatalog::clear_match_bead_skins();
    MatchLeague::clear_for(_match_game_id());
    _on_match_exit();
}

// --- buttons -------------------------------------------------------------------------

void MatchControllerBase::_on_menu_pressed()
{
    menu_pressed_async();
}

QCoro::Task<> MatchControllerBase::menu_pressed_async()
{
    if (_menu_busy)
        co_return;
    QQuickItem *menu = _menu();
    if (!menu) {
        emit menu_press_done();
        co_return;
    }
    const bool open = SceneHooks::call(menu, "is_open").value_or(QVariant(false)).toBool();
    if (!open) {
        _menu_busy = true;
        QPointer<MatchControllerBase> self(this);
        QPointer<QQuickWindow> win(window());
        const QByteArray shot = co_await ScreenshotCapture::capture_async(win, CAPTURE_MAX_WIDTH, CAPTURE_JPG_QUALITY);
        if (!self)
            co_return;
        _menu_busy = false;
        _board_snapshot = shot.isEmpty() ? QByteArray() : shot;
        menu = _menu();
        if (!menu) {
            emit menu_press_done();
            co_return;
        }
    }
    SceneHooks::call(menu, "toggle");
    emit menu_press_done();
}

void MatchControllerBase::_on_chat_pressed()
{
    if (QQuickItem *dock = _chat_dock())
        SceneHooks::call(dock, "toggle");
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
    QVariantMap seed = _report_context_seed(_match_game_type());
    if (!_board_snapshot.isNull()) {
        seed.insert(QStringLiteral("ScreenshotJpeg"), _board_snapshot);
    } else {
        QPointer<MatchControllerBase> self(this);
        QPointer<QQuickWindow> win(window());
        const QByteArray shot = co_await ScreenshotCapture::capture_async(win, CAPTURE_MAX_WIDTH, CAPTURE_JPG_QUALITY);
        if (!self)
            co_return;
        seed.insert(QStringLiteral("ScreenshotJpeg"), shot.isEmpty() ? QVariant() : QVariant(shot));
    }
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

QQuickItem *MatchControllerBase::spawn_scene(const QString &scene, QQuickItem *parent)
{
    const QUrl url = SceneRegistry::url(scene);
    QQmlEngine *engine = qmlEngine(this);
    if (url.isEmpty() || !engine || !parent)
        return nullptr;
    QQmlComponent component(engine, url);
    auto *item = qobject_cast<QQuickItem *>(component.create(qmlContext(this)));
    if (!item) {
        Log::warn(QStringLiteral("MatchControllerBase: could not make %1: %2").arg(scene, component.errorString()));
        return nullptr;
    }
    QQmlEngine::setObjectOwnership(item, QQmlEngine::JavaScriptOwnership);
    item->setParentItem(parent);
    item->setParent(parent);
    return item;
}

// --- auto-pilot ----------------------------------------------------------------------

bool MatchControllerBase::read_toggle() const
{
    if (!_auto_pilot_toggle)
        return false;
    if (is_standard_toggle(_auto_pilot_toggle))
        return _auto_pilot_toggle->property("checked").toBool();
    return _auto_pilot_toggle->property("is_on").toBool();
}

void MatchControllerBase::write_toggle_no_signal(bool on)
{
    if (!_auto_pilot_toggle)
        return;
    if (SceneHooks::has(_auto_pilot_toggle, "set_value_no_signal")) {
        SceneHooks::call(_auto_pilot_toggle, "set_value_no_signal", {on});
        return;
    }
    const QSignalBlocker block(_auto_pilot_toggle);
    // The switch owns its checked state (a tap flips it): code writes it there, signals blocked.
    _auto_pilot_toggle->setProperty("checked", on);
}

void MatchControllerBase::on_auto_pilot_toggled(bool on)
{
    _auto_pilot_enabled = on;
    emit auto_pilot_changed();
    if (!on) {
        if (_auto_pilot_timer)
            QMetaObject::invokeMethod(_auto_pilot_timer, "stop");
        _on_auto_pilot_disabled();
    } else {
        _on_auto_pilot_enabled();
    }
}

void MatchControllerBase::on_auto_pilot_timeout()
{
    _on_auto_pilot_tick();
}

void MatchControllerBase::_start_auto_pilot_timer(double seconds)
{
    if (!_auto_pilot_timer)
        return;
    // The Timer part is the scene's; each wait has its own length, so it is set per start.
    _auto_pilot_timer->setProperty("interval", int(seconds * 1000));
    QMetaObject::invokeMethod(_auto_pilot_timer, "start");
}

bool MatchControllerBase::_auto_pilot_timer_running() const
{
    return _auto_pilot_timer && _auto_pilot_timer->property("running").toBool();
}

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
    for (QQuickItem *panel : _emote_panels())
        if (panel && SceneHooks::has(panel, "refresh_league"))
            SceneHooks::call(panel, "refresh_league");
}

void MatchControllerBase::_send_resign()
{
    Log::error(QStringLiteral("MatchControllerBase._send_resign() not overridden"));
}

QQuickItem *MatchControllerBase::_resolve_panel_by_sender_name(const QString &)
{
    return nullptr;
}

QVariantMap MatchControllerBase::_gem_power_display(int)
{
    return {};
}
