import QtQuick
import Torva.Ui

BLevelBadgeBase {
    id: root
    implicitWidth: 64
    implicitHeight: 64
    Rectangle {
        anchors.fill: parent
        radius: width / 2
        gradient: Gradient {
            GradientStop { position: 0; color: Design.B_CRYSTAL }
            GradientStop { position: 1; color: Design.B_CRYSTAL_DEEP }
        }
        border.color: Design.B_OUTLINE_LEVEL
        border.width: 3
    }
    UiLabel {
        objectName: "LevelLabel"
        anchors.centerIn: parent
        text: root.text
        font.pixelSize: Design.SIZE_LABEL
        font.bold: true
        outline_color: Design.B_OUTLINE_LEVEL
    }
}
