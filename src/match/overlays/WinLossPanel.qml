import QtQuick
import Torva.Ui
import Torva.Catalog
import Torva.Match.Overlays

// The result panel. Behaviour: WinLossPanel.
WinLossPanelBase {
    id: root
    objectName: "WinLoss"
    anchors.fill: parent
    visible: false

    Rectangle { anchors.fill: parent; color: Design.SCRIM; opacity: root.bg_alpha }

    component RewardChip: BoxPanel {
        id: chip
        property url icon
        property string caption
        property string value_name
        property string value_text
        property color value_color
        style_name: "b_info_pill"
        width: 120; height: 132
        Column {
            anchors.centerIn: parent
            spacing: 2
            Image {
                anchors.horizontalCenter: parent.horizontalCenter
                width: 40; height: 40
                source: chip.icon
                fillMode: Image.PreserveAspectFit
                smooth: true
            }
            UiLabel {
                objectName: chip.value_name
                anchors.horizontalCenter: parent.horizontalCenter
                text: chip.value_text
                color: chip.value_color
                font.pixelSize: Design.SIZE_LABEL
                font.bold: true
            }
            UiLabel {
                anchors.horizontalCenter: parent.horizontalCenter
                text: chip.caption
                color: Design.TEXT_MUTED
                font.pixelSize: Design.SIZE_HINT
            }
        }
    }

    Item {
        objectName: "Reveal"
        id: reveal
        anchors.fill: parent

        Rectangle {
            objectName: "Rays"
            anchors.centerIn: parent
            width: 700; height: 700
            radius: 350
            visible: root.rays_shown
            opacity: root.rays_strength
            gradient: Gradient {
                GradientStop { position: 0; color: root.rays_tint }
                GradientStop { position: 1; color: "transparent" }
            }
        }
        Item { objectName: "Coins"; anchors.centerIn: parent }
        Item { objectName: "Crystals"; anchors.centerIn: parent }
        Item { objectName: "Glints"; anchors.centerIn: parent }
        Item { objectName: "Shards"; anchors.centerIn: parent }
        Item { objectName: "Embers"; anchors.centerIn: parent; visible: root.embers_on }

        BoxPanel {
            id: card
            objectName: "Card"
            style_name: "b_panel_frame"
            width: 620
            height: column.implicitHeight + 2 * Design.SPACE_XL
            anchors.centerIn: parent
            opacity: root.card_alpha
            scale: root.card_scale
            Column {
                id: column
                anchors { left: parent.left; right: parent.right; top: parent.top; margins: Design.SPACE_XL }
                spacing: Design.SPACE_MD
                Item { width: 1; height: 40 }
                UiLabel {
                    objectName: "Title"
                    width: parent.width
                    horizontalAlignment: Text.AlignHCenter
                    text: root.title_text
                    color: root.title_color
                    opacity: root.title_alpha
                    font.pixelSize: Design.SIZE_HERO
                    font.bold: true
                }
                UiLabel {
                    objectName: "Subtitle"
                    width: parent.width
                    horizontalAlignment: Text.AlignHCenter
                    wrapMode: Text.WordWrap
                    textFormat: Text.PlainText
                    text: root.subtitle_text
                    font.pixelSize: Design.SIZE_BODY
                    color: Design.TEXT_PRIMARY
                }
                UiLabel {
                    objectName: "LevelUpBanner"
                    width: parent.width
                    horizontalAlignment: Text.AlignHCenter
                    text: root.level_up_text
                    visible: root.level_up_shown
                    font.pixelSize: Design.SIZE_SECTION
                    color: Design.B_TEXT_GOLD
                }
                Row {
                    objectName: "LeagueRow"
                    anchors.horizontalCenter: parent.horizontalCenter
                    spacing: Design.SPACE_MD
                    visible: root.league_row_shown
                    Item {
                        width: 96; height: 96
                        visible: root.badge_shown
                        LeagueFrame { objectName: "Badge"; anchors.fill: parent; shape: "lb" }
                        AvatarDisplay { objectName: "BadgeAvatar"; anchors.centerIn: parent; width: 64; height: 64 }
                    }
                    UiLabel {
                        objectName: "LeagueChangeLabel"
                        anchors.verticalCenter: parent.verticalCenter
                        text: root.league_change_text
                        textFormat: Text.PlainText
                        font.pixelSize: Design.SIZE_LABEL
                        color: Design.TEXT_PRIMARY
                    }
                }
                Row {
                    objectName: "RewardsHeader"
                    anchors.horizontalCenter: parent.horizontalCenter
                    visible: root.rewards_header_shown
                    UiLabel { text: "جوایز"; font.pixelSize: Design.SIZE_LABEL; color: Design.TEXT_MUTED }
                }
                // Each amount with its icon and caption; the cups with their total.
                Row {
                    objectName: "Rewards"
                    anchors.horizontalCenter: parent.horizontalCenter
                    spacing: Design.SPACE_MD
                    visible: root.rewards_shown
                    RewardChip { icon: UiIcons.url("star"); caption: "تجربه"; value_name: "XpValue"; value_text: root.xp_text; value_color: Design.B_TEXT_CREAM_XP }
                    RewardChip { icon: UiIcons.url("coin"); caption: "سکه"; value_name: "CoinValue"; value_text: root.coin_text; value_color: Design.B_TEXT_CREAM_NUM }
                    RewardChip { icon: UiIcons.url("gem"); caption: "الماس"; value_name: "GemValue"; value_text: root.gem_text; value_color: Design.B_CRYSTAL }
                    BoxPanel {
                        objectName: "CupChip"
                        style_name: "b_info_pill"
                        width: 150; height: 132
                        visible: root.cup_chip_shown
                        Column {
                            anchors.centerIn: parent
                            spacing: 2
                            Image {
                                anchors.horizontalCenter: parent.horizontalCenter
                                width: 40; height: 40
                                source: UiIcons.url("cup")
                                fillMode: Image.PreserveAspectFit
                                smooth: true
                            }
                            UiLabel {
                                objectName: "CupValue"
                                anchors.horizontalCenter: parent.horizontalCenter
                                text: root.cup_text
                                color: root.cup_color
                                font.pixelSize: Design.SIZE_LABEL
                                font.bold: true
                            }
                            Row {
                                anchors.horizontalCenter: parent.horizontalCenter
                                spacing: 6
                                UiLabel { text: "جام"; color: Design.TEXT_MUTED; font.pixelSize: Design.SIZE_HINT }
                                UiLabel { objectName: "CupTotal"; text: root.cup_total_text; color: Design.TEXT_MUTED; font.pixelSize: Design.SIZE_HINT }
                            }
                        }
                    }
                }
                UiLabel {
                    objectName: "MiddleText"
                    width: parent.width
                    horizontalAlignment: Text.AlignHCenter
                    text: "بازی بعدی منتظر شماست"
                    visible: !root.rewards_shown
                    font.pixelSize: Design.SIZE_LABEL
                    color: Design.TEXT_MUTED
                }
                Row {
                    anchors.horizontalCenter: parent.horizontalCenter
                    spacing: Design.SPACE_MD
                    BButton { objectName: "ContinueBtn"; text: "ادامه"; disabled: !root.buttons_enabled; normal_style: Design.stylebox("b_btn_primary"); pressed_style: Design.stylebox("b_btn_primary_pressed") }
                    BButton { objectName: "ReportBtn"; text: "گزارش"; disabled: !root.buttons_enabled }
                }
            }
        }
        UiLabel {
            objectName: "Plaque"
            x: root.plaque_x; y: root.plaque_y
            scale: root.plaque_scale
            visible: root.plaque_shown
            text: root.title_text
            color: root.title_color
            font.pixelSize: Design.SIZE_HERO
            font.bold: true
        }
        Item {
            objectName: "Hero"
            width: 160; height: 160
            opacity: root.hero_alpha
            Item {
                anchors.fill: parent
                visible: !root.hero_is_character
                AvatarDisplay {
                    objectName: "HeroPortrait"
                    anchors.fill: parent
                    config: root.hero_look
                }
            }
        }
        LeagueTierUp { objectName: "TierUp" }
    }
}
