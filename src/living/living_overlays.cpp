/*
 * Shows match notices one at a time through a queue and two timers. toast() builds a hidden line
 * and queues it, show_next() makes the oldest live one current, and frame() drives its opacity
 * until end_line() drops it and calls show_next() again. The power banner borrows the same current
 * slot and timers, so banner_is_current() is asked before opacity is changed or a line is removed.
 * The ticks behind all this start in _ready().
 */
#include "living/living_overlays.h"

#include "core/frame_ticker.h"
#include "match/overlays/rules_popup.h"
#include "match/powers/buy_power_popup.h"
#include "match/powers/power_help_popup.h"
#include "match/powers/power_pickup_picker.h"
#include "shared/ui/dialogs/toast.h"
#include "shared/ui/dialogs/ui_modal.h"
#include "shared/ui/scene_registry.h"
#include "shared/ui/tween.h"
#include "shared/ui/ui_tree.h"

#include <QQmlComponent>
#include <QQmlContext>
#include <QQmlEngine>

namespace {

const char *const MODULE_BASE = "qrc:/qt/qml/Torva/Living/";

bool shown(const QQuickItem *item)
{
    return item && item->isVisible();
}

} // namespace

bool LivingOverlays::close_popup(QQuickItem *c)
{
    if (auto *p = qobject_cast<RulesPopup *>(c))
        p->close();
    else if (auto *b = qobject_cast<BuyPowerPopup *>(c))
        b->close();
    else if (auto *h = qobject_cast<PowerHelpPopup *>(c))
        h->close();
    else if (auto *k = qobject_cast<PowerPickupPicker *>(c))
        k->close();
    else if (auto *m = qobject_cast<UIModal *>(c))
        m->close();
    else
        return false;
    return true;
}

void LivingOverlays::register_scenes()
{
    static const bool done = [] {
        SceneRegistry::add(LINE, QUrl(QString::fromLatin1(MODULE_BASE) + QStringLiteral("LivingToast.qml")));
        return true;
    }();
    Q_UNUSED(done);
}

LivingOverlays::LivingOverlays(QQuickItem *parent) : MatchOverlays(parent)
{
    register_scenes();
}

LivingOverlays::~LivingOverlays()
{
    if (_tick_id)
        FrameTicker::Instance()->remove(_tick_id);
}

void LivingOverlays::_ready()
{
    MatchOverlays::_ready();
    // place() adds its offsets to this point instead of to the column's current position, so
    // repeated calls do not drift.
    if (_toasts)
        _home = _toasts->position();
    _tick_id = FrameTicker::Instance()->add(this, [this](double dt) { frame(dt); });
}

QString LivingOverlays::message_of(QQuickItem *line)
{
    auto *t = qobject_cast<Toast *>(line);
    return t ? t->message() : QString();
}

QList<QQuickItem *> LivingOverlays::waiting() const
{
    QList<QQuickItem *> out;
    for (const QPointer<QQuickItem> &q : _queue)
        if (q && !UiTree::is_removing(q))
            out << q;
    return out;
}

bool LivingOverlays::line_alive() const
{
    return _line && !UiTree::is_removing(_line);
}

// ---- notices

QQuickItem *LivingOverlays::toast(const QString &message, int type)
{
    if (!_closed) {
        // Pulling _shown back to at most 0.15 keeps the line opaque and restarts its stay: at 2.0
        // s it becomes 0.15, leaving 2.65 s if nothing waits. A line still fading in at 0.05 keeps
        // 0.05, so its opacity does not jump. The new type is not applied.
        if (line_alive() && !banner_is_current() && message_of(_line) == message) {
            // The same text again: its line holds afresh.
            _shown = std::min(_shown, FADE_SEC);
            _out = -1;
            return _line;
        }
        for (QQuickItem *w : waiting())
            if (message_of(w) == message)
                return w;
    }
    QQmlEngine *engine = qmlEngine(this);
    const QUrl url = SceneRegistry::url(LINE);
    if (!engine || !SceneRegistry::url_exists(url)) {
        qWarning("LivingOverlays: the notice line scene is not available");
        return nullptr;
    }
    QQmlComponent component(engine, url, QQmlComponent::PreferSynchronous);
    auto *line = qobject_cast<QQuickItem *>(component.create(qmlContext(this)));
    if (!line) {
        qWarning("LivingOverlays: cannot make a notice line: %s", qPrintable(component.errorString()));
        return nullptr;
    }
    QQmlEngine::setObjectOwnership(line, QQmlEngine::CppOwnership);
    if (auto *t = qobject_cast<Toast *>(line))
        t->configure(message, type);
    line->setVisible(false);
    QQuickItem *column = _toasts ? _toasts.data() : static_cast<QQuickItem *>(this);
    line->setParent(column);
    line->setParentItem(column);
    // After closing, the caller still gets a non-null line, but it goes straight to removal
    // without entering the queue.
    if (_closed) {
        UiTree::remove_item(line);
        return line;
    }
    _queue.append(line);
    QList<QQuickItem *> w = waiting();
    while (w.size() > MAX_TOASTS) {
        QQuickItem *oldest = w.takeFirst();
        _queue.removeAll(oldest);
        UiTree::remove_item(oldest);
    }
    if (!line_alive())
        show_next();
    FrameTicker::Instance()->wake();
    return line;
}

void LivingOverlays::show_next()
{
    _line = nullptr;
    while (!_queue.isEmpty() && !_line) {
        QPointer<QQuickItem> next = _queue.takeFirst();
        if (next && !UiTree::is_removing(next))
            _line = next;
    }
    if (!_line)
        return;
    _line->setOpacity(0);
    _line->setVisible(true);
    _shown = 0;
    _out = -1;
    FrameTicker::Instance()->wake();
}

void LivingOverlays::end_line()
{
    // The banner is a reused item and is just hidden, while a notice line is removed for good. The
    // test needs _line, so it comes before the reset.
    if (banner_is_current()) {
        if (_banner_tween)
            _banner_tween->kill();
        set_banner_shown(false);
    } else if (_line) {
        UiTree::remove_item(_line);
    }
    _line = nullptr;
    show_next();
}

void LivingOverlays::show_power_banner(const QString &name, const QVariant &icon, const QColor &tint)
{
    if (_closed)
        return;
    // The interrupted line is remembered before _line is taken over. Shown for 0.6 s, it goes back
    // to the front of the queue and later starts again from zero; shown for 1.4 s or already
    // fading out, it counts as read and is removed. A banner that is already current just has its
    // time restarted.
    QPointer<QQuickItem> cut = line_alive() && !banner_is_current() ? _line : nullptr;
    const bool stayed = _shown >= QUEUE_SEC || _out >= 0;
    MatchOverlays::show_power_banner(name, icon, tint);
    // The layer times the banner itself, as a line.
    if (_banner_tween)
        _banner_tween->kill();
    set_banner_opacity(0);
    if (cut) {
        cut->setVisible(false);
        if (stayed)
            UiTree::remove_item(cut);
        else
            _queue.prepend(cut);
    }
    _line = _power_banner;
    _shown = 0;
    _out = -1;
    FrameTicker::Instance()->wake();
}

void LivingOverlays::close_messages()
{
    _closed = true;
    for (QQuickItem *w : waiting())
        UiTree::remove_item(w);
    _queue.clear();
    for (QQuickItem *t : toasts())
        UiTree::remove_item(t);
    if (_banner_tween)
        _banner_tween->kill();
    set_banner_shown(false);
    _line = nullptr;
}

void LivingOverlays::close_added_popups(MatchOverlays *layer)
{
    if (!layer)
        return;
    // childItems() returns a copy, so a popup leaving the layer while it closes does not upset the
    // loop.
    for (QQuickItem *c : layer->childItems()) {
        if (layer->is_scene_child(c) || !c->isVisible() || UiTree::is_removing(c))
            continue;
        close_popup(c);
    }
}

void LivingOverlays::close_panels()
{
    close_added_popups(this);
    if (shown(AudioPanel))
        AudioPanel->handle_back();
    if (shown(_emote_picker))
        _emote_picker->close();
    // toggle() would open a closed chat or menu, hence the check first.
    if (Chat && Chat->is_open())
        Chat->toggle();
    if (Menu && Menu->is_open())
        Menu->toggle();
}

// ---- every frame

void LivingOverlays::frame(double dt)
{
    if (!window())
        return;
    if (!line_alive())
        show_next();
    if (line_alive()) {
        const bool banner = banner_is_current();
        // _out below zero means the line is still staying; from zero on it counts the fade, so
        // 0.03 s gives an opacity of 0.8.
        if (_out >= 0) {
            _out += dt;
            const double o = std::clamp(1 - _out / FADE_SEC, 0.0, 1.0);
            if (banner)
                set_banner_opacity(o);
            else
                _line->setOpacity(o);
            if (_out >= FADE_SEC)
                end_line();
        } else {
            _shown += dt;
            const double o = std::min(_shown / FADE_SEC, 1.0);
            if (banner)
                set_banner_opacity(o);
            else
                _line->setOpacity(o);
            // The stay is worked out anew each frame: if a second notice arrives when the first
            // has stood alone for 2.0 s, the limit drops from 2.8 to 1.4 and the fade starts at
            // once.
            const double stay = banner ? BANNER_SEC : waiting().isEmpty() ? ALONE_SEC : QUEUE_SEC;
            if (_shown >= stay)
                _out = 0;
        }
    }
    beside_bar();
    // An existing hint bar keeps the ticks coming even without notices, because beside_bar()
    // follows its visibility by polling.
    if (line_alive() || !waiting().isEmpty() || (host() && host()->power_hint_bar()))
        FrameTicker::Instance()->wake();
}

void LivingOverlays::beside_bar()
{
    MatchOverlaysHost *h = host();
    LudoPowerHintBar *bar = h ? h->power_hint_bar() : nullptr;
    if (!bar)
        return;
    // A line too wide for the room beside the bar ends without a fade. Its successor is measured
    // on the next frame, and the bar's texts below are hidden according to that successor.
    if (line_alive() && bar->isVisible() && _line->implicitWidth() > AimRoom)
        end_line();
    place();
    bar->set_texts_hidden(line_alive());
}

void LivingOverlays::place()
{
    if (!_toasts)
        return;
    MatchOverlaysHost *h = host();
    LudoPowerHintBar *bar = h ? h->power_hint_bar() : nullptr;
    // With home at (500, 60), a visible bar gives x 413 and a visible top banner gives y 28.
    const double x = _home.x() + (shown(bar) ? AimShift : 0.0);
    const double y = _home.y() - (shown(_top_banner) ? OVER_BAR : 0.0);
    _toasts->setPosition(QPointF(x, y));
}

QCoro::Task<> LivingOverlays::_place_column()
{
    place();
    co_return;
}

void LivingOverlays::_on_top_banner_toggled()
{
    place();
}

QCoro::Task<> LivingOverlays::_open_pause_menu()
{
    MatchOverlaysHost *h = host();
    LudoPowerHintBar *bar = h ? h->power_hint_bar() : nullptr;
    if (shown(bar)) {
        emit bar->cancel_pressed();
        co_return;
    }
    co_await MatchOverlays::_open_pause_menu();
}
