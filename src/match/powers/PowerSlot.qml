import QtQuick
import Torva.Match.Powers
import Torva.Ui

// One power slot: the frame (ButtonFace) and what the slot shows over it.
PowerSlotBase {
    id: root
    implicitWidth: 64
    implicitHeight: 64

    ButtonFace {}
    PowerSlotParts { slot: root }
}
