import QtQuick
import Torva.Ui
import Torva.Match.Overlays

// The reward summary card. Behaviour: RewardPopup.
RewardPopupBase {
    id: root
    width: 600
    height: column.implicitHeight + 2 * Design.SPACE_XL
    visible: false
    BoxPanel {
        anchors.fill: parent
        style_name: "b_panel_frame"
    }
    component Chip: BoxPanel {
        property string amount
        property string caption
        style_name: "b_info_pill"
        width: 160; height: 96
        UiLabel {
            objectName: "AmountLabel"
            anchors { horizontalCenter: parent.horizontalCenter; top: parent.top; topMargin: Design.SPACE_SM }
            text: parent.amount
            font.pixelSize: Design.SIZE_SECTION
            font.bold: true
            color: Design.B_TEXT_CREAM_NUM
        }
        UiLabel {
            anchors { horizontalCenter: parent.horizontalCenter; bottom: parent.bottom; bottomMargin: Design.SPACE_SM }
            text: parent.caption
            font.pixelSize: Design.SIZE_CAPTION
            color: Design.TEXT_MUTED
        }
    }
    Column {
        id: column
        anchors { left: parent.left; right: parent.right; top: parent.top; margins: Design.SPACE_XL }
        spacing: Design.SPACE_LG
        Row {
            anchors.horizontalCenter: parent.horizontalCenter
            spacing: Design.SPACE_MD
            Chip { objectName: "CupChip"; amount: root.cups_text; caption: "جام" }
            Chip { objectName: "CoinChip"; amount: root.coins_text; caption: "سکه" }
            Chip { objectName: "XpChip"; amount: root.xp_text; caption: "تجربه" }
        }
        UiLabel {
            objectName: "RewardLabel"
            text: root.note_text
            width: parent.width
            horizontalAlignment: Text.AlignHCenter
            font.pixelSize: Design.SIZE_LABEL
            color: Design.TEXT_PRIMARY
        }
        BPlayButton {
            objectName: "ContinueBtn"
            text: "ادامه"
            anchors.horizontalCenter: parent.horizontalCenter
        }
    }
}
