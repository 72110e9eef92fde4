import QtQuick
import Torva.Ui
import Torva.Catalog
import Torva.Match.Overlays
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
        anchors { fill: parent; margins: Design.SPACE_SM }
        spacing: Design.SPACE_XS
        Image {
            objectName: "Medal"
            anchors.horizontalCenter: parent.horizontalCenter
            width: 56; height: 56
            source: root.medal
        }
        Item {
            anchors.horizontalCenter: parent.horizontalCenter
            width: 112; height: 112
            AvatarDisplay {
                objectName: "AvatarDisplay"
                anchors.fill: parent
                anchors.margins: 12
                visible: !root.is_empty
                config: root.avatar
                region: AvatarDisplayBase.Head
                shape: AvatarDisplayBase.Circle
            }
            LeagueFrame {
                objectName: "LeagueFrame"
                anchors.fill: parent
                tier: root.frame_tier
                sub: root.frame_sub
            }
        }
        UiLabel {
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
}
