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

    readonly property real cell_px: width * grid_fraction
    readonly property real grid_origin: (width - 15 * cell_px) / 2

    Image {
        objectName: "Background"
        anchors.fill: parent
        source: root.design === LudoBoardColors.Premium ? "qrc:/scenes/game/ludo/kit/board_premium.png"
                                                        : "qrc:/scenes/game/ludo/kit/board_classic.png"
        fillMode: Image.Stretch
        smooth: true
        mipmap: true
    }

    Repeater {
        model: root.cell_configs
        LudoCell {
            required property var modelData
            x: root.grid_origin + modelData.grid_x * root.cell_px
            y: root.grid_origin + modelData.grid_y * root.cell_px
            width: root.cell_px
            height: root.cell_px
            Component.onCompleted: apply_config(modelData)
        }
    }

    Item {
        objectName: "PowerCellOverlayContainer"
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
