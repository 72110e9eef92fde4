import QtQuick
import Torva.Ui
import Torva.Dev

// Page 9: wide button, field, ribbons, a notification, league frames.
Item {
    id: page
    property ComponentGalleryBase gallery
    anchors.fill: parent
    Column {
        width: parent.width
        spacing: Design.SPACE_XL
        StylishButton { width: parent.width; height: 104; labelText: page.gallery.text("wide"); iconTex: UiIcons.url("die") }
        UIInput { width: parent.width; placeholder: page.gallery.text("nickname") }
        Row {
            spacing: Design.SPACE_LG
            BRibbon { text: page.gallery.text("ribbon_new") }
            BRibbon { text: page.gallery.text("ribbon_sale") }
            BRibbon { text: page.gallery.text("ribbon_best") }
        }
        BoxPanel {
            width: parent.width; height: 96; style_name: "b_panel_m"
            Row {
                anchors { verticalCenter: parent.verticalCenter; left: parent.left; leftMargin: 24 }
                spacing: Design.SPACE_MD
                Image { width: 48; height: 48; source: UiIcons.url("chat"); anchors.verticalCenter: parent.verticalCenter }
                UiLabel { text: page.gallery.text("notice"); anchors.verticalCenter: parent.verticalCenter }
                RedBadge { count: 1; anchors.verticalCenter: parent.verticalCenter }
            }
        }
        Row {
            spacing: Design.SPACE_XL
            Repeater {
                model: 3
                Item {
                    id: frameCell
                    required property int index
                    width: 180; height: 180
                    Image { anchors.fill: parent; anchors.margins: 24; source: UiIcons.url("user") }
                    Image { anchors.fill: parent; source: UiIcons.tex("b_league_frame") }
                    BoxPanel { visible: frameCell.index === 2; anchors.fill: parent; anchors.margins: 12; style_name: "b_frame_avatar" }
                }
            }
        }
    }
}
