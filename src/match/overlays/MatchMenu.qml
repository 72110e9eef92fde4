import QtQuick
import Torva.Ui
import Torva.Ui.Dialogs
import Torva.Match.Overlays

// The pause menu. Behaviour: MatchMenu.
MatchMenuBase {
    id: root
    anchors.fill: parent
    Rectangle {
        objectName: "Scrim"
        anchors.fill: parent
        color: Design.SCRIM
        visible: root.open
        MouseArea { anchors.fill: parent }
        BoxPanel {
            id: card
            style_name: "b_panel_frame"
            width: 560
            height: column.implicitHeight + 2 * Design.SPACE_XL
            anchors.centerIn: parent
            Column {
                id: column
                anchors { left: parent.left; right: parent.right; top: parent.top; margins: Design.SPACE_XL }
                spacing: Design.SPACE_MD
                UiLabel {
                    text: "توقف بازی"
                    width: parent.width
                    horizontalAlignment: Text.AlignHCenter
                    font.pixelSize: Design.SIZE_TITLE
                    font.bold: true
                    color: Design.B_TEXT_GOLD
                }
                UiLabel {
                    objectName: "Subtitle"
                    text: root.subtitle
                    width: parent.width
                    horizontalAlignment: Text.AlignHCenter
                    font.pixelSize: Design.SIZE_LABEL
                    color: Design.TEXT_MUTED
                }
                BButton { objectName: "CloseBtn"; text: "ادامهٔ بازی"; width: parent.width }
                BButton { objectName: "SettingsBtn"; text: "صدا"; width: parent.width }
                BButton { objectName: "PowerIconBtn"; text: "شکل جایزه‌ها"; width: parent.width; visible: root.power_icon_shown }
                BButton { objectName: "ReportBtn"; text: "گزارش مشکل"; width: parent.width }
                BButton { objectName: "LeaveBtn"; text: "بازگشت"; width: parent.width }
                BButton {
                    id: resign
                    objectName: "ResignBtn"
                    text: "تسلیم"
                    width: parent.width
                    // Giving up is the menu's one choice that cannot be undone: the danger look.
                    Component.onCompleted: DialogStyles.apply_button_style(resign, "danger")
                }
            }
            BButton {
                objectName: "CornerCloseBtn"
                text: "✕"
                width: 64; height: 64
                anchors { top: parent.top; left: parent.left; margins: Design.SPACE_SM }
            }
        }
    }
}
