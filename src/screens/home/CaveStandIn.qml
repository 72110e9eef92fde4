import QtQuick
import Torva.Screens.Home

// STAND-IN for the cave backdrop (see cave_stand_in.h): a dark gradient that sinks into
// black as the view dives.
CaveStandInBase {
    id: root
    Rectangle {
        anchors.fill: parent
        gradient: Gradient {
            GradientStop { position: 0.0; color: "#2a1d46" }
            GradientStop { position: 0.55; color: "#1b1230" }
            GradientStop { position: 1.0; color: "#0d0818" }
        }
    }
    Rectangle {
        anchors.fill: parent
        color: "black"
        opacity: root.mode === "login" ? 0.35 + 0.65 * root.dive_progress : root.dive_progress
    }
}
