import QtQuick
import Torva.Game.Ludo

// One board cell: the art is the board's; the cell draws its highlight border, the power
// icon and the goal decal over it.
LudoCellBase {
    id: root
    width: 64
    height: 64
    layer.enabled: root.tinted
    layer.effect: TintEffect { }

    Rectangle {
        objectName: "Fill"
        anchors.fill: parent
        visible: false
        color: "#40ffffff"
    }
    // The destination mark: a dark ring with a light one inside it, read on every cell
    // colour, over a light wash.
    Rectangle {
        objectName: "Border"
        anchors.fill: parent
        anchors.margins: 1
        visible: root.highlighted
        color: "#66ffffff"
        radius: width * 0.18
        border.color: "#10262c"
        border.width: Math.max(3, width * 0.1)
        Rectangle {
            anchors.fill: parent
            anchors.margins: parent.border.width
            radius: Math.max(0, parent.radius - parent.border.width)
            color: "transparent"
            border.color: "#fff6c8"
            border.width: Math.max(2, parent.width * 0.06)
        }
    }
    Image {
        objectName: "Decal"
        anchors.fill: parent
        z: 0.5
        visible: root.decal_source != ""
        source: root.decal_source
        fillMode: Image.PreserveAspectFit
        rotation: root.decal_rotation
        transformOrigin: Item.Center
        smooth: true
        mipmap: true
    }
    Image {
        objectName: "Icon"
        width: parent.width
        height: parent.height
        x: root.icon_offset_x
        z: 2
        visible: root.icon_visible
        source: root.icon_source
        fillMode: Image.PreserveAspectFit
        rotation: root.icon_rotation
        opacity: root.icon_alpha
        transformOrigin: Item.Center
        smooth: true
        mipmap: true
        property vector4d modulate: Qt.vector4d(root.icon_tint.r, root.icon_tint.g, root.icon_tint.b, 1)
        layer.enabled: root.icon_tint != Qt.rgba(1, 1, 1, 1)
        layer.effect: TintEffect { }
    }
    Text {
        objectName: "Label"
        anchors.centerIn: parent
        z: 3
        visible: root.show_debug_label
        text: root.debug_text
        textFormat: Text.PlainText
        color: "black"
        font.pixelSize: Math.max(8, parent.height * 0.3)
    }
}
