import QtQuick
import Torva.Game.Backgammon
import Torva.Match.DiceThrow
import Torva.Match.Overlays

// The classic backgammon match: the game view between the two seats, the opponent's card
// above on the left, the local player's below on the right, with the overlays over all
// and the dice director.
BackgammonMatchControllerBase {
    id: root
    width: 720
    height: 1280
    inner: inner
    left_panel: left_panel
    right_panel: right_panel
    dice: physical_dice
    director: director
    overlays: overlays

    Rectangle {
        anchors.fill: parent
        color: "#10161d"
    }
    BackgammonGameController {
        id: inner
        objectName: "Inner"
        width: parent.width
        height: 620
        anchors.centerIn: parent
    }
    // The seat cards fit the 330 px left above and below the board, each as tall as what
    // it shows.
    PlayerPanel {
        id: left_panel
        objectName: "LeftPanel"
        x: 16
        y: 8
        height: implicitHeight
        scale: 0.85
        transformOrigin: Item.TopLeft
        chatSide: PlayerPanel.Right
    }
    PlayerPanel {
        id: right_panel
        objectName: "RightPanel"
        x: root.width - 16 - width * scale
        y: root.height - 8 - height * scale
        height: implicitHeight
        scale: 0.85
        transformOrigin: Item.TopLeft
        chatSide: PlayerPanel.Left
    }
    // The two thrown dice over the board, thrown by the director clear of the checkers.
    DiceThrow {
        id: physical_dice
        objectName: "PhysicalDice"
        anchors.fill: parent
    }
    BgDiceDirector {
        id: director
        objectName: "DiceDirector"
    }
    // The seat cards stand at the left and the right: the toasts go between them.
    MatchOverlays { id: overlays; toast_left: 200; toast_right: 520 }
}
