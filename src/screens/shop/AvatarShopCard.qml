import QtQuick
import Torva.Ui
import Torva.Catalog
import Torva.Screens.Shop

// A card of the avatars tab. Behaviour: AvatarShopCard.
AvatarShopCardBase {
    id: root
    objectName: "AvatarShopCard"
    implicitWidth: 162
    implicitHeight: 272

    BoxPanel { anchors.fill: parent; style_name: root.owned ? "b_card_selected" : "b_card" }
    AvatarDisplay {
        objectName: "Avatar"
        anchors { top: parent.top; topMargin: Design.SPACE_SM; horizontalCenter: parent.horizontalCenter }
        width: parent.width - 24; height: 118
        config: root.look
        opacity: root.avatar_opacity
    }
    UiLabel {
        objectName: "NameLabel"
        anchors { top: parent.top; topMargin: 130; left: parent.left; right: parent.right; margins: Design.SPACE_SM }
        horizontalAlignment: Text.AlignHCenter
        elide: Text.ElideRight
        text: root.name
        font.pixelSize: Design.SIZE_CAPTION
        font.bold: true
        outline_color: Design.B_OUTLINE_DARK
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
}
