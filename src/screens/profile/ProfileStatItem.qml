import QtQuick
import Torva.Ui
import Torva.Screens.Profile

// One statistic tile. Behaviour: ProfileStatItem. Written by reading order under the
// screen's mirroring: the icon at the start (right), the texts after it, start-aligned.
ProfileStatItemBase {
    id: tile
    implicitWidth: 320
    implicitHeight: 112
    BoxPanel {
        anchors.fill: parent
        style_name: "b_panel_frame"
    }
    Image {
        id: icon
        objectName: "StatIcon"
        anchors { left: parent.left; leftMargin: Design.SPACE_MD; verticalCenter: parent.verticalCenter }
        width: 56; height: 56
        source: tile.icon
    }
    UiLabel {
        objectName: "StatTitle"
        anchors { left: icon.right; leftMargin: Design.SPACE_SM; right: parent.right; rightMargin: Design.SPACE_SM
                  top: parent.top; topMargin: Design.SPACE_SM }
        horizontalAlignment: Text.AlignLeft
        text: tile.title
        font.pixelSize: Design.SIZE_CAPTION
        color: Design.B_TEXT_BODY
        elide: Text.ElideRight
    }
    UiLabel {
        objectName: "StatValue"
        anchors { left: icon.right; leftMargin: Design.SPACE_SM; bottom: parent.bottom; bottomMargin: Design.SPACE_SM }
        text: tile.value_text
        font.pixelSize: Design.SIZE_SECTION
        font.bold: true
        color: Design.GOLD_TEXT
    }
}
