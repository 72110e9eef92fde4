import QtQuick
import Torva.Ui
import Torva.Ui.Dialogs

// A notice of the match's toast column: fades in, stays and removes itself (ToastBase).
ToastBase {
    id: root
    width: parent ? Math.min(parent.width, 600) : 600
    height: panel.height
    BoxPanel {
        id: panel
        style_name: "b_panel_flat"
        tint: root.tint
        width: parent.width
        height: Math.max(72, label.implicitHeight + 2 * Design.SPACE_MD)
        Row {
            anchors { fill: parent; margins: Design.SPACE_MD }
            spacing: Design.SPACE_SM
            ToastGlyph {
                objectName: "ToastIcon"
                name: root.icon
                anchors.verticalCenter: parent.verticalCenter
                width: 36; height: 36
            }
            UiLabel {
                id: label
                objectName: "ToastLabel"
                text: root.label_text
                textFormat: Text.PlainText
                width: parent.width - 36 - parent.spacing
                anchors.verticalCenter: parent.verticalCenter
                horizontalAlignment: Text.AlignLeft
                wrapMode: Text.WordWrap
                font.pixelSize: Design.SIZE_LABEL
                color: Design.TEXT_PRIMARY
            }
        }
    }
}
