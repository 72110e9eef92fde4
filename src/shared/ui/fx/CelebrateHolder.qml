import QtQuick
import Torva.Ui.Fx

// The celebration: a light sweep and a large star burst. ScreenFx sizes and moves the
// sweep and plays the burst, which centres itself on this holder.
Item {
    anchors.fill: parent

    ShaderEffect {
        objectName: "Sweep"
        opacity: 0.5
        transformOrigin: Item.Center
        property color tint: Qt.rgba(1.0, 0.9, 0.55, 1.0)
        fragmentShader: "qrc:/qt/qml/Torva/Ui/Fx/shaders/light_sweep.frag.qsb"
    }

    CelebrationBurstFx {
        objectName: "Burst"
        variant: FxBurst.Victory
        scale: 2.5
    }
}
