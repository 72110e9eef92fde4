import QtQuick
import Torva.Match.Powers
import Torva.Ui

// One power on sale: icon, name and the price in gems.
BuyPowerItemBase {
    id: root
    width: 84
    height: 124
    normal_style: Design.stylebox("b_btn_square")
    pressed_style: Design.stylebox("b_btn_square_pressed")
    disabled_style: Design.stylebox("b_btn_square")
    ButtonFace {}

    PowerIcon {
        objectName: "Icon"
        anchors.top: parent.top
        anchors.topMargin: 8
        anchors.horizontalCenter: parent.horizontalCenter
        width: 56
        height: 56
        image: root.icon_image
        tint: root.icon_tint
    }

    UiLabel {
        objectName: "PowerName"
        anchors.top: parent.top
        anchors.topMargin: 66
        anchors.horizontalCenter: parent.horizontalCenter
        text: root.power_name
        font.pixelSize: Design.SIZE_HINT
        font.bold: true
    }

    Row {
        anchors.bottom: parent.bottom
        anchors.bottomMargin: 8
        anchors.horizontalCenter: parent.horizontalCenter
        spacing: 4
        Image {
            width: 20
            height: 20
            source: "qrc:/assets/ui/b/icons/icon_gem.png"
            anchors.verticalCenter: parent.verticalCenter
        }
        UiLabel {
            objectName: "PriceLabel"
            text: root.price_text
            font.pixelSize: Design.SIZE_HINT
            color: Design.B_TEXT_CREAM_NUM
        }
    }
}
