import QtQuick
import Torva.Ui

TabItemBase {
    id: tab
    implicitWidth: row.implicitWidth + 40
    implicitHeight: 68
    font_size: Design.SIZE_LABEL
    font_color: Design.B_TEXT_TAB
    outline_color: Design.B_OUTLINE_DARK
    normal_style: Design.stylebox("b_tab")
    hover_style: Design.stylebox("b_tab")
    pressed_style: Design.stylebox("b_tab_selected")
    ButtonFace {}
    Row {
        id: row
        anchors.centerIn: parent
        spacing: 8
        Image {
            source: tab.icon
            visible: source != ""
            anchors.verticalCenter: parent.verticalCenter
        }
        UiLabel {
            text: tab.text
            color: tab.font_color
            outline_color: tab.outline_color
            font.pixelSize: tab.font_size
            font.bold: true
            anchors.verticalCenter: parent.verticalCenter
        }
    }
    Rectangle {
        objectName: "FocusLine"
        visible: tab.selected
        height: 4
        radius: 2
        color: Design.B_CRYSTAL
        anchors { left: parent.left; right: parent.right; bottom: parent.bottom; leftMargin: 14; rightMargin: 14; bottomMargin: 4 }
    }
}
