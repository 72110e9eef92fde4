import QtQuick
import Torva.Ui

// A plain kit button: box style face, icon and text.
UiButton {
    implicitWidth: Math.max(96, content.label_item.implicitWidth + (String(icon) !== "" ? 56 : 0) + 48)
    implicitHeight: 88
    normal_style: Design.stylebox("b_btn_secondary")
    pressed_style: Design.stylebox("b_btn_secondary_pressed")
    disabled_style: Design.stylebox("b_btn_secondary_disabled")
    ButtonFace {}
    ButtonContent { id: content }
}
