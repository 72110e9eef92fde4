pragma ComponentBehavior: Bound

import QtQuick
import Torva.Match.DiceThrow
import Torva.Match.Overlays
import Torva.Match.Powers
import Torva.Game.Snakes

// The classic snakes-and-ladders match: the arena behind, the board under its game
// controller (%Game) in the middle, a seat card in each corner (the local one bottom left,
// with the power dock beside it), the flat die at the current player's spot, the thrown
// dice over the board and the match overlays over all.
SnlMatchControllerBase {
    id: root
    objectName: "SnlMatch"
    width: 720
    height: 1280

    // The arena; a ladder shot flares it.
    MatchBackground { objectName: "Background"; arenaGame: "snakeLadder" }

    Item {
        objectName: "GameContainer"
        anchors.fill: parent
    }

    // The board's frame, dimmed with the board by the focus.
    Rectangle {
        objectName: "BoardChrome"
        property color modulate: "white"
        anchors.centerIn: game
        width: game.width + 16
        height: game.height + 16
        radius: 14
        color: Qt.rgba(0.09 * modulate.r, 0.16 * modulate.g, 0.12 * modulate.b, 1)
        border.color: Qt.rgba(0.85 * modulate.r, 0.72 * modulate.g, 0.4 * modulate.b, 1)
        border.width: 4
    }

    SnlGameController {
        id: game
        objectName: "Game"
        owner_node: root
        width: Math.min(parent.width - 24, parent.height * 0.6)
        height: width
        anchors.centerIn: parent

        // The numbered board: cells in two alternating tones, each number printed where
        // the chips expect it (low in the cell, on the side the row runs toward).
        Item {
            objectName: "BoardPicture"
            z: -3
            anchors.fill: parent
            Repeater {
                model: 100
                Item {
                    id: cell
                    required property int index
                    readonly property int row: Math.floor(cell.index / 10)
                    readonly property int col: cell.row % 2 === 0 ? cell.index % 10 : 9 - cell.index % 10
                    readonly property real side: game.width / 10
                    readonly property rect label: chips.number_rect(cell.index + 1)
                    readonly property real k: game.width / 963.7
                    Rectangle {
                        x: cell.col * cell.side
                        y: (9 - cell.row) * cell.side
                        width: cell.side
                        height: cell.side
                        color: (cell.row + cell.col) % 2 === 0 ? "#f4e3b5" : "#e3c184"
                        border.width: 1
                        border.color: "#b8955a"
                    }
                    Text {
                        x: cell.label.x * cell.k - 2
                        y: cell.label.y * cell.k - cell.label.height * cell.k * 0.45
                        width: cell.label.width * cell.k + 4
                        horizontalAlignment: Text.AlignHCenter
                        text: cell.index + 1
                        textFormat: Text.PlainText
                        color: "#5b3a16"
                        font.bold: true
                        font.pixelSize: Math.max(8, cell.label.height * cell.k * 1.45)
                    }
                }
            }
        }
        SnlCellLayer { z: -2; anchors.fill: parent }
        SnlNumberChips { id: chips; z: -1; anchors.fill: parent }
    }

    // The cards are drawn smaller than their own layout so four fit around the board.
    component Seat: PlayerPanel {
        scale: 0.7
        transformOrigin: Item.TopLeft
        showInventory: true
        leagueGame: "snakeLadder"
    }
    Seat { objectName: "PanelTopLeft"; x: 10; y: 10; chatSide: 1 }
    Seat { objectName: "PanelTopRight"; x: parent.width - 150; y: 10; chatSide: 1 }
    Seat {
        objectName: "PanelBottomLeft"
        x: 10; y: parent.height - 262
        chatSide: 0
        LocalPowerDock {
            objectName: "LocalPowerDock"
            anchors { left: parent.right; leftMargin: 20; bottom: parent.bottom }
        }
    }
    Seat { objectName: "PanelBottomRight"; x: parent.width - 150; y: parent.height - 262; chatSide: 0 }

    // Where the flat die stands for each card: beside the top cards, above the bottom
    // ones (above the dock when the local dock shows).
    Item {
        objectName: "DiceSpots"
        anchors.fill: parent
        Item { objectName: "TL"; x: 164; y: 150; width: 96; height: 96 }
        Item { objectName: "TR"; x: root.width - 260; y: 150; width: 96; height: 96 }
        Item { objectName: "BL"; x: 164; y: root.height - 262 + 40; width: 96; height: 96 }
        Item { objectName: "BLDock"; x: 164; y: root.height - 262 + 20; width: 96; height: 96 }
        Item { objectName: "BR"; x: root.width - 260; y: root.height - 262 + 40; width: 96; height: 96 }
    }

    SnlDice {
        objectName: "DiceVisual"
        visible: false
    }

    // Between the top cards and above the board's top row, so every bead stays a target.
    LudoPowerHintBar {
        objectName: "PowerHintBar"
        anchors { bottom: game.top; bottomMargin: 10; horizontalCenter: parent.horizontalCenter }
        width: parent.width - 320
    }

    DiceThrow {
        objectName: "PhysicalDice"
        anchors.fill: parent
    }

    Timer {
        objectName: "AutoPilotTimer"
        repeat: false
        interval: 1000
    }

    MatchOverlays {}
}
