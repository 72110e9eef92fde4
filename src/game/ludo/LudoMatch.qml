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

    Rectangle {
        objectName: "MatchBackground"
        anchors.fill: parent
        gradient: Gradient {
            GradientStop { position: 0; color: "#2a1c3d" }
            GradientStop { position: 1; color: "#140c22" }
        }
    }

    Item {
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
    Seat { objectName: "PanelTopLeft"; x: 10; y: 10; chatSide: 1 }
    Seat { objectName: "PanelTopRight"; x: parent.width - 150; y: 10; chatSide: 1 }
    Seat {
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
    Seat { objectName: "PanelBottomRight"; x: parent.width - 150; y: parent.height - 10 - height * scale; chatSide: 0 }

    LudoGameController {
        objectName: "Inner"
        width: Math.min(parent.width - 24, parent.height * 0.6)
        height: width
        anchors.centerIn: parent
        anchors.verticalCenterOffset: -20

        LudoBoard {
            objectName: "Board"
            anchors.fill: parent
        }
        LudoDice {
            objectName: "DiceVisual"
            anchors.centerIn: parent
            visible: false
        }
    }

    Rectangle {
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
        property color tint: "white"
        layer.enabled: !Qt.colorEqual(tint, "white")
        layer.effect: TintEffect {}
        visible: false
        anchors { bottom: parent.bottom; bottomMargin: 150; horizontalCenter: parent.horizontalCenter }
        width: 220
        height: 84
        iconTex: UiIcons.url("die")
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
        objectName: "ButtonGemRethrow"
        visible: false
        anchors { bottom: parent.bottom; bottomMargin: 60; horizontalCenter: parent.horizontalCenter }
        width: 220
        height: 72
    }

    LudoPowerHintBar {
        objectName: "PowerHintBar"
        anchors { top: parent.top; topMargin: 280; horizontalCenter: parent.horizontalCenter }
        width: 560
    }

    LudoPowersFx {
        under_path: "GameContainer"
    }

    DiceThrow {
        objectName: "PhysicalDice"
        anchors.fill: parent
    }

    Timer {
        objectName: "AutoPilotTimer"
        repeat: false
        interval: 800
    }

    MatchOverlays {}
}
