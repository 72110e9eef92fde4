/*
 * Places toasts in a column and works out how far that column must rise and narrow to keep clear
 * of other things on screen. add_toast() either parks an achievement toast in _held or puts the
 * toast into the column, drops surplus plain ones and starts a frame callback. While toasts are
 * shown, on_frame() has apply_lift() recompute bottom_inset() and side_clearance() and emit
 * lift_changed when either differs. Lengths are in this item's own units, and px_ratio() converts
 * pixel heights to them.
 */
#include "shared/ui/dialogs/toast_stack.h"

#include "core/frame_ticker.h"
#include "shared/ui/design.h"
#include "shared/ui/dialogs/dialog_manager.h"
#include "shared/ui/keyboard_inset_manager.h"
#include "shared/ui/scene_hooks.h"
#include "shared/ui/scene_marks.h"
#include "shared/ui/ui_parts.h"
#include "shared/ui/ui_tree.h"

#include <QGuiApplication>
#include <QScreen>
#include <algorithm>

const QString ToastStack::CLEAR_GROUP = SceneMarks::TOAST_CLEAR;
const QString ToastStack::HOLD_GROUP = SceneMarks::TOAST_HOLD;

ToastStack::ToastStack(QQuickItem *parent) : UiControl(parent) {}

QQuickItem *ToastStack::stack() const
{
    QQuickItem *s = UiParts::require(const_cast<ToastStack *>(this), QStringLiteral("Stack"));
    // Without a Stack part, toasts become direct children of this item.
    return s ? s : const_cast<ToastStack *>(this);
}

bool ToastStack::is_achievement_toast(const QObject *toast)
{
    return SceneHooks::has(toast, "configure_earned");
}

bool ToastStack::hold_active() const
{
    const auto members = SceneMarks::members(HOLD_GROUP);
    for (QObject *m : members) {
        if (UiTree::visible_on_screen(qobject_cast<QQuickItem *>(m)))
            return true;
    }
    return false;
}

void ToastStack::add_toast(QQuickItem *toast)
{
    if (!toast)
        return;
    if (is_achievement_toast(toast) && hold_active()) {
        // Kept (and owned) here until the hold ends.
        toast->setParent(this);
        // The column does not get the toast here; on_frame() passes it to add_toast() again once
        // hold_active() turns false.
        _held.append(toast);
        ensure_frame();
        return;
    }
    QQuickItem *column = stack();
    toast->setParent(column);
    toast->setParentItem(column);

    QList<QQuickItem *> plain;
    for (QQuickItem *t : toasts()) {
        if (!is_achievement_toast(t))
            plain.append(t);
    }
    // New children go to the end of childItems(), so the front is the oldest: a fourth plain toast
    // removes the first. Achievement toasts are not counted.
    while (plain.size() > MAX_TOASTS)
        UiTree::remove_item(plain.takeFirst());

    apply_lift();
    ensure_frame();
}

QList<QQuickItem *> ToastStack::toasts() const
{
    QList<QQuickItem *> out;
    const auto children = stack()->childItems();
    for (QQuickItem *c : children) {
        if (!UiTree::is_removing(c))
            out.append(c);
    }
    return out;
}

QList<QQuickItem *> ToastStack::held() const
{
    QList<QQuickItem *> out;
    for (const auto &p : _held) {
        if (p)
            out.append(p.data());
    }
    return out;
}

void ToastStack::ensure_frame()
{
    if (_frame_id)
        return;
    _frame_id = FrameTicker::Instance()->add(this, [this](double) { on_frame(); });
    FrameTicker::Instance()->wake();
}

void ToastStack::on_frame()
{
    if (!_held.isEmpty() && !hold_active()) {
        // _held is emptied first because add_toast() appends to it again if a hold has come back
        // meanwhile.
        const auto held = std::exchange(_held, {});
        for (const auto &t : held) {
            if (t)
                add_toast(t.data());
        }
    }
    if (toasts().isEmpty()) {
        if (_held.isEmpty()) {
            // The callback is dropped only when nothing is shown or held; the zeroed id lets
            // ensure_frame() register anew.
            FrameTicker::Instance()->remove(_frame_id);
            _frame_id = 0;
        }
        return;
    }
    FrameTicker::Instance()->wake();
    apply_lift();
}

void ToastStack::apply_lift()
{
    const double inset = bottom_inset();
    const double side = side_clearance();
    // qFuzzyCompare does not work against zero, hence the 1.0 added on both sides. _lift_set lets
    // the first result through even when both values are 0.
    if (_lift_set && qFuzzyCompare(_lift + 1.0, inset + 1.0) && qFuzzyCompare(_side_inset + 1.0, side + 1.0))
        return;
    _lift = inset;
    _side_inset = side;
    _lift_set = true;
    emit lift_changed();
}

double ToastStack::visible_width() const
{
    if (width() > 0)
        return width();
    return window() ? window()->width() : 0.0;
}

double ToastStack::visible_height() const
{
    if (height() > 0)
        return height();
    return window() ? window()->height() : 0.0;
}

double ToastStack::px_ratio() const
{
    const double vis = visible_height();
    const double win = window() ? window()->height() : 0.0;
    // A height of 1600 in a window of 800 gives 2, so a keyboard of 300 px counts as 600. Without
    // a window the ratio is 0, and bottom_inset() then sees no keyboard.
    return (vis > 0 && win > 0) ? vis / win : 0.0;
}

double ToastStack::system_bar_height() const
{
#if defined(Q_OS_ANDROID) || defined(Q_OS_IOS)
    if (QScreen *screen = window() ? window()->screen() : QGuiApplication::primaryScreen()) {
        const double bar = screen->geometry().bottom() - screen->availableGeometry().bottom();
        return std::max(0.0, bar) * px_ratio();
    }
#endif
    return 0.0;
}

double ToastStack::bottom_inset() const
{
    const double vis_h = visible_height();
    const double kb = std::max<double>(KeyboardInsetManager::simulated_height_px,
                                       KeyboardInsetManager::platform_keyboard_height()) *
                      px_ratio();
    if (kb <= 0)
        return std::max(BOTTOM_MARGIN + system_bar_height(), clearance());
    // With vis_h 1000 and kb 400 the edge is 600. An edited field whose top is at 500 moves it up
    // to 500, and the inset is 1000 - 500 + 28 = 528, under the cap of 800.
    double edge = vis_h - kb;
    QQuickItem *focus = window() ? window()->activeFocusItem() : nullptr;
    if (UiTree::visible_on_screen(focus) && KeyboardInsetManager::_is_editable_text_input(focus))
        edge = std::min(edge, UiTree::rect_in(focus, this).top());
    return std::min(vis_h - edge + KEYBOARD_GAP, MAX_LIFT_FRAC * vis_h);
}

bool ToastStack::dialog_up() const
{
    DialogManager *dm = DialogManager::Instance();
    QQuickItem *overlay = dm ? dm->Overlay() : nullptr;
    if (!overlay)
        return false;
    const auto children = overlay->childItems();
    return std::any_of(children.begin(), children.end(), [](QQuickItem *c) {
        return c->isVisible() && !UiTree::is_removing(c);
    });
}

QList<QRectF> ToastStack::marked_rects() const
{
    QList<QRectF> out;
    // While a dialog is up no mark counts, so both clearances come out as 0.
    if (dialog_up())
        return out;
    const auto members = SceneMarks::members(CLEAR_GROUP);
    for (QObject *m : members) {
        auto *item = qobject_cast<QQuickItem *>(m);
        if (UiTree::visible_on_screen(item) && item->window() == window())
            out.append(UiTree::rect_in(item, this));
    }
    return out;
}

double ToastStack::side_clearance() const
{
    const double vis_w = visible_width();
    const double vis_h = visible_height();
    const double full = std::min(vis_w - 2.0 * Design::SPACE_XL, MAX_WIDTH);
    const double left = (vis_w - full) / 2.0, right = (vis_w + full) / 2.0;
    double inset = 0.0;
    for (const QRectF &r : marked_rects()) {
        // Only what reaches the lower band the column rises through and is too tall to
        // rise above; the column passes beside it when it stands at a side.
        if (r.right() <= left || r.left() >= right || r.bottom() <= (1.0 - CLEAR_MAX_FRAC) * vis_h ||
            vis_h - r.top() + CLEAR_GAP <= CLEAR_MAX_FRAC * vis_h)
            continue;
        // In a 1600 x 1000 area with full at 640, the column spans 480 to 1120. A control from x
        // 400 to 500 and y 300 to 900 overlaps it and would need a lift of 716, over the limit of
        // 450. It needs an inset of 500 + 16 = 516, which leaves 568 and is accepted; below 300 it
        // would be ignored.
        const double needed = r.center().x() < vis_w / 2.0 ? r.right() + CLEAR_GAP : vis_w - r.left() + CLEAR_GAP;
        if (vis_w - 2.0 * needed >= MIN_NARROWED_WIDTH)
            inset = std::max(inset, needed);
    }
    return inset > Design::SPACE_XL ? inset : 0.0;
}

double ToastStack::clearance() const
{
    const double vis_w = visible_width();
    const double vis_h = visible_height();
    // The column's span once narrowed (the column follows side_inset a frame later).
    const double inset = std::max<double>(Design::SPACE_XL, side_clearance());
    const double width = std::min(vis_w - 2.0 * inset, MAX_WIDTH);
    const double left = (vis_w - width) / 2.0, right = (vis_w + width) / 2.0;
    double best = 0.0;
    for (const QRectF &r : marked_rects()) {
        if (r.right() <= left || r.left() >= right)
            continue;
        // The same control no longer overlaps here, as the narrowed column starts at 516. One
        // across the middle with its top at 900 needs 1000 - 900 + 16 = 116. Needs above 45% of
        // the height are dropped, not capped.
        const double needed = vis_h - r.top() + CLEAR_GAP;
        if (needed > 0 && needed <= CLEAR_MAX_FRAC * vis_h)
            best = std::max(best, needed);
    }
    return best;
}
