import QtQuick
import Torva.Ui
import Torva.Screens.Account

// The password recovery page. Behaviour: ForgotPasswordController.
ForgotPanelBase {
    id: root
    property real area_top: 0
    property real area_bottom: height

    email_field: emailField
    success_box: successBox
    card: authCard.card

    AuthCard {
        id: authCard
        anchors.fill: parent
        area_top: root.area_top
        area_bottom: root.area_bottom

        Item {
            width: parent.width
            height: title.implicitHeight
            UiLabel {
                id: title
                objectName: "TitleLabel"
                anchors.centerIn: parent
                text: root.texts.TITLE
                font.pixelSize: Design.SIZE_SECTION
                font.bold: true
                color: Design.GOLD_TEXT
                outline_color: Design.B_OUTLINE_DARK
            }
            BButton {
                objectName: "CloseButton"
                anchors { verticalCenter: parent.verticalCenter; left: parent.left }
                width: 64; height: 64
                icon: UiIcons.url("close")
                normal_style: Design.stylebox("b_btn_square")
                pressed_style: Design.stylebox("b_btn_square_pressed")
                onPressed: root.back_pressed()
            }
        }

        Column {
            objectName: "Form"
            width: parent.width
            visible: !root.succeeded
            spacing: Design.SPACE_LG
            UiLabel {
                width: parent.width
                text: root.texts.INTRO
                wrapMode: Text.WordWrap
                horizontalAlignment: Text.AlignHCenter
                color: Design.B_TEXT_BODY
                font.pixelSize: Design.SIZE_LABEL
            }
            UIInput {
                id: emailField
                objectName: "EmailField"
                width: parent.width
                LayoutMirroring.enabled: false
                LayoutMirroring.childrenInherit: true
                placeholder: root.texts.EMAIL_HINT
                keyboard: UIInputBase.KEYBOARD_EMAIL_ADDRESS
                editable: !root.sending
                onText_submitted: root.send_pressed()
            }
            StylishButton {
                id: sendButton
                objectName: "SendButton"
                width: parent.width
                labelText: root.send_button_text
                disabled: root.sending
                onPressed: root.send_pressed()
                Component.onCompleted: UIMotion.attach_press(sendButton)
            }
        }

        Column {
            id: successBox
            objectName: "SuccessBox"
            width: parent.width
            visible: root.succeeded
            spacing: Design.SPACE_LG
            Image {
                anchors.horizontalCenter: parent.horizontalCenter
                width: 96; height: 96
                source: UiIcons.url("check")
            }
            UiLabel {
                width: parent.width
                text: root.texts.SUCCESS_TITLE
                wrapMode: Text.WordWrap
                horizontalAlignment: Text.AlignHCenter
                color: Design.GOLD_TEXT
                font.bold: true
                font.pixelSize: Design.SIZE_BODY
            }
            UiLabel {
                width: parent.width
                text: root.texts.SUCCESS_BODY
                wrapMode: Text.WordWrap
                horizontalAlignment: Text.AlignHCenter
                color: Design.B_TEXT_BODY
                font.pixelSize: Design.SIZE_LABEL
            }
            StylishButton {
                objectName: "BackToLoginButton"
                width: parent.width
                labelText: root.texts.BACK_TO_LOGIN
                onPressed: root.back_pressed()
            }
        }

        AuthLink {
            objectName: "BackButton"
            anchors.horizontalCenter: parent.horizontalCenter
            text: root.texts.BACK
            onPressed: root.back_pressed()
        }
    }
}
