import QtQuick

// The layer effect that multiplies an item by `modulate` (channels above 1 brighten),
// keeping its alpha.
ShaderEffect {
    property vector4d modulate: Qt.vector4d(1, 1, 1, 1)
    fragmentShader: "qrc:/qt/qml/Torva/Game/Ludo/shaders/tint.frag.qsb"
}
