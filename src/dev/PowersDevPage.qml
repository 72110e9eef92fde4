import QtQuick
import Torva.Match.Powers
import Torva.Ui
import Torva.Dev

// Developer page: every look of the power slots, the dock, the popups and the effects.
PowersDevPageBase {
    id: root
    anchors.fill: parent

    Rectangle { anchors.fill: parent; color: "#14263a" }

    Column {
        id: content
        x: 16
        y: 16
        spacing: 18

        UiLabel { text: "Power slots (kit look, square look)"; font.pixelSize: Design.SIZE_CAPTION }
        Row {
            spacing: 14
            PowerSlot { objectName: "SlotEmpty"; look: 1 }
            PowerSlot { objectName: "SlotFilled"; look: 1 }
            PowerSlot { objectName: "SlotSelected"; look: 1 }
            PowerSlot { objectName: "SlotAuto"; look: 1 }
            PowerSlot { objectName: "SlotUsable"; look: 1 }
            PowerSlot { objectName: "SlotTarget"; look: 1 }
            PowerSlot { objectName: "SlotRoulette"; look: 1 }
        }
        Row {
            spacing: 14
            PowerSlot { objectName: "SlotEmptySquare" }
            PowerSlot { objectName: "SlotFilledSquare" }
            PowerSlot { objectName: "SlotSelectedSquare" }
            PowerSlot { objectName: "SlotAutoSquare" }
            PowerSlot { objectName: "SlotUsableSquare" }
            PowerSlot { objectName: "SlotTargetSquare" }
            PowerSlot { objectName: "SlotRouletteSquare" }
        }

        UiLabel { text: "Dock: active, idle"; font.pixelSize: Design.SIZE_CAPTION }
        Row {
            spacing: 24
            LocalPowerDock { objectName: "DockActive" }
            LocalPowerDock { objectName: "DockIdle" }
        }

        Flow {
            width: root.width - 32
            spacing: 10
            BButton { text: "Roulette"; onPressed: root.start_roulette() }
            BButton { text: "Buy"; onPressed: root.open_buy() }
            BButton { text: "Help ludo"; onPressed: root.open_help(0) }
            BButton { text: "Help snl"; onPressed: root.open_help(1) }
            BButton { text: "Picker"; onPressed: root.open_picker() }
            BButton { text: "Bursts"; onPressed: root.play_fx() }
            BButton { text: "Trail"; onPressed: root.start_trail() }
        }

        UiLabel { text: "Power bursts (Tornado to SpeedBoost), SpeedBoost trail"; font.pixelSize: Design.SIZE_CAPTION }
        Item {
            width: root.width - 32
            height: 120
            Repeater {
                model: 8
                PowerFx {
                    required property int index
                    objectName: "Fx" + index
                    variant: index
                    x: 40 + index * 80
                    y: 60
                }
            }
        }
        Item {
            width: root.width - 32
            height: 80
            TrailFx {
                id: trail
                objectName: "Trail"
                variant: TrailFxBase.SpeedBoost
                y: 40
                SequentialAnimation on x {
                    loops: Animation.Infinite
                    NumberAnimation { from: 40; to: 600; duration: 1600 }
                    NumberAnimation { from: 600; to: 40; duration: 1600 }
                }
            }
        }
    }

    Item {
        objectName: "Overlay"
        anchors.fill: parent
        z: 10
    }
}
