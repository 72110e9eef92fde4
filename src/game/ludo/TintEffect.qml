import QtQuick

// The layer effect that multiplies an item by `modulate` (channels above 1 brighten),
// keeping its alpha.
// As a layer effect it reads the layered item's own `tint` (a colour) or, without one,
// its `modulate` (a four-vector).
ShaderEffect {
    property var source
    readonly property var layered: source ? source.sourceItem : null
    property vector4d modulate: !layered ? Qt.vector4d(1, 1, 1, 1)
                              : layered.tint !== undefined ? Qt.vector4d(layered.tint.r, layered.tint.g, layered.tint.b, 1)
                              : layered.modulate !== undefined ? layered.modulate : Qt.vector4d(1, 1, 1, 1)
    fragmentShader: "qrc:/qt/qml/Torva/Game/Ludo/shaders/tint.frag.qsb"
}
