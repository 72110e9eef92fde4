import QtQuick
import Torva.Ui
import Torva.Screens
import Torva.Singletons

// STAND-IN for the home screen (its own issue): where the sign-in arrives until then.
// It says so, and whom it greets.
ScreenBase {
    id: root
    objectName: "HomeScreen"
    anchors.fill: parent

    CaveBackground { anchors.fill: parent; mode: "home" }

    Column {
        anchors.centerIn: parent
        width: parent.width - 2 * Design.SPACE_HUGE
        spacing: Design.SPACE_LG
        UiLabel {
            objectName: "HomeGreeting"
            width: parent.width
            horizontalAlignment: Text.AlignHCenter
            wrapMode: Text.WordWrap
            text: GameManager.myDisplayName
            font.pixelSize: Design.SIZE_TITLE
            font.bold: true
            color: Design.GOLD_TEXT
            outline_color: Design.B_OUTLINE_DARK
        }
        UiLabel {
            objectName: "HomeStandInNote"
            width: parent.width
            horizontalAlignment: Text.AlignHCenter
            wrapMode: Text.WordWrap
            text: root.screen_texts.HOME_STAND_IN
            font.pixelSize: Design.SIZE_BODY
            color: Design.B_TEXT_BODY
        }
    }
}
