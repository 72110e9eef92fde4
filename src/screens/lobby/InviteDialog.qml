import QtQuick
import Torva.Ui
import Torva.Catalog
import Torva.Screens.Lobby

// A friend's invite: a banner at the top, then a modal card. Behaviour: InviteDialog.
InviteDialogBase {
    id: root
    focus: true

    Rectangle {
        objectName: "Backdrop"
        anchors.fill: parent
        color: Design.SCRIM
        visible: root.promoted
    }
    // Once modal, nothing beneath takes a touch; as a banner, touches outside the card pass.
    MouseArea {
        anchors.fill: parent
        enabled: root.promoted
    }

    BoxPanel {
        objectName: "Card"
        style_name: "b_panel_frame"
        width: parent.width - 2 * Design.SPACE_LG
        height: 300
        x: (parent.width - width) / 2
        y: root.promoted ? (parent.height - height) / 2 : Design.SPACE_XL
        MouseArea { anchors.fill: parent }
        AvatarDisplay {
            objectName: "InviteAvatar"
            width: 120; height: 120
            anchors { right: parent.right; rightMargin: Design.SPACE_XL; top: parent.top; topMargin: Design.SPACE_XL }
            config: root.sender_look
            region: AvatarDisplayBase.Head
            shape: AvatarDisplayBase.Circle
        }
        Column {
            anchors { right: parent.right; rightMargin: 170; left: parent.left; leftMargin: Design.SPACE_XL; top: parent.top; topMargin: Design.SPACE_XL }
            spacing: Design.SPACE_SM
            UiLabel {
                objectName: "InviteName"
                width: parent.width
                text: root.sender_name
                elide: Text.ElideRight
                font.pixelSize: Design.SIZE_SECTION
                font.bold: true
                color: Design.GOLD_TEXT
            }
            UiLabel {
                objectName: "InviteGame"
                text: root.game_text
                font.pixelSize: Design.SIZE_LABEL
            }
            Row {
                // While the popup asks about the running match, the question stands here.
                visible: !root.asking
                spacing: Design.SPACE_LG
                UiLabel {
                    objectName: "InviteWager"
                    text: root.wager_text
                    visible: root.wager_visible
                    font.pixelSize: Design.SIZE_LABEL
                    color: Design.B_TEXT_CREAM_NUM
                }
                UiLabel {
                    objectName: "InviteCountdown"
                    text: root.countdown_text
                    font.pixelSize: Design.SIZE_LABEL
                    color: Design.B_TEXT_TAB
                }
            }
            UiLabel {
                width: parent.width
                visible: root.asking
                wrapMode: Text.WordWrap
                text: root.texts.LEAVE_MATCH_QUESTION
                font.pixelSize: Design.SIZE_CAPTION
                color: Design.WARNING
            }
        }
        Row {
            id: buttons
            anchors { bottom: parent.bottom; bottomMargin: Design.SPACE_LG; horizontalCenter: parent.horizontalCenter }
            spacing: Design.SPACE_LG
            BButton {
                objectName: "DeclineBtn"
                visible: !root.asking
                width: 220; height: 88
                text: root.texts.DECLINE
                normal_style: Design.stylebox("b_btn_danger")
                pressed_style: Design.stylebox("b_btn_danger_pressed")
                onPressed: root.press_decline()
            }
            BButton {
                objectName: "AcceptBtn"
                visible: !root.asking
                width: 220; height: 88
                text: root.texts.ACCEPT
                normal_style: Design.stylebox("b_btn_primary")
                pressed_style: Design.stylebox("b_btn_primary_pressed")
                font_color: Design.B_TEXT_ON_LIME
                onPressed: root.press_accept()
            }
            BButton {
                objectName: "StayBtn"
                visible: root.asking
                width: 220; height: 88
                text: root.texts.STAY
                onPressed: root.press_stay()
            }
            BButton {
                objectName: "LeaveMatchBtn"
                visible: root.asking
                width: 220; height: 88
                text: root.texts.LEAVE_MATCH
                normal_style: Design.stylebox("b_btn_primary")
                pressed_style: Design.stylebox("b_btn_primary_pressed")
                font_color: Design.B_TEXT_ON_LIME
                onPressed: root.press_leave_match()
            }
        }
    }
}
