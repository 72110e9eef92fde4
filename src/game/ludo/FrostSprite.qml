import QtQuick

// The frost over a seat card: ice creeping in from the card's edges (progress), cracking
// (crack) and whitening (flash) before it shatters.
ShaderEffect {
    id: root
    property real progress: 0
    property real crack: 0
    property real flash: 0
    property real aspect: 1.7276
    property vector4d card_uv: Qt.vector4d(0.05679, 0.04674, 0.94410, 0.97124)
    property real haze: 0.24
    property url texture_source
    property url noise_source
    property url crack_source
    property real jitter_x: 0
    property real jitter_y: 0
    property variant source: Image { source: root.texture_source }
    property variant noise_tex: Image { source: root.noise_source }
    property variant crack_tex: Image { source: root.crack_source }
    transform: Translate { x: root.jitter_x; y: root.jitter_y }
    fragmentShader: "qrc:/qt/qml/Torva/Game/Ludo/shaders/frost_creep.frag.qsb"
}
