/*
 * Holds a list row's texts, picture and is_me flag, and picks the box style from that flag. Before
 * the row is ready set_is_me just records the flag.
 */
#include "shared/ui/b_list_row.h"

#include "shared/ui/design.h"

void BListRow::set_is_me(bool v)
{
    if (_is_me == v)
        return;
    _is_me = v;
    emit is_me_changed();
    if (is_ready())
        apply_look();
}

void BListRow::_ready()
{
    // A row that is not the player's keeps the scene's look until is_me first changes.
    if (_is_me)
        apply_look();
}

void BListRow::apply_look()
{
    BoxStyle *s = Design::stylebox(_is_me ? QStringLiteral("b_row_me") : QStringLiteral("b_row"));
    set_normal_style(s);
    set_hover_style(s);
    set_disabled_style(s);
}

void BListRow::set_title(const QString &t)
{
    _title = t;
    emit texts_changed();
}

void BListRow::set_subtitle(const QString &t)
{
    _subtitle = t;
    _subtitle_shown = !t.isEmpty();
    emit texts_changed();
}

void BListRow::set_value(const QString &t)
{
    _value = t;
    emit texts_changed();
}

void BListRow::set_icon(const QUrl &texture)
{
    _icon = texture;
    emit texts_changed();
}
