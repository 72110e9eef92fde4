import QtQuick
import Torva.Ui

// The icon and text of a UiButton, inside its style's content margins and placed by its
// h_alignment (left, centre, right). In a right-to-left layout the icon comes first, on
// the right of the text.
Item {
    id: content
    property UiButton button: parent as UiButton
    property alias icon_item: icon
    property alias label_item: label
    anchors.fill: parent
    readonly property var box: content.button ? content.button.current_style : null
    anchors.leftMargin: box ? box.margin_left : 0
    anchors.rightMargin: box ? box.margin_right : 0
    anchors.topMargin: box ? box.margin_top : 0
    anchors.bottomMargin: box ? box.margin_bottom : 0

    Row {
        id: row
        spacing: Design.SPACE_SM
        anchors.verticalCenter: parent.verticalCenter
        x: !content.button || content.button.h_alignment === UiButton.ALIGN_CENTER ? (content.width - width) / 2
           : content.button.h_alignment === UiButton.ALIGN_LEFT ? 0 : content.width - width
        Image {
            id: icon
            source: content.button ? content.button.icon : ""
            visible: source != ""
            width: visible ? Math.min(sourceSize.width, content.height) : 0
            height: width
            fillMode: Image.PreserveAspectFit
            anchors.verticalCenter: parent.verticalCenter
        }
        UiLabel {
            id: label
            text: content.button ? content.button.text : ""
            visible: text !== ""
            color: content.button ? content.button.font_color : Design.TEXT_PRIMARY
            outline_color: content.button ? content.button.outline_color : "transparent"
            font.pixelSize: content.button ? content.button.font_size : Design.SIZE_BUTTON
            font.bold: true
            anchors.verticalCenter: parent.verticalCenter
        }
    }
}
