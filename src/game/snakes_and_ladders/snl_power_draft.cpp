/*
 * Shows a set of offered powers as cards over the whole window and reports the one picked.
 * ShowChoices stores the offer and makes the item visible, cards derives the display data from it
 * through the power catalog, and press_card hides the item and emits chosen. A change of choices
 * or of card_slots emits choices_changed, because cards depends on both.
 */
#include "game/snakes_and_ladders/snl_power_draft.h"

#include "core/asset_resolver.h"
#include "match/snl_power_catalog.h"

#include <QQuickWindow>

SnlPowerDraft::SnlPowerDraft(QQuickItem *parent) : UiControl(parent)
{
    mark_scene_root();
}

void SnlPowerDraft::_ready()
{
    // Choices handed over before this point keep the draft visible.
    if (_choices.isEmpty())
        setVisible(false);
}

QVariantList SnlPowerDraft::cards() const
{
    QVariantList out;
    for (int i = 0; i < _choices.size() && i < _card_slots; ++i) {
        const int power = _choices[i].toInt();
        const QString icon = SnlPowerCatalog::icon_path_of(power);
        out << QVariantMap{{QStringLiteral("power"), power},
                           {QStringLiteral("icon"), icon.isEmpty() ? QUrl() : AssetResolver::resolve_url(icon)},
                           {QStringLiteral("name"), SnlPowerCatalog::name_of(power)},
                           {QStringLiteral("description"), SnlPowerCatalog::description_of(power)}};
    }
    return out;
}

void SnlPowerDraft::set_card_slots(int n)
{
    n = std::max(0, n);
    if (_card_slots == n)
        return;
    _card_slots = n;
    emit choices_changed();
}

void SnlPowerDraft::fit_to_window()
{
    // A screen overlay: it covers the whole window whatever part of it its parent holds.
    if (!window() || !parentItem())
        return;
    // Position and size are set in the parent's coordinates, so the window's rectangle is mapped
    // into them first.
    const QQuickItem *content = window()->contentItem();
    const QRectF r = content->mapRectToItem(parentItem(), QRectF(0, 0, content->width(), content->height()));
    setPosition(r.topLeft());
    setSize(r.size());
}

void SnlPowerDraft::ShowChoices(const QVariantList &choices)
{
    fit_to_window();
    _choices = choices;
    emit choices_changed();
    setVisible(true);
}

void SnlPowerDraft::HideModal()
{
    setVisible(false);
}

void SnlPowerDraft::press_card(int index)
{
    // Only a choice that has a card can be picked.
    if (index < 0 || index >= _choices.size() || index >= _card_slots)
        return;
    // Hiding comes before the signal, so a handler that calls ShowChoices at once is not hidden
    // again afterwards.
    setVisible(false);
    emit chosen(_choices[index].toInt());
}
