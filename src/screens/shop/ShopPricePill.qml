import QtQuick
import Torva.Ui

// A card's price plaque: the currency's icon, the digits and the unit (toman), as the
// card's controller fills them.
Item {
    id: pill
    objectName: "PricePill"
    property url icon
    property string digits
    property string unit
    implicitWidth: row.implicitWidth + 24
    implicitHeight: 44
    BoxPanel { anchors.fill: parent; style_name: "b_plaque" }
    Row {
        id: row
        anchors.centerIn: parent
        spacing: Design.SPACE_XS
        Image {
            objectName: "PriceIcon"
            width: 30; height: 30
            anchors.verticalCenter: parent.verticalCenter
            source: pill.icon
            visible: String(pill.icon) !== ""
        }
        UiLabel {
            objectName: "PriceLabel"
            anchors.verticalCenter: parent.verticalCenter
            text: pill.digits
            font.pixelSize: Design.SIZE_LABEL
            font.bold: true
            color: Design.B_TEXT_CREAM_NUM
            outline_color: Design.B_OUTLINE_DARK
        }
        UiLabel {
            objectName: "PriceUnit"
            anchors.verticalCenter: parent.verticalCenter
            text: pill.unit
            visible: text !== ""
            font.pixelSize: Design.SIZE_HINT
            color: Design.B_TEXT_CREAM_NUM
        }
    }
}
