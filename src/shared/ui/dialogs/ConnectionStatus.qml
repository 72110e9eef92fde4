import QtQuick
import Torva.Ui
import Torva.Ui.Dialogs

// The connection-status card. Behaviour: ConnectionStatus.
ConnectionStatusBase {
    id: root

    BoxPanel {
        objectName: "CardPanel"
        style_name: "b_panel_frame"
        anchors.horizontalCenter: parent.horizontalCenter
        anchors.top: parent.top
        anchors.topMargin: parent.height * 0.08
        width: Math.min(parent.width - 2 * Design.SPACE_XL, 620)
        height: column.implicitHeight + 2 * Design.SPACE_XL

        Column {
            id: column
            anchors.centerIn: parent
            width: parent.width - 2 * Design.SPACE_XL
            spacing: Design.SPACE_MD

            WifiGlyph {
                objectName: "WifiIcon"
                anchors.horizontalCenter: parent.horizontalCenter
                width: 80; height: 66
                color: Design.GOLD
            }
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
            DialogActionButton {
                objectName: "RetryButton"
                anchors.horizontalCenter: parent.horizontalCenter
                style: "primary"
                text: root.retry_text
                visible: root.retry_shown
                disabled: !root.retry_enabled
            }
        }
    }
}
