import QtQuick
import Torva.Ui
import Torva.Catalog
import Torva.Screens.Lobby

// The offer to rejoin an unfinished game. Behaviour: RestoreGameDialog.
RestoreGameDialogBase {
    id: root
    focus: true

    Rectangle {
        anchors.fill: parent
        color: Design.SCRIM
        MouseArea { anchors.fill: parent }
    }

    component Side: Column {
        id: side
        property alias look: avatar.config
        property alias name: name_label.text
        property alias level: level_label.text
        property string avatar_name
        property string name_name
        property string level_name
        width: 240
        spacing: Design.SPACE_SM
        AvatarDisplay {
            id: avatar
            objectName: side.avatar_name
            width: 140; height: 140
            anchors.horizontalCenter: parent.horizontalCenter
            region: AvatarDisplayBase.Head
            shape: AvatarDisplayBase.Circle
        }
        UiLabel {
            id: name_label
            objectName: side.name_name
            width: parent.width
            horizontalAlignment: Text.AlignHCenter
            elide: Text.ElideRight
            font.pixelSize: Design.SIZE_LABEL
            font.bold: true
        }
        UiLabel {
            id: level_label
            objectName: side.level_name
            width: parent.width
            horizontalAlignment: Text.AlignHCenter
            font.pixelSize: Design.SIZE_CAPTION
            color: Design.B_TEXT_TAB
        }
    }

    BoxPanel {
        style_name: "b_panel_frame"
        anchors.centerIn: parent
        width: parent.width - 2 * Design.SPACE_XL
        height: column.implicitHeight + 2 * Design.SPACE_XL
        Column {
            id: column
            anchors { left: parent.left; right: parent.right; top: parent.top; margins: Design.SPACE_XL }
            spacing: Design.SPACE_LG
            Row {
                anchors.horizontalCenter: parent.horizontalCenter
                spacing: Design.SPACE_MD
                Image {
                    objectName: "GameIcon"
                    width: 72; height: 72
                    source: root.game_icon
                }
                UiLabel {
                    objectName: "GameTypeLabel"
                    text: root.game_name
                    font.pixelSize: Design.SIZE_SECTION
                    font.bold: true
                    color: Design.GOLD_TEXT
                    anchors.verticalCenter: parent.verticalCenter
                }
            }
            UiLabel {
                width: parent.width
                horizontalAlignment: Text.AlignHCenter
                text: root.texts.MESSAGE
                font.pixelSize: Design.SIZE_LABEL
                color: Design.B_TEXT_BODY
            }
            Row {
                anchors.horizontalCenter: parent.horizontalCenter
                spacing: Design.SPACE_XL
                Column {
                    spacing: Design.SPACE_SM
                    Side {
                        look: root.my_look
                        name: root.my_name
                        level: root.my_level
                        avatar_name: "MyAvatarDisplay"
                        name_name: "MyNameLabel"
                        level_name: "MyLevelLabel"
                    }
                    // Each score stands under its own player.
                    UiLabel {
                        objectName: root.local_seat === 1 ? "Player1ScoreLabel" : "Player2ScoreLabel"
                        width: 240
                        horizontalAlignment: Text.AlignHCenter
                        text: root.local_seat === 1 ? root.player1_score : root.player2_score
                        font.pixelSize: Design.SIZE_TITLE
                        font.bold: true
                        color: Design.B_TEXT_CREAM_NUM
                    }
                }
                Column {
                    spacing: Design.SPACE_SM
                    Side {
                        look: root.opponent_look
                        name: root.opponent_name
                        level: root.opponent_level
                        avatar_name: "AvatarDisplay"
                        name_name: "OpponentNameLabel"
                        level_name: "OpponentLevelLabel"
                    }
                    UiLabel {
                        objectName: root.local_seat === 1 ? "Player2ScoreLabel" : "Player1ScoreLabel"
                        width: 240
                        horizontalAlignment: Text.AlignHCenter
                        text: root.local_seat === 1 ? root.player2_score : root.player1_score
                        font.pixelSize: Design.SIZE_TITLE
                        font.bold: true
                        color: Design.B_TEXT_CREAM_NUM
                    }
                }
            }
            Row {
                anchors.horizontalCenter: parent.horizontalCenter
                spacing: Design.SPACE_MD
                BoxPanel {
                    objectName: "CoinChip"
                    style_name: "b_chip"
                    visible: root.has_coins
                    width: 220; height: 64
                    Row {
                        anchors.centerIn: parent
                        spacing: Design.SPACE_SM
                        Image { width: 36; height: 36; source: UiIcons.url("coin"); anchors.verticalCenter: parent.verticalCenter }
                        UiLabel { objectName: "CoinWinLabel"; text: root.coin_win; color: Design.SUCCESS_TEXT; font.pixelSize: Design.SIZE_CAPTION; font.bold: true }
                        UiLabel { objectName: "CoinLoseLabel"; text: root.coin_lose; color: Design.DANGER; font.pixelSize: Design.SIZE_CAPTION; font.bold: true }
                    }
                }
                BoxPanel {
                    style_name: "b_chip"
                    width: 200; height: 64
                    Row {
                        anchors.centerIn: parent
                        spacing: Design.SPACE_SM
                        Image { width: 36; height: 36; source: UiIcons.url("cup"); anchors.verticalCenter: parent.verticalCenter }
                        UiLabel { objectName: "CupsWinLabel"; text: root.cups_win; color: Design.SUCCESS_TEXT; font.pixelSize: Design.SIZE_CAPTION; font.bold: true }
                        UiLabel { objectName: "CupsLoseLabel"; text: root.cups_lose; color: Design.DANGER; font.pixelSize: Design.SIZE_CAPTION; font.bold: true }
                    }
                }
                BoxPanel {
                    objectName: "TimerChip"
                    style_name: "b_chip"
                    visible: root.timer_shown
                    width: 120; height: 64
                    UiLabel { objectName: "TimerLabel"; anchors.centerIn: parent; text: root.timer_text; font.pixelSize: Design.SIZE_LABEL; font.bold: true }
                }
            }
            Row {
                anchors.horizontalCenter: parent.horizontalCenter
                spacing: Design.SPACE_LG
                BButton {
                    objectName: "ResignButton"
                    width: 240; height: 96
                    text: root.texts.RESIGN
                    normal_style: Design.stylebox("b_btn_danger")
                    pressed_style: Design.stylebox("b_btn_danger_pressed")
                    onPressed: root.press_resign()
                }
                BButton {
                    objectName: "JoinButton"
                    width: 280; height: 96
                    text: root.texts.JOIN
                    normal_style: Design.stylebox("b_btn_primary")
                    pressed_style: Design.stylebox("b_btn_primary_pressed")
                    font_color: Design.B_TEXT_ON_LIME
                    onPressed: root.press_join()
                }
            }
        }
    }
}
