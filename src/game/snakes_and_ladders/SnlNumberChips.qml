import QtQuick
import Torva.Game.Snakes

// The hidden cell numbers redrawn on chips, over the snakes and ladders.
SnlNumberChipsBase {
    id: root
    objectName: "Numbers"
    Repeater {
        model: root.numerals
        Text {
            required property var modelData
            x: modelData.x
            y: modelData.top
            width: modelData.width
            horizontalAlignment: Text.AlignHCenter
            text: modelData.text
            textFormat: Text.PlainText
            color: modelData.color
            font.family: modelData.family
            font.bold: modelData.bold
            font.pixelSize: modelData.pixel_size
        }
    }
}
