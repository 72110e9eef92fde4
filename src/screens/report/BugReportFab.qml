import QtQuick
import Torva.Ui
import Torva.Screens.Report

// The testers' report button. Behaviour: BugReportFabController. Only the button takes
// touches; the rest of the layer lets them through.
BugReportFabBase {
    id: root
    anchors.fill: parent
    LayoutMirroring.enabled: false

    Rectangle {
        id: fab
        objectName: "FabButton"
        x: root.fab_x
        y: root.fab_y
        width: root.fab_size; height: root.fab_size
        radius: width / 2
        color: "#e0408a"
        border.color: "white"
        border.width: 4
        UiLabel {
            anchors.centerIn: parent
            text: "!"
            font.pixelSize: Design.SIZE_DISPLAY
            font.bold: true
            color: "white"
        }
        MouseArea {
            anchors.fill: parent
            acceptedButtons: Qt.LeftButton
            onPressed: function(mouse) { const p = mapToItem(root, mouse.x, mouse.y); root.press(p.x, p.y) }
            onPositionChanged: function(mouse) { const p = mapToItem(root, mouse.x, mouse.y); root.move(p.x, p.y) }
            onReleased: root.release()
            onCanceled: root.release()
        }
    }
}
