import QtQuick
import Torva.Ui.Fx

// A soft glow that pulses behind something active.
FxGlow {
    id: root
    width: 160
    height: 160
    source: "qrc:/assets/ui/fx/glow_soft.png"
    transform: Scale {
        origin.x: root.width / 2
        origin.y: root.height / 2
        xScale: root.scale_x
        yScale: root.scale_y
    }
}
