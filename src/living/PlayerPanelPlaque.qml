import QtQuick
import Torva.Ui
import Torva.Ui.Fx
import Torva.Catalog
import Torva.Match.Powers
import Torva.Match.Overlays
import Torva.Living

// The plaque seat card: a wooden sign on a beam, its lamp, ribbon, portrait, name, clock and
// powers. The art is laid out for a card hung from the left edge and mirrored about x = 100
// for the right edge. Behaviour: PlayerPanelPlaque.
PlayerPanelPlaqueBase {
    id: root
    width: 200
    height: 360
    showTurnRing: false

    readonly property string art: "scenes/match/components/plaque/art/"
    function times(a, b) { return Qt.rgba(a.r * b.r, a.g * b.g, a.b * b.b, 1) }

    GlowFx {
        objectName: "GlowFx"
        x: root.halo_x - width / 2
        y: 70 - height / 2
        width: 260; height: 260
        visible: root.light_shown && root.lamp_shown
    }
    Rectangle {
        objectName: "TurnRing"
        anchors.centerIn: parent
        width: parent.width + 16; height: parent.height + 16
        radius: 30
        color: "transparent"
        border.width: 5
        border.color: root.ring_color
        scale: root.ring_scale
        visible: root.ring_shown
    }
    // Behind the content: the beam, the wood and the ribbon (mirrored for the right edge).
    Item {
        objectName: "ArtBack"
        width: root.width; height: root.height
        transform: Scale { origin.x: 100; xScale: root.hang_sign }
        StageSprite {
            objectName: "Beam"
            x: root.beam_x + 291 * root.beam_scale
            y: 14
            source: root.art + "beam.png"
            color: root.wood_tint
            transform: Scale { xScale: root.beam_scale; yScale: 0.5 }
        }
        StageSprite {
            objectName: "Wood"
            x: 100; y: 30 + (root.height - 30) / 2
            source: root.art + "wood.png"
            color: root.wood_tint
            visible: !root.brass
            transform: Scale { yScale: (root.height - 30) / 330 }
        }
        StageSprite {
            objectName: "WoodBrass"
            x: 100; y: 30 + (root.height - 30) / 2
            source: root.art + "wood_brass.png"
            color: root.wood_tint
            visible: root.brass
            transform: Scale { yScale: (root.height - 30) / 330 }
        }
        Item {
            objectName: "Ribbon"
            x: 182; y: 44
            rotation: 0.45 * root.swing * 180 / Math.PI
            visible: !root.brass
            StageSprite {
                objectName: "RibbonCloth"
                y: 70
                source: root.art + "ribbon.png"
                color: root.times(root.ribbon_color, root.cloth_light)
            }
        }
        Item { objectName: "Frost"; anchors.fill: parent; visible: false }
    }
    Item {
        objectName: "Chrome"
        anchors.fill: parent
    }
    Rectangle {
        objectName: "ChromeActive"
        x: 6; y: 36; width: root.width - 12; height: root.height - 42
        radius: 18
        color: "transparent"
        border.width: 4
        border.color: Qt.rgba(1.0, 0.7, 0.35, 1)
        opacity: root.lit
        visible: root.light_shown
    }
    Item {
        objectName: "AvatarSlot"
        x: 28; y: 22; width: 144; height: 186
        AvatarDisplay {
            id: avatar_display
            objectName: "AvatarDisplay"
            anchors.fill: parent
            visible: root.avatar_shown
        }
        // The portrait drawn through its shader from a picture of the avatar display.
        ShaderEffectSource {
            id: portrait_picture
            sourceItem: avatar_display
            hideSource: true
            visible: false
        }
        ShaderEffect {
            objectName: "Portrait"
            anchors.fill: parent
            visible: root.avatar_shown
            property variant source: portrait_picture
            property real lit: root.face.lit
            property real side: root.face.side
            property real away: root.face.away
            property real wall_mix: root.face.wall_mix
            property real zoom: root.face.zoom
            property color team: root.face.team
            property size box: root.face.box
            property point focus_at: root.face.focus
            fragmentShader: "qrc:/qt/qml/Torva/Living/shaders/portrait.frag.qsb"
        }
    }
    PlaqueLeagueFrame {
        objectName: "LeagueFrame"
        width: root.width; height: root.height
    }
    // In front of the content: the lamp (mirrored for the right edge).
    Item {
        objectName: "ArtFront"
        width: root.width; height: root.height
        transform: Scale { origin.x: 100; xScale: root.hang_sign }
        Item {
            objectName: "Lamp"
            x: 220; y: 24
            rotation: root.swing * 180 / Math.PI
            visible: root.lamp_shown
            StageSprite { y: 46; source: root.art + "lamp.png"; color: root.wood_tint }
            StageSprite { objectName: "LampOn"; y: 52; source: root.art + "lamp_on.png"; opacity: root.lamp_on_alpha }
            StageSprite { objectName: "LampCore"; y: 52; source: root.art + "lamp_core.png"; additive: true; opacity: root.lamp_core_alpha }
        }
    }
    StageSprite {
        objectName: "LampHalo"
        x: root.halo_x; y: 76
        source: root.art + "halo.png"
        additive: true
        opacity: root.halo_alpha
        visible: root.lamp_shown
    }
    Column {
        objectName: "Tags"
        x: root.tags_centre - width / 2
        y: 214
        width: 172
        spacing: 2
        UiLabel {
            objectName: "NameLabel"
            width: parent.width
            text: root.name_text
            textFormat: Text.PlainText
            elide: Text.ElideRight
            maximumLineCount: 1
            horizontalAlignment: Text.AlignHCenter
            font.pixelSize: root.name_size
            font.bold: true
            color: root.times(Qt.rgba(1.0, 0.94, 0.82, 1), root.text_tint)
        }
        Row {
            anchors.horizontalCenter: parent.horizontalCenter
            spacing: 6
            BoxPanel {
                objectName: "BotBadge"
                style_name: "b_info_pill"
                width: 56; height: 28
                visible: root.bot_shown
                UiLabel { anchors.centerIn: parent; text: "ربات"; font.pixelSize: Design.SIZE_HINT; color: Design.TEXT_PRIMARY }
            }
            BoxPanel {
                objectName: "LevelBadge"
                style_name: "b_info_pill"
                width: 64; height: 28
                visible: root.level_shown
                UiLabel {
                    objectName: "LevelBadgeLabel"
                    anchors.centerIn: parent
                    text: root.level_text
                    font.pixelSize: Design.SIZE_HINT
                    color: Design.B_TEXT_GOLD
                }
            }
        }
    }
    StageSprite {
        objectName: "SeatDisc"
        x: root.tags_centre; y: 316
        source: root.disc_path
        color: root.text_tint
        visible: root.disc_shown
    }
    Item {
        objectName: "ShieldEmblem"
        x: root.shield_centre - width / 2
        y: 150
        width: 44; height: 50
    }
    Item {
        objectName: "Clock"
        x: 20; y: 290; width: 160; height: 60
        visible: root.clock_shown
        StageSprite { x: 80; y: 30; source: root.art + "clock.png"; color: root.wood_tint }
        Column {
            objectName: "TimeRow"
            anchors.centerIn: parent
            width: 132
            spacing: 3
            visible: root.clock_row_shown
            UiLabel {
                objectName: "TurnSeconds"
                anchors.horizontalCenter: parent.horizontalCenter
                text: root.clock_text
                font.pixelSize: 26
                font.bold: true
                color: root.clock_digits
                scale: root.digits_scale
            }
            Rectangle {
                objectName: "TimeBank"
                width: parent.width; height: 10
                radius: 5
                color: Qt.rgba(0.1, 0.07, 0.05, 0.8)
                border.width: 1
                border.color: root.bar_border
                Rectangle {
                    width: parent.width * root.bar_value; height: parent.height
                    radius: 5
                    color: root.bar_fill
                }
            }
            UiLabel {
                objectName: "ReserveTag"
                anchors.horizontalCenter: parent.horizontalCenter
                text: "زمان ذخیره"
                visible: root.reserve_shown
                font.pixelSize: Design.SIZE_HINT
                color: Design.TEXT_MUTED
            }
        }
    }
    BoxPanel {
        objectName: "Wells"
        style_name: "b_row"
        x: 14; y: 286; width: 172; height: 62
        visible: root.wells_shown
        PowerInventoryBase {
            objectName: "PowerInventory"
            anchors.centerIn: parent
            implicitWidth: wells_row.implicitWidth
            implicitHeight: wells_row.implicitHeight
            visible: root.wells_shown
            Row {
                id: wells_row
                spacing: 6
                PlaqueSlot { objectName: "Slot0"; width: 48; height: 48 }
                PlaqueSlot { objectName: "Slot1"; width: 48; height: 48 }
                PlaqueSlot { objectName: "Slot2"; width: 48; height: 48 }
            }
        }
    }
    LocalPowerDockBase {
        objectName: "LocalPowerDock"
        x: root.dock_rect.x; y: root.dock_rect.y
        width: root.dock_rect.width; height: root.dock_rect.height
        visible: false
        BoxPanel { objectName: "Panel"; anchors.fill: parent; style_name: "b_panel_m" }
        Column {
            anchors.centerIn: parent
            spacing: 10
            PlaqueSlot { objectName: "Slot0"; width: 88; height: 88 }
            PlaqueSlot { objectName: "Slot1"; width: 88; height: 88 }
            PlaqueSlot { objectName: "Slot2"; width: 88; height: 88 }
            StylishButton {
                objectName: "BuyButton"
                width: 88; height: 56
                iconTex: "qrc:/assets/ui/b/icons/icon_gem.png"
            }
        }
    }
    Rectangle {
        objectName: "ShieldRing"
        x: -8; y: 28; width: root.width + 16; height: root.height - 20
        radius: 26
        color: "transparent"
        border.width: 6
        border.color: Design.ACCENT_BRIGHT
        visible: root.shield_shown
    }
    Rectangle {
        objectName: "OfflineOverlay"
        x: 6; y: 36; width: root.width - 12; height: root.height - 42
        radius: 18
        color: Qt.rgba(0, 0, 0, 0.55)
        visible: root.offline_shown
        UiLabel { anchors.centerIn: parent; text: "آفلاین"; color: Design.TEXT_MUTED; font.pixelSize: Design.SIZE_LABEL }
    }
    // The card's tint: empty seat, dimmed or plain.
    Rectangle {
        x: 6; y: 36; width: root.width - 12; height: root.height - 42
        radius: 18
        color: root.modulate_color
        opacity: Qt.colorEqual(root.modulate_color, "white") ? 0 : 0.45
        visible: opacity > 0
    }
    MouseArea {
        objectName: "EmoteTapCatcher"
        anchors.fill: parent
        visible: root.emote_catcher_shown
        onPressed: function(mouse) { mouse.accepted = true; root.emote_catcher_pressed() }
    }
    Rectangle {
        objectName: "TargetOverlay"
        x: 6; y: 36; width: root.width - 12; height: root.height - 42
        radius: 18
        color: Qt.rgba(1, 0.85, 0.3, 0.18)
        border.color: Design.GOLD_GLOW
        border.width: 4
        visible: root.target_shown
        MouseArea {
            anchors.fill: parent
            onPressed: function(mouse) { mouse.accepted = true; root.target_pressed_at(mapToItem(root, mouse.x, mouse.y)) }
        }
    }
    Item {
        id: anchor
        objectName: "ChatAnchor"
        x: root.chat_rect.x; y: root.chat_rect.y
        width: root.chat_rect.width; height: root.chat_rect.height
        visible: root.bubble_shown
        LayoutMirroring.enabled: false
        LayoutMirroring.childrenInherit: true
        readonly property real tail_w: root.chat_vertical ? 18 : 10
        readonly property real tail_h: root.chat_vertical ? 10 : 18
        readonly property real text_room: (root.chat_vertical ? anchor.width : anchor.width - anchor.tail_w) - 32
        BoxPanel {
            objectName: "ChatBubble"
            style_name: "b_bubble_opp"
            width: Math.min(chat_label.implicitWidth + 32, root.chat_vertical ? anchor.width : anchor.width - anchor.tail_w)
            // A side bubble is centred on its band and grows past it with its lines.
            height: root.chat_vertical ? Math.min(chat_label.implicitHeight + 24, anchor.height - anchor.tail_h)
                                       : chat_label.implicitHeight + 24
            x: root.chatSide === 2 ? anchor.width - anchor.tail_w - width
               : root.chatSide === 3 ? anchor.tail_w : (anchor.width - width) / 2
            y: root.chatSide === 0 ? (root.chat_grow_down ? 0 : anchor.height - anchor.tail_h - height)
               : root.chatSide === 1 ? anchor.tail_h : (anchor.height - height) / 2
            UiLabel {
                id: chat_label
                objectName: "ChatLabel"
                anchors.centerIn: parent
                width: Math.min(implicitWidth, root.chat_label_width > 0 && !root.chat_vertical ? root.chat_label_width : anchor.text_room)
                text: root.bubble_text
                textFormat: Text.PlainText
                wrapMode: Text.Wrap
                maximumLineCount: root.chat_lines
                elide: Text.ElideRight
                font.pixelSize: Design.SIZE_LABEL
                color: Design.TEXT_PRIMARY
            }
        }
        ChatBubbleTail {
            objectName: "ChatTail"
            direction: root.chat_tail_direction
            width: anchor.tail_w; height: anchor.tail_h
            x: root.chatSide === 2 ? anchor.width - width : root.chatSide === 3 ? 0 : (anchor.width - width) / 2
            y: root.chatSide === 0 ? anchor.height - height : root.chatSide === 1 ? 0 : (anchor.height - height) / 2
        }
    }
}
