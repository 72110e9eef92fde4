import QtQuick
import QtQuick.Shapes

// Three arcs and a dot, drawn so that no picture file is needed.
Item {
    id: glyph
    property color color: "#FFD68C"
    implicitWidth: 96
    implicitHeight: 80

    Shape {
        anchors.fill: parent
        ShapePath {
            strokeColor: glyph.color; strokeWidth: glyph.width * 0.08; fillColor: "transparent"
            capStyle: ShapePath.RoundCap
            PathAngleArc { centerX: glyph.width / 2; centerY: glyph.height * 0.9; radiusX: glyph.width * 0.45; radiusY: glyph.width * 0.45; startAngle: -135; sweepAngle: 90 }
        }
        ShapePath {
            strokeColor: glyph.color; strokeWidth: glyph.width * 0.08; fillColor: "transparent"
            capStyle: ShapePath.RoundCap
            PathAngleArc { centerX: glyph.width / 2; centerY: glyph.height * 0.9; radiusX: glyph.width * 0.3; radiusY: glyph.width * 0.3; startAngle: -135; sweepAngle: 90 }
        }
        ShapePath {
            strokeColor: glyph.color; strokeWidth: glyph.width * 0.08; fillColor: "transparent"
            capStyle: ShapePath.RoundCap
            PathAngleArc { centerX: glyph.width / 2; centerY: glyph.height * 0.9; radiusX: glyph.width * 0.15; radiusY: glyph.width * 0.15; startAngle: -135; sweepAngle: 90 }
        }
    }
    Rectangle {
        width: glyph.width * 0.12; height: width; radius: width / 2
        color: glyph.color
        x: (glyph.width - width) / 2; y: glyph.height * 0.9 - height / 2
    }
}
