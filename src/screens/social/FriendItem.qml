import QtQuick
import Torva.Ui
import Torva.Screens.Social

// One friend or search hit. Behaviour: FriendItem; the record comes from the list's model.
FriendItemBase {
    id: root
    implicitHeight: 128
    property var texts: ({})

    BoxPanel {
        anchors.fill: parent
        style_name: "b_row"
    }
    LeagueAvatar {
        id: head
        width: 104; height: 104
        anchors { left: parent.left; leftMargin: Design.SPACE_MD; verticalCenter: parent.verticalCenter }
        avatar: root.avatar
        tier: root.frame_tier
        sub: root.frame_sub
    }
    Column {
        anchors { left: head.right; leftMargin: Design.SPACE_MD; right: actions.left; rightMargin: Design.SPACE_MD; verticalCenter: parent.verticalCenter }
        spacing: Design.SPACE_XS
        Row {
            width: parent.width
            spacing: Design.SPACE_SM
            UiLabel {
                objectName: "UsernameLabel"
                width: Math.min(implicitWidth, parent.width - presence.width - Design.SPACE_SM)
                text: root.username_text
                elide: Text.ElideRight
                font.pixelSize: Design.SIZE_BODY
                font.bold: true
                color: Design.TEXT_PRIMARY
            }
            UiLabel {
                id: presence
                objectName: "PresenceLabel"
                visible: root.presence_visible
                text: root.presence_text
                font.pixelSize: Design.SIZE_CAPTION
                color: root.presence_color
                anchors.verticalCenter: parent.verticalCenter
            }
        }
        Row {
            objectName: "SubRow"
            width: parent.width
            visible: root.sub_row_visible
            spacing: Design.SPACE_SM
            UiLabel {
                objectName: "FullNameLabel"
                visible: root.full_name_visible
                width: Math.min(implicitWidth, parent.width / 2)
                text: root.full_name_text
                elide: Text.ElideRight
                font.pixelSize: Design.SIZE_CAPTION
                color: Design.B_TEXT_BODY
            }
            Image {
                objectName: "LeagueMedal"
                visible: root.league_visible
                width: 32; height: 32
                source: root.league_medal
            }
            UiLabel {
                objectName: "LeagueLabel"
                visible: root.league_visible
                text: root.league_text
                elide: Text.ElideRight
                font.pixelSize: Design.SIZE_CAPTION
                color: Design.GOLD_TEXT
            }
        }
    }
    Row {
        id: actions
        anchors { right: parent.right; rightMargin: Design.SPACE_MD; verticalCenter: parent.verticalCenter }
        spacing: Design.SPACE_SM
        BButton {
            objectName: "InviteButton"
            visible: root.invite_visible
            text: root.texts.INVITE ?? ""
            onPressed: root.press_invite()
        }
        BButton {
            objectName: "AddButton"
            visible: root.add_visible
            disabled: !root.add_enabled
            icon: UiIcons.url("plus")
            text: root.texts.ADD ?? ""
            onPressed: root.press_add()
        }
        UiLabel {
            objectName: "FriendBadge"
            visible: root.badge_visible
            text: root.texts.FRIEND_BADGE ?? ""
            font.pixelSize: Design.SIZE_CAPTION
            color: Design.B_CRYSTAL
            anchors.verticalCenter: parent.verticalCenter
        }
    }
}
