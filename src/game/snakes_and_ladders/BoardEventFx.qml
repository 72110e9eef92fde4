import QtQuick
import Torva.Game.Snakes

// The burst of a board event: a short, one-shot spray from the item's origin. The
// variant's picture, colour and direction come from the root; stars are added light.
BoardEventEmitter {
    amount: 26
    lifetime: 0.85
    speed_min: 110
    speed_max: 250
    gravity: Qt.point(0, 220)
    size_min: 14
    size_max: 28
    emit_time: 0.08
    star_material: SnlFxAdditive {}
}
