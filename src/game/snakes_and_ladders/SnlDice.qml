import QtQuick
import Torva.Game.Snakes

// The flat die: tray in the seat colour, the face, and the glow that invites a roll.
SnlDiceBase {
    id: root
    width: 96
    height: 96
    tray_blue: "qrc:/scenes/game/snakes_and_ladders/kit/dice/tray_blue.png"
    tray_yellow: "qrc:/scenes/game/snakes_and_ladders/kit/dice/tray_yellow.png"
    tray_red: "qrc:/scenes/game/snakes_and_ladders/kit/dice/tray_red.png"
    tray_green: "qrc:/scenes/game/snakes_and_ladders/kit/dice/tray_green.png"
    tray_none: "qrc:/scenes/game/snakes_and_ladders/kit/dice/tray_none.png"
    faces: ["qrc:/scenes/game/snakes_and_ladders/kit/dice/face_1.png", "qrc:/scenes/game/snakes_and_ladders/kit/dice/face_2.png",
            "qrc:/scenes/game/snakes_and_ladders/kit/dice/face_3.png", "qrc:/scenes/game/snakes_and_ladders/kit/dice/face_4.png",
            "qrc:/scenes/game/snakes_and_ladders/kit/dice/face_5.png", "qrc:/scenes/game/snakes_and_ladders/kit/dice/face_6.png"]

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
