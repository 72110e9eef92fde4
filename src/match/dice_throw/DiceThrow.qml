import QtQuick
import Torva.Match.DiceThrow

// The thrown dice. Each die and shadow is drawn where the player puts it; until the die
// and shadow shaders land, a plain face stands in for the die.
DiceThrowBase {
    id: root

    component ShadowPart: Item {
        required property DiceDieView view
        visible: view.shown
        x: view.shadow_pos.x - width / 2
        y: view.shadow_pos.y - height / 2
        width: view.shadow_quad
        height: width
        z: 1
        opacity: view.alpha * view.shadow_alpha
        Rectangle {
            anchors.centerIn: parent
            width: parent.width * 0.45
            height: width
            radius: width * 0.3
            color: "#000000"
        }
    }

    component DiePart: Item {
        id: part
        required property DiceDieView view
        visible: view.shown
        x: view.pos.x - width / 2
        y: view.pos.y - height / 2
        width: view.quad
        height: width
        z: view.order
        opacity: view.alpha
        Rectangle {
            anchors.centerIn: parent
            width: parent.width * 0.5
            height: width
            radius: width * 0.18
            color: Qt.rgba(0.96 * part.view.exposure, 0.93 * part.view.exposure, 0.86 * part.view.exposure, 1)
            border.color: "#5a4a36"
            border.width: 2
            Text {
                anchors.centerIn: parent
                text: part.view.top_value
                font.pixelSize: parent.height * 0.6
                font.bold: true
                color: "#3a2a1a"
            }
        }
    }

    ShadowPart { objectName: "Shadow0"; view: root.die0 }
    ShadowPart { objectName: "Shadow1"; view: root.die1 }
    DiePart { objectName: "Die0"; view: root.die0 }
    DiePart { objectName: "Die1"; view: root.die1 }
}
