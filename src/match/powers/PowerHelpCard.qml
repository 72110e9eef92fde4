import QtQuick
import Torva.Match.Powers
import Torva.Ui

// One power card: icon beside the name, the description below (right to left).
PowerHelpCardBase {
    id: root
    width: 300
    implicitHeight: Math.max(96, desc.y + desc.implicitHeight + 12)
    height: implicitHeight

    BoxPanel {
        anchors.fill: parent
        box_style: Design.stylebox("b_panel_flat")
    }

    PowerIcon {
        objectName: "Icon"
        anchors.right: parent.right
        anchors.top: parent.top
        anchors.margins: 12
        width: 64
        height: 64
        image: root.icon
        tint: root.icon_tint
    }

    UiLabel {
        objectName: "Name"
        anchors.top: parent.top
        anchors.topMargin: 16
        anchors.right: parent.right
        anchors.rightMargin: 88
        anchors.left: parent.left
        anchors.leftMargin: 12
        horizontalAlignment: Text.AlignRight
        text: root.name_text
        font.pixelSize: Design.SIZE_LABEL
        font.bold: true
        color: Design.B_TEXT_GOLD
    }

    UiLabel {
        id: desc
        objectName: "Desc"
        y: 84
        anchors.left: parent.left
        anchors.right: parent.right
        anchors.margins: 12
        horizontalAlignment: Text.AlignRight
        wrapMode: Text.WordWrap
        text: root.desc_text
        font.pixelSize: Design.SIZE_HINT
        color: Design.B_TEXT_BODY
    }
}
