import QtQuick
import Torva.Ui
import Torva.Screens.Progression

// Coins, gems, level and XP of the achievements screen and the rewards inbox; the close
// button goes in as a child.
Item {
    id: bar
    required property ProgressHeader header
    height: 120
    Row {
        anchors { left: parent.left; verticalCenter: parent.verticalCenter }
        spacing: Design.SPACE_LG
        Row {
            spacing: Design.SPACE_XS
            scale: bar.header.coin_scale
            Image { source: UiIcons.url("coin"); width: 44; height: 44 }
            UiLabel { objectName: "CoinLabel"; text: bar.header.coin_text; font.pixelSize: Design.SIZE_BODY; color: Design.B_TEXT_CREAM_NUM }
        }
        Row {
            spacing: Design.SPACE_XS
            scale: bar.header.gem_scale
            Image { source: UiIcons.url("gem"); width: 44; height: 44 }
            UiLabel { objectName: "GemLabel"; text: bar.header.gem_text; font.pixelSize: Design.SIZE_BODY; color: Design.B_TEXT_CREAM_NUM }
        }
        Item {
            objectName: "LevelBadge"
            width: 64; height: 64
            scale: bar.header.badge_scale
            Image { anchors.fill: parent; source: UiIcons.url("star") }
            UiLabel { objectName: "LevelLabel"; anchors.centerIn: parent; text: String(bar.header.level); font.pixelSize: Design.SIZE_LABEL; color: Design.TEXT_PRIMARY }
        }
        Column {
            spacing: 2
            UiProgressBar { objectName: "XPBar"; width: 220; height: 18; max_value: bar.header.required_xp; value: bar.header.shown_xp }
            UiLabel { objectName: "XPLabel"; text: bar.header.xp_text; font.pixelSize: Design.SIZE_LABEL; color: Design.B_TEXT_CREAM_XP }
        }
    }
}
