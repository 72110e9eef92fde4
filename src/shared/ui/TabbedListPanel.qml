import QtQuick
import Torva.Ui

TabbedListPanelBase {
    id: root
    implicitWidth: 640
    implicitHeight: 600
    BoxPanel { anchors.fill: parent; style_name: "b_panel_flat" }
    Column {
        anchors { fill: parent; margins: Design.SPACE_MD }
        spacing: Design.SPACE_SM
        BoxPanel {
            width: parent.width
            height: 84
            style_name: "b_tab_strip"
        }
    }
    // A left-to-right row: tabs_rtl decides where the first tab stands.
    Row {
        objectName: "TabRow"
        LayoutMirroring.enabled: false
        // Right to left tabs start at the right end of the strip.
        x: root.tabs_rtl ? parent.width - width - Design.SPACE_MD - 8 : Design.SPACE_MD + 8
        y: Design.SPACE_MD + 8
        spacing: Design.SPACE_SM
    }
    Flickable {
        objectName: "ScrollContainer"
        x: Design.SPACE_MD
        y: Design.SPACE_MD + 84 + Design.SPACE_SM
        width: parent.width - 2 * Design.SPACE_MD
        height: parent.height - y - Design.SPACE_MD
        clip: true
        contentWidth: width
        contentHeight: content.height
        Column {
            id: content
            objectName: "ListContent"
            width: parent.width
            spacing: Design.SPACE_SM
        }
    }
}
