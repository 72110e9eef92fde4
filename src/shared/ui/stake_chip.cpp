/*
 * Derives a stake button's text, icon and colours from its amount and three flags, and announces
 * each change with one shared signal.
 */
#include "shared/ui/stake_chip.h"

#include "shared/ui/b_currency_pill.h"
#include "shared/ui/design.h"
#include "shared/ui/ui_icons.h"

StakeChip::StakeChip(QQuickItem *parent) : UiButton(parent)
{
    mark_scene_root();
    set_toggle_mode(true);
}

QString StakeChip::amount_text() const
{
    return BCurrencyPill::format_amount(_amount);
}

QUrl StakeChip::chip_icon() const
{
    // The lock shows only on a chip that is not open; with lock and open both set, the coin stays.
    return UiIcons::icon(_lock && !_open ? QStringLiteral("lock") : QStringLiteral("coin"));
}

QColor StakeChip::amount_color() const
{
    // Picked wins over open, so a picked chip has the same text colour either way.
    return _picked ? Design::TEXT_PRIMARY : _open ? Design::B_TEXT_CREAM_NUM : Design::B_TEXT_TAB;
}

QColor StakeChip::amount_outline() const
{
    return _picked ? Design::B_OUTLINE_CRYSTAL : Design::B_OUTLINE_DARK;
}

void StakeChip::set_amount(qint64 v)
{
    _amount = v;
    emit chip_changed();
}

void StakeChip::set_state(bool picked, bool open, bool lock)
{
    set_pressed_no_signal(picked);
    BoxStyle *look = Design::stylebox(open ? QStringLiteral("b_btn_tertiary") : QStringLiteral("b_btn_tertiary_disabled"));
    set_normal_style(look);
    set_hover_style(look);
    _picked = picked;
    _open = open;
    _lock = lock;
    emit chip_changed();
}
