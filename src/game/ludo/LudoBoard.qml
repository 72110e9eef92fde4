import QtQuick
import Torva.Game.Ludo

// The classic board: its art, the 15 x 15 grid of cells over it, the pickups and the
// pawns. Never mirrored: the board's corners are the game's, not the reading direction's.
LudoBoardBase {
    id: root
    width: 1040
    height: 1040
    LayoutMirroring.enabled: false
    LayoutMirroring.childrenInherit: true

    Image {
        id: background
        objectName: "Background"
        // The focus dim tints the picture.
        property color tint: root.focus_tint
        layer.enabled: !Qt.colorEqual(tint, "white")
        layer.effect: TintEffect {}
        anchors.fill: parent
        source: root.design === LudoBoardColors.Premium ? "qrc:/scenes/game/ludo/kit/board_premium.png"
                                                        : "qrc:/scenes/game/ludo/kit/board_classic.png"
        fillMode: Image.Stretch
        smooth: true
        mipmap: true
    }

    Repeater {
        model: root.cell_configs
        // The board places each cell on its grid.
        LudoCell {
            required property var modelData
            Component.onCompleted: apply_config(modelData)
        }
    }

    Item {
        id: pickups
        objectName: "PowerCellOverlayContainer"
        property color tint: root.focus_tint
        layer.enabled: !Qt.colorEqual(tint, "white")
        layer.effect: TintEffect {}
        anchors.fill: parent
        z: 5
    }

    Item {
        objectName: "TokenContainer"
        anchors.fill: parent
        z: 10
        Repeater {
            model: 16
            LudoToken {
                required property int index
                token_color: [LudoBoardColors.Yellow, LudoBoardColors.Blue, LudoBoardColors.Red, LudoBoardColors.Green][Math.floor(index / 4)]
                token_index: index % 4
            }
        }
    }
}
