pragma ComponentBehavior: Bound

import QtQuick
import Torva.Ui
import Torva.Catalog
import Torva.Living
import Torva.Screens.Shop

// The avatar showroom. Behaviour: AvatarShowroomController.
AvatarShowroomScreenBase {
    id: root
    objectName: "AvatarShowroomScreen"
    anchors.fill: parent

    Keys.onEscapePressed: (event) => { event.accepted = true; root.handle_back() }

    Rectangle {
        anchors.fill: parent
        gradient: Gradient {
            GradientStop { position: 0; color: "#241845" }
            GradientStop { position: 1; color: "#120c24" }
        }
    }

    Item {
        id: header
        anchors { left: parent.left; right: parent.right; top: parent.top; margins: Design.SPACE_LG }
        height: 180
        BButton {
            id: backButton
            objectName: "BackButton"
            anchors { left: parent.left; top: parent.top }
            height: 80
            text: root.texts.BACK
            font_size: Design.SIZE_LABEL
            onPressed: root.back()
        }
        UiLabel {
            objectName: "TitleLabel"
            anchors { horizontalCenter: parent.horizontalCenter; verticalCenter: backButton.verticalCenter }
            text: root.title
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
            onPressed: root.close()
        }
        Row {
            anchors { left: parent.left; bottom: parent.bottom }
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
                onReady: currency = "gem"
                show_add: false
                text: root.gems_text
            }
        }
    }

    Row {
        id: faceRow
        anchors { top: header.bottom; topMargin: Design.SPACE_MD; horizontalCenter: parent.horizontalCenter }
        spacing: Design.SPACE_SM
        layoutDirection: Qt.RightToLeft
        Repeater {
            model: root.faces
            BButton {
                id: faceButton
                required property string key
                required property string name
                required property bool pressed
                objectName: "Face_" + key
                height: 64
                text: name
                font_size: Design.SIZE_LABEL
                normal_style: Design.stylebox(faceButton.pressed ? "b_tab_selected" : "b_tab")
                onPressed: root.choose_face(faceButton.key)
            }
        }
    }

    Row {
        anchors { top: faceRow.bottom; topMargin: Design.SPACE_LG; horizontalCenter: parent.horizontalCenter }
        spacing: Design.SPACE_LG
        layoutDirection: Qt.RightToLeft
        Repeater {
            model: root.cards
            Item {
                id: card
                required property string tier
                required property string look
                required property string title
                required property string status
                required property string action
                required property bool can_act
                required property bool gem
                required property bool worn
                required property bool shown
                objectName: "Tier_" + tier
                width: (root.width - 4 * Design.SPACE_LG) / 3
                height: 560
                visible: shown
                BoxPanel { anchors.fill: parent; style_name: card.worn ? "b_card_selected" : "b_card" }
                UiLabel {
                    objectName: "TierTitle"
                    anchors { top: parent.top; topMargin: Design.SPACE_MD; horizontalCenter: parent.horizontalCenter }
                    text: card.title
                    font.pixelSize: Design.SIZE_SECTION
                    font.bold: true
                    color: Design.B_TEXT_GOLD
                    outline_color: Design.B_OUTLINE_DARK
                }
                AvatarDisplay {
                    objectName: "Portrait"
                    anchors { top: parent.top; topMargin: 64; horizontalCenter: parent.horizontalCenter }
                    width: parent.width - 2 * Design.SPACE_MD; height: 240
                    config: card.look
                }
                PiecePreview {
                    objectName: "Piece"
                    anchors { top: parent.top; topMargin: 310; horizontalCenter: parent.horizontalCenter }
                    width: 110; height: 110
                    seat: "red"
                    visible: root.piece_on
                }
                UiLabel {
                    objectName: "Status"
                    anchors { bottom: actionButton.top; bottomMargin: Design.SPACE_SM; horizontalCenter: parent.horizontalCenter }
                    width: parent.width - 2 * Design.SPACE_SM
                    horizontalAlignment: Text.AlignHCenter
                    wrapMode: Text.WordWrap
                    text: card.status
                    font.pixelSize: Design.SIZE_CAPTION
                    color: Design.B_TEXT_BODY
                }
                BButton {
                    id: actionButton
                    objectName: "Action"
                    anchors { bottom: parent.bottom; bottomMargin: Design.SPACE_MD; horizontalCenter: parent.horizontalCenter }
                    width: parent.width - 2 * Design.SPACE_MD; height: 64
                    visible: card.action !== ""
                    text: card.action
                    icon: card.gem ? UiIcons.url("gem") : ""
                    disabled: !card.can_act
                    font_size: Design.SIZE_CAPTION
                    normal_style: Design.stylebox("b_btn_primary")
                    pressed_style: Design.stylebox("b_btn_primary_pressed")
                    onPressed: root.act(card.tier)
                }
            }
        }
    }
}
