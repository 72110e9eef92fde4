import QtQuick
import Torva.Ui

SliderToggleBase {
    id: root
    implicitWidth: 112
    implicitHeight: 56
    // Mirrored with the layout: in a right-to-left one the off end is on the right.
    readonly property bool mirrored: LayoutMirroring.enabled
    Image {
        id: track
        objectName: "Bg"
        width: parent.width; height: parent.height
        source: root.track_texture
    }
    // Anchored at fraction f of the track from its start, pulled back by f knob widths: it
    // touches the start at 0 and the end at 1.
    Image {
        objectName: "Handle"
        width: 56; height: 56
        x: track.x + (root.mirrored ? 1 - root.knob_position : root.knob_position) * (track.width - root.knob_width)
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
