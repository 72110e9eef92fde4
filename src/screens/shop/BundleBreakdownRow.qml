import QtQuick
import Torva.Ui

// One line of a bundle's contents in the confirm dialog: its picture, name and worth.
Item {
    id: row
    objectName: "BreakdownRow"
    required property url icon
    required property bool icon_shown
    required property string name
    required property string worth
    implicitHeight: 60
    Image {
        objectName: "Icon"
        anchors { left: parent.left; verticalCenter: parent.verticalCenter }
        width: 44; height: 44
        fillMode: Image.PreserveAspectFit
        visible: row.icon_shown
        source: row.icon
    }
    UiLabel {
        objectName: "NameLabel"
        anchors { left: parent.left; leftMargin: 56; right: worthLabel.left; rightMargin: 8; verticalCenter: parent.verticalCenter }
        elide: Text.ElideRight
        text: row.name
        font.pixelSize: Design.SIZE_LABEL
        color: Design.B_TEXT_BODY
    }
    UiLabel {
        id: worthLabel
        objectName: "WorthLabel"
        anchors { right: parent.right; verticalCenter: parent.verticalCenter }
        text: row.worth
        font.pixelSize: Design.SIZE_LABEL
        font.bold: true
        color: Design.B_TEXT_CREAM_NUM
    }
}
