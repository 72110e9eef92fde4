import QtQuick
import Torva.Game.Backgammon

// The classic board. Point 0 is the bottom-right corner whatever the layout direction:
// the board is never mirrored. The halves sit at anchors given as fractions of the
// board (the tuning panel edits them live in the development view).
BackgammonBoardBase {
    id: root
    implicitWidth: 720
    implicitHeight: 506
    LayoutMirroring.enabled: false
    LayoutMirroring.childrenInherit: true

    component Half: Item {
        required property BackgammonBoardBase board
        property real anchor_left: 0
        property real anchor_right: 1
        property real anchor_top: 0.0608
        property real anchor_bottom: 0.9186
        x: board.width * anchor_left
        y: board.height * anchor_top
        width: board.width * (anchor_right - anchor_left)
        height: board.height * (anchor_bottom - anchor_top)
        Row {
            objectName: "Up"
            width: parent.width
            height: parent.height * 0.45
        }
        Row {
            objectName: "Down"
            width: parent.width
            height: parent.height * 0.45
            y: parent.height - height
        }
    }

    Image {
        objectName: "BoardArt"
        anchors.fill: parent
        source: "qrc:/assets/game/backgammon/board.png"
        smooth: true
    }

    Half {
        id: leftSide
        objectName: "LeftSide"
        board: root
        anchor_left: 0.1544
        anchor_right: 0.4884
    }
    Half {
        id: rightSide
        objectName: "RightSide"
        board: root
        anchor_left: 0.5535
        anchor_right: 0.8895
    }

    Item {
        objectName: "Bar"
        x: leftSide.x + leftSide.width
        y: leftSide.y
        width: rightSide.x - x
        height: leftSide.height
        BackgammonColumn {
            objectName: "BarUp"
            width: parent.width
            height: parent.height * 0.42
        }
        BackgammonColumn {
            objectName: "BarDown"
            width: parent.width
            height: parent.height * 0.42
            y: parent.height - height
        }
    }

    Item {
        objectName: "Trays"
        x: rightSide.x + rightSide.width + root.width * 0.012
        y: rightSide.y
        width: root.width - x - root.width * 0.012
        height: rightSide.height
        BackgammonColumn {
            objectName: "OutColumnWhite"
            tray: true
            width: parent.width
            height: parent.height * 0.47
        }
        BackgammonColumn {
            objectName: "OutColumnBlack"
            tray: true
            width: parent.width
            height: parent.height * 0.47
            y: parent.height - height
        }
    }

    // The dice on the half of the player who rolled them; the gem rethrow offer below
    // the field, clear of the checkers.
    BackgammonDice {
        id: dice_display
        objectName: "Dice"
        width: rightSide.width
        height: 200
        x: dice_display.theirs ? leftSide.x : rightSide.x
        y: rightSide.y + (rightSide.height - height) / 2
        z: 5
        gem_y: root.height - y + 8
    }

    Text {
        objectName: "BarOverlay"
        visible: root.development_aids
        text: root.bar_text
        textFormat: Text.PlainText
        color: "#ffffff"
        font.pixelSize: 14
        x: 8
        y: 4
        z: 6
    }

    Item {
        objectName: "DebugOverlay"
        anchors.fill: parent
        visible: root.development_aids
        z: 7
        DebugBoardBounds {
            anchors.fill: parent
            leftSidePath: "LeftSide"
            rightSidePath: "RightSide"
        }
    }

    Loader {
        objectName: "ZoneAdjusterSlot"
        active: root.development_aids
        z: 8
        anchors.right: parent.right
        anchors.top: parent.top
        anchors.rightMargin: 12
        anchors.topMargin: 52
        width: 368
        height: 368
        sourceComponent: DebugBoardAdjuster {}
        onLoaded: (item as DebugBoardAdjusterBase).bind(leftSide, rightSide)
    }
}
