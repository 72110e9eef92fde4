import QtQuick
import Torva.Ui
import Torva.Match.DiceThrow
import Torva.Match.Overlays
import Torva.Match.Powers
import Torva.Game.Ludo

// The classic ludo match: the board in the middle under its game controller, a seat card
// in each corner (the local one bottom left, with the power dock beside it), the roll and
// rethrow buttons below the board, the powers' effects over everything but the dice and
// the overlays over all.
LudoMatchController {
    id: root
    objectName: "LudoMatch"
    width: 720
    height: 1280
    overlays: overlays
    dice: physical_dice
    game_container: game_container
    panel_top_left: panel_top_left
    panel_top_right: panel_top_right
    panel_bottom_left: panel_bottom_left
    panel_bottom_right: panel_bottom_right
    throw_button: roll_button
    gem_rethrow_button: rethrow_button
    power_hint_bar: hint_bar
    win_alert_bar: win_alert
    inner: game_view
    powers_fx: powers_fx

    Rectangle {
        objectName: "MatchBackground"
        anchors.fill: parent
        gradient: Gradient {
            GradientStop { position: 0; color: "#2a1c3d" }
            GradientStop { position: 1; color: "#140c22" }
        }
    }

    Item {
        id: game_container
        objectName: "GameContainer"
        anchors.fill: parent
    }

    // The cards are drawn smaller than their own layout so four fit around the board; the
    // bottom ones stand on the bottom edge whatever their height (the clock rows add to it).
    // The window is mirrored right to left: places are given by x, not by left and right
    // anchors, so the corners stay where they are.
    component Seat: PlayerPanel {
        height: 392
        scale: 0.7
        transformOrigin: Item.TopLeft
        showInventory: true
        leagueGame: "ludo"
    }
    Seat { id: panel_top_left; objectName: "PanelTopLeft"; x: 10; y: 10; chatSide: 1 }
    Seat { id: panel_top_right; objectName: "PanelTopRight"; x: parent.width - 150; y: 10; chatSide: 1 }
    Seat {
        id: panel_bottom_left
        objectName: "PanelBottomLeft"
        x: 10; y: parent.height - 10 - height * scale
        chatSide: 0
        // Beside the card, towards the middle, at its foot (in the card's own units).
        LocalPowerDock {
            objectName: "LocalPowerDock"
            x: parent.width + 28
            anchors.bottom: parent.bottom
        }
    }
    Seat { id: panel_bottom_right; objectName: "PanelBottomRight"; x: parent.width - 150; y: parent.height - 10 - height * scale; chatSide: 0 }

    LudoGameController {
        id: game_view
        objectName: "Inner"
        board: board
        dice_visual: dice_visual
        width: Math.min(parent.width - 24, parent.height * 0.6)
        height: width
        anchors.centerIn: parent
        anchors.verticalCenterOffset: -20

        LudoBoard {
            id: board
            objectName: "Board"
            anchors.fill: parent
        }
        // The flat dice, when no thrown dice show the roll: below the board, clear of the
        // home triangle, the trophy and the finished pawns (the roll button is away while
        // a roll shows).
        LudoDice {
            id: dice_visual
            objectName: "DiceVisual"
            anchors { top: parent.bottom; topMargin: 12; horizontalCenter: parent.horizontalCenter }
            z: 1
            visible: false
        }
    }

    Rectangle {
        id: win_alert
        objectName: "WinAlertBar"
        visible: false
        anchors { top: parent.top; topMargin: 210; horizontalCenter: parent.horizontalCenter }
        width: 420
        height: 56
        radius: 18
        color: "#cc3b8f2e"
        border.color: "#ffe27a"
        border.width: 3
    }

    StylishButton {
        id: roll_button
        objectName: "ButtonThrowDice"
        // The focus dim tints the button.
        property color tint: root.dice_button_tint
        layer.enabled: !Qt.colorEqual(tint, "white")
        layer.effect: TintEffect {}
        visible: false
        anchors { bottom: parent.bottom; bottomMargin: 150; horizontalCenter: parent.horizontalCenter }
        width: 300
        height: 84
        iconTex: UiIcons.url("die")
        labelText: "پرتاب تاس"
        UiLabel {
            objectName: "DoubleDiceBadge"
            visible: false
            anchors { right: parent.right; top: parent.top; margins: -8 }
            text: "×۲"
            font.pixelSize: 26
            font.bold: true
        }
    }

    StylishButton {
        id: rethrow_button
        objectName: "ButtonGemRethrow"
        visible: false
        anchors { bottom: parent.bottom; bottomMargin: 60; horizontalCenter: parent.horizontalCenter }
        width: 220
        height: 72
    }

    LudoPowerHintBar {
        id: hint_bar
        objectName: "PowerHintBar"
        anchors { top: parent.top; topMargin: 280; horizontalCenter: parent.horizontalCenter }
        width: 560
    }

    LudoPowersFx {
        id: powers_fx
        under: game_container
    }

    DiceThrow {
        id: physical_dice
        objectName: "PhysicalDice"
        anchors.fill: parent
    }

    MatchOverlays { id: overlays }
}
