import QtQuick
import Torva.Ui

BTileButtonBase {
    id: root
    tile_icon: UiIcons.url("gift")
    implicitWidth: 160
    implicitHeight: 168
    normal_style: Design.stylebox("b_side_btn")
    pressed_style: Design.stylebox("b_side_btn_pressed")
    ButtonFace {}
    Image {
        objectName: "Icon"
        width: 72; height: 72
        anchors { top: parent.top; topMargin: 20; horizontalCenter: parent.horizontalCenter }
        source: root.tile_icon
    }
    UiLabel {
        objectName: "Label"
        text: root.label
        anchors { bottom: parent.bottom; bottomMargin: 14; horizontalCenter: parent.horizontalCenter }
        font.pixelSize: Design.SIZE_CAPTION
        font.bold: true
        outline_color: Design.B_OUTLINE_DARK
    }
    RedBadge {
        objectName: "Badge"
        count: root.badge_count
        anchors { top: parent.top; topMargin: -8; right: parent.right; rightMargin: -8 }
    }
}
