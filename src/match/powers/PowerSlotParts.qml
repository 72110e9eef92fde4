import QtQuick
import Torva.Match.Powers
import Torva.Ui

// What a power slot shows over its frame (the classic and the plaque slots share it): the
// usable glow and target ring behind the icon, the icon and the "AUTO" badge on top. The
// glow, ring and badge show once first made.
Item {
    id: parts
    required property PowerSlotBase slot
    anchors.fill: parent

    BoxPanel {
        objectName: "UsableGlow"
        anchors.fill: parent
        box_style: parts.slot.usable_ring_style
        visible: parts.slot.usable_glow_made && parts.slot.usable
        opacity: parts.slot.usable_glow_alpha
    }

    BoxPanel {
        objectName: "TargetRing"
        anchors.fill: parent
        anchors.margins: -parts.slot.target_ring_width
        box_style: parts.slot.target_ring_style
        visible: parts.slot.target_ring_made && parts.slot.targetable
        opacity: parts.slot.target_ring_alpha
    }

    PowerIcon {
        objectName: "Icon"
        anchors.fill: parent
        anchors.margins: parts.slot.icon_inset_px + parts.slot.width * parts.slot.icon_inset_ratio
        opacity: parts.slot.icon_alpha
        image: parts.slot.icon_texture
        tint: parts.slot.icon_tint
        scale: parts.slot.icon_scale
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
        anchors.verticalCenter: parts.slot.badge_inside ? undefined : parent.bottom
        anchors.bottom: parts.slot.badge_inside ? parent.bottom : undefined
        height: parts.slot.badge_font_size + 6
        visible: parts.slot.badge_made && parts.slot.passive
        text: "AUTO"
        textFormat: Text.PlainText
        horizontalAlignment: Text.AlignHCenter
        verticalAlignment: Text.AlignBottom
        font.family: parts.slot.badge_font_family
        font.pixelSize: parts.slot.badge_font_size
        color: "#ffe8be"
        readonly property real reach: parts.slot.badge_outline_size / 2
        OutlineCopy { source: badge; dx: badge.reach; dy: 0 }
        OutlineCopy { source: badge; dx: -badge.reach; dy: 0 }
        OutlineCopy { source: badge; dx: 0; dy: badge.reach }
        OutlineCopy { source: badge; dx: 0; dy: -badge.reach }
        OutlineCopy { source: badge; dx: 0.75 * badge.reach; dy: 0.75 * badge.reach }
        OutlineCopy { source: badge; dx: -0.75 * badge.reach; dy: 0.75 * badge.reach }
        OutlineCopy { source: badge; dx: 0.75 * badge.reach; dy: -0.75 * badge.reach }
        OutlineCopy { source: badge; dx: -0.75 * badge.reach; dy: -0.75 * badge.reach }
    }
}
