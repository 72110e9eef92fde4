import QtQuick
import Torva.Match.Powers
import Torva.Ui

// The gem purchase of a power: a scrim that closes, and a card with the powers on sale.
BuyPowerPopupBase {
    id: root
    anchors.fill: parent

    UiButton {
        objectName: "CloseArea"
        anchors.fill: parent
        Rectangle { anchors.fill: parent; color: Design.B_SCRIM }
    }

    BoxPanel {
        anchors.centerIn: parent
        width: Math.min(parent.width - 32, 400)
        height: grid.implicitHeight + 132
        box_style: Design.stylebox("b_panel_card")

        Grid {
            id: grid
            objectName: "PowerGrid"
            anchors.top: parent.top
            anchors.topMargin: 80
            anchors.horizontalCenter: parent.horizontalCenter
            columns: 4
            spacing: 10
            layoutDirection: Qt.RightToLeft
        }

        StylishButton {
            objectName: "CloseButton"
            anchors.top: parent.top
            anchors.left: parent.left
            anchors.margins: 12
            width: 56
            height: 56
            normal_style: Design.stylebox("b_btn_square")
            pressed_style: Design.stylebox("b_btn_square_pressed")
            iconTex: "qrc:/assets/ui/b/icons/icon_close.png"
        }
    }
}
