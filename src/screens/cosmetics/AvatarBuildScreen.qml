pragma ComponentBehavior: Bound

import QtQuick
import Torva.Ui
import Torva.Catalog
import Torva.Living
import Torva.Screens.Cosmetics

// The avatar editor. Behaviour: AvatarBuildController.
AvatarBuildScreenBase {
    id: root
    objectName: "AvatarBuildScreen"
    anchors.fill: parent

    Keys.onEscapePressed: (event) => { event.accepted = true; root.close() }

    Rectangle {
        anchors.fill: parent
        gradient: Gradient {
            GradientStop { position: 0; color: "#1b2a44" }
            GradientStop { position: 1; color: "#0c1424" }
        }
    }

    ScreenTitleBar {
        id: titleBar
        objectName: "TitleBar"
        anchors { left: parent.left; right: parent.right; top: parent.top }
        title: root.texts.TITLE
        onClose_requested: root.close()
    }

    // The three views of the look, and the piece wearing it.
    Row {
        id: views
        objectName: "Views"
        anchors { top: titleBar.bottom; topMargin: Design.SPACE_SM; horizontalCenter: parent.horizontalCenter }
        spacing: Design.SPACE_LG
        layoutDirection: Qt.RightToLeft
        AvatarDisplay {
            objectName: "PreviewFull"
            width: 180; height: 240
            config: root.look
        }
        Column {
            spacing: Design.SPACE_SM
            anchors.verticalCenter: parent.verticalCenter
            AvatarDisplay {
                objectName: "PreviewSquare"
                width: 110; height: 110
                region: AvatarDisplayBase.Head
                config: root.look
            }
            AvatarDisplay {
                objectName: "PreviewCircle"
                width: 110; height: 110
                region: AvatarDisplayBase.Head
                shape: AvatarDisplayBase.Circle
                config: root.look
            }
        }
        Item {
            objectName: "PieceCol"
            width: 140; height: 240
            visible: root.piece_shown
            PiecePreview {
                objectName: "PreviewPiece"
                anchors.fill: parent
                seat: "red"
            }
        }
    }

    UiLabel {
        id: charName
        objectName: "CharNameLabel"
        anchors { top: views.bottom; topMargin: Design.SPACE_SM; horizontalCenter: parent.horizontalCenter }
        text: root.char_name
        font.pixelSize: Design.SIZE_SECTION
        font.bold: true
        color: Design.B_TEXT_GOLD
        outline_color: Design.B_OUTLINE_DARK
    }

    Row {
        id: exprRow
        objectName: "ExprRow"
        anchors { top: charName.bottom; topMargin: Design.SPACE_SM; horizontalCenter: parent.horizontalCenter }
        spacing: Design.SPACE_SM
        layoutDirection: Qt.RightToLeft
        Repeater {
            model: root.expressions
            BButton {
                id: exprButton
                required property string key
                required property string name
                required property bool pressed
                objectName: "Expr_" + key
                height: 60
                text: name
                font_size: Design.SIZE_LABEL
                normal_style: Design.stylebox(exprButton.pressed ? "b_tab_selected" : "b_tab")
                onPressed: root.choose_expression(exprButton.key)
            }
        }
    }

    Row {
        id: tierRow
        anchors { top: exprRow.bottom; topMargin: Design.SPACE_MD; horizontalCenter: parent.horizontalCenter }
        spacing: Design.SPACE_SM
        layoutDirection: Qt.RightToLeft
        Repeater {
            model: root.tiles
            Item {
                id: tile
                required property string tier
                required property string look
                required property string title
                required property string badge
                required property color badge_color
                required property bool is_price
                required property bool locked
                required property bool selected
                required property bool shown
                objectName: tier === "normal" ? "NormalTile" : (tier === "vip" ? "VipTile" : "PremiumTile")
                visible: shown
                width: 200; height: 250
                BoxPanel { anchors.fill: parent; style_name: tile.locked ? "b_card_locked" : "b_card" }
                AvatarDisplay {
                    objectName: "TileAvatar"
                    anchors { top: parent.top; topMargin: Design.SPACE_SM; horizontalCenter: parent.horizontalCenter }
                    width: 150; height: 150
                    region: AvatarDisplayBase.Head
                    config: tile.look
                    opacity: tile.locked ? 0.72 : 1
                }
                UiLabel {
                    objectName: "TileTitle"
                    anchors { top: parent.top; topMargin: 164; horizontalCenter: parent.horizontalCenter }
                    text: tile.title
                    font.pixelSize: Design.SIZE_LABEL
                    font.bold: true
                    outline_color: Design.B_OUTLINE_DARK
                }
                Row {
                    anchors { bottom: parent.bottom; bottomMargin: Design.SPACE_SM; horizontalCenter: parent.horizontalCenter }
                    spacing: 4
                    UiLabel {
                        objectName: "TileBadge"
                        text: tile.badge
                        color: tile.badge_color
                        font.pixelSize: Design.SIZE_CAPTION
                        font.bold: true
                    }
                    Image {
                        objectName: "TileGem"
                        visible: tile.is_price
                        width: 26; height: 26
                        source: UiIcons.url("gem")
                    }
                }
                Image {
                    objectName: "TileLock"
                    visible: tile.locked
                    anchors { top: parent.top; left: parent.left; margins: Design.SPACE_SM }
                    width: 32; height: 32
                    source: UiIcons.url("lock")
                }
                Rectangle {
                    objectName: "TileBorder"
                    anchors.fill: parent
                    radius: 14
                    color: "transparent"
                    border.width: 4
                    border.color: Design.B_TEXT_GOLD
                    visible: tile.selected
                }
                MouseArea { anchors.fill: parent; onClicked: root.choose_tier(tile.tier) }
            }
        }
    }

    Row {
        id: actions
        anchors { top: tierRow.bottom; topMargin: Design.SPACE_MD; horizontalCenter: parent.horizontalCenter }
        spacing: Design.SPACE_LG
        layoutDirection: Qt.RightToLeft
        Row {
            objectName: "BuyRow"
            visible: root.buy_shown
            opacity: root.buy_pending ? 0.5 : 1
            spacing: Design.SPACE_SM
            BButton {
                objectName: "BuyButton"
                width: 150; height: 64
                disabled: root.buy_pending
                text: root.texts.BUY
                font_size: Design.SIZE_LABEL
                normal_style: Design.stylebox("b_btn_primary")
                pressed_style: Design.stylebox("b_btn_primary_pressed")
                onPressed: root.buy()
            }
            UiLabel {
                objectName: "BuyPrice"
                anchors.verticalCenter: parent.verticalCenter
                text: root.buy_price
                color: Design.B_TEXT_CREAM_NUM
                font.pixelSize: Design.SIZE_LABEL
                font.bold: true
            }
            Image {
                anchors.verticalCenter: parent.verticalCenter
                width: 28; height: 28
                source: UiIcons.url("gem")
            }
        }
        BButton {
            objectName: "SaveButton"
            width: 200; height: 64
            disabled: !root.save_enabled
            text: root.texts.SAVE
            font_size: Design.SIZE_LABEL
            onPressed: root.save()
        }
    }

    Flickable {
        objectName: "CharScroll"
        anchors { top: actions.bottom; topMargin: Design.SPACE_MD; left: parent.left; right: parent.right; bottom: parent.bottom; margins: Design.SPACE_LG }
        contentHeight: charGrid.height
        clip: true
        Grid {
            id: charGrid
            objectName: "CharGrid"
            width: parent.width
            columns: 4
            spacing: Design.SPACE_SM
            layoutDirection: Qt.RightToLeft
            readonly property real cell: (width - 3 * spacing) / 4
            Repeater {
                model: root.characters
                Item {
                    id: cell
                    required property string key
                    required property string name
                    required property string look
                    required property bool badge_shown
                    required property string badge_text
                    required property bool badge_owned
                    required property bool gem_shown
                    required property bool selected
                    objectName: "AvatarGridCell"
                    width: charGrid.cell; height: charGrid.cell * 1.25
                    BoxPanel { anchors.fill: parent; style_name: "b_card" }
                    AvatarDisplay {
                        objectName: "CellAvatar"
                        anchors { top: parent.top; topMargin: Design.SPACE_SM; horizontalCenter: parent.horizontalCenter }
                        width: parent.width * 0.7; height: width
                        region: AvatarDisplayBase.Head
                        config: cell.look
                    }
                    UiLabel {
                        objectName: "CellName"
                        anchors { bottom: parent.bottom; bottomMargin: 36; horizontalCenter: parent.horizontalCenter }
                        text: cell.name
                        font.pixelSize: Design.SIZE_CAPTION
                        font.bold: true
                        outline_color: Design.B_OUTLINE_DARK
                    }
                    Row {
                        anchors { bottom: parent.bottom; bottomMargin: Design.SPACE_SM; horizontalCenter: parent.horizontalCenter }
                        spacing: 4
                        UiLabel {
                            objectName: "CellBadge"
                            visible: cell.badge_shown
                            text: cell.badge_text
                            color: cell.badge_owned ? Design.B_CRYSTAL : Design.B_TEXT_CREAM_NUM
                            font.pixelSize: Design.SIZE_CAPTION
                            font.bold: true
                        }
                        Image {
                            objectName: "CellGem"
                            visible: cell.gem_shown
                            width: 24; height: 24
                            source: UiIcons.url("gem")
                        }
                    }
                    Rectangle {
                        objectName: "CellBorder"
                        anchors.fill: parent
                        radius: 14
                        color: "transparent"
                        border.width: 4
                        border.color: Design.B_TEXT_GOLD
                        visible: cell.selected
                    }
                    MouseArea { anchors.fill: parent; onClicked: root.choose_character(cell.key) }
                }
            }
        }
    }
}
