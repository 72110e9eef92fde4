import QtQuick
import Torva.Living

// One character piece fitted into the control (the result hero, the avatar and shop
// previews); the piece shows once it is dressed.
PiecePreviewBase {
    id: root
    implicitWidth: 200
    implicitHeight: 240

    Actor {
        objectName: "Piece"
        visible: false
    }
}
