import QtQuick
import Torva.Ui
import Torva.Screens.Shop

// A card of every tab but avatars and bundles. Behaviour: ShopItemCard.
ShopItemCardBase {
    id: root
    objectName: "ShopItemCard"
    implicitWidth: 162
    implicitHeight: 272

    BoxPanel { anchors.fill: parent; style_name: root.owned ? "b_card_selected" : "b_card" }
    Image {
        objectName: "Background"
        anchors { top: parent.top; topMargin: 34; horizontalCenter: parent.horizontalCenter }
        width: parent.width - 44; height: 80
        fillMode: Image.PreserveAspectFit
        source: root.background
        asynchronous: false
    }
    Column {
        anchors { top: parent.top; topMargin: 118; left: parent.left; right: parent.right; margins: Design.SPACE_SM }
        spacing: 2
        UiLabel {
            objectName: "QuantityLabel"
            width: parent.width
            visible: text !== ""
            text: root.quantity_label
            horizontalAlignment: Text.AlignHCenter
            fontSizeMode: Text.HorizontalFit
            minimumPixelSize: Design.SIZE_HINT - 4
            font.pixelSize: Design.SIZE_LABEL
            font.bold: true
            color: Design.B_TEXT_GOLD
            outline_color: Design.B_OUTLINE_DARK
        }
        UiLabel {
            objectName: "Title"
            width: parent.width
            visible: text !== ""
            text: root.title
            horizontalAlignment: Text.AlignHCenter
            elide: Text.ElideRight
            font.pixelSize: Design.SIZE_CAPTION
            font.bold: true
            outline_color: Design.B_OUTLINE_DARK
        }
        UiLabel {
            objectName: "OriginalPriceLabel"
            width: parent.width
            visible: text !== ""
            text: root.original_price_text
            horizontalAlignment: Text.AlignHCenter
            font.pixelSize: Design.SIZE_HINT - 2
            font.strikeout: true
            color: Design.B_TEXT_TAB
        }
    }
    ShopPricePill {
        anchors { bottom: buy.top; bottomMargin: Design.SPACE_SM; horizontalCenter: parent.horizontalCenter }
        width: Math.min(parent.width - 16, implicitWidth)
        icon: root.price_icon
        digits: root.price_digits
        unit: root.price_unit
    }
    BButton {
        id: buy
        objectName: "BuyButton"
        anchors { bottom: parent.bottom; bottomMargin: Design.SPACE_SM; horizontalCenter: parent.horizontalCenter }
        width: parent.width - 20; height: 56
        visible: root.priced
        text: root.buy_text
        font_size: Design.SIZE_CAPTION
        disabled: !root.buy_enabled
        normal_style: Design.stylebox("b_btn_primary")
        pressed_style: Design.stylebox("b_btn_primary_pressed")
        disabled_style: Design.stylebox("b_btn_primary_disabled")
        onPressed: root.press_buy()
    }
    // Across the top of the card.
    Item {
        id: ribbonHolder
        objectName: "RibbonHolder"
        visible: root.ribbon !== ""
        anchors { top: parent.top; topMargin: 4; horizontalCenter: parent.horizontalCenter }
        width: ribbonLabel.implicitWidth + 24; height: 28
        Rectangle {
            anchors.fill: parent
            radius: 8
            color: Design.GOLD_PRESSED
            border.color: Design.GOLD_RIM
            border.width: 1
        }
        UiLabel {
            id: ribbonLabel
            objectName: "RibbonLabel"
            anchors.centerIn: parent
            text: root.ribbon
            font.pixelSize: Design.SIZE_HINT - 2
            font.bold: true
            color: Design.B_TEXT_ON_LIME
        }
        SequentialAnimation on opacity {
            running: root.ribbon !== ""
            loops: Animation.Infinite
            onRunningChanged: if (!running) ribbonHolder.opacity = 1
            NumberAnimation { to: 0.65; duration: 800; easing.type: Easing.InOutSine }
            NumberAnimation { to: 1.0; duration: 800; easing.type: Easing.InOutSine }
        }
    }
    // The far corner from the reading start.
    Rectangle {
        objectName: "DiscountBadgeHolder"
        visible: root.discount_text !== ""
        anchors { top: parent.top; topMargin: 34; right: parent.right; rightMargin: 4 }
        width: discountLabel.implicitWidth + 14; height: 30
        radius: 15
        color: Design.B_GARNET_MID
        border.color: Design.B_GARNET_PALE
        UiLabel {
            id: discountLabel
            objectName: "DiscountLabel"
            anchors.centerIn: parent
            text: root.discount_text
            font.pixelSize: Design.SIZE_HINT
            font.bold: true
        }
    }
}
