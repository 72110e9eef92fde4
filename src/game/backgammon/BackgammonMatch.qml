import QtQuick
import Torva.Game.Backgammon

// The classic backgammon match: the game view between the two seats (the local player's
// below), with the auto-pilot's step timer.
BackgammonMatchControllerBase {
    id: root
    width: 720
    height: 1280

    Rectangle {
        anchors.fill: parent
        color: "#10161d"
    }
    BackgammonGameController {
        objectName: "Inner"
        width: parent.width
        height: 620
        anchors.centerIn: parent
    }
    Timer {
        objectName: "AutoPilotTimer"
        repeat: false
        interval: 800
    }
}
