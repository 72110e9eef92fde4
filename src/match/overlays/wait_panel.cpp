/*
 * Holds the title and body of a waiting card and shows or hides it; the setters signal just on a
 * real change, and show_waiting writes the texts before it makes the card visible.
 */
#include "match/overlays/wait_panel.h"

#include "shared/ui/ui_tree.h"

WaitPanel::WaitPanel(QQuickItem *parent) : UiControl(parent)
{
    mark_scene_root();
}

void WaitPanel::_ready()
{
    required_item(QStringLiteral("Title"));
    required_item(QStringLiteral("Body"));
    // Standing alone as the window's current screen, the card shows itself; the blank default
    // arguments leave the present texts as they are.
    if (_preview_on_standalone && window() && UiTree::current_screen(window()) == this)
        show_waiting();
}

void WaitPanel::set_title_text(const QString &t)
{
    if (_title == t)
        return;
    _title = t;
    emit texts_changed();
}

void WaitPanel::set_body_text(const QString &t)
{
    if (_body == t)
        return;
    _body = t;
    emit texts_changed();
}

void WaitPanel::show_waiting(const QString &title, const QString &body)
{
    if (!title.trimmed().isEmpty())
        set_title_text(title);
    if (!body.trimmed().isEmpty())
        set_body_text(body);
    setVisible(true);
}

void WaitPanel::hide_panel()
{
    setVisible(false);
}
