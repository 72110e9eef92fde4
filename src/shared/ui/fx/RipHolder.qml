import QtQuick
import Torva.Ui.Fx

// Two torn halves of a picture of the screen; ScreenFx throws them apart.
Item {
    anchors.fill: parent

    FxPicture {
        objectName: "TearLeft"
        width: parent.width
        height: parent.height
        transformOrigin: Item.Center
        layer.enabled: true
        layer.textureSize: image_size // the grab's own resolution
        layer.effect: ShaderEffect {
            property real side: 1.0
            fragmentShader: "qrc:/qt/qml/Torva/Ui/Fx/shaders/tear.frag.qsb"
        }
    }

    FxPicture {
        objectName: "TearRight"
        width: parent.width
        height: parent.height
        transformOrigin: Item.Center
        layer.enabled: true
        layer.textureSize: image_size // the grab's own resolution
        layer.effect: ShaderEffect {
            property real side: -1.0
            fragmentShader: "qrc:/qt/qml/Torva/Ui/Fx/shaders/tear.frag.qsb"
        }
    }
}
