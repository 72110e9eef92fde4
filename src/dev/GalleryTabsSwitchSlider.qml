import QtQuick
import Torva.Ui
import Torva.Dev

// Page 4: tabs, switches, sliders, rows and cards.
Item {
    id: page
    property ComponentGalleryBase gallery
    anchors.fill: parent
    Column {
        width: parent.width
        spacing: Design.SPACE_LG
        GameTabStrip {
            tabs_rtl: true
            anchors.horizontalCenter: parent.horizontalCenter
            Component.onCompleted: {
                add_tab(page.gallery.text("backgammon"), "backgammon")
                add_tab(page.gallery.text("ludo"), "ludo")
                add_tab(page.gallery.text("snakes"), "snakes")
            }
        }
        // Each switch on its own line with its own label, as the music slider stands.
        Row {
            spacing: Design.SPACE_LG
            UiLabel { objectName: "SoundLabel"; text: page.gallery.text("sound"); width: 140; anchors.verticalCenter: parent.verticalCenter }
            SliderToggle { objectName: "SoundSwitch"; is_on: true; anchors.verticalCenter: parent.verticalCenter }
        }
        Row {
            spacing: Design.SPACE_LG
            UiLabel { objectName: "VibrationLabel"; text: page.gallery.text("vibration"); width: 140; anchors.verticalCenter: parent.verticalCenter }
            SliderToggle { objectName: "VibrationSwitch"; anchors.verticalCenter: parent.verticalCenter }
        }
        Row {
            spacing: Design.SPACE_LG
            UiLabel { text: page.gallery.text("music"); width: 140; anchors.verticalCenter: parent.verticalCenter }
            StyledSlider { objectName: "MusicSlider"; width: 480; value: 65; anchors.verticalCenter: parent.verticalCenter }
        }
        BListRow {
            width: parent.width; is_me: true
            Component.onCompleted: { set_title(page.gallery.text("row_me")); set_subtitle(page.gallery.text("row_sub")); set_value(Amounts.format_amount(12400)) }
        }
        BListRow {
            width: parent.width
            Component.onCompleted: { set_title(page.gallery.text("row_other")); set_subtitle(""); set_value(Amounts.format_amount(9800)) }
        }
        Row {
            spacing: Design.SPACE_MD
            BCard { width: 214; height: 330; Component.onCompleted: { set_title(page.gallery.text("card")); set_price(1500) } }
            BCard { width: 214; height: 330; state: "selected"; Component.onCompleted: { set_title(page.gallery.text("card_selected")); set_price(-1); set_ribbon(page.gallery.text("ribbon_new")) } }
            BCard { width: 214; height: 330; state: "locked"; Component.onCompleted: { set_title(page.gallery.text("card_locked")); set_price(80, "gem") } }
        }
    }
}
