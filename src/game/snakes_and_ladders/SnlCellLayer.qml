import QtQuick
import Torva.Game.Snakes

// The cells over the board; markers come from the marker scene on first use.
SnlCellLayerBase {
    objectName: "Cells"
    marker_scene: Component { SnlCellMarker {} }
}
