import QtQuick
import Torva.Ui
import Torva.Catalog
import Torva.Screens.Lobby

// One seat of the waiting room. Behaviour: LobbyCard.
LobbyCardBase {
    id: root
    implicitWidth: 320
    implicitHeight: 440
    idle_frame_style: "b_card"
    idle_badge_style: "b_info_pill"

    BoxPanel {
        objectName: "Chrome"
        anchors.fill: parent
        style_name: root.frame_style
        // The ready flash brightens the frame for a moment.
        Rectangle {
            anchors.fill: parent
            anchors.margins: 6
            radius: Design.RADIUS_LG
            color: "white"
            opacity: Math.max(0, (root.frame_brightness - 1.0) * 0.5)
        }
    }

    Item {
        objectName: "FilledContent"
        anchors.fill: parent
        visible: root.current_state !== LobbyCardBase.Empty
        AvatarDisplay {
            objectName: "AvatarDisplay"
            width: 200; height: 200
            anchors { top: parent.top; topMargin: 28; horizontalCenter: parent.horizontalCenter }
            config: root.look
            region: AvatarDisplayBase.FullBody
        }
        Column {
            anchors { left: parent.left; right: parent.right; top: parent.top; topMargin: 240; margins: Design.SPACE_LG }
            spacing: Design.SPACE_SM
            UiLabel {
                objectName: "NameLabel"
                width: parent.width
                horizontalAlignment: Text.AlignHCenter
                text: root.display_name
                elide: Text.ElideRight
                font.pixelSize: Design.SIZE_LABEL
                font.bold: true
                outline_color: Design.B_OUTLINE_DARK
            }
            Row {
                anchors.horizontalCenter: parent.horizontalCenter
                spacing: Design.SPACE_SM
                Rectangle {
                    objectName: "LevelBadge"
                    width: 44; height: 44; radius: 22
                    color: Design.B_CRYSTAL_DEEP
                    border.color: Design.B_OUTLINE_LEVEL
                    border.width: 3
                    UiLabel {
                        objectName: "LevelLabel"
                        anchors.centerIn: parent
                        text: root.level_text
                        font.pixelSize: Design.SIZE_HINT
                        font.bold: true
                    }
                }
                UiProgressBar {
                    objectName: "XpBar"
                    width: 160; height: 16
                    anchors.verticalCenter: parent.verticalCenter
                    fill_style: "b_xp_fill_ready"
                    min_value: 0
                    max_value: root.xp_max
                    value: root.xp_value
                }
            }
            UiLabel {
                objectName: "XpCountLabel"
                width: parent.width
                horizontalAlignment: Text.AlignHCenter
                text: root.xp_count_text
                font.pixelSize: Design.SIZE_HINT
                color: Design.B_TEXT_CREAM_XP
            }
            BoxPanel {
                objectName: "ReadyBadge"
                visible: root.badge_visible
                anchors.horizontalCenter: parent.horizontalCenter
                width: 200; height: 56
                style_name: root.badge_style
                opacity: root.badge_opacity
                scale: root.badge_scale
                UiLabel {
                    objectName: "ReadyBadgeLabel"
                    anchors.centerIn: parent
                    text: root.badge_text
                    color: root.badge_font
                    outline_color: root.badge_outline
                    font.pixelSize: Design.SIZE_LABEL
                    font.bold: true
                }
            }
        }
    }

    Item {
        objectName: "EmptyContent"
        anchors.fill: parent
        visible: root.current_state === LobbyCardBase.Empty
        BoxPanel {
            objectName: "PlusFrame"
            width: 200; height: 200
            anchors { top: parent.top; topMargin: 60; horizontalCenter: parent.horizontalCenter }
            style_name: "b_frame_avatar"
            opacity: root.plus_opacity
            Image {
                objectName: "PlusIcon"
                anchors.centerIn: parent
                width: 96; height: 96
                source: UiIcons.url("plus")
                visible: !root.searching
            }
            AvatarDisplay {
                objectName: "SearchAvatar"
                anchors.fill: parent
                anchors.margins: 8
                visible: root.searching
                config: root.search_look
                region: AvatarDisplayBase.FullBody
                scale: root.search_scale
                opacity: root.search_opacity * 0.9
                Rectangle {
                    anchors.fill: parent
                    color: root.search_tint
                    opacity: 0.45
                    radius: Design.RADIUS_MD
                }
            }
        }
        UiLabel {
            objectName: "EmptyLabel"
            anchors { left: parent.left; right: parent.right; top: parent.top; topMargin: 300; margins: Design.SPACE_LG }
            horizontalAlignment: Text.AlignHCenter
            wrapMode: Text.WordWrap
            text: root.empty_label
            font.pixelSize: Design.SIZE_LABEL
            color: Design.B_TEXT_BODY
        }
    }
}
