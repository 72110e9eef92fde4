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
    overlays: overlays
    dice: physical_dice
    game_container: game_container
    background: background
    panel_top_left: panel_top_left
    panel_top_right: panel_top_right
    panel_bottom_left: panel_bottom_left
    panel_bottom_right: panel_bottom_right
    game: game
    power_hint_bar: hint_bar

    // The arena; a ladder shot flares it.
    MatchBackground { id: background; objectName: "Background"; arenaGame: "snakeLadder" }

    Item {
        id: game_container
        objectName: "GameContainer"
        anchors.fill: parent
    }

    // The board's frame, dimmed with the board by the focus.
    Rectangle {
        objectName: "BoardChrome"
        readonly property color modulate: game.focus_tint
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
        match: root
        flat_die: flat_die
        dice_spots: dice_spots
        background: background
        width: Math.min(parent.width - 24, parent.height * 0.6)
        height: width
        anchors.centerIn: parent

        // The numbered board, its numbers printed where the chips expect them.
        Image {
            objectName: "BoardPicture"
            z: -3
            anchors.fill: parent
            source: "qrc:/scenes/game/snakes_and_ladders/kit/board.png"
            sourceSize.width: 1024
            smooth: true
            mipmap: true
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
    Seat { id: panel_top_left; objectName: "PanelTopLeft"; x: 10; y: 10; chatSide: 1 }
    Seat { id: panel_top_right; objectName: "PanelTopRight"; x: parent.width - 150; y: 10; chatSide: 1 }
    Seat {
        id: panel_bottom_left
        objectName: "PanelBottomLeft"
        x: 10; y: parent.height - 262
        chatSide: 0
        LocalPowerDock {
            objectName: "LocalPowerDock"
            // x, not a left anchor: the screen mirrors anchors right to left, which put
            // the dock off the screen's left edge.
            x: parent.width + 20
            anchors.bottom: parent.bottom
        }
    }
    Seat { id: panel_bottom_right; objectName: "PanelBottomRight"; x: parent.width - 150; y: parent.height - 262; chatSide: 0 }

    // Where the flat die stands for each card: beside the top cards, above the bottom
    // ones (above the dock when the local dock shows).
    Item {
        id: dice_spots
        objectName: "DiceSpots"
        anchors.fill: parent
        Item { objectName: "TL"; x: 164; y: 150; width: 96; height: 96 }
        Item { objectName: "TR"; x: root.width - 260; y: 150; width: 96; height: 96 }
        Item { objectName: "BL"; x: 164; y: root.height - 262 + 40; width: 96; height: 96 }
        Item { objectName: "BLDock"; x: 164; y: root.height - 262 + 20; width: 96; height: 96 }
        Item { objectName: "BR"; x: root.width - 260; y: root.height - 262 + 40; width: 96; height: 96 }
    }

    SnlDice {
        id: flat_die
        objectName: "DiceVisual"
        visible: false
    }

    // Between the top cards and above the board's top row, so every bead stays a target.
    LudoPowerHintBar {
        id: hint_bar
        objectName: "PowerHintBar"
        anchors { bottom: game.top; bottomMargin: 10; horizontalCenter: parent.horizontalCenter }
        width: parent.width - 320
    }

    DiceThrow {
        id: physical_dice
        objectName: "PhysicalDice"
        anchors.fill: parent
    }

    MatchOverlays { id: overlays }
}
