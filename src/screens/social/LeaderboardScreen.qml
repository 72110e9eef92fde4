pragma ComponentBehavior: Bound
import QtQuick
import Torva.Ui
import Torva.Screens
import Torva.Screens.Social

// The top list of one game and metric. Behaviour: LeaderboardScreen.
LeaderboardScreenBase {
    id: root
    anchors.fill: parent
    focus: true
    onScroll_to_top: scroll.contentY = 0

    Rectangle {
        anchors.fill: parent
        gradient: Gradient {
            GradientStop { position: 0.0; color: "#24304a" }
            GradientStop { position: 1.0; color: "#121a2c" }
        }
    }

    ScreenTitleBar {
        id: title_bar
        objectName: "TitleBar"
        anchors { left: parent.left; right: parent.right; top: parent.top; topMargin: Design.SPACE_XL }
        title: root.texts.TITLE
        Component.onCompleted: set_action(root.refresh_icon, root.texts.REFRESH_TOOLTIP)
        onClose_requested: root.press_close()
        onAction_requested: root.press_refresh()
    }

    GameTabStrip {
        id: tabs
        objectName: "GameTabs"
        anchors { horizontalCenter: parent.horizontalCenter; top: title_bar.bottom; topMargin: Design.SPACE_SM }
        height: 80
    }

    Row {
        id: metrics
        anchors { horizontalCenter: parent.horizontalCenter; top: tabs.bottom; topMargin: Design.SPACE_SM }
        spacing: Design.SPACE_SM
        Repeater {
            model: [["CupsButton", "cups", root.texts.CUPS], ["WinsButton", "games_won", root.texts.WINS],
                    ["GamesButton", "games_played", root.texts.PLAYED]]
            BButton {
                required property var modelData
                objectName: modelData[0]
                text: modelData[2]
                opacity: root.metric === modelData[1] ? 1.0 : 0.6
                onPressed: root.press_metric(modelData[1])
            }
        }
        BButton {
            objectName: "RoadmapButton"
            text: root.texts.ROADMAP
            onPressed: root.press_roadmap()
        }
    }

    Flickable {
        id: scroll
        objectName: "Scroll"
        anchors { left: parent.left; right: parent.right; top: metrics.bottom; bottom: me_box.top; margins: Design.SPACE_LG }
        visible: root.board_state === LeaderboardScreenBase.LOADING || root.board_state === LeaderboardScreenBase.BOARD
        clip: true
        contentHeight: board.height
        Column {
            id: board
            width: scroll.width
            spacing: Design.SPACE_SM
            Row {
                objectName: "Podium"
                anchors.horizontalCenter: parent.horizontalCenter
                spacing: Design.SPACE_MD
                opacity: root.podium_opacity
                // Second, first, third from the left; the first stands tallest.
                PodiumCard {
                    objectName: "Second"
                    width: 200; height: 305
                    anchors.bottom: parent.bottom
                    row: root.podium[1]
                    medal: UiIcons.url("medal_silver")
                }
                PodiumCard {
                    objectName: "First"
                    width: 220; height: 330
                    row: root.podium[0]
                    medal: UiIcons.url("medal_gold")
                }
                PodiumCard {
                    objectName: "Third"
                    width: 200; height: 285
                    anchors.bottom: parent.bottom
                    row: root.podium[2]
                    medal: UiIcons.url("medal_bronze")
                }
            }
            PlaceholderRows {
                objectName: "Placeholders"
                width: parent.width
                visible: root.board_state === LeaderboardScreenBase.LOADING
                height: visible ? implicitHeight : 0
                rows: 4
                row_height: 108
                spacing: Design.SPACE_SM
            }
            UiLabel {
                objectName: "WaitingLabel"
                width: parent.width
                visible: root.waiting_visible
                horizontalAlignment: Text.AlignHCenter
                wrapMode: Text.WordWrap
                text: root.texts.WAITING
                font.pixelSize: Design.SIZE_CAPTION
                color: Design.B_TEXT_BODY
            }
            Column {
                objectName: "Rows"
                width: parent.width
                visible: root.board_state === LeaderboardScreenBase.BOARD
                spacing: Design.SPACE_SM
                Repeater {
                    model: root.rows
                    LeaderboardItem {
                        required property var record
                        required property bool shown
                        width: parent ? parent.width : 0
                        height: shown ? 108 : 0
                        visible: shown
                        row: record
                    }
                }
            }
        }
    }

    Column {
        objectName: "Message"
        anchors { left: parent.left; right: parent.right; top: metrics.bottom; margins: Design.SPACE_XL; topMargin: 120 }
        visible: !scroll.visible
        spacing: Design.SPACE_LG
        Image {
            objectName: "MessageIcon"
            anchors.horizontalCenter: parent.horizontalCenter
            width: 128; height: 128
            source: root.message_icon
        }
        UiLabel {
            objectName: "MessageTitle"
            width: parent.width
            horizontalAlignment: Text.AlignHCenter
            wrapMode: Text.WordWrap
            text: root.message_title
            font.pixelSize: Design.SIZE_SECTION
            font.bold: true
            color: Design.GOLD_TEXT
        }
        UiLabel {
            objectName: "MessageBody"
            width: parent.width
            horizontalAlignment: Text.AlignHCenter
            wrapMode: Text.WordWrap
            text: root.message_body
            font.pixelSize: Design.SIZE_BODY
            color: Design.B_TEXT_BODY
        }
        BButton {
            objectName: "RetryButton"
            anchors.horizontalCenter: parent.horizontalCenter
            visible: root.retry_visible
            text: root.retry_text
            onPressed: root.press_refresh()
        }
    }

    Item {
        id: me_box
        anchors { left: parent.left; right: parent.right; bottom: parent.bottom; margins: Design.SPACE_LG }
        height: 108
        LeaderboardItem {
            objectName: "MeRow"
            anchors.fill: parent
            visible: root.me_row_visible
            row: root.me_row
        }
        UiLabel {
            objectName: "MeNote"
            anchors.centerIn: parent
            width: parent.width
            visible: !root.me_row_visible
            horizontalAlignment: Text.AlignHCenter
            wrapMode: Text.WordWrap
            text: root.me_note
            font.pixelSize: Design.SIZE_LABEL
            color: Design.B_TEXT_BODY
        }
    }
}
