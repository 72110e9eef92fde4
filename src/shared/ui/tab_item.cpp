/*
 * Gives a tab its two looks and reports presses. A press selects the tab first and then emits
 * tab_selected(), which TabHost answers by deselecting the others and storing the key.
 */
#include "shared/ui/tab_item.h"

#include "shared/ui/design.h"

TabItem::TabItem(QQuickItem *parent) : UiButton(parent)
{
    mark_scene_root();
    set_hit_margins(QMarginsF(5, 10, 5, 0));
    connect(this, &UiButton::pressed, this, [this] {
        select();
        emit tab_selected(this);
    });
}

void TabItem::set_tab_key(const QString &k)
{
    _key = k;
    emit tab_key_changed();
}

// An empty icon leaves the current one in place.
void TabItem::configure(const QString &display_text, const QString &key, const QUrl &icon)
{
    set_text(display_text);
    set_tab_key(key);
    if (!icon.isEmpty())
        set_icon(icon);
}

// Does not emit tab_selected(), so TabHost can call it from code without running its change
// callback.
void TabItem::select()
{
    // Box styles are loaded once and shared by every tab.
    BoxStyle *sel = Design::stylebox(QStringLiteral("b_tab_selected"));
    set_font_color(Design::TEXT_PRIMARY);
    set_outline_color(Design::B_OUTLINE_CRYSTAL);
    set_normal_style(sel);
    set_hover_style(sel);
    set_pressed_style(sel);
    set_hover_pressed_style(sel);
    _selected = true;
    emit look_state_changed();
}

void TabItem::deselect()
{
    BoxStyle *normal = Design::stylebox(QStringLiteral("b_tab"));
    BoxStyle *sel = Design::stylebox(QStringLiteral("b_tab_selected"));
    set_font_color(Design::B_TEXT_TAB);
    set_outline_color(Design::B_OUTLINE_DARK);
    set_normal_style(normal);
    set_hover_style(normal);
    // Pressing an unselected tab already shows the selected look.
    set_pressed_style(sel);
    set_hover_pressed_style(sel);
    _selected = false;
    emit look_state_changed();
}
