import QtQuick
import Torva.Match.Overlays

// The overlay layer of a match scene. Behaviour: MatchOverlays.
MatchOverlaysBase {
    id: root
    objectName: "Overlays"
    anchors.fill: parent
    focus: true
    // The band the match's toasts take (see MatchOverlayParts); a scene whose seat cards
    // stand elsewhere than the four corners sets it.
    property real toast_left: 160
    property real toast_right: 560

    MatchOverlayParts { overlays: root; toast_left: root.toast_left; toast_right: root.toast_right }
}
