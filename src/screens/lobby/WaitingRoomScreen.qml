import QtQuick
import Torva.Ui
import Torva.Catalog
import Torva.Screens.Lobby

// The waiting room. Behaviour: WaitingRoomScreen.
WaitingRoomScreenBase {
    id: root
    anchors.fill: parent
    focus: true

    Rectangle {
        anchors.fill: parent
        gradient: Gradient {
            GradientStop { position: 0.0; color: "#26204a" }
            GradientStop { position: 1.0; color: "#110d22" }
        }
    }

    Item {
        id: header
        anchors { left: parent.left; right: parent.right; top: parent.top; topMargin: Design.SPACE_XL }
        height: 112
        UiLabel {
            objectName: "TitleLabel"
            anchors.centerIn: parent
            text: root.title
            font.pixelSize: Design.SIZE_TITLE
            font.bold: true
            color: Design.GOLD_TEXT
            outline_color: Design.B_OUTLINE_DARK
        }
        BButton {
            objectName: "BackButton"
            width: 80; height: 80
            anchors { right: parent.right; rightMargin: Design.SPACE_LG; verticalCenter: parent.verticalCenter }
            icon: UiIcons.url("close")
            normal_style: Design.stylebox("b_btn_square")
            pressed_style: Design.stylebox("b_btn_square_pressed")
            onPressed: root.press_back()
        }
        BButton {
            objectName: "ChatButton"
            width: 80; height: 80
            anchors { left: parent.left; leftMargin: Design.SPACE_LG; verticalCenter: parent.verticalCenter }
            icon: UiIcons.url("chat")
            normal_style: Design.stylebox("b_btn_square")
            pressed_style: Design.stylebox("b_btn_square_pressed")
            tooltip_text: root.texts.CHAT
            onPressed: root.press_chat()
        }
    }

    // The banner: the game and the stake.
    BoxPanel {
        style_name: "b_info_pill"
        anchors { top: header.bottom; topMargin: Design.SPACE_MD; horizontalCenter: parent.horizontalCenter }
        width: 520; height: 96
        Row {
            anchors.centerIn: parent
            spacing: Design.SPACE_MD
            Image {
                objectName: "DiceIcon"
                width: 64; height: 64
                source: root.dice_icon
                anchors.verticalCenter: parent.verticalCenter
            }
            UiLabel {
                objectName: "GameNameLabel"
                text: root.game_name
                font.pixelSize: Design.SIZE_SECTION
                font.bold: true
                anchors.verticalCenter: parent.verticalCenter
            }
            Image {
                objectName: "CoinIcon"
                width: 48; height: 48
                source: UiIcons.url("coin")
                opacity: root.coin_icon_opacity
                visible: root.coin_shown
                anchors.verticalCenter: parent.verticalCenter
            }
            UiLabel {
                objectName: "CoinLabel"
                text: root.coin_text
                visible: root.coin_shown
                font.pixelSize: Design.SIZE_LABEL
                color: Design.B_TEXT_CREAM_NUM
                anchors.verticalCenter: parent.verticalCenter
            }
        }
    }

    Grid {
        anchors { top: header.bottom; topMargin: 240; horizontalCenter: parent.horizontalCenter }
        columns: 2
        spacing: Design.SPACE_XL
        Item {
            objectName: "SlotCard1"
            width: 320; height: 440
            visible: root.slot_capacity >= 1
            LobbyCard { objectName: "LobbyCard1"; anchors.fill: parent }
        }
        Item {
            objectName: "SlotCard2"
            width: 320; height: 440
            visible: root.slot_capacity >= 2
            LobbyCard { objectName: "LobbyCard2"; anchors.fill: parent }
        }
        Item {
            objectName: "SlotCard3"
            width: 320; height: 440
            visible: root.slot_capacity >= 3
            LobbyCard { objectName: "LobbyCard3"; anchors.fill: parent }
        }
        Item {
            objectName: "SlotCard4"
            width: 320; height: 440
            visible: root.slot_capacity >= 4
            LobbyCard { objectName: "LobbyCard4"; anchors.fill: parent }
        }
    }

    Row {
        anchors { bottom: parent.bottom; bottomMargin: Design.SPACE_HUGE; horizontalCenter: parent.horizontalCenter }
        spacing: Design.SPACE_LG
        BButton {
            objectName: "CancelButton"
            width: 240; height: 96
            text: root.texts.CANCEL
            disabled: !root.cancel_enabled
            normal_style: Design.stylebox("b_btn_danger")
            pressed_style: Design.stylebox("b_btn_danger_pressed")
            onPressed: root.press_cancel()
        }
        BButton {
            objectName: "StartButton"
            width: 320; height: 96
            text: root.start_text
            disabled: !root.start_enabled
            normal_style: Design.stylebox("b_btn_primary")
            pressed_style: Design.stylebox("b_btn_primary_pressed")
            disabled_style: Design.stylebox("b_btn_primary_disabled")
            font_color: Design.B_TEXT_ON_LIME
            onPressed: root.press_start()
        }
    }

    // The opponent found, and 3, 2, 1.
    Item {
        objectName: "CountdownOverlay"
        anchors.fill: parent
        visible: root.countdown_visible
        Rectangle { anchors.fill: parent; color: Design.SCRIM }
        MouseArea { anchors.fill: parent }
        Column {
            anchors.centerIn: parent
            spacing: Design.SPACE_LG
            AvatarDisplay {
                objectName: "OpponentAvatar"
                width: 220; height: 220
                anchors.horizontalCenter: parent.horizontalCenter
                config: root.opponent_look
                region: AvatarDisplayBase.Head
                shape: AvatarDisplayBase.Circle
            }
            UiLabel {
                objectName: "OpponentNameLabel"
                anchors.horizontalCenter: parent.horizontalCenter
                text: root.opponent_name
                font.pixelSize: Design.SIZE_SECTION
                font.bold: true
                outline_color: Design.B_OUTLINE_DARK
            }
            UiLabel {
                objectName: "OpponentLevelLabel"
                anchors.horizontalCenter: parent.horizontalCenter
                text: root.opponent_level_text
                visible: root.opponent_level_text !== ""
                font.pixelSize: Design.SIZE_LABEL
                color: Design.B_TEXT_TAB
            }
            UiLabel {
                objectName: "CountdownLabel"
                anchors.horizontalCenter: parent.horizontalCenter
                text: root.countdown_text
                font.pixelSize: Design.SIZE_HERO * 2
                font.bold: true
                color: Design.GOLD_TEXT
                outline_color: Design.B_OUTLINE_DARK
            }
        }
    }
}
