import QtQuick
import Torva.Ui
import Torva.Match.Overlays

// One emote with its price below it. Behaviour: EmotePickerItem.
EmotePickerItemBase {
    id: root
    width: 128; height: 150
    opacity: root.item_opacity
    // The price has a row of its own under the icon, whatever the item's size (the chat
    // dock's chips are smaller), so the two never overlap.
    readonly property int price_height: 34
    BoxPanel { anchors.fill: parent; style_name: "b_row" }
    Image {
        id: icon
        objectName: "Icon"
        anchors { top: parent.top; horizontalCenter: parent.horizontalCenter; topMargin: 8 }
        width: Math.max(0, Math.min(root.width - 16, root.height - root.price_height - 24))
        height: width
        source: root.icon
        fillMode: Image.PreserveAspectFit
    }
    Row {
        anchors { top: icon.bottom; topMargin: 4; horizontalCenter: parent.horizontalCenter }
        height: root.price_height
        spacing: 6
        Image { objectName: "CoinIcon"; source: UiIcons.url("coin"); width: 26; height: 26; anchors.verticalCenter: parent.verticalCenter; visible: !root.gem_shown }
        Image { objectName: "GemIcon"; source: UiIcons.url("gem"); width: 26; height: 26; anchors.verticalCenter: parent.verticalCenter; visible: root.gem_shown }
        UiLabel {
            objectName: "PriceLabel"
            height: parent.height
            text: root.price_text
            font.pixelSize: Design.SIZE_LABEL
            color: Design.B_TEXT_CREAM_NUM
        }
    }
    MouseArea {
        anchors.fill: parent
        enabled: root.affordable
        onClicked: root.chosen(root.emote_id)
    }
}
