import QtQuick
import Torva.Ui
import Torva.Screens.Shop

// A card of the bundles tab. Behaviour: BundleShopCard.
BundleShopCardBase {
    id: root
    objectName: "BundleShopCard"
    implicitWidth: 332
    implicitHeight: 440
    clip: true

    BoxPanel { anchors.fill: parent; style_name: root.owned ? "b_card_selected" : "b_card" }
    UiLabel {
        objectName: "NameLabel"
        anchors { top: parent.top; topMargin: Design.SPACE_MD; left: parent.left; right: parent.right; margins: Design.SPACE_MD }
        horizontalAlignment: Text.AlignHCenter
        elide: Text.ElideRight
        text: root.name
        font.pixelSize: Design.SIZE_LABEL
        font.bold: true
        color: Design.B_TEXT_GOLD
        outline_color: Design.B_OUTLINE_DARK
    }
    Grid {
        id: loot
        objectName: "LootGrid"
        anchors { top: parent.top; topMargin: 56; horizontalCenter: parent.horizontalCenter }
        columns: root.loot_columns
        spacing: Design.SPACE_XS
        Repeater {
            model: root.tiles
            BundleLootTile {}
        }
    }
    Rectangle {
        id: savings
        objectName: "SavingsHolder"
        visible: root.savings_text !== ""
        anchors { bottom: pill.top; bottomMargin: Design.SPACE_SM; horizontalCenter: parent.horizontalCenter }
        width: savingsLabel.implicitWidth + 24; height: 36
        radius: 18
        color: Design.SUCCESS
        border.color: Design.SUCCESS_TEXT
        UiLabel {
            id: savingsLabel
            objectName: "SavingsLabel"
            anchors.centerIn: parent
            text: root.savings_text
            font.pixelSize: Design.SIZE_CAPTION
            font.bold: true
        }
        SequentialAnimation on opacity {
            running: root.savings_text !== ""
            loops: Animation.Infinite
            onRunningChanged: if (!running) savings.opacity = 1
            NumberAnimation { to: 0.7; duration: 800; easing.type: Easing.InOutSine }
            NumberAnimation { to: 1.0; duration: 800; easing.type: Easing.InOutSine }
        }
    }
    ShopPricePill {
        id: pill
        anchors { bottom: buy.top; bottomMargin: Design.SPACE_SM; horizontalCenter: parent.horizontalCenter }
        icon: root.price_icon
        digits: root.price_digits
        unit: root.price_unit
    }
    BButton {
        id: buy
        objectName: "BuyButton"
        anchors { bottom: parent.bottom; bottomMargin: Design.SPACE_SM; horizontalCenter: parent.horizontalCenter }
        width: parent.width - 40; height: 64
        visible: root.priced
        text: root.buy_text
        font_size: Design.SIZE_LABEL
        disabled: !root.buy_enabled
        normal_style: Design.stylebox("b_btn_primary")
        pressed_style: Design.stylebox("b_btn_primary_pressed")
        disabled_style: Design.stylebox("b_btn_primary_disabled")
        onPressed: root.press_buy()
    }
    // A band of light crossing the card every few seconds: t runs from -0.25 to 1.25 and
    // x from minus the band's width (t 0) to the card's width (t 1).
    Rectangle {
        id: shine
        objectName: "ShineSweep"
        property real t: -0.25
        readonly property real span: root.width > 0 ? root.width : 880
        width: 90
        height: parent.height * 1.4
        y: -parent.height * 0.2
        x: -width + (span + width) * t
        rotation: 18
        opacity: 0.55
        gradient: Gradient {
            orientation: Gradient.Horizontal
            GradientStop { position: 0.0; color: "#00ffffff" }
            GradientStop { position: 0.5; color: "#66fff4d6" }
            GradientStop { position: 1.0; color: "#00ffffff" }
        }
        SequentialAnimation {
            running: true
            loops: Animation.Infinite
            PauseAnimation { duration: 1800 }
            NumberAnimation { target: shine; property: "t"; from: -0.25; to: 1.25; duration: 1000; easing.type: Easing.InOutSine }
        }
    }
}
