import QtQuick

// The layer effect that multiplies an item by `modulate` (channels above 1 brighten),
// keeping its alpha.
// As a layer effect it reads the layered item's own `modulate` (a four-vector).
ShaderEffect {
    property var source
    property vector4d modulate: source && source.sourceItem && source.sourceItem.modulate !== undefined
                                ? source.sourceItem.modulate : Qt.vector4d(1, 1, 1, 1)
    fragmentShader: "qrc:/qt/qml/Torva/Game/Ludo/shaders/tint.frag.qsb"
}
