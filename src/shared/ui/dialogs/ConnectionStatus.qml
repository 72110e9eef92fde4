import QtQuick
import QtQuick.Controls.Basic
import Torva.Ui.Dialogs

// The connection-status card. Its behaviour is ConnectionStatusController.
ConnectionStatusController {
    id: root

    Rectangle {
        id: card
        objectName: "CardPanel"
        anchors.horizontalCenter: parent.horizontalCenter
        anchors.top: parent.top
        anchors.topMargin: parent.height * 0.08
        width: Math.min(parent.width * 0.86, 900)
        height: column.implicitHeight + 64
        radius: 26
        color: Qt.rgba(0.031, 0.071, 0.125, 0.92)
        border.color: "#095E9D"
        border.width: 3

        Column {
            id: column
            anchors.centerIn: parent
            width: parent.width - 64
            spacing: 16
            LayoutMirroring.enabled: true
            LayoutMirroring.childrenInherit: true

            WifiGlyph {
                objectName: "WifiIcon"
                anchors.horizontalCenter: parent.horizontalCenter
                width: 96; height: 80
            }
            Text {
                objectName: "TitleLabel"
                width: parent.width
                horizontalAlignment: Text.AlignHCenter
                textFormat: Text.PlainText
                wrapMode: Text.WordWrap
                font.pixelSize: 40
                font.bold: true
                color: "#FFD68C"
            }
            Text {
                objectName: "MessageLabel"
                width: parent.width
                horizontalAlignment: Text.AlignHCenter
                textFormat: Text.PlainText
                wrapMode: Text.WordWrap
                font.pixelSize: 30
                color: "#E1E8F0"
            }
            DialogActionButton {
                objectName: "RetryButton"
                anchors.horizontalCenter: parent.horizontalCenter
                style: "primary"
            }
        }
    }
}
