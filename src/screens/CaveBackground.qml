import QtQuick
import Torva.Ui

// STAND-IN for the cave backdrop behind the home stand-in only (the login screen holds the
// real one, BBackground of Torva.Living.Cave); it goes with the home stand-in. A dark cave
// gradient that answers the same motion hook.
Rectangle {
    id: cave
    objectName: "CaveBackground"
    // "login" or "home", as the backdrop takes it.
    property string mode: "login"
    // The backdrop calms itself under reduced motion; the stand-in only keeps the flag.
    property bool calm: UIMotion.reduced_motion()
    function apply_motion_preference() { cave.calm = UIMotion.reduced_motion() }

    gradient: Gradient {
        GradientStop { position: 0.0; color: "#2b2150" }
        GradientStop { position: 0.45; color: "#171233" }
        GradientStop { position: 1.0; color: "#07060f" }
    }
    // The cave mouth's glow behind the panels.
    Rectangle {
        anchors.horizontalCenter: parent.horizontalCenter
        y: parent.height * 0.18
        width: parent.width * 1.2
        height: width
        radius: width / 2
        opacity: cave.mode === "login" ? 0.22 : 0.35
        gradient: Gradient {
            GradientStop { position: 0.0; color: "#3d6f8a" }
            GradientStop { position: 0.6; color: "#00000000" }
        }
    }
}
