import QtQuick
import Torva.Ui
import Torva.Dev

// Page 6: other styles: reward chip, frames, chat.
Item {
    id: page
    property ComponentGalleryBase gallery
    anchors.fill: parent
    Column {
        width: parent.width
        spacing: Design.SPACE_LG
        Row {
            spacing: Design.SPACE_MD
            BoxPanel {
                width: 200; height: 60; style_name: "b_chip"
                Row { anchors.centerIn: parent; spacing: 8
                    Image { width: 36; height: 36; source: UiIcons.url("coin"); anchors.verticalCenter: parent.verticalCenter }
                    UiLabel { text: page.gallery.text("reward_chip"); color: Design.B_TEXT_CREAM_NUM; anchors.verticalCenter: parent.verticalCenter } }
            }
            BoxPanel {
                width: 340; height: 60; style_name: "b_info_pill"
                UiLabel { anchors.centerIn: parent; text: page.gallery.text("info_pill"); color: Design.GOLD_TEXT }
            }
        }
        Row {
            spacing: Design.SPACE_XL
            Item {
                width: 140; height: 170
                Image { x: 12; y: 12; width: 116; height: 116; source: UiIcons.url("user") }
                BoxPanel { width: 140; height: 140; style_name: "b_frame_avatar" }
                UiLabel { anchors { bottom: parent.bottom; horizontalCenter: parent.horizontalCenter } text: page.gallery.text("avatar"); font.pixelSize: Design.SIZE_HINT; color: Design.TEXT_MUTED }
            }
            Item {
                width: 220; height: 170
                BButton { x: 10; y: 20; width: 200; height: 88; text: page.gallery.text("primary") }
                BoxPanel { x: 4; y: 14; width: 212; height: 100; style_name: "b_focus_ring" }
                UiLabel { anchors { bottom: parent.bottom; horizontalCenter: parent.horizontalCenter } text: page.gallery.text("focus"); font.pixelSize: Design.SIZE_HINT; color: Design.TEXT_MUTED }
            }
            Column {
                spacing: Design.SPACE_SM
                UiProgressBar { width: 200; height: 16; value: 70 }
                UiProgressBar { width: 200; height: 16; value: 100; fill_style: "b_xp_fill_done" }
                UiProgressBar { width: 200; height: 16; value: 40; fill_style: "b_xp_fill_ready" }
                BoxPanel { width: 40; height: 40; style_name: "b_dot" }
            }
        }
        BoxPanel {
            width: parent.width; height: 420; style_name: "b_chat_dock"
            Column {
                anchors { fill: parent; margins: 20 }
                spacing: Design.SPACE_MD
                // Mirrored anchors: my bubble at the start (right), the other's at the end.
                BoxPanel {
                    anchors.left: parent.left
                    width: me.implicitWidth + 40; height: 64; style_name: "b_bubble_me"
                    UiLabel { id: me; anchors.centerIn: parent; text: page.gallery.text("chat_me") }
                }
                BoxPanel {
                    anchors.right: parent.right
                    width: opp.implicitWidth + 40; height: 64; style_name: "b_bubble_opp"
                    UiLabel { id: opp; anchors.centerIn: parent; text: page.gallery.text("chat_opp") }
                }
                Item { width: 1; height: 110 }
                Row {
                    spacing: Design.SPACE_MD
                    BoxPanel { width: 440; height: 72; style_name: "chat_dock_input"
                        UiLabel { anchors { verticalCenter: parent.verticalCenter; left: parent.left; leftMargin: 20 } text: page.gallery.text("chat_input"); color: Design.TEXT_HINT } }
                    BButton { width: 72; height: 72; icon: UiIcons.url("chat"); normal_style: Design.stylebox("b_chat_send"); pressed_style: Design.stylebox("b_chat_send_pressed") }
                    BButton { width: 72; height: 72; icon: UiIcons.url("star"); normal_style: Design.stylebox("b_chat_empty"); pressed_style: Design.stylebox("b_chat_empty_pressed") }
                }
            }
        }
    }
}
