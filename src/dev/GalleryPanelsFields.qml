import QtQuick
import Torva.Ui
import Torva.Dev

// Page 5: panels, fields, labels and controls.
Item {
    id: page
    property ComponentGalleryBase gallery
    anchors.fill: parent
    Column {
        width: parent.width
        spacing: Design.SPACE_LG
        Row {
            spacing: Design.SPACE_MD
            Repeater {
                model: ["b_panel_card", "b_panel_frame", "b_panel_m", "b_panel_flat"]
                BoxPanel {
                    id: sample
                    required property string modelData
                    width: 156; height: 120
                    style_name: sample.modelData
                    UiLabel { anchors.centerIn: parent; text: sample.modelData; font.pixelSize: Design.SIZE_HINT; color: Design.TEXT_MUTED }
                }
            }
        }
        UIInput { width: parent.width; placeholder: page.gallery.text("email"); leading_icon: UiIcons.url("chat") }
        UIInput { width: parent.width; placeholder: page.gallery.text("password"); secret: true; reveal_toggle: true; leading_icon: UiIcons.url("lock") }
        UIInput { width: parent.width; Component.onCompleted: { set_text("ali@"); set_error(page.gallery.text("email_error")) } }
        UIInput { width: parent.width; Component.onCompleted: set_text("sara@example.com") }
        Flow {
            width: parent.width
            spacing: Design.SPACE_LG
            UiLabel { text: page.gallery.text("label_gold"); color: Design.GOLD_TEXT; outline_color: Design.B_OUTLINE_DARK; font.bold: true }
            UiLabel { text: page.gallery.text("label_body"); color: Design.B_TEXT_BODY }
            UiLabel { text: page.gallery.text("label_link"); color: Design.B_TEXT_LINK }
            UiLabel { text: page.gallery.text("label_muted"); color: Design.TEXT_MUTED }
            UiLabel { text: page.gallery.text("label_success"); color: Design.SUCCESS_TEXT }
            UiLabel { text: page.gallery.text("label_danger"); color: Design.DANGER }
        }
        Row {
            spacing: Design.SPACE_MD
            StakeChip { Component.onCompleted: { set_amount(100); set_state(true, true, false) } }
            StakeChip { Component.onCompleted: { set_amount(1000); set_state(false, true, false) } }
            StakeChip { Component.onCompleted: { set_amount(25000); set_state(false, false, true) } }
        }
    }
}
