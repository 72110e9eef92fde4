import QtQuick
import Torva.Ui.Dialogs

// A plain toast. Behaviour: ToastController.
ToastController {
    id: root
    width: parent ? parent.width : 800
    height: panel.height

    Rectangle {
        id: panel
        width: parent.width
        height: Math.max(110, label.implicitHeight + 48)
        radius: 26
        // The type's tint is multiplied over the panel.
        readonly property color base: "#24364F"
        color: Qt.rgba(base.r * root.tint.r, base.g * root.tint.g, base.b * root.tint.b, 0.96)
        border.color: Qt.rgba(0.55 * root.tint.r, 0.75 * root.tint.g, 0.95 * root.tint.b, 1)
        border.width: 3

        Row {
            anchors.fill: parent
            anchors.margins: 24
            spacing: 20
            layoutDirection: Qt.RightToLeft
            ToastGlyph {
                objectName: "ToastIcon"
                name: root.icon
                anchors.verticalCenter: parent.verticalCenter
                width: 56; height: 56
            }
            Text {
                id: label
                objectName: "ToastLabel"
                width: parent.width - 56 - parent.spacing
                anchors.verticalCenter: parent.verticalCenter
                horizontalAlignment: Text.AlignRight
                wrapMode: Text.WordWrap
                textFormat: Text.PlainText
                font.pixelSize: 32
                color: "white"
            }
        }
    }
}
