import QtQuick
import Torva.Ui
import Torva.Dev

// Page 3: tile buttons with badges, side buttons, the profile card.
Item {
    property var gallery
    anchors.fill: parent
    Column {
        width: parent.width
        spacing: Design.SPACE_XL
        Row {
            spacing: Design.SPACE_LG
            topPadding: 12
            BTileButton { Component.onCompleted: { set_label(gallery.text("friends")); set_icon(UiIcons.url("chat")); set_badge_count(4) } }
            BTileButton { Component.onCompleted: { set_label(gallery.text("rewards")); set_icon(UiIcons.url("gift")); set_badge_count(120) } }
            BTileButton { Component.onCompleted: { set_label(gallery.text("shop")); set_icon(UiIcons.url("gem")) } }
            BTileButton { Component.onCompleted: { set_label(gallery.text("side")); set_icon(UiIcons.url("star")) } }
        }
        Row {
            spacing: Design.SPACE_LG
            StylishButton { width: 200; height: 96; labelText: gallery.text("side"); iconTex: UiIcons.url("die"); normalStyle: Design.stylebox("btn_lobby_side"); pressedStyle: Design.stylebox("btn_lobby_side_pressed") }
            StylishButton { width: 200; height: 96; labelText: gallery.text("side"); normalStyle: Design.stylebox("b_side_btn_pressed") }
        }
        BProfileCard {
            width: parent.width
            Component.onCompleted: {
                set_player_name(gallery.text("player"))
                set_level(12)
                set_xp(340, 500)
                set_league(UiIcons.url("medal"), gallery.text("tier"), 1250, gallery.text("backgammon"))
            }
        }
        BProfileCard {
            width: parent.width
            Component.onCompleted: {
                set_player_name(gallery.text("row_other"))
                set_level(48)
                set_xp(150, 100)
                set_league(UiIcons.url("cup"), gallery.text("league_gold"), 3400, gallery.text("ludo"))
                set_league_frame(UiIcons.tex("b_league_frame"))
            }
        }
    }
}
