pragma ComponentBehavior: Bound
import QtQuick
import Torva.Ui
import Torva.Screens
import Torva.Screens.Progression

// The achievements screen. Behaviour: AchievementsScreen.
AchievementsScreenBase {
    id: root
    width: parent ? parent.width : 1080
    height: parent ? parent.height : 1920

    Rectangle { anchors.fill: parent; color: Qt.rgba(0.09, 0.11, 0.2, 1) }

    ProgressHeaderBar {
        id: header
        anchors { top: parent.top; left: parent.left; right: parent.right; margins: Design.SPACE_LG }
        header: root.header
        BButton {
            id: closeButton
            objectName: "CloseButton"
            anchors { right: parent.right; verticalCenter: parent.verticalCenter }
            width: 96
            icon: UiIcons.url("close")
            onPressed: root.close()
        }
    }

    // The tabs, right to left (the window mirrors).
    ListView {
        id: tabs
        objectName: "TabbedPanel"
        anchors { top: header.bottom; left: parent.left; right: parent.right; margins: Design.SPACE_LG }
        height: 88
        orientation: ListView.Horizontal
        spacing: Design.SPACE_SM
        clip: true
        model: root.tabs
        delegate: BButton {
            id: tab
            required property var modelData
            objectName: "Tab_" + tab.modelData.key
            text: tab.modelData.label
            font_size: Design.SIZE_LABEL
            normal_style: Design.stylebox(root.selected_category === tab.modelData.key ? "b_tab_selected" : "b_tab")
            onPressed: root.select_tab(tab.modelData.key)
        }
    }

    // The pending claims.
    BoxPanel {
        objectName: "PendingPill"
        style_name: "b_info_pill"
        visible: root.pending_count > 0
        anchors { top: tabs.bottom; horizontalCenter: parent.horizontalCenter; topMargin: Design.SPACE_SM }
        width: pillLabel.implicitWidth + 2 * Design.SPACE_XL
        height: 64
        UiLabel {
            id: pillLabel
            objectName: "PendingPillLabel"
            anchors.centerIn: parent
            text: root.pending_text
            font.pixelSize: Design.SIZE_LABEL
            color: Design.B_TEXT_GOLD
        }
        MouseArea { anchors.fill: parent; onPressed: root.press_pill() }
    }

    ListView {
        id: list
        objectName: "AchievementList"
        anchors { top: tabs.bottom; topMargin: 88; left: parent.left; right: parent.right; bottom: parent.bottom; margins: Design.SPACE_LG }
        clip: true
        spacing: Design.SPACE_SM
        model: root.rows
        delegate: AchievementItem {
            id: row
            required definition
            required stat_value
            required current_level
            required pending_level
            objectName: "Row_" + row.achievement_id
            onTapped: (id) => root.open_roadmap(id)
        }
    }
    Connections {
        target: root
        function onReveal_row(index) { list.positionViewAtIndex(index, ListView.Contain); list.currentIndex = index }
    }

    EmptyStateLabel {
        objectName: "EmptyStateLabel"
        anchors.centerIn: list
        visible: root.empty
        text: root.empty_text
    }
    ScreenStateView { anchors.fill: list; screen: root }
}
