import QtQuick
import Torva.Ui
import Torva.Match.Overlays

// The emote picker over an opponent's seat. Behaviour: EmotePicker.
EmotePickerBase {
    id: root
    objectName: "EmotePicker"
    anchors.fill: parent
    visible: false
    BButton {
        objectName: "CloseArea"
        anchors.fill: parent
        normal_style: null; pressed_style: null
        Rectangle { anchors.fill: parent; color: Design.SCRIM }
    }
    BoxPanel {
        style_name: "b_panel_frame"
        width: 640
        height: grid.implicitHeight + 140
        anchors.centerIn: parent
        MouseArea { anchors.fill: parent }
        UiLabel {
            anchors { top: parent.top; horizontalCenter: parent.horizontalCenter; topMargin: Design.SPACE_LG }
            text: "شکلک"
            font.pixelSize: Design.SIZE_SECTION
            font.bold: true
            color: Design.B_TEXT_GOLD
        }
        Grid {
            id: grid
            objectName: "EmoteGrid"
            anchors { top: parent.top; topMargin: 84; horizontalCenter: parent.horizontalCenter }
            columns: 4
            spacing: Design.SPACE_SM
            Repeater {
                model: root.emotes
                EmotePickerItem {
                    required property var model
                    emote: model.emote
                    affordable: model.affordable
                    onChosen: function(id) { root.choose(id) }
                }
            }
        }
        BButton {
            objectName: "CloseButton"
            text: "✕"
            width: 64; height: 64
            anchors { top: parent.top; left: parent.left; margins: Design.SPACE_SM }
        }
    }
}
