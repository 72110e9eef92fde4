import QtQuick
import Torva.Ui
import Torva.Dev

// Page 2: the play button in its modes, coin and gem pills, level and count badges.
Item {
    id: page
    property ComponentGalleryBase gallery
    anchors.fill: parent
    Column {
        width: parent.width
        spacing: Design.SPACE_LG
        BPlayButton { width: parent.width; anchors.horizontalCenter: parent.horizontalCenter }
        BPlayButton { width: parent.width; mode: BPlayButton.SEARCHING }
        BPlayButton { id: cancel; width: parent.width; Component.onCompleted: set_mode(BPlayButton.CANCEL) }
        BPlayButton { width: parent.width; mode: BPlayButton.DISABLED }
        Row {
            spacing: Design.SPACE_LG
            BCurrencyPill { id: coins; width: 300; Component.onCompleted: set_amount(1234567) }
            BCurrencyPill { id: gems; width: 300; Component.onCompleted: { currency = "gem"; set_amount(2500) } }
        }
        Row {
            spacing: Design.SPACE_LG
            BLevelBadge { id: lvl; Component.onCompleted: level = 27 }
            BLevelBadge { width: 96; height: 96; Component.onCompleted: set_text("99") }
            RedBadge { count: 3; anchors.verticalCenter: parent.verticalCenter }
            RedBadge { count: 99; anchors.verticalCenter: parent.verticalCenter }
            RedBadge { count: 250; anchors.verticalCenter: parent.verticalCenter }
            RedBadge { count: 12; maxDisplay: 9; anchors.verticalCenter: parent.verticalCenter }
        }
    }
}
