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
    // More tabs than the strip holds scroll sideways; right to left, the strip opens at its
    // right end, where the first tab stands.
    Flickable {
        id: strip
        objectName: "TabStrip"
        LayoutMirroring.enabled: false
        LayoutMirroring.childrenInherit: true
        x: Design.SPACE_MD + 8
        y: Design.SPACE_MD + 8
        width: parent.width - 2 * x
        height: tabRow.height
        clip: true
        contentWidth: Math.max(width, tabRow.width)
        contentHeight: height
        flickableDirection: Flickable.HorizontalFlick
        interactive: tabRow.width > width
        onContentWidthChanged: contentX = root.tabs_rtl ? contentWidth - width : 0
        // A left-to-right row: tabs_rtl decides where the first tab stands.
        Row {
            id: tabRow
            objectName: "TabRow"
            x: root.tabs_rtl ? strip.contentWidth - width : 0
            spacing: Design.SPACE_SM
        }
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
