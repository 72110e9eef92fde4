import QtQuick
import Torva.Ui

// A text button of the login screen's panels (to another panel, back).
UiButton {
    id: link
    implicitWidth: label.implicitWidth + 2 * Design.SPACE_LG
    implicitHeight: 64
    normal_style: null
    pressed_style: null
    disabled_style: null
    UiLabel {
        id: label
        anchors.centerIn: parent
        text: link.text
        color: link.disabled ? Design.B_TEXT_DISABLED : (link.is_down ? Design.B_CRYSTAL : Design.B_TEXT_LINK)
        font.pixelSize: Design.SIZE_LABEL
        font.underline: true
    }
}
