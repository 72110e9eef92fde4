import QtQuick
import Torva.Ui

BListRowBase {
    id: root
    row_icon: UiIcons.url("user")
    implicitWidth: 640
    implicitHeight: 96
    normal_style: Design.stylebox("b_row")
    hover_style: Design.stylebox("b_row")
    pressed_style: Design.stylebox("b_row")
    disabled_style: Design.stylebox("b_row")
    ButtonFace {}
    Row {
        anchors { fill: parent; leftMargin: 16; rightMargin: 16 }
        spacing: Design.SPACE_MD
        Image {
            objectName: "Icon"
            width: 64; height: 64
            source: root.row_icon
            visible: String(root.row_icon) !== ""
            anchors.verticalCenter: parent.verticalCenter
        }
        Column {
            anchors.verticalCenter: parent.verticalCenter
            width: parent.width - 64 - valueLabel.width - 2 * Design.SPACE_MD
            UiLabel { objectName: "Title"; width: parent.width; text: root.title; font.pixelSize: Design.SIZE_LABEL; font.bold: true; elide: Text.ElideRight }
            UiLabel { objectName: "Subtitle"; width: parent.width; text: root.subtitle; visible: root.subtitle_shown; font.pixelSize: Design.SIZE_CAPTION; color: Design.TEXT_MUTED; elide: Text.ElideRight }
        }
        UiLabel {
            id: valueLabel
            objectName: "Value"
            text: root.value
            font.pixelSize: Design.SIZE_LABEL
            font.bold: true
            color: Design.B_TEXT_CREAM_NUM
            outline_color: Design.B_OUTLINE_DARK
            anchors.verticalCenter: parent.verticalCenter
        }
    }
}
