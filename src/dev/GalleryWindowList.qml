import QtQuick
import Torva.Ui
import Torva.Dev

// Page 8: a window frame holding a tabbed list, filled by ListSpawner.
Item {
    id: page
    property ComponentGalleryBase gallery
    anchors.fill: parent
    BoxPanel {
        anchors.fill: parent
        style_name: "b_panel_frame_tight"
        ScreenTitleBar {
            id: bar
            width: parent.width
            Component.onCompleted: set_title(page.gallery.text("window_list"))
        }
        TabbedListPanel {
            id: panel
            anchors { top: bar.bottom; left: parent.left; right: parent.right; bottom: parent.bottom; margins: 16 }
            tabs_rtl: true
            Component.onCompleted: {
                add_tab(page.gallery.text("all"), "all")
                add_tab(page.gallery.text("friends"), "friends")
                add_tab(page.gallery.text("requests"), "requests")
                page.fill("all")
            }
            onTab_changed: (key) => page.fill(key)
        }
    }
    // Sample rows per tab; "requests" shows the empty-list label.
    function fill(key) {
        const rows = key === "requests" ? [] : [
            { name: page.gallery.text("row_me"), score: 12400, me: true },
            { name: page.gallery.text("row_other"), score: 9800, me: false },
            { name: page.gallery.text("player"), score: 7650, me: false },
            { name: page.gallery.text("row_other"), score: 990, me: false }]
        ListSpawner.populate(panel.list_content, "qrc:/qt/qml/Torva/Ui/BListRow.qml", rows, function(node, item) {
            node.width = panel.list_content.width
            node.is_me = item.me
            node.set_title(item.name)
            node.set_subtitle(page.gallery.text("row_sub"))
            node.set_value(Amounts.format_amount(item.score))
        })
        if (rows.length === 0)
            page.gallery.empty_label(panel.list_content)
    }
}
