import QtQuick
import QtQuick.Shapes
import Torva.Ui

// A gold ribbon with notched ends across a card's corner.
BRibbonBase {
    id: root
    base_font_size: Design.SIZE_LABEL
    implicitWidth: 150
    implicitHeight: 44
    Shape {
        anchors.fill: parent
        ShapePath {
            strokeColor: Design.GOLD_PRESSED
            strokeWidth: 2
            fillGradient: LinearGradient {
                x1: 0; y1: 0; x2: 0; y2: 44
                GradientStop { position: 0; color: Design.GOLD_RIM }
                GradientStop { position: 1; color: Design.GOLD_PRESSED }
            }
            startX: 0; startY: 0
            PathLine { x: 150; y: 0 }
            PathLine { x: 138; y: 22 }
            PathLine { x: 150; y: 44 }
            PathLine { x: 0; y: 44 }
            PathLine { x: 12; y: 22 }
            PathLine { x: 0; y: 0 }
        }
    }
    UiLabel {
        objectName: "RibbonLabel"
        anchors.centerIn: parent
        text: root.label_text
        font.pixelSize: root.font_size
        font.bold: true
        color: Design.B_TEXT_ON_LIME
    }
}
