import QtQuick
import QtQuick.Layouts
import Torva.Ui

ScreenTitleBarBase {
    id: root
    implicitWidth: 720
    implicitHeight: 112
    RowLayout {
        objectName: "TitleRow"
        anchors { fill: parent; leftMargin: Design.SPACE_LG; rightMargin: Design.SPACE_LG }
        spacing: Design.SPACE_MD
        // Until a screen gives it an action this slot is empty and takes no touch.
        BButton {
            id: actionButton
            objectName: "ActionButton"
            Layout.preferredWidth: 80; Layout.preferredHeight: 80
            normal_style: Design.stylebox("b_btn_square")
            pressed_style: Design.stylebox("b_btn_square_pressed")
            disabled_style: null
            icon: root.action_icon
            tooltip_text: root.action_tooltip
            disabled: !root.has_action
            opacity: disabled ? 0 : 1
            takes_touches: root.has_action
        }
        UiLabel {
            objectName: "TitleLabel"
            Layout.fillWidth: true
            horizontalAlignment: Text.AlignHCenter
            text: root.title
            font.pixelSize: Design.SIZE_TITLE
            font.bold: true
            color: Design.GOLD_TEXT
            outline_color: Design.B_OUTLINE_DARK
            elide: Text.ElideRight
        }
        BButton {
            objectName: "CloseButton"
            Layout.preferredWidth: 80; Layout.preferredHeight: 80
            icon: UiIcons.url("close")
            normal_style: Design.stylebox("b_btn_square")
            pressed_style: Design.stylebox("b_btn_square_pressed")
        }
    }
}
