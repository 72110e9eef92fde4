import QtQuick
import Torva.Ui
import Torva.Screens.Settings

// The privacy policy over every screen. Behaviour: PrivacyPolicy.
PrivacyPolicyBase {
    id: root
    anchors.fill: parent
    LayoutMirroring.enabled: true
    LayoutMirroring.childrenInherit: true

    // The screen around the panel: a press closes the overlay.
    Rectangle {
        objectName: "Backdrop"
        anchors.fill: parent
        color: Design.SCRIM
        MouseArea {
            anchors.fill: parent
            acceptedButtons: Qt.LeftButton
            onPressed: root.close()
        }
    }

    BoxPanel {
        id: panel
        objectName: "Panel"
        style_name: "b_panel_card"
        anchors { fill: parent; margins: Design.SPACE_XL }
        // Presses on the panel stay on the panel.
        MouseArea { anchors.fill: parent }

        UiLabel {
            id: title
            objectName: "Title"
            anchors { left: parent.left; right: closeButton.left; top: parent.top; margins: Design.SPACE_LG }
            height: 72
            text: root.title
            font.pixelSize: Design.SIZE_SECTION
            font.bold: true
            color: Design.GOLD_TEXT
            outline_color: Design.B_OUTLINE_DARK
            elide: Text.ElideRight
        }
        BButton {
            id: closeButton
            objectName: "CloseButton"
            anchors { right: parent.right; top: parent.top; margins: Design.SPACE_LG }
            width: 72; height: 72
            icon: UiIcons.url("close")
            normal_style: Design.stylebox("b_btn_square")
            pressed_style: Design.stylebox("b_btn_square_pressed")
            onPressed: root.close()
        }
        Flickable {
            id: flick
            anchors { left: parent.left; right: parent.right; top: title.bottom; bottom: parent.bottom
                      margins: Design.SPACE_LG }
            contentHeight: policy.implicitHeight
            clip: true
            // Our own packaged text, built from an allowed subset: colour and bold, no links.
            Text {
                id: policy
                objectName: "PolicyText"
                width: flick.width
                textFormat: Text.RichText
                text: root.policy_html
                wrapMode: Text.WordWrap
                horizontalAlignment: Text.AlignRight
                color: Design.B_TEXT_BODY
                font.pixelSize: Design.SIZE_LABEL
                lineHeight: 1.2
            }
        }
    }
}
