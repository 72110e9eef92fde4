import QtQuick
import Torva.Ui.Dialogs

// The toast column. Behaviour: ToastStackController.
ToastStackController {
    id: root

    Column {
        objectName: "Stack"
        width: Math.min(root.width * 0.9, 980)
        anchors.horizontalCenter: parent.horizontalCenter
        anchors.bottom: parent.bottom
        anchors.bottomMargin: root.lift
        spacing: 16
    }
}
