/*
 * Runs a modal whose parts are reached by name and through Qt's meta-object system, so the scrim
 * and title bar need no particular C++ class. set_up() does the one-time work once the item is
 * both complete and in a window: panel width, connections, title, entry motion and focus. Title
 * and variant set earlier are stored, but only the title is applied at set-up. close() leads
 * through the exit motion to closed and then to removal.
 */
#include "shared/ui/dialogs/ui_modal_controller.h"

#include "shared/ui/design.h"
#include "shared/ui/scene_hooks.h"
#include "shared/ui/ui_parts.h"
#include "shared/ui/ui_tree.h"
#include "shared/ui/ui_motion.h"

#include <QKeyEvent>
#include <algorithm>

UIModalController::UIModalController(QQuickItem *parent) : QQuickItem(parent)
{
    setFlag(ItemIsFocusScope, true);
}

QQuickItem *UIModalController::part(const char *name) const
{
    return UiParts::require(const_cast<UIModalController *>(this), QString::fromLatin1(name));
}

void UIModalController::componentComplete()
{
    QQuickItem::componentComplete();
    // If the item completes without a window, itemChange() calls set_up() when one arrives.
    if (window())
        set_up();
}

void UIModalController::itemChange(ItemChange change, const ItemChangeData &data)
{
    QQuickItem::itemChange(change, data);
    if (change == ItemSceneChange && data.window && isComponentComplete())
        set_up();
}

void UIModalController::set_up()
{
    // Moving to another window reports a scene change again; without this guard the signals would
    // be connected twice.
    if (_ready)
        return;
    _ready = true;
    QQuickItem *panel = part("Panel");
    if (panel)
        panel->setWidth(std::max(_min_width, panel->implicitWidth()));
    if (QQuickItem *scrim = part("Scrim"))
        connect(scrim, SIGNAL(dismissed()), this, SLOT(close()));
    if (QQuickItem *bar = part("TitleBar")) {
        // A string-based connect to a signal that does not exist fails with a runtime warning, so
        // a title bar without a close button signal is left unconnected.
        if (bar->metaObject()->indexOfSignal("close_requested()") >= 0)
            connect(bar, SIGNAL(close_requested()), this, SLOT(close()));
    }
    show_title();
    UIMotion::pop_in(panel);
    forceActiveFocus();
}

void UIModalController::show_title()
{
    if (QQuickItem *bar = part("TitleBar"))
        SceneHooks::call(bar, "set_title", {_title});
}

void UIModalController::set_title(const QString &title)
{
    if (title == _title)
        return;
    _title = title;
    if (_ready)
        show_title();
    emit title_changed();
}

void UIModalController::set_min_width(double w)
{
    if (qFuzzyCompare(w, _min_width))
        return;
    _min_width = w;
    emit min_width_changed();
}

void UIModalController::set_variant(const QString &variant)
{
    if (variant == _variant)
        return;
    _variant = variant;
    // At set-up the panel keeps the box its scene gives it.
    if (_ready) {
        if (QQuickItem *panel = part("Panel")) {
            // "frame" picks the frame box; every other value, unknown ones included, falls back to
            // the card box.
            const QString box = variant == QLatin1String("frame") ? QStringLiteral("b_panel_frame")
                                                                  : QStringLiteral("b_panel_card");
            panel->setProperty("box_style", QVariant::fromValue(Design::stylebox(box)));
        }
    }
    emit variant_changed();
}

void UIModalController::close()
{
    if (_closing)
        return;
    _closing = true;
    // The exit motion can outlive the modal, so the callback holds a QPointer in place of a bare
    // this.
    QPointer<UIModalController> self(this);
    UIMotion::pop_out(part("Panel"), [self] {
        if (!self)
            return;
        // Emitted before removal, so directly connected handlers still find the modal in the tree.
        // Should one delete it, remove_item() gets null and returns.
        emit self->closed();
        UiTree::remove_item(self);
    });
}

void UIModalController::add_content(QQuickItem *control)
{
    if (QQuickItem *box = content(); box && control) {
        control->setParent(box);
        control->setParentItem(box);
    }
}

void UIModalController::add_button(QQuickItem *button)
{
    if (QQuickItem *row = button_row(); row && button) {
        button->setParent(row);
        button->setParentItem(row);
    }
}

void UIModalController::keyPressEvent(QKeyEvent *event)
{
    if (event->key() == Qt::Key_Escape) {
        event->accept();
        close();
        return;
    }
    QQuickItem::keyPressEvent(event);
}
