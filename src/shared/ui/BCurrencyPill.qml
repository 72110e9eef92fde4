import QtQuick
import Torva.Ui

BCurrencyPillBase {
    implicitWidth: 240
    implicitHeight: 64
    BoxPanel { anchors.fill: parent; style_name: "b_chip" }
    Image {
        objectName: "Icon"
        source: UiIcons.url("coin")
        width: 52; height: 52
        anchors { verticalCenter: parent.verticalCenter; right: parent.right; rightMargin: 6 }
        // The sparkle over the currency icon; its Coin (0) and Gem (1) looks follow currency.
        Item { objectName: "Fx"; property int variant: 0; anchors.fill: parent }
    }
    UiLabel {
        objectName: "AmountLabel"
        text: "0"
        font.pixelSize: Design.SIZE_LABEL
        font.bold: true
        color: Design.B_TEXT_CREAM_NUM
        outline_color: Design.B_OUTLINE_DARK
        horizontalAlignment: Text.AlignHCenter
        anchors { verticalCenter: parent.verticalCenter; left: parent.left; leftMargin: 64; right: parent.right; rightMargin: 64 }
    }
    BButton {
        objectName: "AddButton"
        width: 52; height: 52
        anchors { verticalCenter: parent.verticalCenter; left: parent.left; leftMargin: 6 }
        icon: UiIcons.url("plus")
        normal_style: Design.stylebox("b_btn_square_sm")
        pressed_style: Design.stylebox("b_btn_square_sm_pressed")
    }
}
