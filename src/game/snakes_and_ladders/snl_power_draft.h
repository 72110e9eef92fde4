#pragma once

#include "shared/ui/ui_control.h"

#include <QVariantList>

// The power draft: the powers the server offers the local player, one card each; a
// card's press reports its power. The scene holds %Cards, whose button children are
// the cards, each with optional V/Icon, V/Name and V/Desc.
class SnlPowerDraft : public UiControl
{
    Q_OBJECT
    QML_NAMED_ELEMENT(SnlPowerDraftBase)
    Q_PROPERTY(QVariantList choices READ choices NOTIFY choices_changed)

public:
    explicit SnlPowerDraft(QQuickItem *parent = nullptr);

    QVariantList choices() const { return _choices; }

    Q_INVOKABLE void ShowChoices(const QVariantList &choices);
    Q_INVOKABLE void HideModal();
    // A card's press by its index among the children of %Cards.
    Q_INVOKABLE void press_card(int index);

signals:
    void chosen(int power_type);
    void choices_changed();

protected:
    void _ready() override;

private:
    void fill_cards();
    void fit_to_window();
    QVariantList _choices;
    bool _wired = false;
};
