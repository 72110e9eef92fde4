import QtQuick
import Torva.Ui

StyledSliderBase {
    id: slider
    implicitWidth: 400
    implicitHeight: 48
    hit_grow: [0, 16, 0, 16]
    LayoutMirroring.enabled: false
    LayoutMirroring.childrenInherit: true
    BoxPanel {
        id: track
        anchors.verticalCenter: parent.verticalCenter
        width: parent.width; height: 16
        style_name: "b_slider_track"
    }
    BoxPanel {
        anchors { left: track.left; verticalCenter: track.verticalCenter }
        height: 16
        width: Math.max(16, slider.width * slider.ratio)
        visible: slider.ratio > 0
        style_name: "b_slider_fill"
    }
    Image {
        source: UiIcons.tex("b_slider_grabber")
        width: 44; height: 44
        anchors.verticalCenter: parent.verticalCenter
        x: slider.ratio * (slider.width - width)
    }
}
