import QtQuick
import Torva.Ui
import Torva.Screens.Social

// One entry of a board, or the player's own rank. Behaviour: LeaderboardItem.
LeaderboardItemBase {
    id: root
    implicitHeight: 108

    BoxPanel {
        anchors.fill: parent
        style_name: root.style_name
    }
    UiLabel {
        id: rank
        objectName: "RankLabel"
        width: 72
        anchors { left: parent.left; leftMargin: Design.SPACE_MD; verticalCenter: parent.verticalCenter }
        horizontalAlignment: Text.AlignHCenter
        text: root.rank_text
        font.pixelSize: Design.SIZE_SECTION
        font.bold: true
        color: Design.GOLD_TEXT
    }
    LeagueAvatar {
        id: head
        width: 88; height: 88
        anchors { left: rank.right; leftMargin: Design.SPACE_SM; verticalCenter: parent.verticalCenter }
        avatar: root.avatar
        tier: root.frame_tier
        sub: root.frame_sub
    }
    Column {
        anchors { left: head.right; leftMargin: Design.SPACE_MD; right: score.left; rightMargin: Design.SPACE_MD; verticalCenter: parent.verticalCenter }
        spacing: Design.SPACE_XS
        UiLabel {
            objectName: "UsernameLabel"
            width: parent.width
            // The reading start (the window mirrors), whatever script the name is in.
            horizontalAlignment: Text.AlignLeft
            text: root.username_text
            elide: Text.ElideRight
            font.pixelSize: Design.SIZE_BODY
            font.bold: true
            color: Design.TEXT_PRIMARY
        }
        Row {
            objectName: "LeagueRow"
            anchors.left: parent.left
            visible: root.league_row_visible
            spacing: Design.SPACE_SM
            Image {
                objectName: "LeagueMedal"
                width: 28; height: 28
                source: root.league_medal
            }
            UiLabel {
                objectName: "LeagueLabel"
                text: root.league_text
                font.pixelSize: Design.SIZE_CAPTION
                color: Design.GOLD_TEXT
            }
        }
    }
    Row {
        id: score
        anchors { right: parent.right; rightMargin: Design.SPACE_LG; verticalCenter: parent.verticalCenter }
        spacing: Design.SPACE_SM
        Image {
            objectName: "ScoreIcon"
            width: 40; height: 40
            source: root.score_icon
            anchors.verticalCenter: parent.verticalCenter
        }
        UiLabel {
            objectName: "ScoreLabel"
            text: root.score_text
            font.pixelSize: Design.SIZE_LABEL
            font.bold: true
            color: Design.B_TEXT_CREAM_NUM
            anchors.verticalCenter: parent.verticalCenter
        }
    }
}
