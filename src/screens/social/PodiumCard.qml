import QtQuick
import Torva.Ui
import Torva.Screens.Social

// A place on the podium. Behaviour: PodiumCard.
PodiumCardBase {
    id: root
    implicitWidth: 200
    implicitHeight: 300

    BoxPanel {
        anchors.fill: parent
        style_name: "b_row"
    }
    Column {
        id: content
        // Room above the avatar for the half of the medal that stands over it.
        anchors { fill: parent; margins: Design.SPACE_SM; topMargin: Design.SPACE_SM + medal.height / 2 }
        spacing: Design.SPACE_XS
        // The lower places stand shorter: their avatar gives way so the lines below fit.
        LeagueAvatar {
            id: head
            anchors.horizontalCenter: parent.horizontalCenter
            width: Math.min(112, content.height - name.height - content.spacing
                                 - (score_row.visible ? score_row.height + content.spacing : 0)
                                 - (league_row.visible ? league_row.height + content.spacing : 0))
            height: width
            avatar: root.avatar
            avatar_visible: !root.is_empty
            tier: root.frame_tier
            sub: root.frame_sub
        }
        UiLabel {
            id: name
            objectName: "NameLabel"
            width: parent.width
            horizontalAlignment: Text.AlignHCenter
            text: root.username_text
            elide: Text.ElideRight
            font.pixelSize: Design.SIZE_LABEL
            font.bold: true
            color: Design.TEXT_PRIMARY
        }
        Row {
            id: score_row
            objectName: "ScoreRow"
            anchors.horizontalCenter: parent.horizontalCenter
            visible: !root.is_empty
            spacing: Design.SPACE_XS
            Image {
                objectName: "ScoreIcon"
                width: 32; height: 32
                source: root.score_icon
            }
            UiLabel {
                objectName: "ScoreLabel"
                text: root.score_text
                font.pixelSize: Design.SIZE_LABEL
                color: Design.B_TEXT_CREAM_NUM
            }
        }
        Row {
            id: league_row
            objectName: "LeagueRow"
            anchors.horizontalCenter: parent.horizontalCenter
            visible: root.league_row_visible
            spacing: Design.SPACE_XS
            Image {
                objectName: "LeagueMedal"
                width: 24; height: 24
                source: root.league_medal
            }
            UiLabel {
                objectName: "LeagueLabel"
                text: root.league_text
                font.pixelSize: Design.SIZE_HINT
                color: Design.GOLD_TEXT
            }
        }
    }
    Image {
        id: medal
        objectName: "Medal"
        anchors { horizontalCenter: content.horizontalCenter; verticalCenter: content.top }
        width: 56; height: 56
        source: root.medal
    }
}
