import QtQuick
import Torva.Ui

// A text of the kit: plain text (outside text is never markup), white, outlined when
// outline_color is set.
Text {
    property color outline_color: "transparent"
    color: Design.TEXT_PRIMARY
    font.pixelSize: Design.SIZE_LABEL
    textFormat: Text.PlainText
    verticalAlignment: Text.AlignVCenter
    style: outline_color.a > 0 ? Text.Outline : Text.Normal
    styleColor: outline_color
}
