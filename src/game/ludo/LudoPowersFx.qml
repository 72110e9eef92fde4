import QtQuick
import Torva.Game.Ludo

// The ludo powers' effects layer over the match; it never takes input.
PowersFx {
    objectName: "PowersFx"
    anchors.fill: parent
    enabled: false
}
