import QtQuick
import Torva.Ui

RedBadgeBase {
    id: root
    implicitWidth: Math.max(40, label.implicitWidth + 20)
    implicitHeight: 40
    BoxPanel { anchors.fill: parent; style_name: "b_dot" }
    UiLabel {
        id: label
        objectName: "CountLabel"
        anchors.centerIn: parent
        text: root.text
        font.pixelSize: Design.SIZE_HINT
        font.bold: true
        outline_color: Design.B_GARNET_DARK
    }
}
