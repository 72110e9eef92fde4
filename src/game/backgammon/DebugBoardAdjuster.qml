import QtQuick
import QtQuick.Controls
import Torva.Game.Backgammon

// The zone adjuster of the board's development view: one slider and number box per anchor.
DebugBoardAdjusterBase {
    id: root
    width: 368
    height: 368

    Rectangle {
        anchors.fill: parent
        color: "#d0141a22"
        radius: 8
        border.color: "#50ffffff"
        MouseArea { anchors.fill: parent } // stops pointer input reaching the board
    }
    Column {
        x: 8
        y: 8
        width: parent.width - 16
        spacing: 4
        Text {
            text: "Zone Adjust (debug) — Top/Bottom shared"
            textFormat: Text.PlainText
            color: "white"
            font.pixelSize: 14
        }
        Row {
            spacing: 6
            Text { text: "Range"; color: "white"; font.pixelSize: 13; anchors.verticalCenter: parent.verticalCenter }
            TextField {
                width: 80
                text: root.range.toFixed(3)
                validator: DoubleValidator { bottom: 0.001; top: 1.0; decimals: 3 }
                onEditingFinished: root.range = parseFloat(text)
            }
            Button { text: "Recenter"; onClicked: root.recenter() }
        }
        Repeater {
            model: root.rows
            Row {
                required property int index
                required property var modelData
                spacing: 6
                Text { width: 60; text: modelData.label; color: "white"; font.pixelSize: 13; anchors.verticalCenter: parent.verticalCenter }
                Slider {
                    width: 170
                    from: modelData.from
                    to: modelData.to
                    stepSize: 0.0001
                    value: modelData.value
                    onMoved: root.set_value(index, value)
                }
                TextField {
                    width: 80
                    text: modelData.value.toFixed(4)
                    validator: DoubleValidator { bottom: 0; top: 1; decimals: 4 }
                    onEditingFinished: root.set_value(index, parseFloat(text))
                }
            }
        }
        Row {
            spacing: 6
            Button { text: "Print Values"; onClicked: root.print_values() }
            Button { text: "Reset Defaults"; onClicked: root.reset_defaults() }
        }
    }
}
