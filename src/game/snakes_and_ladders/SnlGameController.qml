import QtQuick
import Torva.Game.Snakes

// The game side of the classic match: the board's layers (dimmed as one by the focus),
// with the tokens outside them so lit targets stay bright. The snakes and ladders lie
// over the board picture (z -3) and under the cells (-2) and the number chips (-1) that
// the match adds, so the chips show the numbers the pieces hide.
SnlGameControllerBase {
    id: root

    Item {
        id: layers
        objectName: "BoardLayers"
        // The focus tints the board as one; a grey tint is a black veil of 1 - grey.
        readonly property color modulate: root.focus_tint
        z: -2.5
        anchors.fill: parent
        Item { objectName: "Pieces"; anchors.fill: parent }
    }
    // The veil over the whole board (picture, pieces, cells, chips), under the tokens.
    Rectangle {
        objectName: "BoardDim"
        anchors.fill: parent
        z: -0.5
        color: Qt.rgba(0, 0, 0, 1 - (layers.modulate.r + layers.modulate.g + layers.modulate.b) / 3)
        visible: color.a > 0.001
    }
    Item {
        objectName: "Tokens"
        anchors.fill: parent
    }
}
