import QtQuick
import Torva.Game.Backgammon
import Torva.Match.DiceThrow
import Torva.Match.Overlays

// The classic backgammon match: the game view between the two seats, the opponent's card
// above on the left, the local player's below on the right, with the overlays over all
// and the auto-pilot's step timer.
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
    // The seat cards fit the 330 px left above and below the board.
    PlayerPanel {
        objectName: "LeftPanel"
        x: 16
        y: 8
        scale: 0.85
        transformOrigin: Item.TopLeft
        chatSide: PlayerPanel.Right
    }
    PlayerPanel {
        objectName: "RightPanel"
        x: root.width - 16 - width * scale
        y: root.height - 8 - height * scale
        scale: 0.85
        transformOrigin: Item.TopLeft
        chatSide: PlayerPanel.Left
    }
    // The two thrown dice over the board, thrown by the director clear of the checkers.
    DiceThrow {
        objectName: "PhysicalDice"
        anchors.fill: parent
    }
    BgDiceDirector {
        objectName: "DiceDirector"
    }
    MatchOverlays {}
    Timer {
        objectName: "AutoPilotTimer"
        repeat: false
        interval: 800
    }
}
