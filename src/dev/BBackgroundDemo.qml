import QtQuick
import Torva.Ui
import Torva.Living.Cave
import Torva.Dev

// The cave's developer screen: the backdrop, a column of buttons and the last report.
BBackgroundDemoBase {
    id: root
    anchors.fill: parent

    BBackground { objectName: "CaveBackground"; anchors.fill: parent }

    // Wraps into rows on a short landscape window.
    Flow {
        anchors { top: parent.top; left: parent.left; right: parent.right; margins: 24 }
        spacing: 12
        BButton { objectName: "DiveButton"; text: root.dive_text; onPressed: root.dive() }
        BButton { objectName: "EmergeButton"; text: root.emerge_text; onPressed: root.emerge() }
        BButton { objectName: "RollButton"; text: root.roll_text; onPressed: root.roll() }
        BButton { objectName: "BigRollButton"; text: root.big_roll_text; onPressed: root.big_roll() }
        BButton { objectName: "SweepButton"; text: root.sweep_text; toggle_mode: true; button_pressed: root.sweeping; onPressed: root.toggle_sweep() }
        BButton { objectName: "ModeButton"; text: root.mode_text; onPressed: root.toggle_mode() }
        BButton { objectName: "MotionButton"; text: root.motion_text; onPressed: root.toggle_motion() }
        UiLabel { objectName: "StatusLabel"; text: root.status; outline_color: "#000000" }
    }
}
