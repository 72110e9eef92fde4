import QtQuick
import Torva.Ui.Fx

// A picture of the screen that ScreenFx throws upwards.
Item {
    anchors.fill: parent

    FxPicture {
        objectName: "Picture"
        width: parent.width
        height: parent.height
        transformOrigin: Item.Center
    }
}
