import QtQuick
import Torva.Ui
import Torva.Screens.Account

// The login panel. Behaviour: LoginController.
LoginPanelBase {
    id: root
    // The part of the screen the card may use (the shell keeps the logo and footer clear).
    property real area_top: 0
    property real area_bottom: height

    username_field: usernameField
    password_field: passwordField
    login_button: loginButton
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
                disabled_style: Design.stylebox("b_btn_square_disabled")
                onPressed: root.close_pressed()
            }
        }

        // E-mail, user name and password read left to right.
        UIInput {
            id: usernameField
            objectName: "UsernameField"
            width: parent.width
            LayoutMirroring.enabled: false
            LayoutMirroring.childrenInherit: true
            placeholder: root.texts.IDENTIFIER_HINT
            leading_icon: UiIcons.url("user")
            keyboard: UIInputBase.KEYBOARD_EMAIL_ADDRESS
            editable: !root.busy
            onText_submitted: passwordField.focus_edit()
        }
        UIInput {
            id: passwordField
            objectName: "PasswordField"
            width: parent.width
            LayoutMirroring.enabled: false
            LayoutMirroring.childrenInherit: true
            placeholder: root.texts.PASSWORD_HINT
            leading_icon: UiIcons.url("lock")
            secret: true
            editable: !root.busy
            onText_submitted: root.login_pressed()
        }
        Row {
            visible: root.remember_shown
            spacing: Design.SPACE_MD
            SliderToggle {
                objectName: "RememberMe"
                is_on: root.remember_checked
                onToggled: (on) => root.remember_checked = on
            }
            UiLabel {
                anchors.verticalCenter: parent.verticalCenter
                text: root.texts.REMEMBER_ME
                color: Design.B_TEXT_BODY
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
        StylishButton {
            id: loginButton
            objectName: "LoginButton"
            width: parent.width
            labelText: root.login_button_text
            disabled: root.busy
            onPressed: root.login_pressed()
            Component.onCompleted: UIMotion.attach_press(loginButton)
        }
        AuthLink {
            objectName: "ForgotButton"
            anchors.horizontalCenter: parent.horizontalCenter
            text: root.texts.FORGOT
            disabled: root.busy
            onPressed: root.forgot_pressed()
        }
        BButton {
            id: guestButton
            objectName: "GuestButton"
            width: parent.width
            text: root.texts.GUEST
            icon: UiIcons.url("die")
            disabled: root.busy
            onPressed: root.guest_pressed()
            Component.onCompleted: UIMotion.attach_press(guestButton)
        }
        Row {
            objectName: "SocialRow"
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
                disabled: root.busy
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
                disabled: root.busy
                onPressed: root.telegram_pressed()
                Component.onCompleted: UIMotion.attach_press(telegramButton)
            }
        }
        AuthLink {
            objectName: "RegisterButton"
            anchors.horizontalCenter: parent.horizontalCenter
            text: root.texts.REGISTER
            disabled: root.busy
            onPressed: root.register_pressed()
        }
        // Waiting is shown by the dialog; the row stays hidden.
        Row {
            objectName: "SocialStatusRow"
            visible: false
            BButton {
                objectName: "SocialCancelButton"
                text: root.texts.SOCIAL_CANCEL
                onPressed: root.social_cancel_pressed()
            }
        }
        // The test accounts: only a debug build has this panel.
        Loader {
            id: debugLoader
            width: parent.width
            active: String(root.debug_panel) !== ""
            source: root.debug_panel
        }
        Binding {
            target: debugLoader.item
            property: "controller"
            value: root
            when: debugLoader.status === Loader.Ready
        }
    }
}
