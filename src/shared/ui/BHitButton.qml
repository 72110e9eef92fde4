import QtQuick
import Torva.Ui

BHitButtonBase {
    implicitWidth: Math.max(96, content.label_item.implicitWidth + 48)
    implicitHeight: 72
    normal_style: Design.stylebox("b_btn_tertiary")
    pressed_style: Design.stylebox("b_btn_tertiary_pressed")
    disabled_style: Design.stylebox("b_btn_tertiary_disabled")
    ButtonFace {}
    ButtonContent { id: content }
}
