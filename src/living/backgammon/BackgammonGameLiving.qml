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
    BackgammonDice {
        objectName: "Dice"
        width: Math.min(360, root.width / 2)
        height: 200
        x: root.width - width - 8
        y: (root.height - height) / 2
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
