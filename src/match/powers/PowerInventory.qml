import QtQuick
import Torva.Match.Powers

// The inline power row of a seat card: three slots side by side, disabled unless the
// row is interactive.
PowerInventoryBase {
    id: root
    implicitWidth: row.implicitWidth
    implicitHeight: row.implicitHeight
    property int slot_size: 48
    property int look: 1

    Row {
        id: row
        spacing: 6
        PowerSlot { objectName: "Slot0"; look: root.look; width: root.slot_size; height: root.slot_size; disabled: !root.interactive }
        PowerSlot { objectName: "Slot1"; look: root.look; width: root.slot_size; height: root.slot_size; disabled: !root.interactive }
        PowerSlot { objectName: "Slot2"; look: root.look; width: root.slot_size; height: root.slot_size; disabled: !root.interactive }
    }
}
