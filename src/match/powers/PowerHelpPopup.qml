import QtQuick
import Torva.Match.Powers
import Torva.Ui

// The power help: a scrim that closes on a tap, and a card with a grid of power cards.
PowerHelpPopupBase {
    id: root
    anchors.fill: parent

    UiButton {
        objectName: "Backdrop"
        anchors.fill: parent
        Rectangle { anchors.fill: parent; color: Design.B_SCRIM }
    }

    BoxPanel {
        id: card
        anchors.centerIn: parent
        width: Math.min(parent.width - 32, 680)
        height: Math.min(parent.height - 64, grid.implicitHeight + 120)
        box_style: Design.stylebox("b_panel_card")

        Flickable {
            anchors.fill: parent
            anchors.margins: 24
            anchors.topMargin: 80
            contentHeight: grid.implicitHeight
            clip: true
            Grid {
                id: grid
                objectName: "Grid"
                width: parent.width
                columns: 2
                spacing: 12
                layoutDirection: Qt.RightToLeft
            }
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
