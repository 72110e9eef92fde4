import QtQuick
import Torva.Ui
import Torva.Screens

// What a screen shows instead of its content while it is not Ready: pulsing placeholder
// rows while loading, a title and a body when empty, and with a retry button when a
// message offers one. Put it over the content and give it the screen's root.
Item {
    id: state_view
    objectName: "ScreenStateView"
    required property ScreenBase screen
    // The placeholder rows while loading.
    property int placeholder_rows: 4
    property real row_height: 110
    visible: screen.view !== ScreenBase.Ready

    PlaceholderRows {
        objectName: "Placeholders"
        visible: state_view.screen.view === ScreenBase.Loading
        anchors { left: parent.left; right: parent.right; top: parent.top }
        spacing: Design.SPACE_MD
        rows: state_view.placeholder_rows
        row_height: state_view.row_height
    }

    Column {
        objectName: "MessageBox"
        visible: state_view.screen.view === ScreenBase.Empty || state_view.screen.view === ScreenBase.Message
        anchors.centerIn: parent
        width: parent.width - 2 * Design.SPACE_XL
        spacing: Design.SPACE_LG
        UiLabel {
            objectName: "StateTitle"
            width: parent.width
            text: state_view.screen.view_title
            visible: text !== ""
            horizontalAlignment: Text.AlignHCenter
            wrapMode: Text.WordWrap
            font.pixelSize: Design.SIZE_SECTION
            font.bold: true
            color: Design.GOLD_TEXT
            outline_color: Design.B_OUTLINE_DARK
        }
        UiLabel {
            objectName: "StateBody"
            width: parent.width
            text: state_view.screen.view_body
            visible: text !== ""
            horizontalAlignment: Text.AlignHCenter
            wrapMode: Text.WordWrap
            font.pixelSize: Design.SIZE_BODY
            color: Design.B_TEXT_BODY
        }
        BButton {
            objectName: "StateRetryButton"
            anchors.horizontalCenter: parent.horizontalCenter
            visible: state_view.screen.view === ScreenBase.Message && state_view.screen.view_retry
            text: state_view.screen.retry_text
            onPressed: state_view.screen.refresh()
        }
    }
}
