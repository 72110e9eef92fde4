#pragma once

#include "match/powers/power_slot_row.h"

// The three power slots of a seat card, in the server's inventory order ("Slot0" to
// "Slot2"). Clickable only while made interactive: the slots are disabled otherwise.
class PowerInventory : public PowerSlotRow
{
    Q_OBJECT
    QML_NAMED_ELEMENT(PowerInventoryBase)
    Q_PROPERTY(bool interactive READ interactive WRITE set_interactive NOTIFY interactive_changed)

public:
    explicit PowerInventory(QQuickItem *parent = nullptr);

    bool interactive() const { return _interactive; }

    using PowerSlotRow::render;
    Q_INVOKABLE void set_interactive(bool interactive);
    Q_INVOKABLE void set_slot_targetable(int slot_index, bool on);
    Q_INVOKABLE void clear_all_targetable();

signals:
    void interactive_changed();

protected:
    void _ready() override;
    void on_slot_clicked(int slot_index) override;

    bool _interactive = false;
};
