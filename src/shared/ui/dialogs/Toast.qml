import QtQuick
import Torva.Ui
import Torva.Ui.Dialogs

// A plain toast. Behaviour: Toast.
ToastBase {
    id: root
    width: parent ? parent.width : 600
    height: panel.height

    BoxPanel {
        id: panel
        style_name: "b_panel_flat"
        // The type's tint multiplies the panel's colours.
        tint: root.tint
        width: parent.width
        height: Math.max(88, label.implicitHeight + 2 * Design.SPACE_LG)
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
                text: root.label_text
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
