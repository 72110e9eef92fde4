import QtQuick
import Torva.Ui
import Torva.Screens.Shop

// The wallet over the shop. Behaviour: WalletController.
WalletPanelBase {
    id: root
    objectName: "WalletPanel"
    anchors.fill: parent

    Rectangle {
        anchors.fill: parent
        color: Design.SCRIM
        MouseArea { anchors.fill: parent }
    }

    component AmountRow: Item {
        id: amountRow
        property string caption
        property string amount
        property string amount_name
        property url icon
        width: parent ? parent.width : 0
        height: 84
        BoxPanel { anchors.fill: parent; style_name: "b_row" }
        Image {
            anchors { left: parent.left; leftMargin: Design.SPACE_LG; verticalCenter: parent.verticalCenter }
            width: 48; height: 48
            source: amountRow.icon
            visible: String(amountRow.icon) !== ""
        }
        UiLabel {
            anchors { left: parent.left; leftMargin: 84; verticalCenter: parent.verticalCenter }
            text: amountRow.caption
            font.pixelSize: Design.SIZE_BODY
            color: Design.B_TEXT_BODY
        }
        UiLabel {
            objectName: amountRow.amount_name
            anchors { right: parent.right; rightMargin: Design.SPACE_XL; verticalCenter: parent.verticalCenter }
            text: amountRow.amount
            font.pixelSize: Design.SIZE_SECTION
            font.bold: true
            color: Design.B_TEXT_CREAM_NUM
            outline_color: Design.B_OUTLINE_DARK
        }
    }

    BoxPanel {
        style_name: "b_panel_frame"
        width: 600
        height: column.implicitHeight + 2 * Design.SPACE_XL
        anchors.centerIn: parent
        MouseArea { anchors.fill: parent }
        Column {
            id: column
            anchors { left: parent.left; right: parent.right; top: parent.top; margins: Design.SPACE_XL }
            spacing: Design.SPACE_MD
            ScreenTitleBar {
                objectName: "TitleBar"
                width: parent.width
                title: root.texts.TITLE
            }
            AmountRow { caption: root.texts.COINS; amount: root.coins_text; amount_name: "CoinsAmount"; icon: UiIcons.url("coin") }
            AmountRow { caption: root.texts.GEMS; amount: root.gems_text; amount_name: "GemsAmount"; icon: UiIcons.url("gem") }
            AmountRow { caption: root.texts.TOMAN; amount: root.toman_text; amount_name: "TomanAmount" }
            AmountRow { caption: root.texts.USD; amount: root.usd_text; amount_name: "UsdAmount" }
        }
    }
}
