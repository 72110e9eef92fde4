import QtQuick
import Torva.Ui
import Torva.Match.DiceThrow
import Torva.Match.Overlays
import Torva.Match.Powers
import Torva.Game.Ludo
import Torva.Living
import Torva.Living.Ludo

// The living ludo match: the living board over the whole screen (the controller makes it
// in BoardHost), a plaque seat card hanging at each corner (the local one bottom left with
// its power dock beside it), the roll and rethrow buttons below the board, the powers'
// effects over the cards, the thrown dice and the living overlays over all.
LudoLivingMatchController {
    id: root
    objectName: "LudoMatchLiving"
    width: 720
    height: 1280
    overlays: overlays
    dice: physical_dice
    game_container: board_host
    board_host: board_host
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
        color: "#10161c"
    }

    Item {
        id: board_host
        objectName: "BoardHost"
        anchors.fill: parent
    }

    // The game view draws nothing itself: the board is the controller's.
    LudoLivingGameController {
        id: game_view
        objectName: "Inner"
        width: 0
        height: 0
        visible: false
    }

    // The window is mirrored right to left: places are given by x, so the corners stay put.
    component Seat: PlayerPanelPlaque {
        scale: 0.6
        transformOrigin: Item.TopLeft
        showInventory: true
        leagueGame: "ludo"
        chatWidest: 420
    }
    Seat { id: panel_top_left; objectName: "PanelTopLeft"; x: 16; y: 96; hangSide: 1; chatSide: 3 }
    Seat { id: panel_top_right; objectName: "PanelTopRight"; x: parent.width - 16 - width * scale; y: 96; hangSide: 2; chatSide: 2 }
    Seat {
        id: panel_bottom_left
        objectName: "PanelBottomLeft"
        x: 16; y: parent.height - 16 - height * scale
        hangSide: 1; chatSide: 3
        dockPath: local_dock
    }
    Seat {
        id: panel_bottom_right
        objectName: "PanelBottomRight"
        x: parent.width - 16 - width * scale; y: parent.height - 16 - height * scale
        hangSide: 2; chatSide: 2
    }
    // Beside the local card, towards the middle, at its foot.
    LocalPowerDock {
        id: local_dock
        objectName: "LocalPowerDock"
        x: panel_bottom_left.x + panel_bottom_left.width * panel_bottom_left.scale + 12
        y: root.height - 16 - height
    }

    Rectangle {
        id: win_alert
        objectName: "WinAlertBar"
        visible: false
        anchors { top: parent.top; topMargin: 330; horizontalCenter: parent.horizontalCenter }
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
        visible: false
        anchors { bottom: parent.bottom; bottomMargin: 250; horizontalCenter: parent.horizontalCenter }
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
        anchors { bottom: parent.bottom; bottomMargin: 170; horizontalCenter: parent.horizontalCenter }
        width: 220
        height: 72
    }

    LudoPowerHintBar {
        id: hint_bar
        objectName: "PowerHintBar"
        anchors { top: parent.top; topMargin: 400; horizontalCenter: parent.horizontalCenter }
        width: 560
    }

    LudoPowersFx {
        id: powers_fx
        under: board_host
    }

    DiceThrow {
        id: physical_dice
        objectName: "PhysicalDice"
        anchors.fill: parent
    }

    LivingOverlays { id: overlays }
}
