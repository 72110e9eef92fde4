/*
 * Keeps the assigned currency apart from the shown one, which picks the icon, and turns amounts
 * into grouped text.
 */
#include "shared/ui/b_currency_pill.h"

#include "shared/ui/amount_format.h"
#include "shared/ui/ui_icons.h"

QString BCurrencyPill::format_amount(qint64 value)
{
    return group_digits(value);
}

void BCurrencyPill::set_currency(const QString &c)
{
    // No early return for an equal value: a currency assigned before the item is ready is stored
    // but not shown, and assigning the same one again later still has to reach show_currency().
    _currency = c;
    emit currency_changed();
    if (is_ready())
        show_currency();
}

void BCurrencyPill::set_show_add(bool s)
{
    if (_show_add == s)
        return;
    _show_add = s;
    emit show_add_changed();
}

void BCurrencyPill::_ready()
{
    UiParts::on_click(required_part(QStringLiteral("AddButton")), this, [this] { emit add_pressed(); });
    // The icon stays as the scene shows it until currency is assigned.
}

QUrl BCurrencyPill::icon() const
{
    return UiIcons::icon(_shown_currency == u"gem" ? QStringLiteral("gem") : QStringLiteral("coin"));
}

void BCurrencyPill::show_currency()
{
    if (_shown_currency == _currency)
        return;
    _shown_currency = _currency;
    emit shown_currency_changed();
}

void BCurrencyPill::set_amount(qint64 value)
{
    // Goes through set_text(), so an amount that gives the same text emits nothing.
    set_text(format_amount(value));
}

void BCurrencyPill::set_text(const QString &t)
{
    if (_text == t)
        return;
    _text = t;
    emit text_changed();
}
