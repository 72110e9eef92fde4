import QtQuick
import Torva.Ui

BPlayButtonBase {
    id: root
    implicitWidth: 560
    implicitHeight: 128
    ButtonFace {}
    ButtonContent {
        id: content
        anchors.rightMargin: root.h_alignment === UiButton.ALIGN_RIGHT ? 48 : 32
        anchors.leftMargin: root.h_alignment === UiButton.ALIGN_RIGHT ? 112 : 32
    }
    Image {
        objectName: "Spinner"
        source: UiIcons.url("spinner")
        visible: root.spinner_shown
        width: 64; height: 64
        anchors { verticalCenter: parent.verticalCenter; left: parent.left; leftMargin: 36 }
        LayoutMirroring.enabled: false
    }
    // A light band across the face; decorative.
    Rectangle {
        objectName: "HoloSweep"
        visible: root.sweep_shown
        anchors { fill: parent; margins: 6 }
        radius: 26
        opacity: 0.18
        gradient: Gradient {
            orientation: Gradient.Horizontal
            GradientStop { position: 0.0; color: "transparent" }
            GradientStop { position: 0.45; color: "white" }
            GradientStop { position: 0.55; color: "transparent" }
        }
    }
}
