import QtQuick
import QtQuick.Shapes

// The toast's icon, drawn in white: info, check, warning or report, by picture name.
Item {
    id: glyph
    property string name: "assets/ui/b/icons/g_info.png"
    readonly property string kind: name.indexOf("g_check") >= 0 ? "check"
                                 : name.indexOf("g_warning") >= 0 ? "warning"
                                 : name.indexOf("g_report") >= 0 ? "report" : "info"
    implicitWidth: 56
    implicitHeight: 56

    Rectangle {
        anchors.fill: parent
        radius: width / 2
        color: "transparent"
        border.color: "white"
        border.width: glyph.width * 0.08
        visible: glyph.kind !== "warning"
    }
    Shape {
        anchors.fill: parent
        visible: glyph.kind === "warning"
        ShapePath {
            strokeColor: "white"; strokeWidth: glyph.width * 0.08; fillColor: "transparent"
            joinStyle: ShapePath.RoundJoin
            startX: glyph.width / 2; startY: glyph.height * 0.08
            PathLine { x: glyph.width * 0.95; y: glyph.height * 0.9 }
            PathLine { x: glyph.width * 0.05; y: glyph.height * 0.9 }
            PathLine { x: glyph.width / 2; y: glyph.height * 0.08 }
        }
    }
    Shape {
        anchors.fill: parent
        visible: glyph.kind === "check"
        ShapePath {
            strokeColor: "white"; strokeWidth: glyph.width * 0.1; fillColor: "transparent"
            capStyle: ShapePath.RoundCap; joinStyle: ShapePath.RoundJoin
            startX: glyph.width * 0.28; startY: glyph.height * 0.52
            PathLine { x: glyph.width * 0.45; y: glyph.height * 0.68 }
            PathLine { x: glyph.width * 0.73; y: glyph.height * 0.36 }
        }
    }
    Text {
        anchors.centerIn: parent
        anchors.verticalCenterOffset: glyph.kind === "warning" ? glyph.height * 0.1 : 0
        visible: glyph.kind !== "check"
        text: glyph.kind === "info" ? "i" : "!"
        textFormat: Text.PlainText
        color: "white"
        font.pixelSize: glyph.height * 0.55
        font.bold: true
    }
}
