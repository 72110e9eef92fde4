/*
 * Setters store a value and emit its change signal, and the panel and price icon are worked out
 * from the stored values when read. The state, title, art and ribbon setters stay silent when
 * nothing changed, while set_price() emits on every call.
 */
#include "shared/ui/b_card.h"

#include "shared/ui/design.h"
#include "shared/ui/ui_icons.h"

BCard::BCard(QQuickItem *parent) : UiControl(parent)
{
    mark_scene_root();
}

void BCard::set_card_state(const QString &s)
{
    if (_state == s)
        return;
    _state = s;
    emit card_state_changed();
}

BoxStyle *BCard::panel_style() const
{
    if (_state == u"selected")
        return Design::stylebox(QStringLiteral("b_card_selected"));
    if (_state == u"locked")
        return Design::stylebox(QStringLiteral("b_card_locked"));
    // Any other state name lands here, not just "normal", since set_card_state() accepts any text.
    return Design::stylebox(QStringLiteral("b_card"));
}

void BCard::_ready()
{
    // The handler doesn't look at the state: a click emits action_pressed for a locked card as for
    // a normal one.
    UiParts::on_click(required_part(QStringLiteral("ActionButton")), this, [this] { emit action_pressed(); });
}

void BCard::set_title(const QString &t)
{
    if (_title == t)
        return;
    _title = t;
    emit title_changed();
}

void BCard::set_art(const QUrl &texture)
{
    if (_art == texture)
        return;
    _art = texture;
    emit art_changed();
}

QUrl BCard::price_icon() const
{
    return UiIcons::icon(_currency == u"gem" ? QStringLiteral("gem") : QStringLiteral("coin"));
}

void BCard::set_price(qint64 amount, const QString &currency)
{
    // A hidden plaque keeps the currency it showed.
    if (amount >= 0)
        _currency = currency;
    _price = amount;
    emit price_changed();
}

void BCard::set_ribbon(const QString &text)
{
    if (_ribbon == text)
        return;
    _ribbon = text;
    emit ribbon_changed();
}
