import QtQuick
import Torva.Match.Overlays
import Torva.Living

// The overlay layer of a living match scene. Behaviour: LivingOverlays.
LivingOverlaysBase {
    id: root
    objectName: "Overlays"
    anchors.fill: parent
    focus: true

    MatchOverlayParts { overlays: root }
}
