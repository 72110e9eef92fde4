import QtQuick
import Torva.Ui

// The card of a login-screen panel: centred in the area between area_top and area_bottom,
// scaled down when the area is smaller than the card (a short landscape window), never up.
// Children go into the card's column; `card` is the box that shakes on a failure.
Item {
    id: frame
    property real area_top: 0
    property real area_bottom: height
    property real card_width: 660
    readonly property alias card: panel
    readonly property alias column: content
    default property alias items: content.data

    Item {
        id: area
        x: 0
        y: frame.area_top
        width: frame.width
        height: Math.max(0, frame.area_bottom - frame.area_top)

        Item {
            id: holder
            objectName: "CenterContainer"
            anchors.centerIn: parent
            width: panel.width
            height: panel.height
            scale: Math.min(1, area.height / Math.max(1, panel.height), area.width / Math.max(1, panel.width))

            BoxPanel {
                id: panel
                objectName: "Panel"
                style_name: "b_panel_card"
                width: frame.card_width
                height: content.implicitHeight + 2 * Design.SPACE_XXL
                Column {
                    id: content
                    x: Design.SPACE_XXL
                    y: Design.SPACE_XXL
                    width: panel.width - 2 * Design.SPACE_XXL
                    spacing: Design.SPACE_LG
                }
            }
        }
    }
}
