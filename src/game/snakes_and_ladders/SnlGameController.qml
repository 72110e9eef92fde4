import QtQuick
import Torva.Game.Snakes

// The game side of the classic match: the board's layers (dimmed as one by the focus),
// with the tokens outside them so lit targets stay bright.
SnlGameControllerBase {
    id: root

    Item {
        objectName: "BoardLayers"
        anchors.fill: parent
        Item { objectName: "Pieces"; anchors.fill: parent }
    }
    Item {
        objectName: "Tokens"
        anchors.fill: parent
    }
}
