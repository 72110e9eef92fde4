import QtQuick
import Torva.Match.Overlays

// The overlay layer of a match scene. Behaviour: MatchOverlays.
MatchOverlaysBase {
    id: root
    objectName: "Overlays"
    anchors.fill: parent
    focus: true

    MatchOverlayParts { overlays: root }
}
