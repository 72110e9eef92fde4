#include "shared/ui/stake_chip.h"

#include "shared/ui/b_currency_pill.h"
#include "shared/ui/design.h"
#include "shared/ui/ui_icons.h"

StakeChip::StakeChip(QQuickItem *parent) : UiButton(parent)
{
    mark_scene_root();
    set_toggle_mode(true);
}

void StakeChip::set_amount(qint64 v)
{
    if (QObject *o = part(QStringLiteral("Amount")))
        o->setProperty("text", BCurrencyPill::format_amount(v));
}

void StakeChip::set_state(bool picked, bool open, bool lock)
{
    set_pressed_no_signal(picked);
    if (QObject *icon = part(QStringLiteral("Icon")))
        icon->setProperty("source", UiIcons::icon(lock && !open ? QStringLiteral("lock") : QStringLiteral("coin")));
    BoxStyle *look = Design::stylebox(open ? QStringLiteral("b_btn_tertiary") : QStringLiteral("b_btn_tertiary_disabled"));
    set_normal_style(look);
    set_hover_style(look);
    if (QObject *amount = part(QStringLiteral("Amount"))) {
        const QColor colour = picked ? Design::TEXT_PRIMARY : open ? Design::B_TEXT_CREAM_NUM : Design::B_TEXT_TAB;
        amount->setProperty("color", colour);
        amount->setProperty("outline_color", picked ? Design::B_OUTLINE_CRYSTAL : Design::B_OUTLINE_DARK);
    }
}
