import QtQuick

// The screen effects' own layer: the flash, the edge pulse, and the holders that
// ScreenFx adds above them while an effect runs. Nothing here takes input.
Item {
    objectName: "Overlay"
    anchors.fill: parent
    enabled: false

    Rectangle {
        objectName: "Flash"
        anchors.fill: parent
        color: "white"
        opacity: 0
        visible: opacity > 0
    }

    ShaderEffect {
        objectName: "EdgePulse"
        anchors.fill: parent
        opacity: 0
        visible: opacity > 0
        property color vignette_color: "white"
        property real vignette_strength: 0.85
        property real vignette_radius: 0.45
        property real vignette_softness: 0.5
        fragmentShader: "qrc:/qt/qml/Torva/Ui/Fx/shaders/vignette.frag.qsb"
    }
}
