import QtQuick
import Torva.Game.Backgammon

// A checker: the upright look on points and bars, a slice in a tray.
BackgammonBeadBase {
    id: root
    width: 64
    height: 64

    component Look: Image {
        anchors.fill: parent
        fillMode: Image.Stretch
        smooth: true
        mipmap: true
        visible: root.shown_image === objectName || root.shadow_image === objectName
    }
    Look { objectName: "Shadow"; source: "qrc:/assets/game/backgammon/bead_shadow.png"; anchors.topMargin: parent.height * 0.08; anchors.bottomMargin: -parent.height * 0.08 }
    Look { objectName: "TrayShadow"; source: "qrc:/assets/game/backgammon/slice_shadow.png"; anchors.topMargin: parent.height * 0.1; anchors.bottomMargin: -parent.height * 0.1 }
    Look { objectName: "WhiteBead"; source: "qrc:/assets/game/backgammon/bead_white.png" }
    Look { objectName: "BlackBead"; source: "qrc:/assets/game/backgammon/bead_black.png" }
    Look { objectName: "WhiteSlice"; source: "qrc:/assets/game/backgammon/slice_white.png" }
    Look { objectName: "BlackSlice"; source: "qrc:/assets/game/backgammon/slice_black.png" }
}
