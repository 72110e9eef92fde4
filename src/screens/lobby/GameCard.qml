import QtQuick
import Torva.Ui
import Torva.Screens.Lobby

// One game of the selector. Behaviour: GameCard.
GameCardBase {
    id: root
    implicitWidth: 660
    implicitHeight: 300

    Item {
        objectName: "PivotWrapper"
        anchors.fill: parent
        opacity: root.pivot_opacity
        scale: root.pivot_scale
        transformOrigin: Item.Center

        BoxPanel {
            objectName: "CardPanel"
            anchors.fill: parent
            style_name: "b_card"
            MouseArea {
                anchors.fill: parent
                enabled: root.interactable
                hoverEnabled: root.polls_hover
                acceptedButtons: Qt.LeftButton
                onEntered: root.set_hover(true)
                onExited: root.set_hover(false)
                onPressed: root.panel_down()
                onReleased: root.panel_up()
                onCanceled: root.panel_up()
            }
        }
        Image {
            objectName: "Background"
            anchors.fill: parent
            anchors.margins: 8
            source: root.card_background
            fillMode: Image.PreserveAspectCrop
            opacity: 0.35
            visible: String(root.card_background) !== ""
        }
        Image {
            objectName: "Icon"
            width: 150; height: 150
            anchors { right: parent.right; rightMargin: 28; top: parent.top; topMargin: 28 }
            source: root.icon_texture
            scale: root.icon_scale
        }
        Column {
            anchors { right: parent.right; rightMargin: 200; left: parent.left; leftMargin: 24; top: parent.top; topMargin: 32 }
            spacing: 6
            UiLabel {
                objectName: "TitleLabel"
                text: root.title_text
                font.pixelSize: Design.SIZE_SECTION
                font.bold: true
                color: Design.GOLD_TEXT
                outline_color: Design.B_OUTLINE_DARK
            }
            UiLabel {
                objectName: "SubtitleLabel"
                text: root.subtitle_text
                font.pixelSize: Design.SIZE_CAPTION
                color: Design.B_TEXT_BODY
            }
            Row {
                objectName: "LeagueStrip"
                visible: root.league_visible
                spacing: Design.SPACE_SM
                Image { width: 32; height: 32; source: UiIcons.url("cup"); anchors.verticalCenter: parent.verticalCenter }
                UiLabel {
                    objectName: "CupsValue"
                    text: root.cups_text
                    font.pixelSize: Design.SIZE_CAPTION
                    color: Design.B_TEXT_CREAM_NUM
                    anchors.verticalCenter: parent.verticalCenter
                }
                Image {
                    objectName: "MedalIcon"
                    width: 36; height: 36
                    source: root.medal
                    visible: String(root.medal) !== ""
                    anchors.verticalCenter: parent.verticalCenter
                }
                UiLabel {
                    objectName: "TierShortLabel"
                    text: root.tier_short_text
                    font.pixelSize: Design.SIZE_CAPTION
                    color: Design.GOLD_TEXT
                    anchors.verticalCenter: parent.verticalCenter
                }
            }
            UiLabel {
                objectName: "RewardLine"
                visible: root.league_visible && root.reward_visible
                text: root.reward_line
                font.pixelSize: Design.SIZE_HINT
                color: Design.B_TEXT_CREAM_NUM
            }
        }
        Row {
            anchors { left: parent.left; leftMargin: 24; bottom: parent.bottom; bottomMargin: 24 }
            spacing: Design.SPACE_MD
            BButton {
                objectName: "PlayButton"
                width: 220; height: 88
                text: root.texts.PLAY
                normal_style: Design.stylebox("b_btn_primary")
                pressed_style: Design.stylebox("b_btn_primary_pressed")
                disabled_style: Design.stylebox("b_btn_primary_disabled")
                font_color: Design.B_TEXT_ON_LIME
                disabled: !root.interactable
                onPressed: root.press_play()
            }
            BButton {
                objectName: "RulesButton"
                width: 160; height: 88
                text: root.texts.RULES
                onPressed: root.press_rules()
            }
        }
    }
}
