import QtQuick
import Torva.Ui
import Torva.Match.Overlays

// The match's chat dock. Behaviour: ChatDock.
ChatDockBase {
    id: root
    objectName: "Chat"
    anchors.fill: parent
    visible: false
    onClear_input: input.text = ""
    onFocus_input: input.forceActiveFocus()

    Rectangle { anchors.fill: parent; color: Design.SCRIM; MouseArea { anchors.fill: parent; onClicked: root.visible = false } }
    BoxPanel {
        id: panel
        objectName: "DockPanel"
        style_name: "b_chat_dock"
        anchors { left: parent.left; right: parent.right; bottom: parent.bottom; margins: Design.SPACE_MD }
        height: 900
        MouseArea { anchors.fill: parent }
        BButton {
            objectName: "Close"
            text: "✕"
            width: 64; height: 64
            anchors { top: parent.top; left: parent.left; margins: Design.SPACE_SM }
        }
        Flickable {
            id: scroll
            anchors { top: parent.top; topMargin: 84; left: parent.left; right: parent.right; bottom: phrases.top; margins: Design.SPACE_MD }
            contentHeight: log_column.height
            clip: true
            visible: !root.empty
            onContentHeightChanged: contentY = Math.max(0, contentHeight - height)
            Column {
                id: log_column
                objectName: "Log"
                width: scroll.width
                spacing: Design.SPACE_SM
                Repeater {
                    model: root.bubbles
                    ChatBubbleRow {
                        width: parent ? parent.width : 0
                    }
                }
            }
        }
        Item {
            objectName: "EmptyStateWrap"
            anchors.fill: scroll
            visible: root.empty
            BButton {
                objectName: "EmptyState"
                anchors.centerIn: parent
                text: "پیامی بنویسید"
                normal_style: Design.stylebox("b_chat_empty")
                pressed_style: Design.stylebox("b_chat_empty_pressed")
            }
        }
        Flow {
            id: phrases
            objectName: "Phrases"
            anchors { left: parent.left; right: parent.right; bottom: emotes.top; margins: Design.SPACE_MD }
            spacing: Design.SPACE_SM
            Repeater {
                model: ["سلام", "خوش بازی کردی", "آفرین!", "موفق باشی", "ممنون"]
                BButton {
                    id: phrase
                    required property string modelData
                    text: modelData
                    height: 64
                    onPressed: function() { root.send_text(phrase.text) }
                }
            }
        }
        Flow {
            id: emotes
            objectName: "Emotes"
            anchors { left: parent.left; right: parent.right; bottom: input_row.top; margins: Design.SPACE_MD }
            spacing: Design.SPACE_SM
            visible: root.emotes_available
            height: visible ? implicitHeight : 0
            Repeater {
                model: root.emotes
                EmotePickerItem {
                    required property var model
                    width: 96; height: 120
                    emote: model.emote
                    affordable: model.affordable
                    onChosen: function(id) { root.choose_emote(id) }
                }
            }
        }
        Row {
            id: input_row
            anchors { left: parent.left; right: parent.right; bottom: parent.bottom; margins: Design.SPACE_MD }
            spacing: Design.SPACE_SM
            height: 84
            BoxPanel {
                style_name: "b_field"
                width: parent.width - send.width - parent.spacing
                height: parent.height
                TextInput {
                    id: input
                    objectName: "Input"
                    anchors { fill: parent; margins: 18 }
                    verticalAlignment: TextInput.AlignVCenter
                    font.pixelSize: Design.SIZE_BODY
                    color: Design.TEXT_PRIMARY
                    maximumLength: 200
                    clip: true
                    onAccepted: root.submit(text)
                }
            }
            BButton {
                id: send
                objectName: "Send"
                text: "ارسال"
                height: parent.height
                normal_style: Design.stylebox("b_chat_send")
                pressed_style: Design.stylebox("b_chat_send_pressed")
                onPressed: root.submit(input.text)
            }
        }
    }
}
