import QtQuick
import Torva.Ui
import Torva.Match

// The stylish button with a touch area grown by hit_grow.
HitStylishButtonBase {
    id: root
    implicitWidth: Math.max(120, row.implicitWidth + 64)
    implicitHeight: 88
    normal_style: Design.stylebox("b_btn_primary")
    pressed_style: Design.stylebox("b_btn_primary_pressed")
    disabled_style: Design.stylebox("b_btn_primary_disabled")
    ButtonFace {}
    Row {
        id: row
        anchors.centerIn: parent
        spacing: Design.SPACE_SM
        Image {
            objectName: "StylishIcon"
            source: root.iconTex
            visible: String(root.iconTex) !== ""
            width: 48; height: 48
            fillMode: Image.PreserveAspectFit
            anchors.verticalCenter: parent.verticalCenter
        }
        UiLabel {
            objectName: "StylishLabel"
            text: root.labelText
            visible: root.labelText !== ""
            font.pixelSize: Design.SIZE_BUTTON
            font.bold: true
            color: root.disabled ? Design.B_TEXT_DISABLED : root.font_color
            outline_color: Design.B_OUTLINE_DARK
            anchors.verticalCenter: parent.verticalCenter
        }
    }
}
