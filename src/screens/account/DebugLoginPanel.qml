import QtQuick
import Torva.Ui
import Torva.Screens.Account

// Debug builds only: sign in with one of the two test accounts.
Column {
    id: panel
    objectName: "DebugLoginPanel"
    property LoginPanelBase controller: null
    spacing: Design.SPACE_SM
    UiLabel {
        width: panel.width
        horizontalAlignment: Text.AlignHCenter
        text: panel.controller ? panel.controller.texts.DEBUG_TITLE : ""
        color: Design.WARNING
        font.pixelSize: Design.SIZE_CAPTION
    }
    Row {
        spacing: Design.SPACE_LG
        anchors.horizontalCenter: parent.horizontalCenter
        BButton {
            objectName: "DebugLoginButton1"
            text: panel.controller ? panel.controller.texts.DEBUG_ACCOUNT_1 : ""
            disabled: !panel.controller || panel.controller.busy
            onPressed: if (panel.controller) panel.controller.debug_login_pressed(0)
        }
        BButton {
            objectName: "DebugLoginButton2"
            text: panel.controller ? panel.controller.texts.DEBUG_ACCOUNT_2 : ""
            disabled: !panel.controller || panel.controller.busy
            onPressed: if (panel.controller) panel.controller.debug_login_pressed(1)
        }
    }
}
