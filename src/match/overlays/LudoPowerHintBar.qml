import QtQuick
import Torva.Ui
import Torva.Match.Powers
import Torva.Match.Overlays

// The power hint bar while a power is aimed. Behaviour: LudoPowerHintBar.
LudoPowerHintBarBase {
    id: root
    width: 680
    height: 120
    BoxPanel { anchors.fill: parent; style_name: "b_info_pill" }
    Row {
        objectName: "Row"
        anchors { fill: parent; leftMargin: 24; rightMargin: 24 }
        spacing: Design.SPACE_MD
        PowerIcon {
            objectName: "HintIcon"
            image: root.icon
            opacity: root.texts_hidden ? 0 : 1
            width: 72; height: 72
            anchors.verticalCenter: parent.verticalCenter
        }
        Column {
            anchors.verticalCenter: parent.verticalCenter
            opacity: root.texts_hidden ? 0 : 1
            width: parent.width - 72 - cancel.width - 2 * parent.spacing
            // Both lines take the column's width, so the name stands over its description,
            // beside the icon.
            UiLabel {
                objectName: "HintName"
                width: parent.width
                text: root.name_text
                font.pixelSize: Design.SIZE_LABEL
                font.bold: true
                color: Design.B_TEXT_GOLD
            }
            UiLabel {
                objectName: "HintDescription"
                width: parent.width
                text: root.description_text
                wrapMode: Text.WordWrap
                font.pixelSize: Design.SIZE_HINT
                color: Design.TEXT_PRIMARY
            }
        }
        BButton {
            id: cancel
            objectName: "HintCancel"
            text: "لغو"
            height: 72
            anchors.verticalCenter: parent.verticalCenter
        }
    }
}
