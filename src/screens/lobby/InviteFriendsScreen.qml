pragma ComponentBehavior: Bound
import QtQuick
import Torva.Ui
import Torva.Screens.Lobby

// Invite a friend for a stake. Behaviour: InviteFriendsScreen.
InviteFriendsScreenBase {
    id: root
    anchors.fill: parent
    focus: true

    Rectangle {
        anchors.fill: parent
        gradient: Gradient {
            GradientStop { position: 0.0; color: "#24304a" }
            GradientStop { position: 1.0; color: "#121a2c" }
        }
    }

    Item {
        id: header
        anchors { left: parent.left; right: parent.right; top: parent.top; topMargin: Design.SPACE_XL }
        height: 112
        UiLabel {
            anchors.centerIn: parent
            text: root.texts.TITLE
            font.pixelSize: Design.SIZE_TITLE
            font.bold: true
            color: Design.GOLD_TEXT
            outline_color: Design.B_OUTLINE_DARK
        }
        BButton {
            objectName: "CloseButton"
            width: 80; height: 80
            anchors { right: parent.right; rightMargin: Design.SPACE_LG; verticalCenter: parent.verticalCenter }
            icon: UiIcons.url("close")
            normal_style: Design.stylebox("b_btn_square")
            pressed_style: Design.stylebox("b_btn_square_pressed")
            onPressed: root.press_close()
        }
    }

    Column {
        anchors { left: parent.left; right: parent.right; top: header.bottom; margins: Design.SPACE_XL }
        spacing: Design.SPACE_XL
        UiLabel {
            objectName: "SubtitleLabel"
            width: parent.width
            horizontalAlignment: Text.AlignHCenter
            wrapMode: Text.WordWrap
            text: root.subtitle
            font.pixelSize: Design.SIZE_LABEL
            color: Design.B_TEXT_BODY
        }
        UiLabel {
            width: parent.width
            text: root.texts.CHOOSE_GAME
            font.pixelSize: Design.SIZE_LABEL
            font.bold: true
            color: Design.GOLD_TEXT
        }
        Row {
            anchors.horizontalCenter: parent.horizontalCenter
            spacing: Design.SPACE_MD
            Repeater {
                model: [[1, root.texts.BACKGAMMON, "BackgammonButton", "game_backgammon"],
                        [2, root.texts.SNAKES, "SnakeLadderButton", "game_snl"],
                        [3, root.texts.LUDO, "LudoButton", "game_ludo"]]
                BTileButton {
                    required property var modelData
                    objectName: modelData[2]
                    width: 200; height: 200
                    toggle_mode: true
                    tile_icon: UiIcons.url(modelData[3])
                    label: modelData[1]
                    pressed_style: Design.stylebox("b_side_btn_pressed")
                    button_pressed: root.game_kind === modelData[0]
                    scale: root.bounce_kind === modelData[0] ? root.bounce_scale : 1.0
                    onPressed: root.press_game(modelData[0])
                }
            }
        }
        UiLabel {
            width: parent.width
            text: root.texts.CHOOSE_STAKE
            font.pixelSize: Design.SIZE_LABEL
            font.bold: true
            color: Design.GOLD_TEXT
        }
        Grid {
            objectName: "StakesRow"
            anchors.horizontalCenter: parent.horizontalCenter
            columns: 3
            spacing: Design.SPACE_MD
            StakeChip { objectName: "Stake6" }
            StakeChip { objectName: "Stake5" }
            StakeChip { objectName: "Stake4" }
            StakeChip { objectName: "Stake3" }
            StakeChip { objectName: "Stake2" }
            StakeChip { objectName: "Stake1" }
        }
        UiLabel {
            objectName: "BalanceLabel"
            width: parent.width
            horizontalAlignment: Text.AlignHCenter
            text: root.balance_text
            font.pixelSize: Design.SIZE_LABEL
            color: Design.B_TEXT_CREAM_NUM
        }
        UiLabel {
            objectName: "InfoLabel"
            width: parent.width
            horizontalAlignment: Text.AlignHCenter
            wrapMode: Text.WordWrap
            text: root.info_text
            font.pixelSize: Design.SIZE_CAPTION
            color: Design.B_TEXT_BODY
        }
    }

    Row {
        anchors { bottom: parent.bottom; bottomMargin: Design.SPACE_HUGE; horizontalCenter: parent.horizontalCenter }
        spacing: Design.SPACE_LG
        BButton {
            objectName: "BackButton"
            width: 240; height: 96
            text: root.texts.BACK
            onPressed: root.press_close()
        }
        BButton {
            objectName: "InviteButton"
            width: 300; height: 96
            text: root.texts.INVITE
            normal_style: Design.stylebox("b_btn_primary")
            pressed_style: Design.stylebox("b_btn_primary_pressed")
            disabled_style: Design.stylebox("b_btn_primary_disabled")
            font_color: Design.B_TEXT_ON_LIME
            disabled: !root.invite_enabled
            onPressed: root.press_invite()
        }
    }
}
