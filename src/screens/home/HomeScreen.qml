import QtQuick
import Torva.Ui
import Torva.Ui.Fx
import Torva.Catalog
import Torva.Match.Overlays
import Torva.Living.Cave
import Torva.Screens.Home

// The home hub. Behaviour: HomeScreen. The menu items the reveal and conceal animations
// move are direct children of the root, by name.
HomeScreenBase {
    id: root
    anchors.fill: parent
    focus: true
    cave: cave_background
    Keys.onPressed: (event) => {
        if (event.key === Qt.Key_F10) {
            event.accepted = true
            root.press_f10()
        }
    }
    onCoin_rose: coin_fx.play()
    onGem_rose: gem_fx.play()
    onStart_pressed: play_ripple.play()

    // The cave behind the menu: it dives as Start leaves and emerges as home comes back.
    BBackground {
        id: cave_background
        anchors.fill: parent
        mode: "home"
    }

    // --- top: the player and the balances ---------------------------------------------------
    Item {
        id: top_bar
        anchors { left: parent.left; right: parent.right; top: parent.top; topMargin: Design.SPACE_XL }
        height: 220
    }

    BoxPanel {
        objectName: "ProfileCard"
        style_name: "b_panel_card"
        x: parent.width - width - Design.SPACE_LG
        y: top_bar.y
        width: 470
        height: 220
        MouseArea {
            anchors.fill: parent
            onClicked: root.press_profile()
        }
        Item {
            id: avatar_slot
            width: 132; height: 132
            anchors { right: parent.right; rightMargin: 22; top: parent.top; topMargin: 18 }
            AvatarDisplay {
                objectName: "AvatarDisplay"
                anchors.fill: parent
                anchors.margins: 10
                config: root.avatar_look
                region: AvatarDisplayBase.Head
                shape: AvatarDisplayBase.Circle
            }
            BoxPanel {
                objectName: "AvatarFrame"
                anchors.fill: parent
                style_name: "b_frame_avatar"
                visible: root.own_tier === 0
            }
            LeagueFrame {
                objectName: "OwnLeagueFrame"
                anchors.centerIn: parent
                width: 150; height: 150
                visible: root.own_tier > 0
                tier: root.own_tier
                sub: root.own_sub
            }
            Rectangle {
                width: 48; height: 48; radius: 24
                anchors { bottom: parent.bottom; left: parent.left; bottomMargin: -6; leftMargin: -6 }
                color: Design.B_CRYSTAL_DEEP
                border.color: Design.B_OUTLINE_LEVEL
                border.width: 3
                UiLabel {
                    objectName: "LevelLabel"
                    anchors.centerIn: parent
                    text: root.level_text
                    font.pixelSize: Design.SIZE_CAPTION
                    font.bold: true
                    outline_color: Design.B_OUTLINE_LEVEL
                }
            }
        }
        Column {
            anchors { right: avatar_slot.left; rightMargin: 18; left: parent.left; leftMargin: 20; top: parent.top; topMargin: 22 }
            spacing: 8
            UiLabel {
                objectName: "UsernameLabel"
                width: parent.width
                text: root.player_name
                font.pixelSize: Design.SIZE_BODY
                font.bold: true
                elide: Text.ElideRight
                outline_color: Design.B_OUTLINE_DARK
            }
            Row {
                spacing: Design.SPACE_SM
                UiProgressBar {
                    objectName: "XPBar"
                    width: 150; height: 18
                    fill_style: "b_xp_fill_ready"
                    min_value: 0
                    max_value: root.xp_max
                    value: root.xp_value
                    anchors.verticalCenter: parent.verticalCenter
                }
                UiLabel {
                    objectName: "XPLabel"
                    text: root.xp_text
                    font.pixelSize: Design.SIZE_HINT
                    color: Design.B_TEXT_CREAM_XP
                    outline_color: Design.B_OUTLINE_XP
                    anchors.verticalCenter: parent.verticalCenter
                }
            }
        }
        // The league strip: a press here opens the roadmap, never the profile.
        BoxPanel {
            objectName: "LeagueStrip"
            style_name: "b_info_pill"
            anchors { left: parent.left; right: parent.right; bottom: parent.bottom; margins: 14 }
            height: 64
            MouseArea {
                anchors.fill: parent
                onClicked: (mouse) => {
                    mouse.accepted = true
                    root.press_league_strip()
                }
            }
            Row {
                anchors.centerIn: parent
                spacing: Design.SPACE_SM
                UiLabel {
                    objectName: "GameNameLabel"
                    text: root.strip_game_name
                    font.pixelSize: Design.SIZE_CAPTION
                    color: Design.B_TEXT_TAB
                    anchors.verticalCenter: parent.verticalCenter
                }
                Image {
                    objectName: "MedalIcon"
                    width: 40; height: 40
                    source: root.strip_medal
                    visible: String(root.strip_medal) !== ""
                    anchors.verticalCenter: parent.verticalCenter
                }
                UiLabel {
                    objectName: "TierLabel"
                    text: root.strip_tier_text
                    font.pixelSize: Design.SIZE_CAPTION
                    color: Design.GOLD_TEXT
                    anchors.verticalCenter: parent.verticalCenter
                }
                Image {
                    width: 32; height: 32
                    source: UiIcons.url("cup")
                    anchors.verticalCenter: parent.verticalCenter
                }
                UiLabel {
                    objectName: "CupsValue"
                    text: root.strip_cups_text
                    font.pixelSize: Design.SIZE_CAPTION
                    color: Design.B_TEXT_CREAM_NUM
                    anchors.verticalCenter: parent.verticalCenter
                }
            }
        }
    }

    Item {
        objectName: "CoinGroup"
        x: Design.SPACE_LG
        y: top_bar.y
        width: 210; height: 64
        BCurrencyPill {
            anchors.fill: parent
            currency: "coin"
            text: root.coins_text
            sparkle: !root.reduced_motion
            onAdd_pressed: root.press_shop()
        }
        CelebrationBurstFx {
            id: coin_fx
            objectName: "Fx"
            x: parent.width - 32; y: parent.height / 2
            variant: FxBurst.Gold
        }
    }

    Item {
        objectName: "GemGroup"
        x: Design.SPACE_LG
        y: top_bar.y + 80
        width: 210; height: 64
        BCurrencyPill {
            anchors.fill: parent
            // The kit's pill shows its scene's coin until a currency is given on screen.
            onReady: currency = "gem"
            text: root.gems_text
            sparkle: !root.reduced_motion
            onAdd_pressed: root.press_shop()
        }
        CelebrationBurstFx {
            id: gem_fx
            objectName: "Fx"
            x: parent.width - 32; y: parent.height / 2
            variant: FxBurst.Gem
        }
    }

    BButton {
        objectName: "SettingsButton"
        x: Design.SPACE_LG
        y: top_bar.y + 160
        width: 80; height: 80
        icon: UiIcons.url("gear")
        normal_style: Design.stylebox("b_btn_square")
        pressed_style: Design.stylebox("b_btn_square_pressed")
        tooltip_text: root.texts.SETTINGS
        onPressed: root.press_settings()
    }

    // --- middle: play --------------------------------------------------------------------
    BPlayButton {
        objectName: "StartGameButton"
        x: (parent.width - width) / 2
        y: parent.height * 0.52
        width: 560; height: 128
        visible: !root.matchmaking
        play_text: root.texts.START
        onPressed: root.press_start()
        RippleFx {
            id: play_ripple
            objectName: "PlayRipple"
            anchors.centerIn: parent
            width: 240; height: 240
        }
    }

    BPlayButton {
        objectName: "CancelGameButton"
        x: (parent.width - width) / 2
        y: parent.height * 0.52
        width: 560; height: 128
        visible: root.matchmaking
        mode: BPlayButton.CANCEL
        cancel_text: root.texts.CANCEL_SEARCH
        disabled: !root.cancel_enabled
        onPressed: root.press_cancel()
    }

    BButton {
        objectName: "PracticeButton"
        x: (parent.width - width) / 2
        y: parent.height * 0.52 + 148
        width: 360; height: 96
        text: root.texts.PRACTICE
        onPressed: root.press_practice()
    }

    // --- bottom: the other screens ---------------------------------------------------------
    readonly property real tiles_y: height - 2 * 176 - Design.SPACE_XL
    readonly property real tile_step: (width - 2 * Design.SPACE_LG) / 4

    BTileButton {
        objectName: "FriendsButton"
        x: Design.SPACE_LG + 0 * root.tile_step + (root.tile_step - width) / 2
        y: root.tiles_y
        tile_icon: UiIcons.url("user")
        label: root.texts.FRIENDS
        onPressed: root.press_friends()
    }
    Item {
        objectName: "RewardsButton"
        x: Design.SPACE_LG + 1 * root.tile_step + (root.tile_step - width) / 2
        y: root.tiles_y
        width: 160; height: 168
        Rectangle {
            objectName: "RewardsGlow"
            anchors.centerIn: parent
            width: 196; height: 204
            radius: Design.RADIUS_LG
            color: Design.GOLD_GLOW
            visible: root.rewards_glow
        }
        BTileButton {
            anchors.fill: parent
            tile_icon: UiIcons.url("gift")
            label: root.texts.REWARDS
            onPressed: root.press_rewards()
        }
        RedBadge {
            objectName: "RewardsBadge"
            count: root.rewards_count
            anchors { top: parent.top; topMargin: -8; right: parent.right; rightMargin: -8 }
        }
    }
    BTileButton {
        objectName: "CosmeticsButton"
        x: Design.SPACE_LG + 2 * root.tile_step + (root.tile_step - width) / 2
        y: root.tiles_y
        tile_icon: UiIcons.url("star")
        label: root.texts.COSMETICS
        onPressed: root.press_cosmetics()
    }
    BTileButton {
        objectName: "TelegramButton"
        x: Design.SPACE_LG + 3 * root.tile_step + (root.tile_step - width) / 2
        y: root.tiles_y
        visible: root.telegram_visible
        tile_icon: UiIcons.url("plane")
        label: root.texts.TELEGRAM
        onPressed: root.press_telegram()
    }
    BTileButton {
        objectName: "ShopButton"
        x: Design.SPACE_LG + 0 * root.tile_step + (root.tile_step - width) / 2
        y: root.tiles_y + 176
        tile_icon: UiIcons.url("bag")
        label: root.texts.SHOP
        onPressed: root.press_shop()
    }
    Item {
        objectName: "AchievementsButton"
        x: Design.SPACE_LG + 1 * root.tile_step + (root.tile_step - width) / 2
        y: root.tiles_y + 176
        width: 160; height: 168
        BTileButton {
            anchors.fill: parent
            tile_icon: UiIcons.url("medal")
            label: root.texts.ACHIEVEMENTS
            onPressed: root.press_achievements()
        }
        RedBadge {
            objectName: "AchievementsBadge"
            count: root.achievements_count
            anchors { top: parent.top; topMargin: -8; right: parent.right; rightMargin: -8 }
        }
    }
    BTileButton {
        objectName: "LeaderboardButton"
        x: Design.SPACE_LG + 2 * root.tile_step + (root.tile_step - width) / 2
        y: root.tiles_y + 176
        tile_icon: UiIcons.url("podium")
        label: root.texts.LEADERBOARD
        onPressed: root.press_leaderboard()
    }
    BTileButton {
        objectName: "TournamentButton"
        x: Design.SPACE_LG + 3 * root.tile_step + (root.tile_step - width) / 2
        y: root.tiles_y + 176
        tile_icon: UiIcons.url("cup")
        label: root.texts.TOURNAMENT
        onPressed: root.press_tournament()
    }
}
