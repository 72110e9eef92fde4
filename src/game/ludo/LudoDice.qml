import QtQuick
import Torva.Game.Ludo

// The flat dice: one or two faces in a frame bordered with the turn colour.
LudoDiceBase {
    id: root
    width: 120
    height: 120

    Rectangle {
        objectName: "Frame"
        anchors.fill: parent
        radius: 18
        color: "#2a1c3dcc"
        border.color: root.frame_border
        border.width: 4

        Image {
            objectName: "Sprite"
            x: root.first_rect.x; y: root.first_rect.y
            width: root.first_rect.width; height: root.first_rect.height
            visible: root.first_visible
            source: root.first_face
            scale: root.first_pop
            transformOrigin: Item.Center
            fillMode: Image.PreserveAspectFit
            smooth: true
            mipmap: true
        }
        Image {
            objectName: "SpriteSecondary"
            x: root.second_rect.x; y: root.second_rect.y
            width: root.second_rect.width; height: root.second_rect.height
            visible: root.second_visible
            source: root.second_face
            scale: root.second_pop
            transformOrigin: Item.Center
            fillMode: Image.PreserveAspectFit
            smooth: true
            mipmap: true
        }
    }
}
