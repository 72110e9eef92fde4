import QtQuick
import Torva.Ui.Dialogs

// The generic dialog: title, message and up to three buttons. Behaviour: DialogController.
DialogController {
    id: root

    UIScrim {
        anchors.fill: parent
        onDismissed: root.close()
    }

    Rectangle {
        id: panel
        objectName: "Panel"
        anchors.centerIn: parent
        width: Math.min(parent.width * 0.88, 940)
        height: column.implicitHeight + 96
        radius: 26
        color: Qt.rgba(0.031, 0.071, 0.125, 0.96)
        border.color: "#095E9D"
        border.width: 3
        LayoutMirroring.enabled: true
        LayoutMirroring.childrenInherit: true

        DialogActionButton {
            objectName: "CloseButton"
            anchors.top: parent.top
            anchors.left: parent.left
            anchors.margins: 20
            width: 72; height: 72
            implicitWidth: 72
            text: "✕"
            style: "gray"
        }

        Column {
            id: column
            anchors.centerIn: parent
            width: parent.width - 96
            spacing: 32

            Text {
                objectName: "TitleLabel"
                width: parent.width
                horizontalAlignment: Text.AlignHCenter
                wrapMode: Text.WordWrap
                textFormat: Text.PlainText
                font.pixelSize: 48
                font.bold: true
                color: "#FFD68C"
            }
            Text {
                objectName: "MessageLabel"
                width: parent.width
                horizontalAlignment: Text.AlignHCenter
                wrapMode: Text.WordWrap
                textFormat: Text.PlainText
                font.pixelSize: 32
                color: "#E1E8F0"
            }
            // Slots stand left, centre and right on screen whatever the reading direction.
            Row {
                anchors.horizontalCenter: parent.horizontalCenter
                spacing: 24
                LayoutMirroring.enabled: false
                DialogActionButton { objectName: "LeftButton" }
                DialogActionButton { objectName: "CenterButton" }
                DialogActionButton { objectName: "RightButton" }
            }
        }
    }
}
