import QtQuick
import Torva.Ui
import Torva.Ui.Dialogs

// The generic dialog: title, message and up to three buttons. Behaviour: Dialog.
DialogBase {
    id: root

    UIScrim {
        anchors.fill: parent
        onDismissed: root.close()
    }

    BoxPanel {
        id: panel
        objectName: "Panel"
        style_name: "b_panel_card"
        anchors.centerIn: parent
        width: Math.min(parent.width - 2 * Design.SPACE_XL, 660)
        height: column.implicitHeight + 2 * Design.SPACE_HUGE
        // A short window (landscape) shrinks the card to fit its height.
        scale: Math.min(1, (root.height - 2 * Design.SPACE_LG) / Math.max(1, height))

        BButton {
            objectName: "CloseButton"
            anchors { top: parent.top; left: parent.left; margins: Design.SPACE_LG }
            width: 72; height: 72
            icon: UiIcons.url("close")
            normal_style: Design.stylebox("b_btn_square")
            pressed_style: Design.stylebox("b_btn_square_pressed")
        }

        Column {
            id: column
            anchors.centerIn: parent
            width: parent.width - 2 * Design.SPACE_HUGE
            spacing: Design.SPACE_XL

            UiLabel {
                objectName: "TitleLabel"
                width: parent.width
                text: root.title
                horizontalAlignment: Text.AlignHCenter
                wrapMode: Text.WordWrap
                font.pixelSize: Design.SIZE_SECTION
                font.bold: true
                color: Design.GOLD_TEXT
                outline_color: Design.B_OUTLINE_DARK
            }
            UiLabel {
                objectName: "MessageLabel"
                width: parent.width
                text: root.message
                horizontalAlignment: Text.AlignHCenter
                wrapMode: Text.WordWrap
                font.pixelSize: Design.SIZE_BODY
                color: Design.B_TEXT_BODY
            }
            // The slots stand left, centre and right on screen in any reading direction.
            Row {
                id: buttons
                anchors.horizontalCenter: parent.horizontalCenter
                spacing: Design.SPACE_LG
                LayoutMirroring.enabled: false
                LayoutMirroring.childrenInherit: true
                readonly property int shown: (left.visible ? 1 : 0) + (center.visible ? 1 : 0) + (right.visible ? 1 : 0)
                readonly property real slot_width: (column.width - Math.max(0, shown - 1) * spacing) / Math.max(1, shown)
                DialogActionButton {
                    id: left; objectName: "LeftButton"; width: Math.min(implicitWidth, buttons.slot_width)
                    text: root.button_texts[0]; style: root.button_styles[0] || "blue"; visible: root.button_styles[0] !== ""
                }
                DialogActionButton {
                    id: center; objectName: "CenterButton"; width: Math.min(implicitWidth, buttons.slot_width)
                    text: root.button_texts[1]; style: root.button_styles[1] || "blue"; visible: root.button_styles[1] !== ""
                }
                DialogActionButton {
                    id: right; objectName: "RightButton"; width: Math.min(implicitWidth, buttons.slot_width)
                    text: root.button_texts[2]; style: root.button_styles[2] || "blue"; visible: root.button_styles[2] !== ""
                }
            }
        }
    }
}
