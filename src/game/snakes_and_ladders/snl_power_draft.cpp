#include "game/snakes_and_ladders/snl_power_draft.h"

#include "core/asset_resolver.h"
#include "match/snl_power_catalog.h"
#include "shared/ui/ui_parts.h"

#include <QImage>
#include <QQuickWindow>

static bool is_card(QQuickItem *child)
{
    return child->metaObject()->indexOfSignal("clicked()") >= 0;
}

SnlPowerDraft::SnlPowerDraft(QQuickItem *parent) : UiControl(parent)
{
    mark_scene_root();
}

void SnlPowerDraft::_ready()
{
    QQuickItem *cards = required_item(QStringLiteral("Cards"));
    if (cards && !_wired) {
        _wired = true;
        const auto children = cards->childItems();
        for (int i = 0; i < children.size(); ++i) {
            QPointer<SnlPowerDraft> self(this);
            UiParts::connect_signal(children[i], "clicked()", this, [self, i] {
                if (self)
                    self->press_card(i);
            });
        }
    }
    if (!_choices.isEmpty())
        fill_cards();
    else
        setVisible(false);
}


void SnlPowerDraft::fill_cards()
{
    QQuickItem *cards = part_item(QStringLiteral("Cards"));
    if (!cards)
        return;
    const auto children = cards->childItems();
    for (int i = 0; i < children.size(); ++i) {
        QQuickItem *card = children[i];
        if (!is_card(card))
            continue;
        const bool shown = i < _choices.size();
        card->setVisible(shown);
        if (!shown)
            continue;
        const int power = _choices[i].toInt();
        // Icons from the catalog are our own pictures: white keeps them as drawn.
        // Each card is made per choice: its parts are filled by path, the contract a
        // living draft scene fills too.
        if (QQuickItem *icon = UiParts::find_path(card, QStringLiteral("V/Icon")))
            icon->setProperty("source", SnlPowerCatalog::icon_path_of(power).isEmpty()
                                            ? QUrl() : AssetResolver::resolve_url(SnlPowerCatalog::icon_path_of(power)));
        if (QQuickItem *name = UiParts::find_path(card, QStringLiteral("V/Name")))
            name->setProperty("text", SnlPowerCatalog::name_of(power));
        if (QQuickItem *desc = UiParts::find_path(card, QStringLiteral("V/Desc")))
            desc->setProperty("text", SnlPowerCatalog::description_of(power));
    }
}

void SnlPowerDraft::fit_to_window()
{
    // A screen overlay: it covers the whole window whatever part of it its parent holds.
    if (!window() || !parentItem())
        return;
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
    fill_cards();
    setVisible(true);
}

void SnlPowerDraft::HideModal()
{
    setVisible(false);
}

void SnlPowerDraft::press_card(int index)
{
    // Only a choice that has a card can be picked.
    QQuickItem *cards = part_item(QStringLiteral("Cards"));
    const int card_count = cards ? int(cards->childItems().size()) : 0;
    if (index < 0 || index >= _choices.size() || index >= card_count || !is_card(cards->childItems().at(index)))
        return;
    setVisible(false);
    emit chosen(_choices[index].toInt());
}
