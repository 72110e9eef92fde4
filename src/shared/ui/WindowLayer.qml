import QtQuick
import Torva.Ui

// One layer of the window: the design canvas, scaled to the window's width and laid out
// right to left for everything inside it (boards turn mirroring off for themselves).
Item {
    width: UiLayers.CANVAS_WIDTH
    height: parent ? parent.height / scale : 0
    scale: parent && parent.width > 0 ? parent.width / UiLayers.CANVAS_WIDTH : 1
    transformOrigin: Item.TopLeft
    LayoutMirroring.enabled: true
    LayoutMirroring.childrenInherit: true
}
