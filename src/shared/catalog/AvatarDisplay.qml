import QtQuick
import Torva.Catalog

AvatarDisplayBase {
    id: root
    implicitWidth: 128
    implicitHeight: 128

    // The shape the figure is seen through.
    Rectangle {
        objectName: "MaskShape"
        anchors.fill: parent
        color: "transparent"
        radius: root.maskRadius

        AvatarComposite {
            objectName: "Composite"
            anchors.fill: parent
            image: root.image
            sourceRect: root.cropRect
            cover: root.cover
            radius: root.maskRadius
        }
    }
}
