import QtQuick
import Torva.Ui
import Torva.Screens.Profile

// A password typed twice. Behaviour: PasswordPrompt.
PasswordPromptBase {
    id: root
    anchors.fill: parent
    LayoutMirroring.enabled: true
    LayoutMirroring.childrenInherit: true
    password_field: passwordField
    confirm_field: confirmField

    Rectangle {
        anchors.fill: parent
        color: Design.SCRIM
        MouseArea { anchors.fill: parent; onClicked: root.close() }
    }
    BoxPanel {
        style_name: "b_panel_card"
        anchors.centerIn: parent
        width: Math.min(parent.width - 2 * Design.SPACE_XL, 660)
        height: column.implicitHeight + 2 * Design.SPACE_XL
        MouseArea { anchors.fill: parent }
        Column {
            id: column
            anchors { left: parent.left; right: parent.right; top: parent.top; margins: Design.SPACE_XL }
            spacing: Design.SPACE_LG
            UiLabel {
                objectName: "TitleLabel"
                width: parent.width
                horizontalAlignment: Text.AlignHCenter
                text: root.title
                font.pixelSize: Design.SIZE_SECTION
                font.bold: true
                color: Design.GOLD_TEXT
            }
            UiLabel {
                objectName: "MessageLabel"
                width: parent.width
                wrapMode: Text.WordWrap
                text: root.message
                color: Design.B_TEXT_BODY
            }
            UIInput {
                id: passwordField
                objectName: "PasswordField"
                width: parent.width
                placeholder: root.texts.PASSWORD_PLACEHOLDER
                secret: true
            }
            UIInput {
                id: confirmField
                objectName: "PasswordConfirmField"
                width: parent.width
                placeholder: root.texts.PASSWORD_CONFIRM_PLACEHOLDER
                secret: true
            }
            Row {
                anchors.horizontalCenter: parent.horizontalCenter
                spacing: Design.SPACE_MD
                BButton {
                    objectName: "CancelButton"
                    width: 200; height: 80
                    text: "انصراف"
                    normal_style: Design.stylebox("b_btn_tertiary")
                    pressed_style: Design.stylebox("b_btn_tertiary_pressed")
                    onPressed: root.close()
                }
                BButton {
                    objectName: "ConfirmButton"
                    width: 200; height: 80
                    text: root.texts.REGISTER_CONFIRM
                    onPressed: root.submit()
                }
            }
        }
    }
}
