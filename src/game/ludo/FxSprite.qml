import QtQuick
import Torva.Game.Ludo

// One sprite of the power effects, drawn centred on its position (its origin), so scale
// and rotation turn it about its centre. mr, mg, mb multiply its colours (above 1
// brightens); opacity is its alpha.
Item {
    id: root
    property url source
    property real mr: 1
    property real mg: 1
    property real mb: 1
    property bool additive: false
    property real offset_x: 0
    property real offset_y: 0
    property real scale_x: 1
    property real scale_y: 1
    readonly property alias image: img

    Image {
        id: img
        x: -width / 2 + root.offset_x
        y: -height / 2 + root.offset_y
        source: root.source
        smooth: true
        mipmap: true
        transform: Scale { origin.x: img.width / 2; origin.y: img.height / 2; xScale: root.scale_x; yScale: root.scale_y }
        property vector4d modulate: Qt.vector4d(root.mr, root.mg, root.mb, 1)
        layer.enabled: root.mr !== 1 || root.mg !== 1 || root.mb !== 1
        layer.effect: TintEffect { }
    }
}
