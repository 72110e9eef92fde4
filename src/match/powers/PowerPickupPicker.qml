import QtQuick
import Torva.Match.Powers
import Torva.Ui

// The pickup look picker: one button per look, the chosen one at full strength with its ring.
PowerPickupPickerBase {
    id: root
    anchors.fill: parent

    UiButton {
        objectName: "CloseArea"
        anchors.fill: parent
        Rectangle { anchors.fill: parent; color: Design.B_SCRIM }
    }

    BoxPanel {
        anchors.centerIn: parent
        width: Math.min(parent.width - 32, 420)
        height: grid.implicitHeight + 112
        box_style: Design.stylebox("b_panel_card")

        Grid {
            id: grid
            objectName: "PickerGrid"
            anchors.top: parent.top
            anchors.topMargin: 80
            anchors.horizontalCenter: parent.horizontalCenter
            columns: 3
            spacing: 12
            layoutDirection: Qt.RightToLeft
            Repeater {
                model: root.pickups
                delegate: UiButton {
                    required property var modelData
                    width: 96
                    height: 96
                    normal_style: Design.stylebox("b_btn_square")
                    pressed_style: Design.stylebox("b_btn_square_pressed")
                    ButtonFace {}
                    Image {
                        anchors.fill: parent
                        anchors.margins: 14
                        source: modelData.icon
                        fillMode: Image.PreserveAspectFit
                    }
                    BoxPanel {
                        objectName: "Ring"
                        anchors.fill: parent
                        anchors.margins: -4
                        box_style: Design.stylebox("b_focus_ring")
                        visible: false
                    }
                }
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
