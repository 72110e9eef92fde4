import QtQuick
import Torva.Game.Snakes

// The board effects' added light.
SnlFxMaterial {
    blend: SnlFxMaterial.Additive
}
