import QtQuick
import Torva.Ui

BCardBase {
    id: root
    implicitWidth: 300
    implicitHeight: 400
    art: UiIcons.url("die")

    BoxPanel { objectName: "CardPanel"; anchors.fill: parent; box_style: root.panel_style }
    Image {
        objectName: "Art"
        anchors { top: parent.top; topMargin: 72; horizontalCenter: parent.horizontalCenter }
        width: parent.width - 64; height: parent.height * 0.36
        fillMode: Image.PreserveAspectFit
        source: root.art
    }
    // Beside a ribbon the title keeps clear of the ribbon's corner and shrinks to fit.
    UiLabel {
        objectName: "Title"
        // The ribbon's corner is the physical left one, so a mirrored layout keeps clear on
        // its right anchor.
        anchors { top: parent.top; topMargin: 28; left: parent.left; right: parent.right }
        anchors.leftMargin: ribbon.visible && !LayoutMirroring.enabled ? 88 : 28
        anchors.rightMargin: ribbon.visible && LayoutMirroring.enabled ? 88 : 28
        horizontalAlignment: Text.AlignHCenter
        fontSizeMode: Text.HorizontalFit
        minimumPixelSize: Design.SIZE_HINT - 2
        elide: Text.ElideRight
        text: root.title
        font.pixelSize: Design.SIZE_LABEL
        font.bold: true
        outline_color: Design.B_OUTLINE_DARK
    }
    Item {
        objectName: "PricePlaque"
        visible: root.has_price
        anchors { bottom: action.top; bottomMargin: 12; horizontalCenter: parent.horizontalCenter }
        width: priceRow.implicitWidth + 32; height: 48
        BoxPanel { anchors.fill: parent; style_name: "b_plaque" }
        Row {
            id: priceRow
            anchors.centerIn: parent
            spacing: Design.SPACE_SM
            Image { objectName: "PriceIcon"; width: 32; height: 32; source: root.price_icon; anchors.verticalCenter: parent.verticalCenter }
            UiLabel { objectName: "PriceLabel"; text: root.price_text; font.bold: true; color: Design.B_TEXT_CREAM_NUM; outline_color: Design.B_OUTLINE_DARK; anchors.verticalCenter: parent.verticalCenter }
        }
    }
    BButton {
        id: action
        objectName: "ActionButton"
        anchors { bottom: parent.bottom; bottomMargin: 16; horizontalCenter: parent.horizontalCenter }
        width: parent.width - 48; height: 72
        text: ""
        icon: UiIcons.url("check")
        normal_style: Design.stylebox("b_btn_primary")
        pressed_style: Design.stylebox("b_btn_primary_pressed")
    }
    // Across the top-left corner, whatever the layout direction, and no further out than
    // the card's own margin: a neighbour a spacing away stays clear.
    BRibbon {
        id: ribbon
        objectName: "Ribbon"
        visible: root.ribbon !== ""
        text: root.ribbon
        LayoutMirroring.enabled: false
        // Centred 46 px in from the corner, at three quarters of its size, at 45 degrees.
        x: 46 - width / 2; y: 46 - height / 2
        scale: 0.75
        rotation: -45
    }
    // Dims everything the card shows (a locked card is at 78 % brightness).
    Rectangle {
        anchors.fill: parent
        radius: Design.RADIUS_LG
        color: "black"
        opacity: 1 - root.modulate
        visible: root.modulate < 1
        z: 10
    }
}
