/*
 * Gives a dialog its focus scope, its ways of closing and its access to named parts. Escape and
 * handle_back() respect the dismissable flag, while close() itself does not; it fades the item out
 * and then removes it, once, however often it is called.
 */
#include "shared/ui/dialogs/dialog_base.h"

#include "shared/ui/ui_parts.h"
#include "shared/ui/ui_tree.h"
#include "shared/ui/tween.h"

#include <QKeyEvent>

DialogBase::DialogBase(QQuickItem *parent) : QQuickItem(parent)
{
    setFlag(ItemIsFocusScope, true);
    setActiveFocusOnTab(false);
}

void DialogBase::set_dismissable(bool on)
{
    if (on == _dismissable)
        return;
    _dismissable = on;
    emit dismissable_changed();
}

void DialogBase::handle_back()
{
    if (_dismissable)
        close();
}

void DialogBase::close()
{
    if (_closing)
        return;
    _closing = true;
    emit closing_changed();
    Tween::create(this)->track(this, "opacity", 0.0, FADE_SECONDS)->on_finished([this] { UiTree::remove_item(this); });
}

void DialogBase::keyPressEvent(QKeyEvent *event)
{
    if (event->key() == Qt::Key_Escape) {
        // Escape is swallowed even when the dialog can't be dismissed, so it doesn't travel on to
        // parent items.
        event->accept();
        if (_dismissable)
            close();
        return;
    }
    QQuickItem::keyPressEvent(event);
}

QQuickItem *DialogBase::part(const char *name) const
{
    return UiParts::require(const_cast<DialogBase *>(this), QString::fromLatin1(name));
}

bool DialogBase::wire_clicked(const char *name, const char *member)
{
    return UiParts::connect_click(part(name), this, member);
}
