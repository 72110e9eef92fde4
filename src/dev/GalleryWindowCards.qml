import QtQuick
import Torva.Ui
import Torva.Dev

// Page 7: a window frame holding cards.
Item {
    id: page
    property ComponentGalleryBase gallery
    anchors.fill: parent
    BoxPanel {
        anchors.fill: parent
        style_name: "b_panel_frame"
        ScreenTitleBar {
            id: bar
            width: parent.width
            Component.onCompleted: { set_title(page.gallery.text("window_cards")); set_action(UiIcons.url("gear")) }
        }
        Grid {
            anchors { top: bar.bottom; topMargin: 16; horizontalCenter: parent.horizontalCenter }
            columns: 2
            spacing: Design.SPACE_LG
            BCard { width: 300; height: 400; Component.onCompleted: { set_title(page.gallery.text("card")); set_price(1500); set_ribbon(page.gallery.text("ribbon_sale")) } }
            BCard { width: 300; height: 400; state: "selected"; Component.onCompleted: { set_title(page.gallery.text("card_selected")); set_price(0) } }
            BCard { width: 300; height: 400; state: "locked"; Component.onCompleted: { set_title(page.gallery.text("card_locked")); set_price(250, "gem") } }
            BCard { width: 300; height: 400; Component.onCompleted: { set_title(page.gallery.text("card")); set_price(12000); set_ribbon(page.gallery.text("ribbon_new")); set_art(UiIcons.url("gem")) } }
        }
    }
}
