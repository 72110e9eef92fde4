import QtQuick
import Torva.Game.Backgammon
import Torva.Match.DiceThrow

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
    // The two thrown dice over the board, thrown by the director clear of the checkers.
    DiceThrow {
        objectName: "PhysicalDice"
        anchors.fill: parent
    }
    BgDiceDirector {
        objectName: "DiceDirector"
    }
    Timer {
        objectName: "AutoPilotTimer"
        repeat: false
        interval: 800
    }
}
