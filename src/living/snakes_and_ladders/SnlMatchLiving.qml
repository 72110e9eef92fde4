pragma ComponentBehavior: Bound

import QtQuick
import Torva.Match.DiceThrow
import Torva.Match.Overlays
import Torva.Match.Powers
import Torva.Living
import Torva.Living.Snakes

// The living snakes-and-ladders match: the living board over the whole screen, its game
// controller (%Game), a plaque card for each seat hung on the spots the screen's shape
// picks (corners on a narrow screen, the two sides on a wide one), the local power dock
// beside the local card, the thrown dice over the board and the living overlays over all.
SnlMatchLivingBase {
    id: root
    objectName: "SnlMatchLiving"
    width: 720
    height: 1280
    board: board
    card_spots: card_spots
    overlays: overlays
    dice: physical_dice
    game_container: board
    panel_top_left: panel_top_left
    panel_top_right: panel_top_right
    panel_bottom_left: panel_bottom_left
    panel_bottom_right: panel_bottom_right
    game: game
    power_hint_bar: hint_bar

    SnlLivingBoard {
        id: board
        objectName: "Board"
        anchors.fill: parent
    }

    SnlGameLivingControllerBase {
        id: game
        objectName: "Game"
        match: root
    }

    // The cards' places: the card named like a spot stands on it.
    Item {
        id: card_spots
        objectName: "CardSpots"
        anchors.fill: parent
        // A card's size on screen: smaller on a wide screen, where two hang on each side.
        readonly property real card_scale: root.wide ? 0.42 : 0.6
        readonly property real card_w: 200 * card_scale
        readonly property real card_h: 360 * card_scale
        Item {
            objectName: "Narrow"
            anchors.fill: parent
            CardSpot { objectName: "PanelTopLeft"; x: 12; y: root.height * 0.08 }
            CardSpot { objectName: "PanelTopRight"; x: root.width - card_spots.card_w - 12; y: root.height * 0.08 }
            CardSpot {
                objectName: "PanelBottomLeft"
                x: 12; y: root.height * 0.92 - card_spots.card_h
            }
            CardSpot {
                objectName: "PanelBottomRight"
                x: root.width - card_spots.card_w - 12; y: root.height * 0.92 - card_spots.card_h
            }
        }
        Item {
            objectName: "Wide"
            anchors.fill: parent
            CardSpot { objectName: "PanelTopLeft"; x: 12; y: root.height * 0.04; chat_shift: Qt.point(0, 24) }
            CardSpot {
                objectName: "PanelTopRight"
                x: root.width - card_spots.card_w - 12; y: root.height * 0.04
                chat_shift: Qt.point(0, 24)
            }
            CardSpot { objectName: "PanelBottomLeft"; x: 12; y: root.height * 0.96 - card_spots.card_h }
            CardSpot { objectName: "PanelBottomRight"; x: root.width - card_spots.card_w - 12; y: root.height * 0.96 - card_spots.card_h }
        }
    }

    // The cards are drawn smaller than their own layout; the hanging puts them on a spot.
    component Seat: PlayerPanelPlaque {
        scale: card_spots.card_scale
        transformOrigin: Item.TopLeft
        showInventory: true
        leagueGame: "snakeLadder"
        chatWidest: 420
    }
    Seat { id: panel_top_left; objectName: "PanelTopLeft"; hangSide: 1; chatSide: 3 }
    Seat { id: panel_top_right; objectName: "PanelTopRight"; hangSide: 2; chatSide: 2 }
    Seat { id: panel_bottom_left; objectName: "PanelBottomLeft"; hangSide: 1; chatSide: 3; dockPath: dock }
    Seat { id: panel_bottom_right; objectName: "PanelBottomRight"; hangSide: 2; chatSide: 2 }

    // The local player's powers beside its card.
    LocalPowerDock {
        id: dock
        objectName: "LocalPowerDock"
        x: panel_bottom_left.x + panel_bottom_left.width * panel_bottom_left.scale + 16
        y: panel_bottom_left.y + panel_bottom_left.height * panel_bottom_left.scale - height
    }

    // Between the top cards and above the board, so every piece stays a target.
    LudoPowerHintBar {
        id: hint_bar
        objectName: "PowerHintBar"
        y: 12
        anchors.horizontalCenter: parent.horizontalCenter
        width: parent.width - 320
        visible: false
    }

    DiceThrow {
        id: physical_dice
        objectName: "PhysicalDice"
        anchors.fill: parent
    }

    LivingOverlays { id: overlays }
}
