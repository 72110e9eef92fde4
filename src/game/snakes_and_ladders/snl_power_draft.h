#pragma once

#include "shared/ui/ui_control.h"

#include <QVariantList>

// The power draft: the powers the server offers the local player, one card each; a
// card's press reports its power. What a card shows is `cards` (one entry per shown
// card: power, icon, name, description), the contract the living draft's cards bind
// too; the scene shows `card_slots` cards at most and calls press_card(index).
class SnlPowerDraft : public UiControl
{
    Q_OBJECT
    QML_NAMED_ELEMENT(SnlPowerDraftBase)
    Q_PROPERTY(QVariantList choices READ choices NOTIFY choices_changed)
    Q_PROPERTY(QVariantList cards READ cards NOTIFY choices_changed)
    Q_PROPERTY(int card_slots READ card_slots WRITE set_card_slots NOTIFY choices_changed)

public:
    explicit SnlPowerDraft(QQuickItem *parent = nullptr);

    QVariantList choices() const { return _choices; }
    // The shown cards: the first card_slots choices.
    QVariantList cards() const;
    int card_slots() const { return _card_slots; }
    void set_card_slots(int n);

    Q_INVOKABLE void ShowChoices(const QVariantList &choices);
    Q_INVOKABLE void HideModal();
    // A card's press by its index.
    Q_INVOKABLE void press_card(int index);

signals:
    void chosen(int power_type);
    void choices_changed();

protected:
    void _ready() override;

private:
    void fit_to_window();
    QVariantList _choices;
    int _card_slots = 3;
};
