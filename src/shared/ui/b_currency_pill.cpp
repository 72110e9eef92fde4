#include "shared/ui/b_currency_pill.h"

#include "shared/ui/amount_format.h"
#include "shared/ui/ui_icons.h"

QString BCurrencyPill::format_amount(qint64 value)
{
    return group_digits(value);
}

void BCurrencyPill::set_currency(const QString &c)
{
    _currency = c;
    emit currency_changed();
    if (is_ready())
        apply_currency();
}

void BCurrencyPill::set_show_add(bool s)
{
    _show_add = s;
    emit show_add_changed();
    if (QObject *add = is_ready() ? part(QStringLiteral("AddButton")) : nullptr)
        add->setProperty("visible", s);
}

void BCurrencyPill::_ready()
{
    UiParts::connect_signal(part(QStringLiteral("AddButton")), "pressed()", this, [this] { emit add_pressed(); });
    if (QObject *add = part(QStringLiteral("AddButton")))
        add->setProperty("visible", _show_add);
    // The icon stays as the scene shows it until currency is assigned.
}

void BCurrencyPill::apply_currency()
{
    const bool gem = _currency == u"gem";
    if (QObject *icon = part(QStringLiteral("Icon")))
        icon->setProperty("source", UiIcons::icon(gem ? QStringLiteral("gem") : QStringLiteral("coin")));
    QObject *fx = part(QStringLiteral("Fx"));
    if (fx && fx->property("variant").isValid())
        fx->setProperty("variant", gem ? 1 : 0);
}

void BCurrencyPill::set_amount(qint64 value)
{
    set_text(format_amount(value));
}

void BCurrencyPill::set_text(const QString &t)
{
    if (QObject *label = part(QStringLiteral("AmountLabel")))
        label->setProperty("text", t);
}
