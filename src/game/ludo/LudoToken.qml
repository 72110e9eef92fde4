import QtQuick
import Torva.Ui
import Torva.Game.Ludo

// A pawn: 64 x 64 on its cell; the upright part carries everything that stays upright
// while the board turns, its origin at the pawn's foot point.
LudoTokenBase {
    id: root
    width: 64
    height: 64

    BoxPanel {
        objectName: "SelectableGlow"
        x: (root.width - width) / 2
        y: (root.height - height) / 2 + 6 * root.upright_scale
        width: 58 * root.upright_scale
        height: 30 * root.upright_scale
        visible: root.glow_visible
        opacity: root.glow_alpha
        style_name: root.glow_style
    }

    Item {
        objectName: "Upright"
        x: root.upright_position.x
        y: root.upright_position.y
        rotation: root.upright_rotation
        scale: root.upright_scale
        transformOrigin: Item.TopLeft

        // The drawn parts, in a box around the foot point: the upright item itself has no
        // size, and a layer of it (the dim) would draw nothing.
        Item {
            objectName: "Art"
            x: -34; y: -58; width: 68; height: 72
            property vector4d modulate: root.modulate
            layer.enabled: root.dimmed
            layer.effect: TintEffect { }

            Rectangle {
                objectName: "SelectionRing"
                x: 8; y: 50; width: 52; height: 20
                radius: height / 2
                visible: root.ring_visible
                color: "transparent"
                border.color: "#fff6c8"
                border.width: 3
            }
            Image {
                objectName: "Sprite"
                x: 2; y: 6; width: 64; height: 64
                source: root.sprite_source
                fillMode: Image.PreserveAspectFit
                smooth: true
                mipmap: true
                property real frost: root.frost_amount
                layer.enabled: root.frost_material && root.frost_amount > 0
                layer.effect: ShaderEffect {
                    property var source
                    property real amount: source && source.sourceItem ? source.sourceItem.frost : 0
                    fragmentShader: "qrc:/qt/qml/Torva/Game/Ludo/shaders/pawn_frost.frag.qsb"
                }
            }
            Image {
                objectName: "IceCrust"
                x: 4; y: 8; width: 60; height: 62
                visible: root.crust_visible
                opacity: root.crust_alpha
                source: "qrc:/scenes/game/ludo/kit/ice_crust.png"
                fillMode: Image.PreserveAspectFit
                property vector4d modulate: root.crust_tint
                layer.enabled: root.crust_tint != Qt.vector4d(1, 1, 1, 1)
                layer.effect: TintEffect { }
            }
            Image {
                objectName: "FinishedBadge"
                x: 40; y: 2; width: 26; height: 26
                visible: root.badge_visible
                source: "qrc:/scenes/game/ludo/kit/finished_badge.png"
                fillMode: Image.PreserveAspectFit
            }
        }
    }
}
