import QtQuick
import QtQuick.Controls.Basic
import Torva.Ui.Dialogs

// The single-field input dialog. Behaviour: InputDialogController.
InputDialogController {
    id: root

    UIScrim {
        anchors.fill: parent
        tap_dismiss: false
    }

    Rectangle {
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
            text: "✕"
            style: "gray"
        }

        Column {
            id: column
            anchors.centerIn: parent
            width: parent.width - 96
            spacing: 28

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
            TextField {
                objectName: "InputField"
                width: parent.width
                height: 100
                font.pixelSize: 34
                color: "#E1E8F0"
                placeholderTextColor: "#8094B2"
                horizontalAlignment: TextInput.AlignRight
                background: Rectangle {
                    radius: 16
                    color: Qt.rgba(0.055, 0.106, 0.176, 0.85)
                    border.color: parent.activeFocus ? "#5CD4DB" : "#5D87B380"
                    border.width: 3
                }
            }
            DialogActionButton {
                objectName: "ConfirmButton"
                anchors.horizontalCenter: parent.horizontalCenter
            }
        }
    }
}
