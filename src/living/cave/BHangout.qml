import QtQuick
import Torva.Living
import Torva.Living.Cave

// The campfire hangout: the fire's ground light on the floor, the cast and the duel dice
// round the fire, their speech bubbles above them. Its frame is the cave plate's.
BHangoutBase {
    id: root

    Item { objectName: "Floor" }
    Item {
        objectName: "Cast"
        Camp { objectName: "Camp" }
    }
    Item { objectName: "Talk" }
    Banter { objectName: "Banter" }
}
