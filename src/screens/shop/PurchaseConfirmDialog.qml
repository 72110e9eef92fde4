pragma ComponentBehavior: Bound

import QtQuick
import Torva.Ui
import Torva.Catalog
import Torva.Living
import Torva.Screens.Shop

// The purchase confirm dialog over its opener's screen. Behaviour: PurchaseConfirmDialog.
PurchaseConfirmDialogBase {
    id: root
    objectName: "PurchaseConfirmDialog"
    anchors.fill: parent

    // Nothing under the dialog takes a touch while it is up.
    Rectangle {
        anchors.fill: parent
        color: Design.SCRIM
        MouseArea { anchors.fill: parent }
    }

    BoxPanel {
        objectName: "Frame"
        style_name: "b_panel_frame"
        width: 640
        height: column.implicitHeight + 2 * Design.SPACE_XL
        anchors.centerIn: parent

        Column {
            id: column
            anchors { left: parent.left; right: parent.right; top: parent.top; margins: Design.SPACE_XL }
            spacing: Design.SPACE_MD

            // What is bought: its picture, or the avatar (and its piece with living boards).
            Item {
                width: parent.width
                height: 150
                Image {
                    objectName: "ProductIcon"
                    anchors.centerIn: parent
                    width: 140; height: 140
                    fillMode: Image.PreserveAspectFit
                    visible: root.avatar_look === ""
                    source: root.icon
                }
                AvatarDisplay {
                    objectName: "ProductAvatar"
                    anchors { verticalCenter: parent.verticalCenter; horizontalCenter: parent.horizontalCenter; horizontalCenterOffset: root.piece_shown ? 90 : 0 }
                    width: 150; height: 150
                    visible: root.avatar_look !== ""
                    config: root.avatar_look
                }
                Item {
                    objectName: "PieceHolder"
                    anchors { verticalCenter: parent.verticalCenter; horizontalCenter: parent.horizontalCenter; horizontalCenterOffset: -90 }
                    width: 130; height: 150
                    visible: root.piece_shown
                    PiecePreview {
                        objectName: "ProductPiece"
                        anchors.fill: parent
                    }
                }
            }
            UiLabel {
                objectName: "QuantityLabel"
                width: parent.width
                visible: root.quantity_label !== ""
                horizontalAlignment: Text.AlignHCenter
                text: root.quantity_label
                font.pixelSize: Design.SIZE_SECTION
                font.bold: true
                color: Design.B_TEXT_GOLD
                outline_color: Design.B_OUTLINE_DARK
            }
            UiLabel {
                objectName: "TitleLabel"
                width: parent.width
                horizontalAlignment: Text.AlignHCenter
                wrapMode: Text.WordWrap
                text: root.title
                font.pixelSize: Design.SIZE_SECTION
                font.bold: true
                outline_color: Design.B_OUTLINE_DARK
            }
            UiLabel {
                objectName: "DescriptionLabel"
                width: parent.width
                visible: root.description !== ""
                horizontalAlignment: Text.AlignHCenter
                wrapMode: Text.WordWrap
                text: root.description
                font.pixelSize: Design.SIZE_LABEL
                color: Design.B_TEXT_BODY
            }

            // A bundle's contents and what they are worth.
            Column {
                objectName: "BundleContents"
                width: parent.width
                visible: root.contents_shown
                spacing: Design.SPACE_SM
                UiLabel {
                    width: parent.width
                    text: root.texts.CONTENTS
                    font.pixelSize: Design.SIZE_LABEL
                    font.bold: true
                    color: Design.B_TEXT_GOLD
                }
                Flickable {
                    id: rowsScroll
                    objectName: "RowsScroll"
                    width: parent.width
                    height: Math.min(rowsBox.implicitHeight, root.rows_max_height)
                    contentWidth: width
                    contentHeight: rowsBox.implicitHeight
                    clip: true
                    Column {
                        id: rowsBox
                        objectName: "RowsBox"
                        width: rowsScroll.width
                        Repeater {
                            model: root.rows
                            BundleBreakdownRow { width: rowsBox.width }
                        }
                    }
                }
                Item {
                    width: parent.width
                    height: 44
                    UiLabel { anchors { left: parent.left; verticalCenter: parent.verticalCenter } text: root.texts.TOTAL; color: Design.B_TEXT_BODY }
                    UiLabel {
                        objectName: "TotalValue"
                        anchors { right: parent.right; verticalCenter: parent.verticalCenter }
                        text: root.total_text
                        font.bold: true
                        color: Design.B_TEXT_CREAM_NUM
                    }
                }
                Item {
                    objectName: "PriceLine"
                    width: parent.width
                    height: 44
                    visible: root.price_line_shown
                    UiLabel { anchors { left: parent.left; verticalCenter: parent.verticalCenter } text: root.texts.PRICE; color: Design.B_TEXT_BODY }
                    UiLabel {
                        objectName: "PriceLineValue"
                        anchors { right: parent.right; verticalCenter: parent.verticalCenter }
                        text: root.price_line_text
                        font.bold: true
                        color: Design.B_TEXT_CREAM_NUM
                    }
                }
                Rectangle {
                    objectName: "SavingsHolder"
                    anchors.horizontalCenter: parent.horizontalCenter
                    visible: root.savings_text !== ""
                    width: savingsLabel.implicitWidth + 32; height: 44
                    radius: 22
                    color: Design.SUCCESS
                    UiLabel {
                        id: savingsLabel
                        objectName: "SavingsLabel"
                        anchors.centerIn: parent
                        text: root.savings_text
                        font.bold: true
                    }
                }
            }

            PurchasePreview {
                width: parent.width
                height: 300
                visible: root.preview_shown
            }

            // The price, and the balance of its currency now and after.
            Item {
                width: parent.width
                height: 56
                BoxPanel {
                    anchors.centerIn: parent
                    width: priceRow.implicitWidth + 40; height: 56
                    style_name: "b_plaque"
                    Row {
                        id: priceRow
                        anchors.centerIn: parent
                        spacing: Design.SPACE_SM
                        Image {
                            objectName: "PriceIcon"
                            width: 40; height: 40
                            anchors.verticalCenter: parent.verticalCenter
                            source: root.price_icon
                            visible: String(root.price_icon) !== ""
                        }
                        UiLabel {
                            objectName: "PriceAmount"
                            anchors.verticalCenter: parent.verticalCenter
                            text: root.price_digits
                            font.pixelSize: Design.SIZE_SECTION
                            font.bold: true
                            color: Design.B_TEXT_CREAM_NUM
                            outline_color: Design.B_OUTLINE_DARK
                        }
                        UiLabel {
                            objectName: "PriceUnit"
                            anchors.verticalCenter: parent.verticalCenter
                            text: root.price_unit
                            visible: text !== ""
                            color: Design.B_TEXT_CREAM_NUM
                        }
                    }
                }
            }
            UiLabel {
                objectName: "BalanceCurrentLabel"
                width: parent.width
                visible: root.balances_shown
                horizontalAlignment: Text.AlignHCenter
                text: root.balance_current_text
                color: Design.B_TEXT_BODY
            }
            UiLabel {
                objectName: "BalanceAfterLabel"
                width: parent.width
                visible: root.balances_shown
                horizontalAlignment: Text.AlignHCenter
                text: root.balance_after_text
                font.bold: true
                color: root.after_tint
            }
            Row {
                anchors.horizontalCenter: parent.horizontalCenter
                spacing: Design.SPACE_LG
                BButton {
                    objectName: "BuyButton"
                    width: 260
                    text: root.buy_text
                    disabled: !root.affordable
                    normal_style: Design.stylebox("b_btn_primary")
                    pressed_style: Design.stylebox("b_btn_primary_pressed")
                    disabled_style: Design.stylebox("b_btn_primary_disabled")
                    onPressed: root.confirm_pressed()
                }
                BButton {
                    objectName: "CancelButton"
                    width: 220
                    text: root.texts.CANCEL
                    onPressed: root.cancel_pressed()
                }
            }
        }
    }
}
