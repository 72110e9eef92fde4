import QtQuick
import Torva.Ui
import Torva.Match.Overlays

// The waiting card. Behaviour: WaitPanel.
WaitPanelBase {
    id: root
    width: 560
    height: column.implicitHeight + 2 * Design.SPACE_XL
    visible: false
    title_text: "در انتظار بازی"
    body_text: "لطفاً کمی صبر کنید…"
    BoxPanel {
        anchors.fill: parent
        style_name: "b_panel_frame"
    }
    Column {
        id: column
        anchors { left: parent.left; right: parent.right; top: parent.top; margins: Design.SPACE_XL }
        spacing: Design.SPACE_MD
        UiLabel {
            objectName: "Title"
            text: root.title_text
            textFormat: Text.PlainText
            width: parent.width
            horizontalAlignment: Text.AlignHCenter
            wrapMode: Text.WordWrap
            font.pixelSize: Design.SIZE_SECTION
            font.bold: true
            color: Design.B_TEXT_GOLD
        }
        UiLabel {
            objectName: "Body"
            text: root.body_text
            textFormat: Text.PlainText
            width: parent.width
            horizontalAlignment: Text.AlignHCenter
            wrapMode: Text.WordWrap
            font.pixelSize: Design.SIZE_BODY
            color: Design.TEXT_PRIMARY
        }
    }
}
