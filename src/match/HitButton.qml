import QtQuick
import Torva.Ui

// A bare button whose touch area is its rectangle grown by hit_grow; what it shows is
// drawn by its children.
BHitButtonBase {
}
