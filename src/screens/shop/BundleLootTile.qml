import QtQuick
import Torva.Ui

// One tile of a bundle card's loot grid: a line's picture and caption, or the count of
// the lines beyond the grid.
Item {
    id: tile
    objectName: "LootTile"
    required property url icon
    required property bool icon_shown
    required property string caption
    implicitWidth: 96
    implicitHeight: 88
    Rectangle {
        anchors.fill: parent
        radius: Design.RADIUS_SM
        color: Design.SURFACE_INSET
        border.color: Design.BORDER_CARD
    }
    Image {
        objectName: "Icon"
        anchors { top: parent.top; topMargin: 4; horizontalCenter: parent.horizontalCenter }
        width: 48; height: 48
        fillMode: Image.PreserveAspectFit
        visible: tile.icon_shown
        source: tile.icon
    }
    UiLabel {
        objectName: "Caption"
        anchors { left: parent.left; right: parent.right; margins: 2 }
        anchors.verticalCenter: tile.icon_shown ? undefined : parent.verticalCenter
        y: tile.icon_shown ? 54 : 0
        horizontalAlignment: Text.AlignHCenter
        fontSizeMode: Text.HorizontalFit
        minimumPixelSize: 10
        elide: Text.ElideRight
        text: tile.caption
        font.pixelSize: tile.icon_shown ? Design.SIZE_HINT - 4 : Design.SIZE_LABEL
        font.bold: true
        color: Design.B_TEXT_CREAM_NUM
    }
}
