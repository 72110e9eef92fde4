import QtQuick
import Torva.Ui

StyledSliderBase {
    id: slider
    implicitWidth: 400
    implicitHeight: 48
    hit_grow: [0, 16, 0, 16]
    // Mirrored with the layout: in a right-to-left one the low end is on the right.
    mirrored: LayoutMirroring.enabled
    BoxPanel {
        id: track
        anchors.verticalCenter: parent.verticalCenter
        width: parent.width; height: 16
        style_name: "b_slider_track"
    }
    BoxPanel {
        objectName: "Fill"
        anchors.verticalCenter: track.verticalCenter
        x: slider.mirrored ? track.width - width : 0
        height: 16
        width: Math.max(16, slider.width * slider.ratio)
        visible: slider.ratio > 0
        style_name: "b_slider_fill"
    }
    Image {
        source: UiIcons.tex("b_slider_grabber")
        width: 44; height: 44
        anchors.verticalCenter: parent.verticalCenter
        x: (slider.mirrored ? 1 - slider.ratio : slider.ratio) * (slider.width - width)
    }
}
