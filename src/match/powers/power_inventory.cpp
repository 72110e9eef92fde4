/*
 * Passes on slot clicks only while the row is interactive, and marks slots as targetable by index,
 * skipping an index for which get_slot() gives null.
 */
#include "match/powers/power_inventory.h"

PowerInventory::PowerInventory(QQuickItem *parent) : PowerSlotRow(parent) {}

void PowerInventory::_ready()
{
    find_slots(true);
}

void PowerInventory::on_slot_clicked(int slot_index)
{
    if (_interactive)
        emit slot_clicked(slot_index);
}

void PowerInventory::set_interactive(bool interactive)
{
    if (interactive == _interactive)
        return;
    _interactive = interactive;
    emit interactive_changed();
}

void PowerInventory::set_slot_targetable(int slot_index, bool on)
{
    if (PowerSlot *slot = get_slot(slot_index))
        slot->set_targetable(on);
}

void PowerInventory::clear_all_targetable()
{
    // PowerSlot::set_targetable() returns early for a slot already unmarked, so repeated calls
    // emit nothing.
    for (int i = 0; i < SlotCount; ++i)
        set_slot_targetable(i, false);
}
