import QtQuick
import Torva.Game.Backgammon

// A checker: the upright look on points and bars, a slice in a tray.
BackgammonBeadBase {
    id: root
    width: 64
    height: 64

    component Look: Image {
        required property BackgammonBeadBase bead
        anchors.fill: parent
        fillMode: Image.Stretch
        smooth: true
        mipmap: true
        visible: bead.shown_image === objectName || bead.shadow_image === objectName
    }
    Look { bead: root; objectName: "Shadow"; source: "qrc:/assets/game/backgammon/bead_shadow.png"; anchors.topMargin: parent.height * 0.08; anchors.bottomMargin: -parent.height * 0.08 }
    Look { bead: root; objectName: "TrayShadow"; source: "qrc:/assets/game/backgammon/slice_shadow.png"; anchors.topMargin: parent.height * 0.1; anchors.bottomMargin: -parent.height * 0.1 }
    Look { bead: root; objectName: "WhiteBead"; source: "qrc:/assets/game/backgammon/bead_white.png" }
    Look { bead: root; objectName: "BlackBead"; source: "qrc:/assets/game/backgammon/bead_black.png" }
    Look { bead: root; objectName: "WhiteSlice"; source: "qrc:/assets/game/backgammon/slice_white.png" }
    Look { bead: root; objectName: "BlackSlice"; source: "qrc:/assets/game/backgammon/slice_black.png" }
}
