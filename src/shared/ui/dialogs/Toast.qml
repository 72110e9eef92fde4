import QtQuick
import Torva.Ui
import Torva.Ui.Dialogs

// A plain toast. Behaviour: ToastController.
ToastController {
    id: root
    width: parent ? parent.width : 600
    height: panel.height

    BoxPanel {
        id: panel
        style_name: "b_panel_flat"
        width: parent.width
        height: Math.max(88, label.implicitHeight + 2 * Design.SPACE_LG)
        // The type's tint over the panel.
        Rectangle {
            anchors.fill: parent
            radius: Design.RADIUS_MD
            color: Qt.rgba(root.tint.r, root.tint.g, root.tint.b, 0.18)
            visible: !Qt.colorEqual(root.tint, "white")
        }
        Row {
            anchors { fill: parent; margins: Design.SPACE_LG }
            spacing: Design.SPACE_MD
            ToastGlyph {
                objectName: "ToastIcon"
                name: root.icon
                anchors.verticalCenter: parent.verticalCenter
                width: 44; height: 44
            }
            UiLabel {
                id: label
                objectName: "ToastLabel"
                width: parent.width - 44 - parent.spacing
                anchors.verticalCenter: parent.verticalCenter
                horizontalAlignment: Text.AlignLeft
                wrapMode: Text.WordWrap
                font.pixelSize: Design.SIZE_LABEL
                color: Design.TEXT_PRIMARY
            }
        }
    }
}
