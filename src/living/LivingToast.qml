import QtQuick
import Torva.Ui
import Torva.Ui.Dialogs

// One notice line of the living overlays: the message on one line with its type's icon and
// tint, as wide as it needs (its implicit width) up to its column. The overlays time it and
// remove it (auto_dismiss stays off).
ToastBase {
    id: root
    auto_dismiss: false
    readonly property real room: parent ? parent.width : 600
    readonly property real padding: 32 + Design.SPACE_SM + 2 * Design.SPACE_MD
    implicitWidth: metrics.advanceWidth + padding
    implicitHeight: 64
    width: Math.min(implicitWidth, room)
    height: implicitHeight
    TextMetrics {
        id: metrics
        font: label.font
        text: root.label_text
    }
    BoxPanel {
        anchors.fill: parent
        style_name: "b_panel_flat"
        tint: root.tint
    }
    Row {
        anchors { fill: parent; leftMargin: Design.SPACE_MD; rightMargin: Design.SPACE_MD }
        spacing: Design.SPACE_SM
        ToastGlyph {
            objectName: "ToastIcon"
            name: root.icon
            anchors.verticalCenter: parent.verticalCenter
            width: 32; height: 32
        }
        UiLabel {
            id: label
            objectName: "ToastLabel"
            width: root.width - root.padding
            text: root.label_text
            textFormat: Text.PlainText
            maximumLineCount: 1
            elide: Text.ElideRight
            anchors.verticalCenter: parent.verticalCenter
            font.pixelSize: Design.SIZE_LABEL
            color: Design.TEXT_PRIMARY
        }
    }
}
