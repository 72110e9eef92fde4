import QtQuick
import Torva.Ui
import Torva.Match.Powers
import Torva.Match.Overlays

// The local player's turn prompt. Behaviour: DiceThrowModal.
DiceThrowModalBase {
    id: root
    objectName: "DiceThrow"
    anchors.fill: parent
    visible: false

    Rectangle {
        objectName: "Scrim"
        anchors.fill: parent
        color: Qt.rgba(0, 0, 0, root.scrim_alpha)
    }
    BoxPanel {
        objectName: "Frame"
        style_name: "b_panel_frame"
        width: 520
        height: content.implicitHeight + 2 * Design.SPACE_XL
        anchors.centerIn: parent
        opacity: root.card_alpha
        Column {
            id: content
            objectName: "Content"
            anchors { left: parent.left; right: parent.right; top: parent.top; margins: Design.SPACE_XL }
            spacing: Design.SPACE_LG
            opacity: root.content_alpha
            Row {
                objectName: "DiceRow"
                anchors.horizontalCenter: parent.horizontalCenter
                spacing: Design.SPACE_MD
                visible: root.dice_row_shown
                rotation: root.row_rotation
                scale: root.row_scale
                transformOrigin: Item.Center
                Image {
                    objectName: "Die0"
                    width: 128; height: 128
                    source: root.die0_source
                    visible: root.die0_shown
                }
                Image {
                    objectName: "Die1"
                    width: 128; height: 128
                    source: root.die1_source
                    visible: root.die1_shown
                }
            }
            Column {
                objectName: "Prompt"
                width: parent.width
                spacing: Design.SPACE_MD
                visible: root.prompt_shown
                UiLabel {
                    text: "نوبت شماست"
                    width: parent.width
                    horizontalAlignment: Text.AlignHCenter
                    font.pixelSize: Design.SIZE_SECTION
                    font.bold: true
                    color: Design.B_TEXT_GOLD
                }
                BPlayButton {
                    objectName: "ThrowButton"
                    text: "پرتاب تاس"
                    width: parent.width
                    anchors.horizontalCenter: parent.horizontalCenter
                    scale: root.button_scale
                    transformOrigin: Item.Center
                }
            }
            Column {
                objectName: "PowerRow"
                width: parent.width
                visible: root.power_row_shown && root.prompt_shown
                Row {
                    objectName: "Slots"
                    anchors.horizontalCenter: parent.horizontalCenter
                    spacing: Design.SPACE_MD
                    PowerSlot { width: 96; height: 96; visible: false }
                    PowerSlot { width: 96; height: 96; visible: false }
                    PowerSlot { width: 96; height: 96; visible: false }
                }
            }
        }
    }
}
