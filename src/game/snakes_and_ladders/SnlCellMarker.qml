import QtQuick
import Torva.Game.Snakes

// One cell's marker: the power-pickup icon on power cells.
SnlCellMarkerBase {
    id: root
    Image {
        objectName: "PowerIcon"
        anchors.centerIn: parent
        width: parent.width * 0.62
        height: width
        visible: root.power_cell
        source: root.power_cell ? root.icon_source : ""
        fillMode: Image.PreserveAspectFit
        smooth: true
        mipmap: true
    }
}
