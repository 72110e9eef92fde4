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
    if (is_ready())
        apply_state();
    emit card_state_changed();
}

void BCard::_ready()
{
    UiParts::connect_signal(part(QStringLiteral("ActionButton")), "pressed()", this, [this] { emit action_pressed(); });
    // The scene shows the normal look; only another state needs applying.
    if (_state != u"normal")
        apply_state();
}

void BCard::apply_state()
{
    QString style = QStringLiteral("b_card");
    if (_state == u"selected")
        style = QStringLiteral("b_card_selected");
    else if (_state == u"locked")
        style = QStringLiteral("b_card_locked");
    if (QObject *panel = part(QStringLiteral("CardPanel")))
        panel->setProperty("box_style", QVariant::fromValue(Design::stylebox(style)));
    _modulate = _state == u"locked" ? LOCKED_BRIGHTNESS : 1.0;
    emit card_state_changed();
}

void BCard::set_title(const QString &t)
{
    if (QObject *title = part(QStringLiteral("Title")))
        title->setProperty("text", t);
}

void BCard::set_art(const QUrl &texture)
{
    if (QObject *art = part(QStringLiteral("Art")))
        art->setProperty("source", texture);
}

void BCard::set_price(qint64 amount, const QString &currency)
{
    QObject *plaque = part(QStringLiteral("PricePlaque"));
    if (plaque)
        plaque->setProperty("visible", amount >= 0);
    if (amount < 0)
        return;
    if (QObject *icon = part(QStringLiteral("PriceIcon")))
        icon->setProperty("source", UiIcons::icon(currency == u"gem" ? QStringLiteral("gem") : QStringLiteral("coin")));
    if (QObject *label = part(QStringLiteral("PriceLabel")))
        label->setProperty("text", QString::number(amount));
}

void BCard::set_ribbon(const QString &text)
{
    QObject *ribbon = part(QStringLiteral("Ribbon"));
    if (!ribbon)
        return;
    ribbon->setProperty("visible", !text.isEmpty());
    if (!text.isEmpty())
        ribbon->setProperty("text", text);
}
