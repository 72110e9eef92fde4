import QtQuick
import Torva.Ui

StakeChipBase {
    implicitWidth: 200
    implicitHeight: 80
    normal_style: Design.stylebox("b_btn_tertiary")
    pressed_style: Design.stylebox("b_btn_secondary_pressed")
    hover_pressed_style: Design.stylebox("b_btn_secondary_pressed")
    ButtonFace {}
    Row {
        anchors.centerIn: parent
        spacing: Design.SPACE_SM
        Image { objectName: "Icon"; width: 40; height: 40; source: UiIcons.url("coin"); anchors.verticalCenter: parent.verticalCenter }
        UiLabel { objectName: "Amount"; text: "0"; font.pixelSize: Design.SIZE_LABEL; font.bold: true; color: Design.B_TEXT_CREAM_NUM; outline_color: Design.B_OUTLINE_DARK; anchors.verticalCenter: parent.verticalCenter }
    }
}
