import QtQuick
import QtQuick.Shapes
import Torva.Game.Snakes

// A bead: ground shadow, halo, the ground ring and the bead itself.
SnlTokenBase {
    id: root
    // The plain beads by seat colour (blue, yellow, red, green); a bead skin replaces them.
    pawns: ["scenes/game/snakes_and_ladders/kit/token_blue_circle.png",
            "scenes/game/snakes_and_ladders/kit/token_yellow_circle.png",
            "scenes/game/snakes_and_ladders/kit/token_red_circle.png",
            "scenes/game/snakes_and_ladders/kit/token_green_circle.png"]
    Rectangle {
        objectName: "Shadow"
        x: root.shadow_rect.x * root.width
        y: root.shadow_rect.y * root.height
        width: root.shadow_rect.width * root.width
        height: root.shadow_rect.height * root.height
        radius: height / 2
        color: "black"
        opacity: root.shadow_alpha
    }
    Shape {
        objectName: "Ring"
        anchors.fill: parent
        visible: root.ring_alpha > 0 && root.width > 1
        antialiasing: true
        ShapePath {
            strokeWidth: root.tap_cue ? root.ring_width / 1.3 * 2.2 : 0
            strokeColor: root.tap_cue ? Qt.rgba(0.04, 0.16, 0.22, 0.75) : "transparent"
            fillColor: root.tap_cue ? Qt.rgba(0.36, 0.9, 0.95, 0.3 * root.ring_alpha) : "transparent"
            PathPolyline { path: root.ring_points }
        }
        ShapePath {
            strokeWidth: root.ring_width
            strokeColor: root.ring_color
            fillColor: "transparent"
            PathPolyline { path: root.ring_points }
        }
    }
    Rectangle {
        objectName: "Halo"
        x: root.width * 0.04
        y: root.halo_top * root.height
        width: root.width * 0.92
        height: root.height * 0.9
        radius: width / 2
        visible: root.halo_visible
        color: "transparent"
        border.width: Math.max(2, root.width * 0.06)
        border.color: root.halo_color
    }
    Image {
        objectName: "Sprite"
        x: 0
        y: root.sprite_top * root.height
        width: root.width
        height: root.height
        source: root.sprite_source
        fillMode: Image.PreserveAspectFit
        smooth: true
        mipmap: true
    }
    // root.modulate: the colour the controller tints the bead with for a moment (the shield's flash).
    Rectangle {
        objectName: "Flash"
        x: root.width * 0.08
        y: root.sprite_top * root.height + root.height * 0.08
        width: root.width * 0.84
        height: width
        radius: width / 2
        color: Qt.rgba(root.modulate.r, root.modulate.g, root.modulate.b, 1)
        opacity: 1 - Math.min(root.modulate.r, root.modulate.g, root.modulate.b)
        visible: opacity > 0.01
    }
    Rectangle {
        // The focus dim as a tint over the bead.
        anchors.fill: parent
        visible: root.dimmed
        color: Qt.rgba(0, 0, 0, 0.55)
        radius: width / 2
    }
}
