import QtQuick
import Torva.Ui

StakeChipBase {
    id: root
    implicitWidth: 200
    implicitHeight: 80
    normal_style: Design.stylebox("b_btn_tertiary")
    pressed_style: Design.stylebox("b_btn_secondary_pressed")
    hover_pressed_style: Design.stylebox("b_btn_secondary_pressed")
    ButtonFace {}
    Row {
        anchors.centerIn: parent
        spacing: Design.SPACE_SM
        Image { objectName: "Icon"; width: 40; height: 40; source: root.chip_icon; anchors.verticalCenter: parent.verticalCenter }
        UiLabel { objectName: "Amount"; text: root.amount_text; font.pixelSize: Design.SIZE_LABEL; font.bold: true; color: root.amount_color; outline_color: root.amount_outline; anchors.verticalCenter: parent.verticalCenter }
    }
}
