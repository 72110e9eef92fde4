import QtQuick
import Torva.Match.Powers
import Torva.Ui

// One power slot: the frame (ButtonFace), the usable glow and target ring behind the
// icon, the icon and the "AUTO" badge on top. The glow, ring and badge show once first made.
PowerSlotBase {
    id: root
    implicitWidth: 64
    implicitHeight: 64

    ButtonFace {}

    BoxPanel {
        objectName: "UsableGlow"
        anchors.fill: parent
        box_style: root.usable_ring_style
        visible: root.usable_glow_made && root.usable
        opacity: root.usable_glow_alpha
    }

    BoxPanel {
        objectName: "TargetRing"
        anchors.fill: parent
        anchors.margins: -root.target_ring_width
        box_style: root.target_ring_style
        visible: root.target_ring_made && root.targetable
        opacity: root.target_ring_alpha
    }

    PowerIcon {
        objectName: "Icon"
        anchors.fill: parent
        anchors.margins: root.look === 1 ? root.icon_inset_px : root.width * root.icon_inset_ratio
        image: root.icon_texture
        tint: root.icon_tint
        scale: root.icon_scale
        transformOrigin: Item.Center
    }

    // The outline (4 px across): copies in the outline colour around the text, below it.
    component OutlineCopy: Text {
        required property Text source
        required property real dx
        required property real dy
        z: -1
        x: dx
        y: dy
        width: source.width
        height: source.height
        text: source.text
        textFormat: Text.PlainText
        horizontalAlignment: source.horizontalAlignment
        verticalAlignment: source.verticalAlignment
        font: source.font
        color: "#141820"
    }

    Text {
        id: badge
        objectName: "PassiveBadge"
        z: 2
        anchors.left: parent.left
        anchors.right: parent.right
        anchors.verticalCenter: parent.bottom
        height: 20
        visible: root.badge_made && root.passive
        text: "AUTO"
        textFormat: Text.PlainText
        horizontalAlignment: Text.AlignHCenter
        verticalAlignment: Text.AlignBottom
        font.family: root.badge_font_family
        font.pixelSize: 14
        color: "#ffe8be"
        OutlineCopy { source: badge; dx: 2; dy: 0 }
        OutlineCopy { source: badge; dx: -2; dy: 0 }
        OutlineCopy { source: badge; dx: 0; dy: 2 }
        OutlineCopy { source: badge; dx: 0; dy: -2 }
        OutlineCopy { source: badge; dx: 1.5; dy: 1.5 }
        OutlineCopy { source: badge; dx: -1.5; dy: 1.5 }
        OutlineCopy { source: badge; dx: 1.5; dy: -1.5 }
        OutlineCopy { source: badge; dx: -1.5; dy: -1.5 }
    }
}
