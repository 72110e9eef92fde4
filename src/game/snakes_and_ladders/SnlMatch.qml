import QtQuick
import Torva.Match.DiceThrow
import Torva.Match.Overlays
import Torva.Game.Snakes

// The classic snakes-and-ladders match: the board under its game controller (%Game) in
// the middle, the four seat cards in the corners, the flat die and the thrown dice over
// the board. The overlays and the power hint bar are the match framework's and join this
// scene by those names.
SnlMatchControllerBase {
    id: root
    objectName: "SnlMatch"
    width: 720
    height: 1280

    Rectangle {
        objectName: "MatchBackground"
        anchors.fill: parent
        gradient: Gradient {
            GradientStop { position: 0; color: "#1d3a2a" }
            GradientStop { position: 1; color: "#0d1d16" }
        }
    }

    Item {
        objectName: "GameContainer"
        anchors.fill: parent
    }

    SnlGameController {
        objectName: "Game"
        owner_node: root
        width: Math.min(parent.width - 24, parent.height * 0.6)
        height: width
        anchors.centerIn: parent

        SnlCellLayer { z: -2; anchors.fill: parent }
        SnlNumberChips { z: -1; anchors.fill: parent }
    }

    SnlDice {
        objectName: "DiceVisual"
        anchors { bottom: parent.bottom; bottomMargin: 170; horizontalCenter: parent.horizontalCenter }
    }

    PlayerPanel { objectName: "PanelTopLeft"; anchors { left: parent.left; top: parent.top; margins: 12 } }
    PlayerPanel { objectName: "PanelTopRight"; anchors { right: parent.right; top: parent.top; margins: 12 } }
    PlayerPanel { objectName: "PanelBottomLeft"; anchors { left: parent.left; bottom: parent.bottom; margins: 12 } }
    PlayerPanel { objectName: "PanelBottomRight"; anchors { right: parent.right; bottom: parent.bottom; margins: 12 } }

    DiceThrow {
        objectName: "PhysicalDice"
        anchors.fill: parent
    }

    Timer {
        objectName: "AutoPilotTimer"
        repeat: false
        interval: 1000
    }
}
