import QtQuick
import Torva.Ui
import Torva.Ui.Dialogs

// A dialog button: a kit button whose `style` word picks its role's look (DialogStyles).
UiButton {
    id: button
    objectName: "DialogActionButton"

    property string style: "blue"
    // Written by DialogStyles.apply_button_style.
    property string role: "secondary"
    property color font_disabled_color: Design.B_TEXT_DISABLED
    property int outline_size: 6

    implicitWidth: Math.max(200, label.implicitWidth + 72)
    implicitHeight: 88
    font_size: Design.SIZE_BUTTON

    onStyleChanged: DialogStyles.apply_button_style(button, style)
    Component.onCompleted: DialogStyles.apply_button_style(button, style)

    ButtonFace {}
    UiLabel {
        id: label
        anchors.centerIn: parent
        // Three buttons share a row: a long word shrinks to its slot instead of running out.
        width: Math.min(implicitWidth, button.width - 24)
        horizontalAlignment: Text.AlignHCenter
        fontSizeMode: Text.HorizontalFit
        minimumPixelSize: 16
        text: button.text
        color: button.disabled ? button.font_disabled_color : button.font_color
        outline_color: button.outline_color
        font.pixelSize: button.font_size
        font.bold: true
    }
}
