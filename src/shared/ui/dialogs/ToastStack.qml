import QtQuick
import Torva.Ui
import Torva.Ui.Dialogs

// The toast column. Behaviour: ToastStack.
ToastStackBase {
    id: root

    Column {
        objectName: "Stack"
        width: Math.min(root.width - 2 * Math.max(Design.SPACE_XL, root.side_inset), 640)
        anchors.horizontalCenter: parent.horizontalCenter
        anchors.bottom: parent.bottom
        anchors.bottomMargin: root.lift
        spacing: Design.SPACE_MD
    }
}
