import QtQuick
import Torva.Match.Overlays

// The arena behind a match board. Behaviour: MatchBackground.
MatchBackgroundBase {
    id: root
    objectName: "MatchBackground"
    anchors.fill: parent
    Rectangle { anchors.fill: parent; color: "#16233a" }
    Image {
        objectName: "Image"
        anchors.fill: parent
        source: root.image_source
        visible: String(root.image_source) !== ""
        fillMode: Image.PreserveAspectCrop
    }
    Image {
        objectName: "Plate"
        anchors.fill: parent
        source: root.plate_source
        visible: root.plate_shown
        fillMode: Image.PreserveAspectCrop
        // The flare brightens the plate until the arena shader is in.
        Rectangle { anchors.fill: parent; color: "white"; opacity: root.flare * 0.35 }
    }
    Rectangle {
        objectName: "Dim"
        anchors.fill: parent
        color: "black"
        opacity: root.dim_alpha
    }
}
