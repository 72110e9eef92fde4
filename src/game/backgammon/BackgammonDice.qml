import QtQuick
import Torva.Ui
import Torva.Game.Backgammon

// The board's dice display: the Roll button or the turn's dice, Undo, the gem rethrow
// offer and the use marks of a doubles roll.
BackgammonDiceBase {
    id: root
    implicitWidth: 360
    implicitHeight: 260
    visible: root.shown

    component Face: Rectangle {
        id: face
        property int value: 0
        width: 64
        height: 64
        radius: 12
        visible: value > 0
        color: "#fbf4e4"
        border.color: "#3a2a18"
        border.width: 2
        // Pip places on a 3 x 3 grid for each value.
        readonly property var pips: [[], [4], [0, 8], [0, 4, 8], [0, 2, 6, 8], [0, 2, 4, 6, 8], [0, 2, 3, 5, 6, 8]]
        Repeater {
            model: face.pips[Math.max(0, Math.min(6, face.value))]
            Rectangle {
                required property int modelData
                width: 12
                height: 12
                radius: 6
                color: "#2a1a0c"
                x: 8 + (modelData % 3) * 18
                y: 8 + Math.floor(modelData / 3) * 18
            }
        }
        Text {
            objectName: "Value"
            visible: false
            text: String(face.value)
            textFormat: Text.PlainText
        }
    }

    Row {
        objectName: "DiceSlots"
        visible: root.faces_visible
        spacing: 12
        anchors.horizontalCenter: parent.horizontalCenter
        y: 20
        Face { objectName: "Die0"; value: root.slot_values[0] }
        Face { objectName: "Die1"; value: root.slot_values[1] }
        Face { objectName: "Die2"; value: root.slot_values[2] }
        Face { objectName: "Die3"; value: root.slot_values[3] }
    }

    BButton {
        objectName: "RollButton"
        visible: root.roll_visible
        disabled: !root.roll_enabled
        text: "بریز"
        width: 160
        x: (root.width - width) / 2
        y: 20
    }

    // Where the gem rethrow offer stands, from the display's top: the board puts it
    // below its field, clear of the checkers.
    property real gem_y: 200

    BButton {
        objectName: "UndoButton"
        visible: root.undo_visible
        text: "برگشت"
        width: 150
        x: (root.width - width) / 2
        y: 110
    }
    // The offer says what it costs and how many are left: the gem and its price after
    // the label, the uses left in a badge at the corner.
    BButton {
        objectName: "GemRethrowButton"
        visible: root.gem_visible
        disabled: !root.gem_enabled
        text: ""
        width: gem_row.implicitWidth + 2 * Design.SPACE_LG
        height: 64
        x: (root.width - width) / 2
        y: root.gem_y
        Row {
            id: gem_row
            anchors.centerIn: parent
            spacing: Design.SPACE_SM
            UiLabel {
                text: "ریختن دوباره"
                anchors.verticalCenter: parent.verticalCenter
                font.pixelSize: Design.SIZE_LABEL
                font.bold: true
                color: Design.TEXT_PRIMARY
            }
            Image {
                objectName: "GemSign"
                source: UiIcons.url("gem")
                width: 30; height: 30
                anchors.verticalCenter: parent.verticalCenter
                fillMode: Image.PreserveAspectFit
            }
            UiLabel {
                objectName: "GemPrice"
                text: root.gem_price_text
                textFormat: Text.PlainText
                anchors.verticalCenter: parent.verticalCenter
                font.pixelSize: Design.SIZE_LABEL
                font.bold: true
                color: Design.TEXT_PRIMARY
            }
        }
        Rectangle {
            objectName: "GemUsesBadge"
            width: Math.max(height, uses_label.implicitWidth + 12); height: 30
            radius: height / 2
            color: "#101419"
            border.color: Design.B_CRYSTAL
            border.width: 2
            anchors { right: parent.right; top: parent.top; margins: -10 }
            UiLabel {
                id: uses_label
                objectName: "GemUses"
                anchors.centerIn: parent
                text: "×" + root.gem_uses_text
                textFormat: Text.PlainText
                font.pixelSize: Design.SIZE_HINT
                font.bold: true
                color: Design.TEXT_PRIMARY
            }
        }
    }

    component MarkGroup: Row {
        id: group
        required property BackgammonDiceBase dice
        required property int group_index
        readonly property var info: dice.mark_groups[group_index]
        readonly property int lit: info.lit
        visible: info.visible
        x: info.x
        y: info.y
        spacing: 6
        Rectangle { width: 12; height: 12; radius: 6; color: group.lit > 0 ? "#8ff0ea" : "#e6202e3b" }
        Rectangle { width: 12; height: 12; radius: 6; color: group.lit > 1 ? "#8ff0ea" : "#e6202e3b" }
    }
    MarkGroup { objectName: "Marks0"; dice: root; group_index: 0 }
    MarkGroup { objectName: "Marks1"; dice: root; group_index: 1 }
}
