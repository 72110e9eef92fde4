import QtQuick
import Torva.Ui
import Torva.Living.Cave
import Torva.Screens
import Torva.Screens.Account

// The registration panel, in the login screen and as the screen of a guest's upgrade.
// Behaviour: RegisterController.
RegisterPanelBase {
    id: root
    // The part of the screen the card may use; as a screen of its own, all of it.
    property real area_top: root.standalone ? Design.SPACE_XL : 0
    property real area_bottom: root.standalone ? height - Design.SPACE_XL : height
    readonly property bool signing_up: !root.upgrade_mode
    readonly property bool nav_disabled: root.busy || root.social_running

    email_field: emailField
    password_field: passwordField
    password_confirm_field: passwordConfirmField
    username_field: usernameField
    display_name_field: displayNameField
    body: bodyColumn
    register_button: registerButton
    card: authCard.card

    // The backdrop only when the panel is a screen of its own (the login screen has its own).
    Loader {
        anchors.fill: parent
        active: root.standalone
        sourceComponent: BBackground {
            mode: "login"
        }
    }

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
                text: root.title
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
                disabled_style: Design.stylebox("b_btn_square_disabled")
                disabled: root.nav_disabled
                onPressed: root.close_pressed()
            }
        }

        Row {
            objectName: "ProgressRow"
            visible: root.signing_up
            anchors.horizontalCenter: parent.horizontalCenter
            spacing: Design.SPACE_MD
            Image { objectName: "Dot1"; width: 28; height: 28; source: UiIcons.tex("b_knob") }
            Image { objectName: "Dot2"; width: 28; height: 28; source: UiIcons.tex(root.step === 2 ? "b_knob" : "b_knob_off") }
        }

        Column {
            id: bodyColumn
            objectName: "Body"
            width: parent.width
            spacing: Design.SPACE_LG

            UIInput {
                id: emailField
                objectName: "EmailField"
                width: parent.width
                visible: root.upgrade_mode || root.step === 1
                LayoutMirroring.enabled: false
                LayoutMirroring.childrenInherit: true
                placeholder: root.texts.EMAIL_HINT
                keyboard: UIInputBase.KEYBOARD_EMAIL_ADDRESS
                editable: !root.busy
                onText_submitted: passwordField.focus_edit()
            }
            UIInput {
                id: passwordField
                objectName: "PasswordField"
                width: parent.width
                visible: root.upgrade_mode || root.step === 1
                LayoutMirroring.enabled: false
                LayoutMirroring.childrenInherit: true
                placeholder: root.texts.PASSWORD_HINT
                leading_icon: UiIcons.url("lock")
                secret: true
                editable: !root.busy
                onText_submitted: if (root.signing_up) root.next_pressed()
            }
            UIInput {
                id: passwordConfirmField
                objectName: "PasswordConfirmField"
                width: parent.width
                visible: root.upgrade_mode
                LayoutMirroring.enabled: false
                LayoutMirroring.childrenInherit: true
                placeholder: root.texts.PASSWORD_CONFIRM_HINT
                leading_icon: UiIcons.url("lock")
                secret: true
                editable: !root.busy
            }
            StylishButton {
                id: nextButton
                objectName: "NextButton"
                width: parent.width
                visible: root.signing_up && root.step === 1
                labelText: root.texts.NEXT
                disabled: root.nav_disabled
                onPressed: root.next_pressed()
                Component.onCompleted: UIMotion.attach_press(nextButton)
            }
            Row {
                objectName: "UsernameRow"
                width: parent.width
                visible: root.upgrade_mode || root.step === 2
                spacing: Design.SPACE_MD
                UIInput {
                    id: usernameField
                    objectName: "UsernameField"
                    width: parent.width - suggest.width - parent.spacing
                    LayoutMirroring.enabled: false
                    LayoutMirroring.childrenInherit: true
                    placeholder: root.texts.USERNAME_HINT
                    leading_icon: UiIcons.url("user")
                    editable: !root.busy
                    onText_submitted: displayNameField.focus_edit()
                }
                BButton {
                    id: suggest
                    objectName: "SuggestUsernameButton"
                    width: 150; height: 84
                    text: root.texts.SUGGEST
                    font_size: Design.SIZE_LABEL
                    disabled: root.busy
                    onPressed: root.suggest_pressed()
                }
            }
            UIInput {
                id: displayNameField
                objectName: "DisplayNameField"
                width: parent.width
                visible: root.upgrade_mode || root.step === 2
                placeholder: root.texts.DISPLAY_NAME_HINT
                editable: !root.busy
                onText_submitted: if (root.signing_up) root.register_pressed()
            }
            StylishButton {
                id: registerButton
                objectName: "RegisterButton"
                width: parent.width
                visible: root.signing_up && root.step === 2
                labelText: root.register_button_text
                disabled: root.nav_disabled
                onPressed: root.register_pressed()
                Component.onCompleted: UIMotion.attach_press(registerButton)
            }
            Column {
                objectName: "SaveRow"
                width: parent.width
                visible: root.upgrade_mode
                spacing: Design.SPACE_MD
                BButton {
                    objectName: "SaveDisplayNameButton"
                    width: parent.width
                    text: root.texts.SAVE_DISPLAY_NAME
                    disabled: root.saving_display_name
                    onPressed: root.save_display_name_pressed()
                }
                BButton {
                    objectName: "SaveEmailButton"
                    width: parent.width
                    text: root.texts.SAVE_EMAIL
                    onPressed: root.save_email_pressed()
                }
                StylishButton {
                    objectName: "SaveCredentialsButton"
                    width: parent.width
                    labelText: root.texts.SAVE_CREDENTIALS
                    disabled: root.saving_credentials
                    onPressed: root.save_credentials_pressed()
                }
            }
        }

        UiLabel {
            objectName: "FormError"
            width: parent.width
            visible: root.form_error_shown
            text: root.form_error
            color: Design.DANGER
            wrapMode: Text.WordWrap
            horizontalAlignment: Text.AlignHCenter
            font.pixelSize: Design.SIZE_LABEL
        }

        Row {
            objectName: "SocialRow"
            visible: root.signing_up
            width: parent.width
            spacing: Design.SPACE_LG
            StylishButton {
                id: googleButton
                objectName: "GoogleButton"
                width: (parent.width - parent.spacing) / 2
                labelText: root.texts.GOOGLE
                normalStyle: Design.stylebox("b_btn_google")
                pressedStyle: Design.stylebox("b_btn_google_pressed")
                font_color: Design.B_TEXT_ON_LIME
                disabled: root.nav_disabled
                onPressed: root.google_pressed()
                Component.onCompleted: UIMotion.attach_press(googleButton)
            }
            StylishButton {
                id: telegramButton
                objectName: "TelegramButton"
                width: (parent.width - parent.spacing) / 2
                labelText: root.texts.TELEGRAM
                normalStyle: Design.stylebox("b_btn_telegram")
                pressedStyle: Design.stylebox("b_btn_telegram_pressed")
                disabled: root.nav_disabled
                onPressed: root.telegram_pressed()
                Component.onCompleted: UIMotion.attach_press(telegramButton)
            }
        }
        Row {
            objectName: "SocialStatusRow"
            visible: false
            BButton {
                objectName: "SocialCancelButton"
                text: root.texts.SOCIAL_CANCEL
                onPressed: root.social_cancel_pressed()
            }
        }
        Row {
            visible: root.signing_up
            anchors.horizontalCenter: parent.horizontalCenter
            spacing: Design.SPACE_LG
            AuthLink {
                objectName: "BackButton"
                text: root.texts.BACK
                disabled: root.nav_disabled
                onPressed: root.back_pressed()
            }
            AuthLink {
                objectName: "LoginLinkButton"
                text: root.texts.LOGIN_LINK
                disabled: root.nav_disabled
                onPressed: root.login_link_pressed()
            }
        }
    }
}
