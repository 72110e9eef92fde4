pragma ComponentBehavior: Bound

import QtQuick
import Torva.Ui
import Torva.Living
import Torva.Match.DiceThrow
import Torva.Catalog
import Torva.Screens.Cosmetics

// The cosmetics screen. Behaviour: CosmeticsController.
CosmeticsScreenBase {
    id: root
    objectName: "CosmeticsScreen"
    anchors.fill: parent


    Keys.onEscapePressed: (event) => { event.accepted = true; root.close() }

    Rectangle {
        anchors.fill: parent
        gradient: Gradient {
            GradientStop { position: 0; color: "#1b2a44" }
            GradientStop { position: 1; color: "#0c1424" }
        }
    }

    // The backdrop's dim, faded in as the screen opens.
    Rectangle {
        objectName: "DimOverlay"
        anchors.fill: parent
        color: "#59000000"
        NumberAnimation on opacity { from: 0; to: 1; duration: 350 }
    }

    ScreenTitleBar {
        id: titleBar
        objectName: "TitleBar"
        anchors { left: parent.left; right: parent.right; top: parent.top }
        title: root.texts.TITLE
        onClose_requested: root.close()
    }

    component KindTab: TabItem {
        id: tab
        onTab_selected: pop.restart()
        SequentialAnimation {
            id: pop
            NumberAnimation { target: tab; property: "scale"; to: 1.12; duration: 120 }
            NumberAnimation { target: tab; property: "scale"; to: 1; duration: 160 }
        }
    }

    Row {
        id: kindTabs
        objectName: "KindTabs"
        anchors { top: titleBar.bottom; horizontalCenter: parent.horizontalCenter }
        spacing: Design.SPACE_SM
        layoutDirection: Qt.RightToLeft
        KindTab { objectName: "DiceTab"; tab_key: "dice"; text: root.texts.TAB_DICE }
        KindTab { objectName: "BeadTab"; tab_key: "bead"; text: root.bead_tab_text }
        KindTab { objectName: "PowerTab"; tab_key: "power"; text: root.texts.TAB_POWER }
        KindTab { objectName: "ArenaTab"; tab_key: "arena"; text: root.texts.TAB_ARENA }
        KindTab { objectName: "AvatarTab"; tab_key: "avatar"; text: root.texts.TAB_AVATAR }
    }

    // The item in focus.
    Item {
        id: preview
        objectName: "PreviewArea"
        anchors { top: kindTabs.bottom; topMargin: Design.SPACE_MD; left: parent.left; right: parent.right; margins: Design.SPACE_LG }
        height: 380

        BoxPanel { anchors.fill: parent; style_name: "b_card" }
        UiLabel {
            objectName: "PreviewName"
            anchors { top: parent.top; topMargin: Design.SPACE_MD; horizontalCenter: parent.horizontalCenter }
            text: root.preview_name
            font.pixelSize: Design.SIZE_SECTION
            font.bold: true
            color: Design.B_TEXT_GOLD
            outline_color: Design.B_OUTLINE_DARK
        }
        UiLabel {
            objectName: "PreviewNote"
            anchors { bottom: parent.bottom; bottomMargin: Design.SPACE_MD; horizontalCenter: parent.horizontalCenter }
            width: parent.width - 2 * Design.SPACE_LG
            horizontalAlignment: Text.AlignHCenter
            wrapMode: Text.WordWrap
            visible: text !== ""
            text: root.preview_note
            font.pixelSize: Design.SIZE_CAPTION
            color: Design.B_TEXT_BODY
        }
        Item {
            objectName: "PreviewHost"
            anchors { fill: parent; topMargin: 56; bottomMargin: 48; leftMargin: Design.SPACE_LG; rightMargin: Design.SPACE_LG }
        }

        Item {
            id: beadPreview
            objectName: "BeadPreview"
            anchors { fill: parent; topMargin: 56; bottomMargin: 24 }
            visible: root.preview_kind === "bead"
            Repeater {
                model: 4
                Item {
                    id: bead
                    required property int index
                    readonly property real slot: beadPreview.width / 4
                    x: index * slot
                    width: slot; height: beadPreview.height
                    PiecePreview {
                        objectName: "BeadPiece" + bead.index
                        anchors.fill: parent
                        seat: ["red", "green", "blue", "yellow"][bead.index]
                        visible: root.bead_pieces && root.preview_kind === "bead"
                    }
                    Rectangle {
                        objectName: "BeadShadow" + bead.index
                        visible: !root.bead_pieces
                        width: 70; height: 18; radius: 9
                        color: "#60000000"
                        anchors { horizontalCenter: parent.horizontalCenter; bottom: parent.bottom; bottomMargin: 30 }
                        scale: 1 - (token.rest_y - token.y) / 120
                    }
                    Image {
                        id: token
                        objectName: "BeadToken" + bead.index
                        readonly property real rest_y: parent.height - height - 36
                        visible: !root.bead_pieces
                        width: 96; height: 96
                        x: (parent.width - width) / 2
                        y: rest_y
                        fillMode: Image.PreserveAspectFit
                        source: root.bead_icons.length > bead.index ? root.bead_icons[bead.index] : ""
                        SequentialAnimation {
                            id: hop
                            loops: Animation.Infinite
                            running: root.preview_kind === "bead" && !root.bead_pieces && token.visible
                            onRunningChanged: if (!running) { token.y = token.rest_y; token.scale = 1 }
                            PauseAnimation { duration: bead.index * 120 }
                            NumberAnimation { target: token; property: "y"; to: token.rest_y - 46; duration: 340; easing.type: Easing.OutSine }
                            NumberAnimation { target: token; property: "y"; to: token.rest_y; duration: 300; easing.type: Easing.InSine }
                            NumberAnimation { target: token; property: "scale"; to: 1.15; duration: 100; easing.type: Easing.OutBack }
                            NumberAnimation { target: token; property: "scale"; to: 1; duration: 140; easing.type: Easing.OutBack }
                            PauseAnimation { duration: 500 - bead.index * 120 }
                        }
                        Connections {
                            target: root
                            function onPreview_serialChanged() { if (hop.running) hop.restart() }
                        }
                    }
                }
            }
        }

        Item {
            objectName: "PowerPreview"
            anchors.fill: parent
            visible: root.preview_kind === "power"
            Image {
                id: powerIcon
                objectName: "PowerIcon"
                anchors.centerIn: parent
                width: 180; height: 180
                fillMode: Image.PreserveAspectFit
                source: root.power_icon
                SequentialAnimation on scale {
                    loops: Animation.Infinite
                    running: root.preview_kind === "power"
                    NumberAnimation { to: 1.1; duration: 400; easing.type: Easing.InOutSine }
                    NumberAnimation { to: 1; duration: 400; easing.type: Easing.InOutSine }
                }
            }
        }

        Item {
            objectName: "ArenaPreview"
            anchors { fill: parent; topMargin: 64; bottomMargin: 56; leftMargin: Design.SPACE_XL; rightMargin: Design.SPACE_XL }
            visible: root.preview_kind === "arena"
            clip: true
            Image {
                id: arenaThumb
                objectName: "ArenaThumb"
                anchors.fill: parent
                fillMode: Image.PreserveAspectCrop
                source: root.arena_thumb
                transformOrigin: Item.Center
                SequentialAnimation {
                    loops: Animation.Infinite
                    running: root.arena_zoom
                    onRunningChanged: if (!running) arenaThumb.scale = 1
                    NumberAnimation { target: arenaThumb; property: "scale"; to: 1.07; duration: 6000; easing.type: Easing.InOutSine }
                    NumberAnimation { target: arenaThumb; property: "scale"; to: 1; duration: 6000; easing.type: Easing.InOutSine }
                }
            }
        }

        // The avatar kind's preview box: the look, the piece wearing it, buy and more.
        Item {
            objectName: "AvatarPreview"
            anchors { fill: parent; topMargin: 56; bottomMargin: 48 }
            visible: root.preview_kind === "avatar"
            AvatarDisplay {
                objectName: "AvatarPortrait"
                anchors { top: parent.top; bottom: parent.bottom; horizontalCenter: parent.horizontalCenter }
                width: height * 0.75
                config: root.avatar_tab.look
            }
            Item {
                objectName: "AvatarPieceHolder"
                anchors { left: parent.left; top: parent.top; bottom: parent.bottom; leftMargin: Design.SPACE_LG }
                width: 160
                visible: root.avatar_tab.piece_shown
                PiecePreview {
                    objectName: "AvatarPiece"
                    anchors.fill: parent
                    seat: "red"
                }
            }
            Column {
                anchors { right: parent.right; rightMargin: Design.SPACE_LG; verticalCenter: parent.verticalCenter }
                spacing: Design.SPACE_SM
                BButton {
                    objectName: "AvatarBuyButton"
                    width: 170; height: 64
                    visible: root.avatar_tab.price > 0
                    disabled: root.avatar_tab.busy
                    text: root.texts.AVATAR_BUY
                    font_size: Design.SIZE_LABEL
                    normal_style: Design.stylebox("b_btn_primary")
                    pressed_style: Design.stylebox("b_btn_primary_pressed")
                    onPressed: root.avatar_tab.buy()
                }
                Row {
                    visible: root.avatar_tab.price > 0
                    spacing: 4
                    anchors.horizontalCenter: parent.horizontalCenter
                    UiLabel {
                        objectName: "AvatarBuyPrice"
                        text: root.avatar_tab.price_text
                        font.pixelSize: Design.SIZE_LABEL
                        font.bold: true
                        color: Design.B_TEXT_GOLD
                        outline_color: Design.B_OUTLINE_DARK
                    }
                    Image {
                        width: 30; height: 30
                        source: UiIcons.url("gem")
                        fillMode: Image.PreserveAspectFit
                    }
                }
                BButton {
                    objectName: "AvatarMoreButton"
                    width: 170; height: 64
                    disabled: root.avatar_tab.busy
                    text: root.texts.AVATAR_MORE
                    font_size: Design.SIZE_CAPTION
                    onPressed: root.open_editor()
                }
            }
        }

        DiceThrow {
            objectName: "PreviewDice"
            anchors.fill: parent
            die_px: 72
            visible: root.preview_kind === "dice"
        }
    }

    // The catalog page: dice, beads and pickups.
    Item {
        objectName: "CatalogHeader"
        id: catalogHeader
        visible: root.active_kind !== "arena"
        anchors { top: preview.bottom; left: parent.left; right: parent.right; margins: Design.SPACE_LG }
        height: 48
        UiLabel {
            objectName: "CatalogHint"
            anchors.centerIn: parent
            text: root.hint
            font.pixelSize: Design.SIZE_CAPTION
            color: Design.B_TEXT_BODY
        }
    }
    Flickable {
        objectName: "GridScroll"
        visible: root.active_kind !== "arena"
        anchors { top: catalogHeader.bottom; left: parent.left; right: parent.right; bottom: parent.bottom; margins: Design.SPACE_LG }
        contentHeight: cosmeticGrid.height
        clip: true
        Grid {
            id: cosmeticGrid
            objectName: "CosmeticGrid"
            width: parent.width
            columns: 4
            spacing: Design.SPACE_SM
            layoutDirection: Qt.RightToLeft
            readonly property real cell: (width - 3 * spacing) / 4
            Repeater {
                model: root.active_kind !== "arena" ? root.cells : null
                CosmeticStoreItem {
                    width: cosmeticGrid.cell
                    screen: root
                }
            }
        }
    }

    // The arena page: the game tabs, the tier chip and the arenas.
    Item {
        id: arenaHeader
        objectName: "ArenaHeader"
        visible: root.active_kind === "arena"
        anchors { top: preview.bottom; topMargin: Design.SPACE_SM; left: parent.left; right: parent.right; margins: Design.SPACE_LG }
        height: 130
        Row {
            id: gameTabs
            anchors { top: parent.top; horizontalCenter: parent.horizontalCenter }
            spacing: Design.SPACE_SM
            layoutDirection: Qt.RightToLeft
            KindTab { objectName: "LudoGameTab"; tab_key: "ludo"; text: root.texts.GAME_LUDO }
            KindTab { objectName: "SnlGameTab"; tab_key: "snakeLadder"; text: root.texts.GAME_SNL }
            KindTab { objectName: "BackgammonGameTab"; tab_key: "backgammon"; text: root.texts.GAME_BACKGAMMON }
        }
        Row {
            objectName: "TierChip"
            anchors { top: gameTabs.bottom; topMargin: Design.SPACE_SM; horizontalCenter: parent.horizontalCenter }
            spacing: Design.SPACE_SM
            layoutDirection: Qt.RightToLeft
            Image {
                objectName: "TierMedal"
                width: 40; height: 40
                visible: source != ""
                source: root.tier_medal
                fillMode: Image.PreserveAspectFit
            }
            UiLabel {
                objectName: "TierLabel"
                anchors.verticalCenter: parent.verticalCenter
                text: root.tier_label
                font.pixelSize: Design.SIZE_LABEL
                color: Design.B_TEXT_BODY
            }
        }
    }
    Flickable {
        objectName: "ArenaScroll"
        visible: root.active_kind === "arena"
        anchors { top: arenaHeader.bottom; left: parent.left; right: parent.right; bottom: parent.bottom; margins: Design.SPACE_LG }
        contentHeight: arenaGrid.height
        clip: true
        Grid {
            id: arenaGrid
            objectName: "ArenaGrid"
            width: parent.width
            columns: 2
            spacing: Design.SPACE_MD
            layoutDirection: Qt.RightToLeft
            readonly property real cell: (width - spacing) / 2
            Repeater {
                model: root.active_kind === "arena" ? root.cells : null
                ArenaCell {
                    width: arenaGrid.cell
                    screen: root
                }
            }
        }
    }

    UiLabel {
        objectName: "LoadingLabel"
        anchors { top: preview.bottom; topMargin: 120; horizontalCenter: parent.horizontalCenter }
        visible: root.loading
        text: root.texts.LOADING
        font.pixelSize: Design.SIZE_BODY
        color: Design.B_TEXT_BODY
    }

}
