pragma ComponentBehavior: Bound

import QtQuick
import Torva.Ui
import Torva.Screens
import Torva.Screens.Shop

// The shop. Behaviour: ShopController.
ShopScreenBase {
    id: root
    objectName: "ShopScreen"
    anchors.fill: parent

    Rectangle {
        anchors.fill: parent
        gradient: Gradient {
            GradientStop { position: 0; color: "#241845" }
            GradientStop { position: 1; color: "#120c24" }
        }
    }

    Item {
        id: header
        objectName: "Header"
        anchors { left: parent.left; right: parent.right; top: parent.top; margins: Design.SPACE_LG }
        height: 200

        // The reading start (right) holds the way back, the far end the close control.
        BButton {
            id: back
            objectName: "BackButton"
            anchors { left: parent.left; top: parent.top }
            height: 80
            text: root.texts.BACK
            font_size: Design.SIZE_LABEL
            onPressed: root.leave()
        }
        UiLabel {
            objectName: "TitleLabel"
            anchors { horizontalCenter: parent.horizontalCenter; verticalCenter: back.verticalCenter }
            text: root.texts.TITLE
            font.pixelSize: Design.SIZE_TITLE
            font.bold: true
            color: Design.GOLD_TEXT
            outline_color: Design.B_OUTLINE_DARK
        }
        BButton {
            objectName: "CloseButton"
            anchors { right: parent.right; top: parent.top }
            width: 80; height: 80
            icon: UiIcons.url("close")
            normal_style: Design.stylebox("b_btn_square")
            pressed_style: Design.stylebox("b_btn_square_pressed")
            onPressed: root.leave()
        }
        Row {
            anchors { left: parent.left; right: parent.right; bottom: parent.bottom }
            spacing: Design.SPACE_MD
            BCurrencyPill {
                objectName: "CoinGroup"
                width: 220
                currency: "coin"
                show_add: false
                text: root.coins_text
            }
            BCurrencyPill {
                objectName: "GemGroup"
                width: 200
                // The pill shows the currency assigned once it is on screen.
                onReady: currency = "gem"
                show_add: false
                text: root.gems_text
            }
            BButton {
                objectName: "WalletButton"
                height: 64
                text: root.texts.WALLET
                font_size: Design.SIZE_LABEL
                normal_style: Design.stylebox("b_btn_primary")
                pressed_style: Design.stylebox("b_btn_primary_pressed")
                onPressed: root.open_wallet()
            }
        }
    }

    TabbedListPanel {
        id: tabs
        objectName: "TabbedPanel"
        anchors { left: parent.left; right: parent.right; top: header.bottom; bottom: parent.bottom; margins: Design.SPACE_MD }
        tabs_rtl: true

        // The cards, in the panel's scrolling list; one kind a render.
        Grid {
            id: grid
            objectName: "CardGrid"
            parent: tabs.list_content
            width: parent ? parent.width : 0
            columns: root.columns
            spacing: Design.SPACE_SM
            visible: root.view === ScreenBase.Ready
            readonly property real cell_width: (width - (columns - 1) * spacing) / Math.max(1, columns)

            Repeater {
                model: root.card_kind === "item" ? root.cards : null
                ShopItemCard {
                    id: itemCard
                    required property int index
                    width: grid.cell_width
                    Component.onCompleted: root.card_ready(itemCard, itemCard.index)
                }
            }
            Repeater {
                model: root.card_kind === "avatar" ? root.cards : null
                AvatarShopCard {
                    id: avatarCard
                    required property int index
                    width: grid.cell_width
                    Component.onCompleted: root.card_ready(avatarCard, avatarCard.index)
                }
            }
            Repeater {
                model: root.card_kind === "bundle" ? root.cards : null
                BundleShopCard {
                    id: bundleCard
                    required property int index
                    width: grid.cell_width
                    Component.onCompleted: root.card_ready(bundleCard, bundleCard.index)
                }
            }
        }
    }

    // Loading, an empty store and a failed load, over the list.
    Item {
        anchors { left: tabs.left; right: tabs.right; top: tabs.top; bottom: tabs.bottom; topMargin: 110; margins: Design.SPACE_LG }
        UiLabel {
            objectName: "LoadingLabel"
            visible: root.view === ScreenBase.Loading
            width: parent.width
            horizontalAlignment: Text.AlignHCenter
            text: root.texts.LOADING
            color: Design.B_TEXT_BODY
            font.pixelSize: Design.SIZE_BODY
        }
        ScreenStateView {
            anchors { fill: parent; topMargin: root.view === ScreenBase.Loading ? 56 : 0 }
            screen: root
        }
    }
}
