import QtQuick
import Torva.Ui.Fx
import Torva.Game.Backgammon

// One point, bar or tray of the board: its tinted background, the checkers' container,
// the slot marker and the ring around a raised top checker.
BackgammonColumnBase {
    id: root
    implicitWidth: 64
    implicitHeight: 300

    Image {
        objectName: "PointArt"
        visible: root.point_index >= 0 && root.point_index < 24
        anchors.fill: parent
        anchors.leftMargin: 2
        anchors.rightMargin: 2
        source: root.point_index % 2 === 0 ? "qrc:/assets/game/backgammon/point_dark.png"
                                           : "qrc:/assets/game/backgammon/point_light.png"
        smooth: true
        transform: Scale { origin.y: root.height / 2; yScale: root.background_flipped ? -1 : 1 }
    }
    Rectangle {
        objectName: "Background"
        anchors.fill: parent
        radius: 6
        color: root.fill_color
        transform: Scale { origin.y: root.height / 2; yScale: root.background_flipped ? -1 : 1 }
    }
    Item {
        objectName: "BeadContainer"
        anchors.fill: parent
    }
    Rectangle {
        objectName: "Outline"
        visible: root.marker_visible
        x: root.marker_rect.x
        y: root.marker_rect.y
        width: root.marker_rect.width
        height: root.marker_rect.height
        radius: width / 2
        color: "transparent"
        border.color: root.border_color
        border.width: 3
        z: 2
    }
    Rectangle {
        objectName: "TopRing"
        visible: root.ring_visible
        x: root.ring_rect.x
        y: root.ring_rect.y
        width: root.ring_rect.width
        height: root.ring_rect.height
        radius: width / 2
        color: "transparent"
        border.color: root.ring_color
        border.width: 3
        z: 2
    }
    GlowFx {
        objectName: "Glow"
        visible: false
        anchors.centerIn: parent
    }
    Text {
        objectName: "IndexLabel"
        visible: root.label_visible
        text: root.label_text
        textFormat: Text.PlainText
        color: "#fff4cf"
        font.pixelSize: 18
        font.bold: true
        anchors.horizontalCenter: parent.horizontalCenter
        y: root.stack_direction === BackgammonColumnBase.TopDown ? parent.height - height - 4 : 4
        z: 3
    }
}
