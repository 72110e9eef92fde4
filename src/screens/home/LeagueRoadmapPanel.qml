pragma ComponentBehavior: Bound
import QtQuick
import Torva.Ui
import Torva.Screens.Home

// The league roadmap over the current screen. Behaviour: LeagueRoadmapPanel.
LeagueRoadmapPanelBase {
    id: root
    opacity: root.panel_opacity
    // The row the list keeps in view while the panel lays out (its header and size can
    // still change after the rows come), until the player moves the list.
    property int scroll_row: -1
    property real scroll_margin: 0
    function keep_row_in_view() {
        const row = rows.itemAt(root.scroll_row) as LeagueStepRowBase
        if (!row)
            return
        // The column places new rows at the next polish: place them now to read their y.
        rows_box.forceLayout()
        scroll.contentY = Math.max(0, Math.min(row.y - root.scroll_margin, scroll.contentHeight - scroll.height))
    }
    onScroll_to_current: (index, margin) => {
        root.scroll_row = index
        root.scroll_margin = margin
        root.keep_row_in_view()
        const row = rows.itemAt(index) as LeagueStepRowBase
        if (row)
            row.play_pulse()
    }

    Rectangle {
        objectName: "DimOverlay"
        anchors.fill: parent
        color: Design.SCRIM
        MouseArea {
            anchors.fill: parent
            acceptedButtons: Qt.LeftButton
            onPressed: root.close()
        }
    }
    BoxPanel {
        objectName: "Panel"
        style_name: "b_panel_frame"
        anchors.centerIn: parent
        width: parent.width - 2 * Design.SPACE_LG
        height: parent.height * 0.82
        transform: Scale {
            origin.x: root.width / 2 - Design.SPACE_LG
            origin.y: root.height * 0.41
            xScale: root.panel_scale
            yScale: root.panel_scale
        }
        MouseArea { anchors.fill: parent }
        ScreenTitleBar {
            objectName: "TitleBar"
            anchors { left: parent.left; right: parent.right; top: parent.top; topMargin: Design.SPACE_SM }
            title: root.title
            onClose_requested: root.close()
        }
        Column {
            id: header
            anchors { left: parent.left; right: parent.right; top: parent.top; topMargin: 128; margins: Design.SPACE_XL }
            spacing: Design.SPACE_SM
            Row {
                anchors.horizontalCenter: parent.horizontalCenter
                spacing: Design.SPACE_MD
                Image {
                    objectName: "HeaderMedal"
                    width: 64; height: 64
                    source: root.header_medal
                    visible: String(root.header_medal) !== ""
                }
                UiLabel {
                    objectName: "HeaderTierLabel"
                    text: root.header_tier_text
                    font.pixelSize: Design.SIZE_SECTION
                    font.bold: true
                    color: Design.GOLD_TEXT
                    anchors.verticalCenter: parent.verticalCenter
                }
                UiLabel {
                    objectName: "HeaderCupsLabel"
                    text: root.header_cups_text
                    font.pixelSize: Design.SIZE_LABEL
                    color: Design.B_TEXT_CREAM_NUM
                    anchors.verticalCenter: parent.verticalCenter
                }
            }
            UiProgressBar {
                objectName: "ProgressBar"
                width: parent.width
                height: 18
                visible: root.progress_visible
                min_value: root.progress_min
                max_value: root.progress_max
                value: root.progress_value
            }
            UiLabel {
                objectName: "NextGoalLabel"
                width: parent.width
                horizontalAlignment: Text.AlignHCenter
                text: root.next_goal_text
                visible: root.has_config
                font.pixelSize: Design.SIZE_CAPTION
                color: Design.B_TEXT_BODY
            }
        }
        Flickable {
            id: scroll
            objectName: "ScrollContainer"
            visible: root.has_config
            clip: true
            anchors { left: parent.left; right: parent.right; top: header.bottom; bottom: parent.bottom; margins: Design.SPACE_LG }
            contentHeight: rows_box.height
            onHeightChanged: root.keep_row_in_view()
            onContentHeightChanged: root.keep_row_in_view()
            onMovementStarted: root.scroll_row = -1
            Column {
                id: rows_box
                objectName: "RowsVBox"
                width: scroll.width
                spacing: Design.SPACE_SM
                Repeater {
                    id: rows
                    model: root.steps
                    LeagueStepRow {
                        required property var record
                        width: rows_box.width
                        row_step: record
                    }
                }
            }
        }
        UiLabel {
            objectName: "EmptyState"
            anchors.centerIn: parent
            visible: !root.has_config
            text: root.texts.EMPTY_STATE
            font.pixelSize: Design.SIZE_LABEL
            color: Design.B_TEXT_BODY
        }
    }
}
