import QtQuick
import Torva.Living
import Torva.Match.DiceThrow
import Torva.Match.Overlays
import Torva.Screens.Shop

// The confirm dialog's preview stage. Behaviour: PurchasePreview.
PurchasePreviewBase {
    id: root
    objectName: "Preview"
    clip: true

    Rectangle {
        anchors.fill: parent
        radius: 16
        color: "#0d1a2b"
        border.color: "#2a4a6b"
    }
    MatchBackground {
        objectName: "Arena"
        visible: root.kind === "arena"
    }
    // The player's piece on the skin's stand, in two seats' colours.
    Item {
        objectName: "Stands"
        anchors.fill: parent
        visible: root.kind === "stand"
        PiecePreview {
            seat: "red"
            width: parent.width / 2; height: parent.height
        }
        PiecePreview {
            seat: "blue"
            x: parent.width / 2
            width: parent.width / 2; height: parent.height
        }
    }
    // Where the dice land.
    Item {
        objectName: "Host"
        anchors { fill: parent; margins: 8 }
    }
    DiceThrow {
        objectName: "Dice"
        anchors.fill: parent
        die_px: 64
        visible: root.kind === "dice"
    }
}
