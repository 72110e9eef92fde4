import QtQuick
import Torva.Ui

// The face of a UiButton: the box style of its current look, brightened or dimmed by
// its self_modulate. Put it first in the button's scene.
BoxPanel {
    property UiButton button: parent as UiButton
    anchors.fill: parent
    z: -1
    box_style: button ? button.current_style : null
    modulate: button ? button.self_modulate : 1
}
