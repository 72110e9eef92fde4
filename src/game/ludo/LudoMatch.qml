import QtQuick
import Torva.Ui
import Torva.Match.DiceThrow
import Torva.Game.Ludo

// The classic ludo match: the board in the middle under its game controller, the roll
// and rethrow buttons below it, the powers' effects over everything but the dice.
// Seat cards (PanelTopLeft .. PanelBottomRight), the overlays and the power hint bar
// are the match framework's and join this scene by those names.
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
        objectName: "ButtonThrowDice"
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

    LudoPowersFx {
        under_path: "GameContainer"
    }

    DiceThrow {
        objectName: "PhysicalDice"
        anchors.fill: parent
    }
}
