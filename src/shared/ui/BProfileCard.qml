import QtQuick
import Torva.Ui

BProfileCardBase {
    id: root
    implicitWidth: 640
    implicitHeight: 200
    BoxPanel { anchors.fill: parent; style_name: "b_panel_card" }

    Item {
        id: avatar
        width: 136; height: 136
        anchors { verticalCenter: parent.verticalCenter; right: parent.right; rightMargin: 28 }
        Image { anchors.fill: parent; anchors.margins: 10; source: UiIcons.url("user") }
        BoxPanel { objectName: "AvatarFrame"; anchors.fill: parent; style_name: "b_frame_avatar"; visible: !root.has_league_frame }
        Image { objectName: "LeagueFrame"; anchors.fill: parent; anchors.margins: -10; source: root.league_frame; visible: root.has_league_frame }
        Rectangle {
            width: 48; height: 48; radius: 24
            anchors { bottom: parent.bottom; left: parent.left; bottomMargin: -6; leftMargin: -6 }
            color: Design.B_CRYSTAL_DEEP
            border.color: Design.B_OUTLINE_LEVEL; border.width: 3
            UiLabel { objectName: "LevelLabel"; anchors.centerIn: parent; text: root.level_text; font.pixelSize: Design.SIZE_CAPTION; font.bold: true; outline_color: Design.B_OUTLINE_LEVEL }
        }
    }
    Column {
        anchors { right: avatar.left; rightMargin: 24; left: parent.left; leftMargin: 28; verticalCenter: parent.verticalCenter }
        spacing: 6
        UiLabel { objectName: "UsernameLabel"; width: parent.width; text: root.player_name; font.pixelSize: Design.SIZE_BODY; font.bold: true; elide: Text.ElideRight; outline_color: Design.B_OUTLINE_DARK }
        Row {
            spacing: Design.SPACE_SM
            UiProgressBar { objectName: "XPBar"; width: 260; height: 18; fill_style: "b_xp_fill_ready"; anchors.verticalCenter: parent.verticalCenter }
            UiLabel { objectName: "XPLabel"; text: root.xp_text; font.pixelSize: Design.SIZE_HINT; color: Design.B_TEXT_CREAM_XP; outline_color: Design.B_OUTLINE_XP; anchors.verticalCenter: parent.verticalCenter }
        }
        Row {
            spacing: Design.SPACE_SM
            Image { objectName: "MedalIcon"; width: 40; height: 40; source: root.medal; visible: String(root.medal) !== ""; anchors.verticalCenter: parent.verticalCenter }
            UiLabel { objectName: "TierLabel"; text: root.tier_text; font.pixelSize: Design.SIZE_CAPTION; color: Design.GOLD_TEXT; anchors.verticalCenter: parent.verticalCenter }
            Image { width: 32; height: 32; source: UiIcons.url("cup"); anchors.verticalCenter: parent.verticalCenter }
            UiLabel { objectName: "CupsValue"; text: root.cups_text; font.pixelSize: Design.SIZE_CAPTION; color: Design.B_TEXT_CREAM_NUM; anchors.verticalCenter: parent.verticalCenter }
        }
        UiLabel { objectName: "GameNameLabel"; text: root.game_name; font.pixelSize: Design.SIZE_HINT; color: Design.TEXT_MUTED }
    }
}
