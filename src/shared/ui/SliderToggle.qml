import QtQuick
import Torva.Ui

SliderToggleBase {
    implicitWidth: 112
    implicitHeight: 56
    LayoutMirroring.enabled: false
    LayoutMirroring.childrenInherit: true
    Image {
        objectName: "Bg"
        width: parent.width; height: parent.height
        source: UiIcons.tex("b_toggle_track")
    }
    Image {
        objectName: "Handle"
        width: 56; height: 56
        anchors.verticalCenter: parent.verticalCenter
        source: UiIcons.tex("b_knob_off")
    }
    BButton {
        objectName: "TouchArea"
        width: parent.width; height: parent.height
        normal_style: null
        pressed_style: null
        disabled_style: null
    }
}
