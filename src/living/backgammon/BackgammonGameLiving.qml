import QtQuick
import Torva.Ui
import Torva.Game.Backgammon
import Torva.Living.Backgammon

// The living backgammon game view: the living board with the dice display over its near
// half and the three side buttons above.
BackgammonGameLivingControllerBase {
    id: root
    implicitWidth: 720
    implicitHeight: 900

    BgLivingBoard {
        id: board
        objectName: "Board"
        anchors.fill: parent
    }
    // The dice display over the near half, below the table when the screen has room
    // there, so its buttons never cover the trays or a point that can be tapped.
    BackgammonDice {
        id: dice_display
        objectName: "Dice"
        readonly property bool below: root.height - board.field.bottom >= height + 16
        width: Math.max(200, Math.min(360, board.near_half.width))
        height: 200
        x: Math.min(root.width - width - 8, board.near_half.x + (board.near_half.width - width) / 2)
        y: below ? board.field.bottom + 8 : board.field.y + (board.field.height - height) / 2
        z: 5
        gem_y: root.height - y + 8
    }
    Row {
        spacing: 8
        anchors.horizontalCenter: parent.horizontalCenter
        anchors.top: parent.top
        anchors.topMargin: 8
        z: 6
        BButton { objectName: "ButtonGameMenu"; text: "منو"; width: 110; height: 56 }
        BButton { objectName: "ButtonChat"; text: "گفتگو"; width: 110; height: 56 }
        BButton { objectName: "ButtonRules"; text: "قوانین"; width: 110; height: 56 }
    }
}
