import QtQuick
import QtQuick.Controls
import Torva.Game.Backgammon

// The zone adjuster of the board's development view: one slider and number box per anchor.
DebugBoardAdjusterBase {
    id: root
    width: 368
    height: 368

    component AnchorRow: Row {
        id: row
        required property int index
        required property var modelData
        signal edited(int index, real value)
        spacing: 6
        Text { width: 60; text: row.modelData.label; color: "white"; font.pixelSize: 13; anchors.verticalCenter: parent.verticalCenter }
        Slider {
            width: 170
            height: 28
            from: row.modelData.from
            to: row.modelData.to
            stepSize: 0.0001
            value: row.modelData.value
            onMoved: row.edited(row.index, value)
        }
        TextField {
            width: 80
            height: 28
            padding: 2
            font.pixelSize: 12
            text: row.modelData.value.toFixed(4)
            validator: DoubleValidator { bottom: 0; top: 1; decimals: 4 }
            onEditingFinished: row.edited(row.index, parseFloat(text))
        }
    }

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
                height: 28
                padding: 2
                font.pixelSize: 12
                text: root.range.toFixed(3)
                validator: DoubleValidator { bottom: 0.001; top: 1.0; decimals: 3 }
                onEditingFinished: root.range = parseFloat(text)
            }
            Button { text: "Recenter"; height: 28; font.pixelSize: 12; onClicked: root.recenter() }
        }
        Repeater {
            model: root.rows
            delegate: AnchorRow {}
            onItemAdded: (index, item) => item["edited"].connect(root.set_value)
        }
        Row {
            spacing: 6
            Button { text: "Print Values"; height: 28; font.pixelSize: 12; onClicked: root.print_values() }
            Button { text: "Reset Defaults"; height: 28; font.pixelSize: 12; onClicked: root.reset_defaults() }
        }
    }
}
