/*
 * Runs the overlay layer of a match: it finds its panels once the scene is ready, forwards calls
 * to them and animates the flash, banner and emote through Tween objects. Nearly all placement
 * goes through one path: a control returns to its remembered home, is pushed below the board's top
 * row, and is measured again a frame later; the toast column is then also kept off the dice
 * prompt. Placement and menu opening are coroutines that outlive the call that started them, so
 * they hold QPointers and check them after each wait. The panels are also QPointers, empty until
 * _ready() has run.
 */
#include "match/overlays/match_overlays.h"

#include "core/asset_resolver.h"
#include "match/overlays/chat_dock.h"
#include "match/overlays/dice_throw_modal.h"
#include "match/overlays/emote_picker.h"
#include "match/overlays/in_game_audio_panel.h"
#include "match/overlays/match_menu.h"
#include "match/overlays/reward_popup.h"
#include "match/overlays/wait_panel.h"
#include "match/overlays/win_loss_panel.h"
#include "match/powers/power_help_popup.h"
#include "match/powers/power_icon.h"
#include "shared/ui/dialogs/toast.h"
#include "shared/ui/navigation/routes.h"
#include "shared/ui/scene_hooks.h"
#include "shared/ui/scene_registry.h"
#include "shared/ui/tween.h"
#include "shared/ui/ui_parts.h"
#include "shared/ui/ui_tree.h"

#include <QJSValue>
#include <QKeyEvent>
#include <QQmlComponent>
#include <QQmlContext>
#include <QQmlEngine>
#include <QQuickWindow>
#include <cmath>
#include <limits>

namespace {

// register_scenes() appends a bare file name to this base, so the trailing slash is needed.
const char *const MODULE_BASE = "qrc:/qt/qml/Torva/Match/Overlays/";

// Turns an icon value into a URL. An invalid, null or empty value gives an empty URL, which
// play_emote() takes as nothing to show.
QUrl icon_url(const QVariant &icon)
{
    if (!icon.isValid() || icon.isNull())
        return {};
    // canConvert is true for plain strings too, so the stored type is also checked; strings must
    // go on to the path handling below.
    if (icon.canConvert<QUrl>() && icon.userType() == QMetaType::QUrl)
        return icon.toUrl();
    const QString s = icon.toString();
    if (s.isEmpty())
        return {};
    // A text such as "qrc:/a.png" holds no "://", hence the second test. Text that matches neither
    // test, such as "icons/a.png", goes through the AssetResolver.
    if (s.contains(QLatin1String("://")) || s.startsWith(QLatin1String("qrc:")))
        return QUrl(s);
    return AssetResolver::resolve_url(s);
}

// isVisible() is the effective visibility, so an item under a hidden parent counts as hidden here,
// as does a null one.
bool is_visible(const QQuickItem *item)
{
    return item && item->isVisible();
}

} // namespace

void MatchOverlays::register_scenes()
{
    // Each constructed layer calls this method; the static initialiser lets only the first call
    // register the scenes.
    static const bool done = [] {
        const QString base = QString::fromLatin1(MODULE_BASE);
        // Made inside the match scene, never shown as a screen.
        const QString inside;
        SceneRegistry::add(routes::MATCH_TOAST, QUrl(base + QStringLiteral("MatchToast.qml")), inside);
        SceneRegistry::add(routes::MATCH_OVERLAYS, QUrl(base + QStringLiteral("MatchOverlays.qml")), inside);
        SceneRegistry::add(routes::MATCH_MENU, QUrl(base + QStringLiteral("MatchMenu.qml")), inside);
        SceneRegistry::add(routes::WAIT_PANEL, QUrl(base + QStringLiteral("WaitPanel.qml")), inside);
        SceneRegistry::add(routes::REWARD_POPUP, QUrl(base + QStringLiteral("RewardPopup.qml")), inside);
        SceneRegistry::add(routes::IN_GAME_AUDIO_PANEL, QUrl(base + QStringLiteral("InGameAudioPanel.qml")), inside);
        SceneRegistry::add(routes::DICE_THROW_MODAL, QUrl(base + QStringLiteral("DiceThrowModal.qml")), inside);
        SceneRegistry::add(routes::PLAYER_PANEL, QUrl(base + QStringLiteral("PlayerPanel.qml")), inside);
        SceneRegistry::add(routes::LUDO_POWER_HINT_BAR, QUrl(base + QStringLiteral("LudoPowerHintBar.qml")), inside);
        SceneRegistry::add(routes::MATCH_BACKGROUND, QUrl(base + QStringLiteral("MatchBackground.qml")), inside);
        SceneRegistry::add(routes::RULES_POPUP, QUrl(base + QStringLiteral("RulesPopup.qml")), inside);
        SceneRegistry::add(routes::WIN_LOSS_PANEL, QUrl(base + QStringLiteral("WinLossPanel.qml")), inside);
        SceneRegistry::add(routes::CHAT_DOCK, QUrl(base + QStringLiteral("ChatDock.qml")), inside);
        SceneRegistry::add(routes::EMOTE_PICKER, QUrl(base + QStringLiteral("EmotePicker.qml")), inside);
        SceneRegistry::add(routes::EMOTE_PICKER_ITEM, QUrl(base + QStringLiteral("EmotePickerItem.qml")), inside);
        return true;
    }();
    Q_UNUSED(done);
}

MatchOverlays::MatchOverlays(QQuickItem *parent) : UiControl(parent)
{
    mark_scene_root();
    // toast() looks its scene up in the registry, so the scenes are registered before any instance
    // can be used.
    register_scenes();
    // Key presses that a focused child leaves unaccepted travel up the item tree to
    // keyPressEvent() here, which is how the back key arrives.
    setFlag(ItemIsFocusScope, true);
}

QPointF MatchOverlays::no_anchor()
{
    const double inf = std::numeric_limits<double>::infinity();
    return QPointF(inf, inf);
}

void MatchOverlays::_ready()
{
    // qobject_cast gives null when the item has another type, so users of these pointers test them
    // first.
    WinLoss = qobject_cast<WinLossPanel *>(required_item(QStringLiteral("WinLoss")));
    Reward = qobject_cast<RewardPopup *>(required_item(QStringLiteral("Reward")));
    Chat = qobject_cast<ChatDock *>(required_item(QStringLiteral("Chat")));
    Menu = qobject_cast<MatchMenu *>(required_item(QStringLiteral("Menu")));
    Wait = qobject_cast<WaitPanel *>(required_item(QStringLiteral("Wait")));
    AudioPanel = qobject_cast<InGameAudioPanel *>(required_item(QStringLiteral("AudioPanel")));
    _power_flash = required_item(QStringLiteral("PowerFlash"));
    _power_banner = required_item(QStringLiteral("PowerBanner"));
    _power_banner_icon = required_item(QStringLiteral("PowerBannerIcon"));
    _power_banner_name = required_item(QStringLiteral("PowerBannerName"));
    _emote_picker = qobject_cast<EmotePicker *>(required_item(QStringLiteral("EmotePicker")));
    _emote_sprite = required_item(QStringLiteral("EmoteSprite"));
    _dice_throw = qobject_cast<DiceThrowModal *>(required_item(QStringLiteral("DiceThrow")));
    // The toast column may be absent: toast() then adds the toast directly to this layer.
    _toasts = part_item(QStringLiteral("MatchToasts"));
    // Records the scene's own children so that handle_back() can tell them from popups added
    // later. A popup added before this point would count as part of the scene and be passed over
    // there.
    for (QQuickItem *c : childItems())
        _scene_children.insert(c);

    _banner_shown = false;
    emit banner_changed();
    // The picker's choice carries the emote id; its target is the picker's own.
    if (_emote_picker)
        connect(_emote_picker, &EmotePicker::emote_chosen, this, &MatchOverlays::on_picker_chosen);
    if (Chat)
        connect(Chat, &ChatDock::emote_requested, this, &MatchOverlays::on_dock_emote);
    // The column is placed again after a throw tap, since its position depends on the prompt
    // card's rectangle.
    if (_dice_throw)
        connect(_dice_throw, &DiceThrowModal::throw_tapped, this, [this] { _place_column(); });
}

void MatchOverlays::set_host(MatchOverlaysHost *host)
{
    // The host interface is not a QObject, so the raw pointer cannot tell when the host dies. The
    // QPointer beside it can, and host() returns null once that object is gone.
    _host = host;
    _host_object = host ? host->host_object() : nullptr;
}

void MatchOverlays::on_picker_chosen(const QString &emote_id)
{
    emit emote_chosen(emote_id, _emote_picker ? _emote_picker->target_player_id : QString());
}

void MatchOverlays::on_dock_emote(const QString &emote_id)
{
    // The dock's emotes carry no target, so the player id is sent empty.
    emit emote_chosen(emote_id, QString());
}

void MatchOverlays::keyPressEvent(QKeyEvent *event)
{
    if (event->key() == Qt::Key_Escape || event->key() == Qt::Key_Back) {
        // Accepted before the chain runs, so the key does not travel on to parent items even when
        // handle_back() ignores the press.
        event->accept();
        handle_back();
        return;
    }
    UiControl::keyPressEvent(event);
}

// Back chain.

void MatchOverlays::handle_back()
{
    // While the host is still opening the menu, another press is dropped. It would otherwise reach
    // the host a second time, and the host toggles the menu.
    if (_menu_opening)
        return;
    // Popups added at run time (not parts of this scene), newest first.
    const QList<QQuickItem *> kids = childItems();
    // childItems() lists later additions last, so the reverse walk meets the newest popup first.
    // Popups that are hidden or already being removed are skipped, and one whose call returns
    // false lets the search go on.
    for (auto it = kids.crbegin(); it != kids.crend(); ++it) {
        QQuickItem *c = *it;
        if (_scene_children.contains(c) || !c->isVisible() || UiTree::is_removing(c))
            continue;
        // by-name: a popup added at run time is any scene that answers the back key (handle_back).
        if (SceneHooks::call(c, "handle_back"))
            return;
    }
    // From here the order of the tests is the order of closing: one press deals with one open
    // thing and returns.
    if (is_visible(AudioPanel)) {
        AudioPanel->handle_back();
        return;
    }
    if (is_visible(_emote_picker)) {
        _emote_picker->close();
        return;
    }
    if (Chat && Chat->is_open()) {
        Chat->toggle();
        return;
    }
    // The menu is asked through is_open(), since its open state follows its scrim and not the
    // item's own visibility. toggle() on an open menu closes it.
    if (Menu && Menu->is_open()) {
        Menu->toggle();
        return;
    }
    // Back on the reward or result panel runs the same handler as its continue button, so whatever
    // follows that button follows here too.
    if (is_visible(Reward)) {
        Reward->_on_continue_pressed();
        return;
    }
    if (is_visible(WinLoss)) {
        WinLoss->_on_continue_pressed();
        return;
    }
    _open_pause_menu();
}

void MatchOverlays::set_menu_opening(bool on)
{
    if (_menu_opening == on)
        return;
    _menu_opening = on;
    emit menu_opening_changed();
}

// Opens the menu directly when there is no host; otherwise hands the press to the host and waits
// for the menu to open.
QCoro::Task<> MatchOverlays::_open_pause_menu()
{
    MatchOverlaysHost *ctrl = host();
    if (!ctrl) {
        if (Menu)
            Menu->open();
        co_return;
    }
    QPointer<MatchOverlays> self(this);
    QPointer<QObject> controller(_host_object);
    // Set before the host is called, so a back press that arrives during the call is already
    // ignored.
    set_menu_opening(true);
    ctrl->_on_menu_pressed();
    // The controller captures the screen over a few frames before it opens the menu; the
    // menu's opening (or a bound far past any capture) ends the wait.
    for (int frame = 0; frame < MENU_OPEN_FRAMES && self && controller && !(Menu && Menu->is_open()); ++frame)
        co_await next_frame();
    if (self)
        set_menu_opening(false);
}

QObject *MatchOverlays::_match_controller() const
{
    return _host_object;
}

// Toasts.

QQuickItem *MatchOverlays::toast(const QString &message, int type)
{
    // Builds a toast, puts it at the end of the column and trims the column to MAX_TOASTS. Returns
    // null when the scene is missing or cannot be created.
    QQmlEngine *engine = qmlEngine(this);
    const QUrl url = SceneRegistry::url(routes::MATCH_TOAST);
    if (!engine || !SceneRegistry::url_exists(url)) {
        qWarning("MatchOverlays: the toast scene is not available");
        return nullptr;
    }
    // create() needs a component that has finished loading, hence the synchronous mode.
    QQmlComponent component(engine, url, QQmlComponent::PreferSynchronous);
    auto *t = qobject_cast<QQuickItem *>(component.create(qmlContext(this)));
    if (!t) {
        qWarning("MatchOverlays: cannot make a toast: %s", qPrintable(component.errorString()));
        return nullptr;
    }
    // Keeps the JavaScript garbage collector from deleting the toast; its QObject parent, set
    // below, owns it.
    QQmlEngine::setObjectOwnership(t, QQmlEngine::CppOwnership);
    if (auto *notice = qobject_cast<Toast *>(t))
        notice->configure(message, type);
    if (!_toasts) {
        t->setParent(this);
        t->setParentItem(this);
        // A dynamic mark on the toast this overlay adopted (no scene binds it).
        t->setProperty("_overlay_toast", true);
        keep_off_board_top_row(t, true);
        return t;
    }
    t->setParent(_toasts);
    t->setParentItem(_toasts);
    // The new toast is already in this list. With a limit of 3, a fourth toast makes the size 4
    // and the first, oldest one is removed. The loop shrinks its local copy, so it ends even if a
    // removal takes effect later.
    QList<QQuickItem *> live = toasts();
    while (live.size() > MAX_TOASTS)
        UiTree::remove_item(live.takeFirst());
    _place_column();
    return t;
}

QList<QQuickItem *> MatchOverlays::toasts() const
{
    QList<QQuickItem *> out;
    if (!_toasts)
        return out;
    for (QQuickItem *c : _toasts->childItems()) {
        // The power banner can live in the same column but is no toast; counting it would let the
        // limit or the prompt clearing remove it.
        if (c == _power_banner || UiTree::is_removing(c))
            continue;
        // A Repeater is itself a child item of the column, so it is left out by its class name.
        if (qobject_cast<QQuickItem *>(c) && c->metaObject()->className() == QByteArray("QQuickRepeater"))
            continue;
        out.append(c);
    }
    return out;
}

QRectF MatchOverlays::board_top_row() const
{
    MatchOverlaysHost *ctrl = host();
    // Without a living host the row is empty, and drop_below() then moves nothing.
    return ctrl ? ctrl->board_top_row() : QRectF();
}

void MatchOverlays::set_top_banner(QQuickItem *banner)
{
    // Only the connections from the old banner to this layer are cut, so its later visibility
    // changes no longer move the toasts. Passing null just clears the banner.
    if (_top_banner && _top_banner != banner)
        disconnect(_top_banner, &QQuickItem::visibleChanged, this, nullptr);
    _top_banner = banner;
    // The unique connection keeps a repeated call with the same banner from running the slot twice
    // per change.
    if (banner)
        connect(banner, &QQuickItem::visibleChanged, this, &MatchOverlays::_on_top_banner_toggled, Qt::UniqueConnection);
}

void MatchOverlays::_on_top_banner_toggled()
{
    if (!window())
        return;
    if (_top_banner && _top_banner->isVisible()) {
        // Starting from home keeps the drops of earlier showings from adding up.
        restore_home(_top_banner);
        drop_below(_top_banner, board_top_row(), false);
    }
    _place_column();
}

// Placement.

void MatchOverlays::restore_home(QQuickItem *control)
{
    // The first call stores the current position as home and moves nothing; later calls move the
    // control back there. A control must therefore be at its resting place when it is first handed
    // over.
    const QVariant home = control->property(HOME_PROPERTY);
    if (home.isValid()) {
        const QPointF p = home.toPointF();
        control->setPosition(p);
    } else {
        // A dynamic mark: the control's resting place, read back when it returns.
        control->setProperty(HOME_PROPERTY, control->position());
    }
}

void MatchOverlays::drop_below(QQuickItem *control, const QRectF &rect, bool centre)
{
    // A column measures its rows only when laid out.
    if (control)
        control->ensurePolished();
    if (!control || rect.isEmpty() || control->width() <= 0 || control->height() <= 0)
        return;
    // Overlap is tested in scene coordinates, as the control and the rectangle may belong to
    // different parents.
    const QRectF mine = control->mapRectToScene(QRectF(0, 0, control->width(), control->height()));
    if (!mine.intersects(rect))
        return;
    // For a rectangle ending at 100 and a control starting at 80, dy is 100 + 12 - 80 = 32, which
    // puts the control's top at 112.
    const double dy = rect.bottom() + TOP_ROW_GAP - mine.top();
    const double dx = centre ? rect.center().x() - mine.width() / 2.0 - mine.left() : 0.0;
    QQuickItem *parent = control->parentItem();
    QPointF delta(dx, dy);
    // The offset is in scene units but positions are in the parent's. Subtracting the mapped
    // origin leaves only the parent's scale and rotation, not its own position.
    if (parent)
        delta = parent->mapFromScene(QPointF(dx, dy)) - parent->mapFromScene(QPointF(0, 0));
    control->setPosition(control->position() + delta);
}

void MatchOverlays::clear_control(QQuickItem *control, bool centre)
{
    const QRectF row = board_top_row();
    drop_below(control, row, centre);
    // Only the toast column also avoids the top banner. Dropping below the banner can land it on
    // the board's row, so the row is checked once more.
    if (control == _toasts && _top_banner && _top_banner->isVisible()) {
        const QRectF banner = _top_banner->mapRectToScene(QRectF(0, 0, _top_banner->width(), _top_banner->height()));
        drop_below(control, banner, false);
        drop_below(control, row, false);
    }
}

// Runs up to the wait at once, so the control moves in the caller's frame. The second pass follows
// a frame later, when layout may have changed its size; it starts from the current position, so it
// only moves a control that still overlaps.
QCoro::Task<> MatchOverlays::keep_off_board_top_row(QQuickItem *control, bool centre_on_board)
{
    if (!control)
        co_return;
    QPointer<QQuickItem> target(control);
    QPointer<MatchOverlays> self(this);
    restore_home(control);
    clear_control(control, centre_on_board);
    co_await next_frame();
    if (!self || !target)
        co_return;
    clear_control(target, centre_on_board);
}

void MatchOverlays::cover_toasts(bool on)
{
    // Does nothing when the column already has the wanted visibility. Uncovering places it again,
    // as the row or prompt may have changed while it was hidden.
    if (!_toasts || _toasts->isVisible() == !on)
        return;
    _toasts->setVisible(!on);
    if (!on && column_has_toasts())
        _place_column();
}

// The prompt step must come last: the first step returns the column to home and would undo any
// lift made before it.
QCoro::Task<> MatchOverlays::_place_column()
{
    if (!_toasts)
        co_return;
    QPointer<MatchOverlays> self(this);
    co_await keep_off_board_top_row(_toasts, true);
    if (!self || !_toasts)
        co_return;
    keep_column_off_prompt();
}

void MatchOverlays::keep_column_off_prompt()
{
    // Makes room above the dice prompt in two steps: it lifts the column by at most its distance
    // below home, then removes the oldest toasts while they still reach the card.
    if (!_dice_throw)
        return;
    const QRectF card = _dice_throw->prompt_card_rect();
    QQuickItem *column = _toasts;
    column->ensurePolished();
    const QRectF col = column->mapRectToScene(QRectF(0, 0, column->width(), column->height()));
    if (card.isEmpty() || col.width() <= 0 || card.width() <= 0)
        return;
    // Columns and cards that sit side by side, or just touch at an edge, do not collide.
    if (col.right() <= card.left() || card.right() <= col.left())
        return;
    const double separation = column->property("spacing").toDouble();
    // The height is summed from the visible toasts, not taken from the column, so hidden rows do
    // not count.
    const QList<QQuickItem *> rows = toasts();
    QList<QQuickItem *> shown;
    double height = 0;
    for (QQuickItem *r : rows) {
        if (r->isVisible()) {
            shown.append(r);
            height += r->height();
        }
    }
    // The scale from the column's parent to the scene, for its positions.
    QQuickItem *parent = column->parentItem();
    // Scene length of one parent unit along y. Row heights and spacing are multiplied by it to
    // compare with the card.
    const double scale = parent ? (parent->mapToScene(QPointF(0, 1)).y() - parent->mapToScene(QPointF(0, 0)).y()) : 1.0;
    height = (height + separation * std::max<qsizetype>(0, shown.size() - 1)) * scale;
    // At scale 1, three rows of 40 with spacing 8 are 136 high. With the column's top at 100 and
    // the card's at 220, the overlap is 100 + 136 + 12 - 220 = 28.
    double overlap = col.top() + height + PROMPT_GAP - card.top();
    if (overlap <= 0)
        return;
    const QPointF home = column->property(HOME_PROPERTY).isValid() ? column->property(HOME_PROPERTY).toPointF() : column->position();
    // Zero when the column is at or above home, so the lift cannot carry it past its resting
    // place. In the example, a column 20 below home is lifted by 20 and 8 remain.
    const double below_home = std::max(0.0, (column->y() - home.y()) * scale);
    const double lift = std::min(overlap, below_home);
    if (lift > 0) {
        // The lift is in scene units, so it is divided by the scale before it is applied to y.
        column->setY(column->y() - lift / scale);
        overlap -= lift;
    }
    // Each removal frees a row and one gap: the remaining 8 minus 48 is below zero, so one toast
    // goes. The last toast stays even if it still overlaps.
    while (overlap > 0 && shown.size() > 1) {
        QQuickItem *oldest = shown.takeFirst();
        overlap -= (oldest->height() + separation) * scale;
        UiTree::remove_item(oldest);
    }
}

// Dice prompt.

void MatchOverlays::show_dice_prompt(const QVariant &on_throw, const QVariant &powers, const QVariant &on_power)
{
    if (!_dice_throw)
        return;
    // The prompt is shown before the column is placed, because the placement reads the card's
    // rectangle.
    _dice_throw->show_turn_prompt(on_throw, powers, on_power);
    if (column_has_toasts())
        _place_column();
}

void MatchOverlays::show_dice_prompt(std::function<void()> on_throw, const QList<PowerRowEntry> &powers,
                                     std::function<void(int)> on_power)
{
    if (!_dice_throw)
        return;
    // Same order as the overload for QML callables; the C++ callbacks are moved into the prompt,
    // so they are empty here afterwards.
    _dice_throw->show_turn_prompt_fn(std::move(on_throw), powers, std::move(on_power));
    if (column_has_toasts())
        _place_column();
}

void MatchOverlays::resolve_dice_throw(const QList<int> &values)
{
    if (_dice_throw)
        _dice_throw->resolve_throw(values);
}

QPointF MatchOverlays::dice_prompt_anchor() const
{
    // Without a prompt item the caller gets the infinite point, so it must test for a finite value
    // before using the anchor.
    return _dice_throw ? _dice_throw->throw_button_center() : no_anchor();
}

void MatchOverlays::dismiss_dice_prompt()
{
    if (!_dice_throw)
        return;
    // Placing again after the dismissal starts from home, so a lift made for the card is not kept.
    _dice_throw->dismiss_prompt();
    if (column_has_toasts())
        _place_column();
}

// Flash, banner, emote.

QColor MatchOverlays::flash_color() const
{
    QColor c = _flash_tint;
    // The stored alpha is writable from outside and may leave the range 0 to 1, which QColor does
    // not accept.
    c.setAlphaF(std::clamp(_flash_alpha, 0.0, 1.0));
    return c;
}

void MatchOverlays::set_flash_alpha(double a)
{
    // The comparison is relative: 0 equals only exactly 0, so even a tiny step away from or back
    // to 0 is stored and signalled.
    if (qFuzzyCompare(_flash_alpha, a))
        return;
    _flash_alpha = a;
    emit flash_changed();
}

void MatchOverlays::flash_screen(const QColor &tint)
{
    // The previous tween is stopped first; otherwise two of them would write flash_alpha at once.
    if (_flash_tween)
        _flash_tween->kill();
    _flash_tint = tint;
    // The fields are written directly and signalled together: the tint can change while the alpha
    // is already 0, and the setter would then emit nothing.
    _flash_alpha = 0.0;
    emit flash_changed();
    _flash_tween = Tween::create(this)
                       ->track(this, "flash_alpha", 0.3, 0.1, QEasingCurve::OutSine)
                       ->then()
                       ->track(this, "flash_alpha", 0.0, 0.24, QEasingCurve::OutSine);
}

void MatchOverlays::set_banner_shown(bool on)
{
    if (on == _banner_shown)
        return;
    _banner_shown = on;
    emit banner_changed();
}

void MatchOverlays::set_banner_opacity(double o)
{
    if (qFuzzyCompare(_banner_opacity, o))
        return;
    _banner_opacity = o;
    emit banner_changed();
}

void MatchOverlays::show_power_banner(const QString &name, const QVariant &icon, const QColor &tint)
{
    _banner_text = name;
    QColor t = tint.isValid() ? tint : QColor(Qt::white);
    // Mixes each channel 45% of the way to white, leaving alpha alone: a red of 0.2 becomes 0.2 +
    // 0.8 * 0.45 = 0.56. An invalid tint counts as white.
    _banner_font_color = QColor::fromRgbF(t.redF() + (1.0 - t.redF()) * 0.45, t.greenF() + (1.0 - t.greenF()) * 0.45,
                                          t.blueF() + (1.0 - t.blueF()) * 0.45, t.alphaF());
    _banner_icon = PowerHelpPopup::b_power_icon(power_image_of(icon));
    if (_banner_tween)
        _banner_tween->kill();
    _banner_shown = true;
    _banner_opacity = 0.0;
    // Emitted before the placement below, so that scene bindings have the new text and icon when
    // the banner is measured.
    emit banner_changed();
    // A banner inside the toast column moves with the whole column; one outside it is placed by
    // itself.
    if (_power_banner && _toasts && _power_banner->parentItem() == _toasts.data())
        _place_column();
    else if (_power_banner)
        keep_off_board_top_row(_power_banner, true);
    _banner_tween = Tween::create(this)
                        ->track(this, "banner_opacity", 1.0, 0.15, QEasingCurve::OutSine)
                        ->pause(0.75)
                        ->track(this, "banner_opacity", 0.0, 0.3, QEasingCurve::OutSine)
                        ->on_finished([this] {
                            _banner_shown = false;
                            emit banner_changed();
                        });
}

void MatchOverlays::show_emote_picker(const QString &target_player_id)
{
    if (_emote_picker)
        _emote_picker->open_for(target_player_id);
}

void MatchOverlays::play_emote(const QVariant &icon, const QRectF &target)
{
    // An empty icon returns before the running tween is stopped, so an emote already in flight
    // goes on.
    const QUrl url = icon_url(icon);
    if (!_emote_sprite || url.isEmpty())
        return;
    if (_emote_tween)
        _emote_tween->kill();
    QQuickItem *s = _emote_sprite;
    _emote_icon = url;
    _emote_shown = true;
    emit emote_changed();
    QQuickItem *parent = s->parentItem();
    const QSizeF screen = window() ? QSizeF(window()->width(), window()->height()) : QSizeF(width(), height());
    const QPointF centre = parent ? parent->mapFromScene(QPointF(screen.width() / 2, screen.height() / 2))
                                  : QPointF(screen.width() / 2, screen.height() / 2);
    // The target is in scene coordinates while x and y belong to the sprite's parent, so the goal
    // is mapped like the centre above.
    const QPointF goal = parent ? parent->mapFromScene(target.center()) : target.center();
    s->setTransformOrigin(QQuickItem::Center);
    // Half the size is taken off to get the top left corner. width() ignores the scale, so this
    // holds at 0.3 as well as at full size.
    s->setPosition(centre - QPointF(s->width() / 2, s->height() / 2));
    // A flight stopped midway leaves its rotation, scale and opacity behind, so all of them are
    // reset here.
    s->setRotation(0);
    s->setScale(0.3);
    s->setOpacity(1.0);
    s->setVisible(true);
    // Item rotation is in degrees: 0.12 radians times about 57.3 is a tilt of about 6.9 degrees.
    const double rad = 180.0 / M_PI;
    QEasingCurve::Type sine = QEasingCurve::OutSine;
    _emote_tween = Tween::create(this)
                       ->track(s, "scale", 1.2, 0.18, sine)
                       ->then()
                       ->track(s, "scale", 1.0, 0.1, sine)
                       ->then()
                       ->track(s, "x", goal.x() - s->width() / 2, 0.35, QEasingCurve::OutBack)
                       ->track(s, "y", goal.y() - s->height() / 2, 0.35, QEasingCurve::OutBack)
                       ->then()
                       ->track(s, "rotation", 0.12 * rad, 0.08, sine)
                       ->then()
                       ->track(s, "rotation", -0.12 * rad, 0.16, sine)
                       ->then()
                       ->track(s, "rotation", 0.0, 0.08, sine)
                       ->then()
                       ->pause(1.2)
                       ->track(s, "opacity", 0.0, 0.3, sine)
                       ->on_finished([this] {
                           // The sprite is checked again because it may be gone by the time the
                           // flight ends.
                           if (_emote_sprite)
                               _emote_sprite->setVisible(false);
                           _emote_shown = false;
                           emit emote_changed();
                       });
}

// Panels.

void MatchOverlays::show_win_loss(bool did_win, const QString &subtitle, int xp, int coins, int gems)
{
    // This and the panel calls below do nothing while their panel is missing, for instance before
    // _ready().
    if (WinLoss)
        WinLoss->show_result_simple(did_win, subtitle, xp, coins, gems);
}

void MatchOverlays::show_win_loss_full(bool did_win, const QString &subtitle, int xp, int coins, int gems,
                                       int cups_delta, int new_cups, bool leveled_up, int new_level,
                                       bool tier_changed, const QString &previous_tier_label,
                                       const QString &new_tier_label, bool is_draw)
{
    if (WinLoss)
        WinLoss->show_result(did_win, subtitle, xp, coins, gems, cups_delta, new_cups, leveled_up, new_level,
                             tier_changed, previous_tier_label, new_tier_label, is_draw);
}

void MatchOverlays::show_reward(const QVariantMap &reward)
{
    if (Reward)
        Reward->show_reward(reward);
}

void MatchOverlays::show_wait()
{
    if (Wait)
        Wait->show_waiting();
}

void MatchOverlays::show_wait_with(const QString &title, const QString &body)
{
    if (Wait)
        Wait->show_waiting(title, body);
}

void MatchOverlays::hide_wait()
{
    if (Wait)
        Wait->hide_panel();
}

void MatchOverlays::show_audio()
{
    if (AudioPanel)
        AudioPanel->open();
}

void MatchOverlays::hide_audio()
{
    if (AudioPanel)
        AudioPanel->close();
}
