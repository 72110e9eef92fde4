import QtQuick
import Torva.Game.Snakes

// The flat die: tray in the seat colour, the face, and the glow that invites a roll.
SnlDiceBase {
    id: root
    width: 96
    height: 96

    Image {
        objectName: "Tray"
        anchors.fill: parent
        source: root.tray_source
        fillMode: Image.PreserveAspectFit
        smooth: true
    }
    Rectangle {
        objectName: "Glow"
        anchors.centerIn: parent
        width: parent.width * 0.86
        height: width
        radius: width * 0.22
        visible: root.glow_visible
        color: "transparent"
        border.width: Math.max(3, parent.width * 0.07)
        border.color: root.glow_tint
        opacity: root.glow_alpha
    }
    Image {
        objectName: "Die"
        anchors.centerIn: parent
        width: parent.width * 0.62
        height: width
        visible: root.die_visible
        source: root.die_source
        fillMode: Image.PreserveAspectFit
        smooth: true
        mipmap: true
        opacity: root.die_tint.r
    }
}
