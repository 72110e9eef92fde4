import QtQuick

// One shockwave over the main view's picture; ScreenFx drives `progress` from 0 to 1.
Item {
    id: holder
    anchors.fill: parent
    property Item screen: null
    property real progress: 0

    ShaderEffectSource {
        id: capture
        sourceItem: holder.screen
        live: true
        visible: false
    }

    ShaderEffect {
        objectName: "Shockwave"
        anchors.fill: parent
        property variant source: capture
        property real progress: holder.progress
        property real aspect: height > 0 ? width / height : 1
        fragmentShader: "qrc:/qt/qml/Torva/Ui/Fx/shaders/shockwave.frag.qsb"
    }
}
