import QtQuick
import Torva.Ui
import Torva.Ui.Dialogs
import Torva.Screens.Account

// The e-mail code dialog. Behaviour: CodeEntryDialogController.
CodeEntryDialogBase {
    id: root
    objectName: "CodeEntryDialog"
    code_field: codeField

    // The field follows the cleaned code (typed and pasted text is cleaned at once).
    Connections {
        target: root
        function onCode_changed() {
            if (codeField.text !== root.code) {
                codeField.text = root.code
                codeField.cursorPosition = root.code.length
            }
        }
        function onSelect_code() { codeField.selectAll() }
    }

    UIScrim {
        anchors.fill: parent
    }

    BoxPanel {
        id: panel
        objectName: "Panel"
        style_name: "b_panel_card"
        anchors.centerIn: parent
        width: Math.min(parent.width - 2 * Design.SPACE_XL, 660)
        height: column.implicitHeight + 2 * Design.SPACE_HUGE
        scale: Math.min(1, (root.height - 2 * Design.SPACE_LG) / Math.max(1, height))

        BButton {
            objectName: "CloseButton"
            anchors { top: parent.top; left: parent.left; margins: Design.SPACE_LG }
            width: 72; height: 72
            icon: UiIcons.url("close")
            normal_style: Design.stylebox("b_btn_square")
            pressed_style: Design.stylebox("b_btn_square_pressed")
            onPressed: root.cancel_pressed()
        }

        Column {
            id: column
            anchors.centerIn: parent
            width: parent.width - 2 * Design.SPACE_HUGE
            spacing: Design.SPACE_LG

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
                width: parent.width
                text: root.texts.SENT_TO
                horizontalAlignment: Text.AlignHCenter
                font.pixelSize: Design.SIZE_LABEL
                color: Design.B_TEXT_BODY
            }
            UiLabel {
                objectName: "EmailLabel"
                width: parent.width
                text: root.email
                horizontalAlignment: Text.AlignHCenter
                elide: Text.ElideMiddle
                font.pixelSize: Design.SIZE_BODY
                color: Design.B_TEXT_LINK
            }
            // Digits read left to right.
            BoxPanel {
                width: parent.width
                height: 104
                style_name: codeField.activeFocus ? "b_field_focus" : "b_field"
                LayoutMirroring.enabled: false
                LayoutMirroring.childrenInherit: true
                TextInput {
                    id: codeField
                    objectName: "CodeField"
                    anchors { fill: parent; leftMargin: Design.SPACE_XL; rightMargin: Design.SPACE_XL }
                    verticalAlignment: TextInput.AlignVCenter
                    horizontalAlignment: TextInput.AlignHCenter
                    color: Design.TEXT_PRIMARY
                    selectionColor: Design.B_CRYSTAL_DEEP
                    font.pixelSize: Design.SIZE_TITLE
                    font.letterSpacing: 12
                    inputMethodHints: Qt.ImhDigitsOnly
                    selectByMouse: true
                    readOnly: root.closing
                    onTextEdited: root.code = text
                    onAccepted: root.confirm_pressed()
                }
                UiLabel {
                    anchors.centerIn: parent
                    visible: codeField.text === ""
                    text: root.texts.HINT
                    color: Design.TEXT_HINT
                    font.pixelSize: Design.SIZE_BODY
                }
            }
            UiLabel {
                objectName: "ErrorLabel"
                width: parent.width
                visible: root.message !== ""
                text: root.message
                color: root.message_color
                horizontalAlignment: Text.AlignHCenter
                wrapMode: Text.WordWrap
                font.pixelSize: Design.SIZE_LABEL
            }
            Row {
                anchors.horizontalCenter: parent.horizontalCenter
                spacing: Design.SPACE_MD
                LayoutMirroring.enabled: false
                LayoutMirroring.childrenInherit: true
                // The resend button carries its count: it takes the widest slot.
                readonly property real slot: (column.width - 2 * spacing) * 0.28
                DialogActionButton {
                    objectName: "CancelButton"
                    width: parent.slot
                    style: "gray"
                    text: root.texts.CANCEL
                    onPressed: root.cancel_pressed()
                }
                DialogActionButton {
                    objectName: "ResendButton"
                    width: column.width - 2 * parent.slot - 2 * parent.spacing
                    style: "blue"
                    font_size: Design.SIZE_LABEL
                    text: root.resend_text
                    disabled: !root.resend_enabled
                    onPressed: root.resend_pressed()
                }
                DialogActionButton {
                    objectName: "ConfirmButton"
                    width: parent.slot
                    style: "green"
                    text: root.texts.CONFIRM
                    disabled: root.busy
                    onPressed: root.confirm_pressed()
                }
            }
        }
    }
}
