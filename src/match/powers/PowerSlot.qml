import QtQuick
import Torva.Match.Powers
import Torva.Ui

// One power slot: the frame (ButtonFace), the usable glow and target ring behind the
// icon, the icon and the "AUTO" badge on top. The glow, ring and badge load on first need.
PowerSlotBase {
    id: root
    implicitWidth: 64
    implicitHeight: 64

    ButtonFace {}

    Loader {
        active: root.usable_glow_made
        anchors.fill: parent
        sourceComponent: BoxPanel {
            objectName: "UsableGlow"
            box_style: root.usable_ring_style
            visible: root.usable
            opacity: root.usable_glow_alpha
        }
    }

    Loader {
        active: root.target_ring_made
        anchors.fill: parent
        anchors.margins: -root.target_ring_width
        sourceComponent: BoxPanel {
            objectName: "TargetRing"
            box_style: root.target_ring_style
            visible: root.targetable
            opacity: root.target_ring_alpha
        }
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

    Loader {
        active: root.badge_made
        z: 2
        anchors.left: parent.left
        anchors.right: parent.right
        anchors.verticalCenter: parent.bottom
        height: 20
        sourceComponent: Text {
            objectName: "PassiveBadge"
            text: "AUTO"
            visible: root.passive
            textFormat: Text.PlainText
            horizontalAlignment: Text.AlignHCenter
            verticalAlignment: Text.AlignBottom
            font.family: root.badge_font_family
            font.pixelSize: 14
            color: "#ffe8be"
            style: Text.Outline
            styleColor: "#141820"
        }
    }
}
