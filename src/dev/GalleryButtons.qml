import QtQuick
import Torva.Ui
import Torva.Dev

// Page 1: buttons.
Item {
    id: page
    property ComponentGalleryBase gallery
    anchors.fill: parent
    Column {
        width: parent.width
        spacing: Design.SPACE_LG
        Row {
            spacing: Design.SPACE_MD
            StylishButton { width: 212; labelText: page.gallery.text("primary"); iconTex: UiIcons.url("check") }
            StylishButton { width: 212; labelText: page.gallery.text("secondary"); normalStyle: Design.stylebox("b_btn_secondary"); pressedStyle: Design.stylebox("b_btn_secondary_pressed") }
            StylishButton { width: 212; labelText: page.gallery.text("tertiary"); normalStyle: Design.stylebox("b_btn_tertiary"); pressedStyle: Design.stylebox("b_btn_tertiary_pressed") }
        }
        Row {
            spacing: Design.SPACE_MD
            StylishButton { width: 212; labelText: page.gallery.text("danger"); normalStyle: Design.stylebox("btn_red"); pressedStyle: Design.stylebox("btn_red_pressed") }
            StylishButton { width: 212; labelText: page.gallery.text("disabled"); disabled: true }
            StylishButton { width: 212; labelText: page.gallery.text("primary"); normalStyle: Design.stylebox("b_btn_primary_pressed") }
        }
        Row {
            spacing: Design.SPACE_MD
            StylishButton { width: 330; labelText: page.gallery.text("google"); normalStyle: Design.stylebox("b_btn_google"); pressedStyle: Design.stylebox("b_btn_google_pressed"); font_color: Design.B_TEXT_ON_LIME }
            StylishButton { width: 330; labelText: page.gallery.text("telegram"); normalStyle: Design.stylebox("b_btn_telegram"); pressedStyle: Design.stylebox("b_btn_telegram_pressed") }
        }
        Row {
            spacing: Design.SPACE_MD
            BButton { width: 88; height: 88; icon: UiIcons.url("close"); normal_style: Design.stylebox("b_btn_square"); pressed_style: Design.stylebox("b_btn_square_pressed") }
            BButton { width: 88; height: 88; icon: UiIcons.url("gear"); normal_style: Design.stylebox("b_btn_square_disabled") }
            BButton { width: 64; height: 64; icon: UiIcons.url("plus"); normal_style: Design.stylebox("b_btn_square_sm"); pressed_style: Design.stylebox("b_btn_square_sm_pressed"); anchors.verticalCenter: parent.verticalCenter }
            BHitButton { width: 240; height: 72; text: page.gallery.text("hit"); font_size: Design.SIZE_LABEL; hit_grow: [20, 20, 20, 20]; anchors.verticalCenter: parent.verticalCenter }
        }
        Row {
            spacing: Design.SPACE_MD
            BButton { width: 212; height: 80; text: page.gallery.text("secondary"); font_size: Design.SIZE_LABEL; normal_style: Design.stylebox("b_btn_secondary_pressed") }
            BButton { width: 212; height: 80; text: page.gallery.text("disabled"); font_size: Design.SIZE_LABEL; disabled: true }
            BButton { width: 212; height: 80; text: page.gallery.text("tertiary"); font_size: Design.SIZE_LABEL; normal_style: Design.stylebox("b_btn_tertiary_disabled"); font_color: Design.B_TEXT_DISABLED }
        }
    }
}
