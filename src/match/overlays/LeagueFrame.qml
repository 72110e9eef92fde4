import QtQuick
import Torva.Match.Overlays

// A league frame around an avatar. Behaviour: LeagueFrame.
LeagueFrameBase {
    id: root
    width: 138; height: 138
    Image {
        objectName: "Frame"
        x: root.frame_rect.x; y: root.frame_rect.y
        width: root.frame_rect.width; height: root.frame_rect.height
        source: root.frame_source
        // Until the frame art and its shader are in, a ring in the tier's tint.
        Rectangle {
            anchors.fill: parent
            visible: String(root.frame_source) === "" && root.tier > 0
            color: "transparent"
            radius: width / 2
            border.width: 6
            border.color: root.tint
            Rectangle { anchors.fill: parent; radius: parent.radius; color: root.flash_color; opacity: root.flash }
        }
    }
    Rectangle {
        objectName: "Gem0"
        x: root.gem_rect(0).x; y: root.gem_rect(0).y
        width: root.gem_rect(0).width; height: width
        rotation: 45
        color: root.tint
        border.color: "#40000000"
        visible: 0 < root.gems_shown
    }
    Rectangle {
        objectName: "Gem1"
        x: root.gem_rect(1).x; y: root.gem_rect(1).y
        width: root.gem_rect(1).width; height: width
        rotation: 45
        color: root.tint
        border.color: "#40000000"
        visible: 1 < root.gems_shown
    }
    Rectangle {
        objectName: "Gem2"
        x: root.gem_rect(2).x; y: root.gem_rect(2).y
        width: root.gem_rect(2).width; height: width
        rotation: 45
        color: root.tint
        border.color: "#40000000"
        visible: 2 < root.gems_shown
    }
    Item { objectName: "Sparks" }
    Item { objectName: "Ring" }
}
