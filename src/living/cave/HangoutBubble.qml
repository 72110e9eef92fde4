import QtQuick
import Torva.Ui
import Torva.Living.Cave

// A speech bubble over a campfire character: the card sits centred above the origin, its
// bottom 14 units over it, as large as its text.
BHangoutBubbleBase {
    id: root

    BoxPanel {
        objectName: "Card"
        style_name: "b_bubble_me"
        width: label.implicitWidth + 44
        height: label.implicitHeight + 22
        x: -width / 2
        y: -14 - height

        UiLabel {
            id: label
            objectName: "Text"
            anchors.centerIn: parent
            text: root.text
            color: Design.B_SLATE_DARK
            font.pixelSize: 34
            font.bold: true
        }
    }
}
