import QtQuick
import Torva.Ui
import Torva.Match.Overlays

// One emote with its price. Behaviour: EmotePickerItem.
EmotePickerItemBase {
    id: root
    width: 128; height: 150
    opacity: root.item_opacity
    BoxPanel { anchors.fill: parent; style_name: "b_row" }
    Image {
        objectName: "Icon"
        anchors { top: parent.top; horizontalCenter: parent.horizontalCenter; topMargin: 10 }
        width: 88; height: 88
        source: root.icon
        fillMode: Image.PreserveAspectFit
    }
    Row {
        anchors { bottom: parent.bottom; horizontalCenter: parent.horizontalCenter; bottomMargin: 8 }
        spacing: 6
        Image { objectName: "CoinIcon"; source: UiIcons.url("coin"); width: 28; height: 28; visible: !root.gem_shown }
        Image { objectName: "GemIcon"; source: UiIcons.url("gem"); width: 28; height: 28; visible: root.gem_shown }
        UiLabel {
            objectName: "PriceLabel"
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
