import QtQuick
import Torva.Ui
import Torva.Catalog
import Torva.Match.Overlays

// The promotion celebration over the result panel. Behaviour: LeagueTierUp.
LeagueTierUpBase {
    id: root
    anchors.fill: parent
    // Opaque: the result panel underneath must not show through as ghost text.
    Rectangle { anchors.fill: parent; color: "#101422" }
    Item {
        objectName: "Rays"
        anchors.centerIn: hero
        width: Math.max(root.width, root.height) * 1.4; height: width
        opacity: root.ray_strength
        Repeater {
            // One entry per ray, each the ray colour (a delegate cannot reach the root).
            model: Array(12).fill(root.ray_color)
            Rectangle {
                id: ray
                required property int index
                required property color modelData
                anchors.centerIn: parent
                width: parent.width * 0.06; height: parent.height
                rotation: index * 15
                gradient: Gradient {
                    GradientStop { position: 0.0; color: "transparent" }
                    GradientStop { position: 0.5; color: ray.modelData }
                    GradientStop { position: 1.0; color: "transparent" }
                }
            }
        }
    }
    UiLabel {
        objectName: "Title"
        anchors.horizontalCenter: parent.horizontalCenter
        y: parent.height * 0.16
        scale: root.title_scale
        text: root.title_text
        color: "#ffe9a8"
        font.pixelSize: 48
        font.bold: true
    }
    Item {
        id: hero
        objectName: "Hero"
        width: 294; height: 294
        anchors.horizontalCenter: parent.horizontalCenter
        y: parent.height * 0.26
        scale: root.hero_scale
        AvatarDisplay { objectName: "Avatar"; anchors.fill: parent; anchors.margins: 30 }
        LeagueFrame { objectName: "League"; anchors.fill: parent; shape: "home2x" }
    }
    UiLabel {
        objectName: "Change"
        anchors.horizontalCenter: parent.horizontalCenter
        anchors.top: hero.bottom
        anchors.topMargin: 40
        opacity: root.change_alpha
        text: root.change
        color: "white"
        font.pixelSize: 34
    }
    Rectangle {
        objectName: "ArenaCard"
        anchors.horizontalCenter: parent.horizontalCenter
        y: parent.height * 0.68
        width: 360; height: 260
        radius: 18
        color: "#cc1c2438"
        visible: root.arena_shown
        opacity: root.arena_alpha
        scale: root.arena_scale
        Image {
            id: thumb
            objectName: "Thumb"
            x: 20; y: 20; width: 320; height: 180
            source: root.thumb_source
            clip: true
            Rectangle {
                objectName: "Shine"
                width: parent.width * 0.25; height: parent.height * 1.6
                anchors.verticalCenter: parent.verticalCenter
                x: root.shine_t * parent.width - width / 2
                rotation: 20
                visible: root.shine_t > -0.2 && root.shine_t < 1.3
                gradient: Gradient {
                    orientation: Gradient.Horizontal
                    GradientStop { position: 0.0; color: "transparent" }
                    GradientStop { position: 0.5; color: "#80ffffff" }
                    GradientStop { position: 1.0; color: "transparent" }
                }
            }
        }
        UiLabel {
            objectName: "ArenaLabel"
            anchors.horizontalCenter: parent.horizontalCenter
            anchors.top: thumb.bottom
            anchors.topMargin: 12
            text: root.arena_text
            color: "white"
            font.pixelSize: 24
        }
    }
}
