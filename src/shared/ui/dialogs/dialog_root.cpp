/*
 * Closes a dialog by fading it out and then removing it from the tree. handle_back() and the
 * Escape key both end in close(), but only while _dismissable is set; a direct close() ignores
 * that flag. _closing is never reset, so a dialog that began closing cannot be reopened.
 */
#include "shared/ui/dialogs/dialog_root.h"

#include "shared/ui/ui_parts.h"
#include "shared/ui/ui_tree.h"
#include "shared/ui/tween.h"

#include <QKeyEvent>

DialogRoot::DialogRoot(QQuickItem *parent) : UiControl(parent)
{
    setFlag(ItemIsFocusScope, true);
    setActiveFocusOnTab(false);
}

void DialogRoot::set_dismissable(bool on)
{
    if (on == _dismissable)
        return;
    _dismissable = on;
    emit dismissable_changed();
}

void DialogRoot::handle_back()
{
    if (_dismissable)
        close();
}

void DialogRoot::close()
{
    if (_closing)
        return;
    // Set before the fade starts, so a second close() within those 0.15 s neither starts another
    // tween nor removes the item twice.
    _closing = true;
    emit closing_changed();
    Tween::create(this)->track(this, "opacity", 0.0, FADE_SECONDS)->on_finished([this] { UiTree::remove_item(this); });
}

void DialogRoot::keyPressEvent(QKeyEvent *event)
{
    if (event->key() == Qt::Key_Escape) {
        event->accept();
        if (_dismissable)
            close();
        return;
    }
    QQuickItem::keyPressEvent(event);
}

QQuickItem *DialogRoot::part(const char *name) const
{
    return UiParts::require(const_cast<DialogRoot *>(this), QString::fromLatin1(name));
}

bool DialogRoot::wire_clicked(const char *name, std::function<void()> fn)
{
    return UiParts::on_click(part(name), this, std::move(fn));
}
