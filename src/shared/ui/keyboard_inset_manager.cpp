/*
 * Each ticker frame, process() turns the keyboard height into a target shift for the focused
 * field's form, ease() moves the current shift towards it and apply() writes it to the form.
 * adopt() records the form's resting geometry before the first move, and apply() and restore()
 * both work from that record, so repeated frames do not add up errors. Without a keyboard, an
 * editable field or a usable form, relax() eases the shift to zero and ends in restore(). One form
 * is held at a time, and restore() must run before another is adopted.
 */
#include "shared/ui/keyboard_inset_manager.h"

#include "core/frame_ticker.h"
#include "shared/ui/scene_hooks.h"
#include "shared/ui/scene_marks.h"
#include "shared/ui/ui_tree.h"

#include <QGuiApplication>
#include <QInputMethod>
#include <QKeyEvent>
#include <QQmlEngine>
#include <QQmlProperty>
#include <algorithm>
#include <cmath>

const QString KeyboardInsetManager::KB_AVOID_ROOT = SceneMarks::KB_AVOID_ROOT;
const QString KeyboardInsetManager::KB_FIT_META = SceneMarks::KB_FIT;

namespace {

bool is_layout_container(const QQuickItem *item)
{
    return item && (item->inherits("QQuickLayout") || item->inherits("QQuickBasePositioner"));
}

bool is_password_field(const QQuickItem *field)
{
    if (!field || !field->inherits("QQuickTextInput"))
        return false;
    const int echo = field->property("echoMode").toInt();
    const int hints = field->property("inputMethodHints").toInt();
    // Echo mode 0 is Normal, so any masked or hidden echo counts as a password, and so does a
    // normal field with the hidden-text hint.
    return echo != 0 || (hints & Qt::ImhHiddenText);
}

QObject *anchors_of(QQuickItem *item)
{
    return item ? item->property("anchors").value<QObject *>() : nullptr;
}

bool is_filled(QQuickItem *item)
{
    QObject *anchors = anchors_of(item);
    return anchors && anchors->property("fill").value<QQuickItem *>() != nullptr;
}
} // namespace

KeyboardInsetManager::KeyboardInsetManager(QObject *parent) : QObject(parent)
{
    FrameTicker::Instance()->add(this, [this](double delta) { process(delta); });
    // The frame ticker sleeps while idle: a keyboard that comes or goes wakes it.
    if (QInputMethod *im = QGuiApplication::inputMethod()) {
        connect(im, &QInputMethod::visibleChanged, this, [] { FrameTicker::Instance()->wake(); });
        connect(im, &QInputMethod::keyboardRectangleChanged, this, [] { FrameTicker::Instance()->wake(); });
    }
}

KeyboardInsetManager *KeyboardInsetManager::create(QQmlEngine *, QJSEngine *)
{
    if (!Instance())
        (new KeyboardInsetManager(QCoreApplication::instance()))->become_instance();
    // The QML engine may delete an object it owns; this one belongs to the application and
    // outlives any engine's interest in it.
    QQmlEngine::setObjectOwnership(Instance(), QQmlEngine::CppOwnership);
    return Instance();
}

KeyboardInsetManager *KeyboardInsetManager::start(QQuickWindow *window)
{
    KeyboardInsetManager *m = create(nullptr, nullptr);
    if (m->_window != window) {
        m->restore();
        if (m->_window)
            m->_window->removeEventFilter(m);
        m->_window = window;
        if (window)
            window->installEventFilter(m);
    }
    return m;
}

void KeyboardInsetManager::stop()
{
    KeyboardInsetManager *m = Instance();
    if (!m)
        return;
    m->restore();
    if (m->_window)
        m->_window->removeEventFilter(m);
    m->_window = nullptr;
}

bool KeyboardInsetManager::_is_editable_text_input(QObject *control)
{
    if (!control)
        return false;
    if (!control->inherits("QQuickTextInput") && !control->inherits("QQuickTextEdit"))
        return false;
    return !control->property("readOnly").toBool();
}

bool KeyboardInsetManager::has_virtual_keyboard()
{
#if defined(Q_OS_ANDROID) || defined(Q_OS_IOS)
    return true;
#else
    return false;
#endif
}

double KeyboardInsetManager::platform_keyboard_height()
{
    if (!has_virtual_keyboard())
        return 0.0;
    QInputMethod *im = QGuiApplication::inputMethod();
    if (!im || !im->isVisible())
        return 0.0;
    return std::max(0.0, im->keyboardRectangle().height());
}

QQuickItem *KeyboardInsetManager::resolve_root(QQuickItem *field) const
{
    for (QQuickItem *it = field; it && !UiTree::is_layer(it); it = it->parentItem()) {
        if (SceneMarks::in_group(it, KB_AVOID_ROOT)) {
            // A layout would put a moved child straight back.
            if (is_layout_container(it->parentItem()))
                return nullptr;
            return it;
        }
    }
    // With no marked root, the form is the outermost ancestor below the layer. A field directly
    // under a layer has none, so the result is null and process() relaxes.
    QQuickItem *top = nullptr;
    for (QQuickItem *it = field->parentItem(); it && !UiTree::is_layer(it); it = it->parentItem())
        top = it;
    return top;
}

void KeyboardInsetManager::adopt(QQuickItem *root)
{
    _root = root;
    // Kept apart from the QPointer, which turns null when the root is destroyed: true with a null
    // _root means the form died while it was held.
    _has_root = true;
    _rest_y = root->y();
    _rest_bottom = root->height();
    _by_margins = is_filled(root);
    if (_by_margins) {
        QObject *anchors = anchors_of(root);
        _rest_top_margin = anchors->property("topMargin").toDouble();
        _rest_bottom_margin = anchors->property("bottomMargin").toDouble();
    }
    _shift = 0.0;
    const QVariant fit = SceneMarks::meta(root, KB_FIT_META);
    // Only a real boolean true selects fit mode; a missing mark, a number or a string leaves move
    // mode.
    _fit = fit.metaType().id() == QMetaType::Bool && fit.toBool();
    if (_fit)
        // by-name: a screen that asks to be fitted answers the fit hook by its name.
        SceneHooks::call(root, KB_FIT_HOOK, {true});
}

void KeyboardInsetManager::forget()
{
    _root = nullptr;
    _has_root = false;
    _shift = 0.0;
    _target = 0.0;
    _fit = false;
}

void KeyboardInsetManager::restore()
{
    if (!_has_root)
        return;
    if (QQuickItem *root = _root) {
        if (_by_margins) {
            // The inset moves the registered screen item itself: its anchor margins are
            // where a laid-out screen's place is kept.
            QObject *anchors = anchors_of(root);
            anchors->setProperty("topMargin", _rest_top_margin);
            anchors->setProperty("bottomMargin", _rest_bottom_margin);
        } else if (_fit) {
            root->setHeight(_rest_bottom);
        } else {
            root->setY(_rest_y);
        }
        if (_fit)
            // by-name: the fit hook, as above.
            SceneHooks::call(root, KB_FIT_HOOK, {false});
    }
    forget();
}

void KeyboardInsetManager::apply()
{
    QQuickItem *root = _root;
    if (!root)
        return;
    if (_by_margins) {
        // Fit: the bottom edge comes up. Move: both edges go up together.
        // As in restore(): the screen item's own anchor margins move it.
        QObject *anchors = anchors_of(root);
        // In move mode a shift of 100 on zero margins gives top -100 and bottom 100, so the form
        // keeps its height.
        if (!_fit)
            anchors->setProperty("topMargin", _rest_top_margin - _shift);
        anchors->setProperty("bottomMargin", _rest_bottom_margin + _shift);
    } else if (_fit) {
        root->setHeight(std::max(0.0, _rest_bottom - _shift));
    } else {
        root->setY(_rest_y - _shift);
    }
}

void KeyboardInsetManager::ease(double delta)
{
    // The factor follows the frame time, so the pace does not depend on the frame rate: at 1/60 s
    // it is 1 - exp(-0.3), about 0.26, and a gap of 100 closes by 26 in that frame. The last half
    // unit is snapped, because the curve alone only approaches its target.
    double next = _shift + (_target - _shift) * (1.0 - std::exp(-SPEED * delta));
    if (std::abs(next - _target) <= 0.5)
        next = _target;
    _shift = next;
}

void KeyboardInsetManager::relax(double delta)
{
    _target = 0.0;
    if (!_has_root)
        return;
    if (!_root) {
        forget();
        return;
    }
    ease(delta);
    if (_shift <= 0.5) {
        restore();
        emit inset_changed(0.0);
        return;
    }
    apply();
    emit inset_changed(_shift);
}

void KeyboardInsetManager::process(double delta)
{
    if (_has_root && !_root)
        forget();
    // Frames while a keyboard is up or a shift is still easing back.
    if (_has_root || has_virtual_keyboard() || simulated_height_px > 0)
        FrameTicker::Instance()->wake();
    if (!has_virtual_keyboard() && simulated_height_px <= 0) {
        relax(delta);
        return;
    }
    const double kb = std::max(platform_keyboard_height(), double(simulated_height_px));
    QQuickItem *field = _window ? _window->activeFocusItem() : nullptr;
    if (kb <= 0 || !field || !_is_editable_text_input(field)) {
        relax(delta);
        return;
    }
    QQuickItem *root = resolve_root(field);
    if (!root) {
        relax(delta);
        return;
    }
    // When focus moves to another form, the old one jumps back to rest at once. Only then is the
    // new one recorded, since both use the same rest fields and restore() clears the held root.
    if (root != _root || !_has_root) {
        restore();
        adopt(root);
    }

    // Work in the coordinates of the root's parent, where the shift is applied.
    QQuickItem *ref = root->parentItem();
    const QRectF visible = UiTree::rect_in(_window->contentItem(), ref);
    const double vis_h = visible.height();
    const double win_h = _window->height();
    // The keyboard height is in window pixels, the shift in the parent's units. With a window 1600
    // high that measures 800 in the parent, the ratio is 0.5, so a 600 pixel keyboard covers 300
    // units and the free area ends at 500 when visible starts at 0.
    const double ratio = win_h > 0 ? vis_h / win_h : 1.0;
    const double available_bottom = visible.top() + vis_h - kb * ratio;
    const double max_shift = MAX_SHIFT_FRAC * vis_h;

    double want;
    if (_fit) {
        // The measured rect already contains the shift applied so far; adding it back gives the
        // resting bottom. Without this the target would shrink as the form rises. The field's
        // bottom below is treated the same way.
        const double root_bottom = UiTree::rect_in(root, ref).bottom() + _shift;
        want = root_bottom - available_bottom;
    } else {
        double field_bottom = UiTree::rect_in(field, ref).bottom() + _shift;
        if (is_password_field(field))
            field_bottom += PASSWORD_EXTRA_FRAC * vis_h;
        // Continuing the numbers above, a plain field ending at 700 wants 700 + 24 - 500 = 224,
        // below the cap of 0.6 * 800 = 480. A field already clear of the keyboard gives a negative
        // value, which becomes 0.
        want = field_bottom + MARGIN_PX - available_bottom;
    }
    // The inner max keeps the upper bound from going below the lower one, which std::clamp
    // requires.
    _target = std::clamp(want, 0.0, std::max(0.0, max_shift));
    ease(delta);
    apply();
    emit inset_changed(_shift);
}

bool KeyboardInsetManager::eventFilter(QObject *watched, QEvent *event)
{
#ifdef TORVA_DEBUG_BUILD
    if (event->type() == QEvent::KeyPress) {
        auto *key = static_cast<QKeyEvent *>(event);
        // F8 toggles: in a window 1000 high the first press simulates 450 pixels, the next sets 0.
        // Auto-repeat is ignored so a held key does not flicker between the two.
        if (key->key() == Qt::Key_F8 && !key->isAutoRepeat()) {
            const int h = _window ? _window->height() : 0;
            simulated_height_px = simulated_height_px > 0 ? 0 : int(std::floor(h * 0.45));
            FrameTicker::Instance()->wake();
            qInfo("KeyboardInsetManager: simulated keyboard %d px", simulated_height_px);
            return true;
        }
    }
#endif
    return QObject::eventFilter(watched, event);
}
