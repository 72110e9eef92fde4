import QtQuick
import Torva.Ui
import Torva.Dev

// Page 3: tile buttons with badges, side buttons, the profile card.
Item {
    id: page
    property ComponentGalleryBase gallery
    anchors.fill: parent
    Column {
        width: parent.width
        spacing: Design.SPACE_XL
        // Four tiles share the page's width, so the row keeps inside its margins.
        Row {
            id: tiles
            objectName: "TileRow"
            readonly property real tile_width: Math.min(160, (width - 3 * spacing) / 4)
            width: parent.width
            spacing: Design.SPACE_LG
            topPadding: 12
            BTileButton { width: tiles.tile_width; label: page.gallery.text("friends"); tile_icon: UiIcons.url("chat"); badge_count: 4 }
            BTileButton { width: tiles.tile_width; label: page.gallery.text("rewards"); tile_icon: UiIcons.url("gift"); badge_count: 120 }
            BTileButton { width: tiles.tile_width; label: page.gallery.text("shop"); tile_icon: UiIcons.url("gem") }
            BTileButton { width: tiles.tile_width; label: page.gallery.text("side"); tile_icon: UiIcons.url("star") }
        }
        Row {
            spacing: Design.SPACE_LG
            StylishButton { width: 200; height: 96; labelText: page.gallery.text("side"); iconTex: UiIcons.url("die"); normalStyle: Design.stylebox("btn_lobby_side"); pressedStyle: Design.stylebox("btn_lobby_side_pressed") }
            StylishButton { width: 200; height: 96; labelText: page.gallery.text("side"); normalStyle: Design.stylebox("b_side_btn_pressed") }
        }
        BProfileCard {
            width: parent.width
            Component.onCompleted: {
                set_player_name(page.gallery.text("player"))
                set_level(12)
                set_xp(340, 500)
                set_league(UiIcons.url("medal"), page.gallery.text("tier"), 1250, page.gallery.text("backgammon"))
            }
        }
        BProfileCard {
            width: parent.width
            Component.onCompleted: {
                set_player_name(page.gallery.text("row_other"))
                set_level(48)
                set_xp(150, 100)
                set_league(UiIcons.url("cup"), page.gallery.text("league_gold"), 3400, page.gallery.text("ludo"))
                set_league_frame(UiIcons.tex("b_league_frame"))
            }
        }
    }
}
