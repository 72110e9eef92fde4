import QtQuick
import Torva.Ui
import Torva.Screens.Progression

// The achievement toast, earned or claimed. Behaviour: AchievementToast.
AchievementToastBase {
    id: root
    objectName: "AchievementToast"
    width: parent ? parent.width : 600
    height: 150
    BoxPanel { anchors.fill: parent; style_name: "b_panel_flat"; tint: Qt.rgba(1, 0.95, 0.8, 1) }
    Item {
        objectName: "Content"
        anchors { fill: parent; margins: Design.SPACE_LG }
        Image {
            id: medal
            anchors { left: parent.left; verticalCenter: parent.verticalCenter }
            width: 96; height: 96
            source: UiIcons.url("medal")
        }
        Column {
            objectName: "Body"
            anchors { left: medal.right; leftMargin: Design.SPACE_MD; right: parent.right; verticalCenter: parent.verticalCenter }
            spacing: Design.SPACE_XS
            UiLabel {
                objectName: "TitleLabel"
                width: parent.width
                text: root.title
                textFormat: Text.PlainText
                horizontalAlignment: Text.AlignLeft
                font.pixelSize: Design.SIZE_BODY
                color: Design.B_TEXT_GOLD
            }
            UiLabel {
                objectName: "SubtitleLabel"
                width: parent.width
                text: root.subtitle
                horizontalAlignment: Text.AlignLeft
                font.pixelSize: Design.SIZE_LABEL
                color: Design.TEXT_PRIMARY
            }
            Row {
                objectName: "RewardsRow"
                visible: root.variant === AchievementToastBase.CLAIMED
                spacing: Design.SPACE_MD
                Item {
                    objectName: "CoinChip"
                    visible: root.coins > 0
                    width: coinRow.width; height: 40
                    Row { id: coinRow; objectName: "H"; spacing: 4
                        Image { source: UiIcons.url("coins"); width: 36; height: 36 }
                        UiLabel { objectName: "Amount"; text: String(root.coins); font.pixelSize: Design.SIZE_LABEL; color: Design.B_TEXT_CREAM_NUM } }
                }
                Item {
                    objectName: "GemChip"
                    visible: root.gems > 0
                    width: gemRow.width; height: 40
                    Row { id: gemRow; objectName: "H"; spacing: 4
                        Image { source: UiIcons.url("gems"); width: 36; height: 36 }
                        UiLabel { objectName: "Amount"; text: String(root.gems); font.pixelSize: Design.SIZE_LABEL; color: Design.B_TEXT_LINK } }
                }
                Item {
                    objectName: "XpChip"
                    visible: root.xp > 0
                    width: xpRow.width; height: 40
                    Row { id: xpRow; objectName: "H"; spacing: 4
                        Image { source: UiIcons.url("xp"); width: 36; height: 36 }
                        UiLabel { objectName: "Amount"; text: String(root.xp); font.pixelSize: Design.SIZE_LABEL; color: Design.B_TEXT_CREAM_XP } }
                }
            }
        }
    }
}
