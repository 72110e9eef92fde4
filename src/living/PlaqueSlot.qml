import QtQuick
import Torva.Match.Powers
import Torva.Ui
import Torva.Living

// The plaque card's power slot: the frame (ButtonFace) in the plaque's styles and what a
// power slot shows over it. Behaviour: PlaqueSlot.
PlaqueSlotBase {
    id: root
    implicitWidth: 56
    implicitHeight: 56

    ButtonFace {}
    PowerSlotParts { slot: root }
}
