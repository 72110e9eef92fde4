import QtQuick
import QtQuick.Controls.Basic
import Torva.Ui
import Torva.Ui.Dialogs

// The single-field input dialog. Behaviour: InputDialog.
InputDialogBase {
    id: root

    UIScrim {
        anchors.fill: parent
        tap_dismiss: false
    }

    BoxPanel {
        objectName: "Panel"
        style_name: "b_panel_card"
        anchors.centerIn: parent
        width: Math.min(parent.width - 2 * Design.SPACE_XL, 660)
        height: column.implicitHeight + 2 * Design.SPACE_HUGE

        BButton {
            objectName: "CloseButton"
            anchors { top: parent.top; left: parent.left; margins: Design.SPACE_LG }
            width: 72; height: 72
            icon: UiIcons.url("close")
            normal_style: Design.stylebox("b_btn_square")
            pressed_style: Design.stylebox("b_btn_square_pressed")
        }

        Column {
            id: column
            anchors.centerIn: parent
            width: parent.width - 2 * Design.SPACE_HUGE
            spacing: Design.SPACE_XL

            UiLabel {
                objectName: "TitleLabel"
                width: parent.width
                text: root.title
                horizontalAlignment: Text.AlignHCenter
                wrapMode: Text.WordWrap
                font.pixelSize: Design.SIZE_SECTION
                font.bold: true
                color: Design.GOLD_TEXT
                outline_color: Design.B_OUTLINE_DARK
            }
            UiLabel {
                objectName: "MessageLabel"
                width: parent.width
                text: root.message
                horizontalAlignment: Text.AlignHCenter
                wrapMode: Text.WordWrap
                font.pixelSize: Design.SIZE_BODY
                color: Design.B_TEXT_BODY
            }
            TextField {
                id: field
                objectName: "InputField"
                onAccepted: root.submit()
                width: parent.width
                placeholderText: root.placeholder
                echoMode: root.secret ? TextInput.Password : TextInput.Normal
                height: 84
                font.pixelSize: Design.SIZE_BODY
                color: Design.TEXT_PRIMARY
                placeholderTextColor: Design.TEXT_HINT
                selectionColor: Design.B_CRYSTAL_DEEP
                leftPadding: 18; rightPadding: 18
                background: BoxPanel { style_name: field.activeFocus ? "b_field_focus" : "b_field" }
            }
            DialogActionButton {
                objectName: "ConfirmButton"
                anchors.horizontalCenter: parent.horizontalCenter
                text: root.confirm_text
                style: root.confirm_style
            }
        }
    }
}
