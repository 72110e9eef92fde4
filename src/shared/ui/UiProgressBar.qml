import QtQuick
import Torva.Ui

UiProgressBarBase {
    id: bar
    property string fill_style: "b_bar_thin_fill"
    implicitWidth: 240
    implicitHeight: 16
    BoxPanel { anchors.fill: parent; style_name: "b_bar_thin_track" }
    BoxPanel {
        anchors { top: parent.top; bottom: parent.bottom; left: parent.left }
        LayoutMirroring.enabled: false
        width: bar.ratio > 0 ? Math.max(height, parent.width * bar.ratio) : 0
        visible: bar.ratio > 0
        style_name: bar.fill_style
    }
}
