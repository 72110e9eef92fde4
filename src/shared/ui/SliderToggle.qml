import QtQuick
import Torva.Ui

SliderToggleBase {
    id: root
    implicitWidth: 112
    implicitHeight: 56
    LayoutMirroring.enabled: false
    LayoutMirroring.childrenInherit: true
    Image {
        id: track
        objectName: "Bg"
        width: parent.width; height: parent.height
        source: root.track_texture
    }
    // Anchored at fraction f of the track, pulled left by f knob widths: it touches the
    // left end at 0 and the right end at 1.
    Image {
        objectName: "Handle"
        width: 56; height: 56
        x: track.x + root.knob_position * (track.width - root.knob_width)
        anchors.verticalCenter: parent.verticalCenter
        source: root.knob_texture
    }
    BButton {
        objectName: "TouchArea"
        width: parent.width; height: parent.height
        normal_style: null
        pressed_style: null
        disabled_style: null
    }
}
