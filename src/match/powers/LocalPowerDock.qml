import QtQuick
import Torva.Match.Powers
import Torva.Ui

// The local player's power dock: a small panel with three power slots and the gem buy
// button. The panel (not its slots) takes the idle tint while it is not the local turn.
LocalPowerDockBase {
    id: root
    // The app's toasts keep off the power row.
    SceneMarks.groups: ["toast_clear"]
    implicitWidth: row.implicitWidth + 20
    implicitHeight: row.implicitHeight + 16
    property int slot_size: 56

    BoxPanel {
        objectName: "Panel"
        anchors.fill: parent
        box_style: Design.stylebox("b_panel_m")
        tint: root.panel_tint
    }

    Row {
        id: row
        anchors.centerIn: parent
        spacing: 8
        PowerSlot { objectName: "Slot0"; look: 1; width: root.slot_size; height: root.slot_size; disabled: !root.active }
        PowerSlot { objectName: "Slot1"; look: 1; width: root.slot_size; height: root.slot_size; disabled: !root.active }
        PowerSlot { objectName: "Slot2"; look: 1; width: root.slot_size; height: root.slot_size; disabled: !root.active }
        StylishButton {
            objectName: "BuyButton"
            width: root.slot_size
            height: root.slot_size
            visible: root.buy_visible
            disabled: !root.buy_enabled
            normal_style: Design.stylebox("b_btn_square")
            pressed_style: Design.stylebox("b_btn_square_pressed")
            disabled_style: Design.stylebox("b_btn_square_disabled")
            iconTex: "qrc:/assets/ui/b/icons/icon_gem.png"
        }
    }
    // The owning card's dimmed or empty tint, as the card shows its own.
    Rectangle {
        anchors.fill: parent
        radius: 12
        color: root.card_tint
        opacity: Qt.colorEqual(root.card_tint, "white") ? 0 : 0.45
        visible: opacity > 0
    }
}
