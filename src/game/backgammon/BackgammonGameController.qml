import QtQuick
import Torva.Ui
import Torva.Game.Backgammon

// The backgammon game view: the board with its dice display and the three side buttons.
BackgammonGameControllerBase {
    id: root
    implicitWidth: 720
    implicitHeight: 620

    BackgammonBoard {
        objectName: "Board"
        width: parent.width
        height: width * 0.703
        anchors.verticalCenter: parent.verticalCenter
    }
    Row {
        spacing: 8
        anchors.horizontalCenter: parent.horizontalCenter
        anchors.top: parent.top
        BButton { objectName: "ButtonGameMenu"; text: "منو"; width: 120; height: 64 }
        BButton { objectName: "ButtonChat"; text: "گفتگو"; width: 120; height: 64 }
        BButton { objectName: "ButtonRules"; text: "قوانین"; width: 120; height: 64 }
    }
}
