import QtQuick
import Torva.Ui

UIInputBase {
    id: root
    implicitWidth: 560
    implicitHeight: column.implicitHeight
    Column {
        id: column
        width: parent.width
        spacing: Design.SPACE_XS
        BoxPanel {
            objectName: "Field"
            width: parent.width
            height: 84
            box_style: root.field_style
            Row {
                id: row
                anchors { fill: parent; leftMargin: 18; rightMargin: 18 }
                spacing: Design.SPACE_MD
                Image {
                    id: icon
                    objectName: "Icon"
                    source: root.leading_icon
                    visible: String(root.leading_icon) !== ""
                    width: 40; height: 40
                    anchors.verticalCenter: parent.verticalCenter
                }
                Item {
                    width: row.width - (icon.visible ? 52 : 0) - (reveal.visible ? 68 : 0)
                    height: parent.height
                    // Explicit start alignment: the window's mirroring puts it on the right.
                    TextInput {
                        id: edit
                        objectName: "Edit"
                        anchors { left: parent.left; right: parent.right; verticalCenter: parent.verticalCenter }
                        color: Design.TEXT_PRIMARY
                        selectionColor: Design.B_CRYSTAL_DEEP
                        font.pixelSize: Design.SIZE_BODY
                        horizontalAlignment: TextInput.AlignLeft
                        clip: true
                        passwordCharacter: "●"
                        echoMode: root.echo_mode
                        inputMethodHints: root.input_hints
                        readOnly: !root.editable
                        TapHandler {
                            enabled: root.select_all_on_double_click
                            acceptedButtons: Qt.LeftButton
                            onDoubleTapped: edit.selectAll()
                        }
                    }
                    UiLabel {
                        objectName: "Placeholder"
                        anchors { left: parent.left; right: parent.right; verticalCenter: parent.verticalCenter }
                        horizontalAlignment: Text.AlignLeft
                        visible: edit.text === ""
                        text: root.placeholder
                        color: Design.TEXT_HINT
                        font.pixelSize: Design.SIZE_BODY
                    }
                }
                BButton {
                    id: reveal
                    objectName: "Reveal"
                    visible: root.reveal_shown
                    width: 56; height: 56
                    anchors.verticalCenter: parent.verticalCenter
                    icon: root.reveal_icon
                    tooltip_text: root.reveal_tooltip
                    normal_style: null
                    pressed_style: null
                    disabled_style: null
                }
            }
        }
        UiLabel {
            objectName: "ErrorLabel"
            width: parent.width
            visible: root.error_shown
            text: root.error_text
            color: Design.DANGER
            font.pixelSize: Design.SIZE_CAPTION
            horizontalAlignment: Text.AlignLeft
            wrapMode: Text.WordWrap
        }
    }
}
