import QtQuick
import Torva.Ui.Fx

// A ring that grows and fades from a tap.
FxRipple {
    id: root
    width: 120
    height: 120
    source: "qrc:/assets/ui/fx/ripple_ring.png"
    transform: Scale {
        origin.x: root.width / 2
        origin.y: root.height / 2
        xScale: root.scale_x
        yScale: root.scale_y
    }
}
