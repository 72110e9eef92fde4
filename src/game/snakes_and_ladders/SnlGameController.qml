import QtQuick
import Torva.Game.Snakes

// The game side of the classic match: the board's layers (dimmed as one by the focus),
// with the tokens outside them so lit targets stay bright.
SnlGameControllerBase {
    id: root

    Item {
        id: layers
        objectName: "BoardLayers"
        // The focus tints the board as one; a grey tint is a black veil of 1 - grey.
        property color modulate: "white"
        anchors.fill: parent
        Item { objectName: "Pieces"; anchors.fill: parent }
        Rectangle {
            objectName: "BoardDim"
            anchors.fill: parent
            z: 100
            color: Qt.rgba(0, 0, 0, 1 - (layers.modulate.r + layers.modulate.g + layers.modulate.b) / 3)
            visible: color.a > 0.001
        }
    }
    Item {
        objectName: "Tokens"
        anchors.fill: parent
    }
}
