import QtQuick
import Torva.Ui
import Torva.Ui.Fx
import Torva.Catalog
import Torva.Match.Powers
import Torva.Match.Overlays

// A seat card. Behaviour: PlayerPanel.
PlayerPanelBase {
    id: root
    width: 200
    height: 360
    // The height the card's content needs (a scene without the power row may take it).
    implicitHeight: content.implicitHeight + 24
    // The app's toasts keep off the card.
    SceneMarks.groups: ["toast_clear"]

    Item {
        id: body
        anchors.fill: parent

        GlowFx {
            objectName: "GlowFx"
            anchors.centerIn: parent
            width: parent.width * 1.5; height: parent.height * 1.3
            variant: root.glow_variant
            visible: root.lit_shown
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
        BoxPanel {
            objectName: "Chrome"
            anchors.fill: parent
            style_name: root.chrome_style
            tint: root.modulate_color
        }
        Rectangle {
            objectName: "ChromeActive"
            anchors.fill: parent
            radius: 22
            color: "transparent"
            border.width: 5
            border.color: Design.GOLD_RIM
            visible: root.lit_shown
        }
        Column {
            id: content
            anchors { left: parent.left; right: parent.right; top: parent.top; margins: 12 }
            spacing: 6
            Item {
                id: portrait
                width: parent.width; height: 150
                AvatarDisplay {
                    objectName: "AvatarDisplay"
                    anchors.centerIn: parent
                    width: 140; height: 140
                    visible: root.avatar_shown
                }
                // The card frame's art is placed for a 200 × 190 node whose middle is the
                // avatar's, so the node takes that size around the avatar.
                LeagueFrame {
                    objectName: "LeagueFrame"
                    anchors.centerIn: parent
                    shape: "card"
                    width: 200; height: 190
                }
                BoxPanel {
                    objectName: "BotBadge"
                    style_name: "b_info_pill"
                    anchors { top: parent.top; left: parent.left }
                    width: 64; height: 34
                    visible: root.bot_shown
                    UiLabel { anchors.centerIn: parent; text: "ربات"; font.pixelSize: Design.SIZE_HINT; color: Design.TEXT_PRIMARY }
                }
                BoxPanel {
                    objectName: "LevelBadge"
                    style_name: "b_info_pill"
                    anchors { bottom: parent.bottom; right: parent.right }
                    width: 72; height: 34
                    visible: root.level_shown
                    UiLabel {
                        objectName: "LevelBadgeLabel"
                        anchors.centerIn: parent
                        text: root.level_text
                        font.pixelSize: Design.SIZE_HINT
                        color: Design.B_TEXT_GOLD
                    }
                }
                // Offline greys the portrait and says so on it, clear of the name below.
                Rectangle {
                    objectName: "OfflineOverlay"
                    anchors.centerIn: parent
                    width: 148; height: 148
                    radius: 20
                    color: Qt.rgba(0, 0, 0, 0.55)
                    visible: root.offline_shown
                    Rectangle {
                        anchors.centerIn: parent
                        width: offline_label.implicitWidth + 24; height: offline_label.implicitHeight + 8
                        radius: height / 2
                        color: "#e6101419"
                        UiLabel {
                            id: offline_label
                            anchors.centerIn: parent
                            text: "آفلاین"
                            color: Design.TEXT_PRIMARY
                            font.pixelSize: Design.SIZE_LABEL
                        }
                    }
                }
            }
            // Name and clock on a dark plate: every card colour (the ivory one too) and
            // every accent, warning red included, read on it.
            Rectangle {
                objectName: "InfoPlate"
                width: parent.width
                height: plate_column.implicitHeight + 12
                radius: 14
                color: "#101419"
                border.color: "#33ffffff"
                border.width: 1
                Column {
                    id: plate_column
                    anchors { left: parent.left; right: parent.right; top: parent.top; margins: 6 }
                    spacing: 2
                    UiLabel {
                        objectName: "NameLabel"
                        width: parent.width
                        text: root.name_text
                        textFormat: Text.PlainText
                        elide: Text.ElideRight
                        maximumLineCount: 1
                        horizontalAlignment: Text.AlignHCenter
                        font.pixelSize: root.name_font_size
                        font.bold: true
                        color: Design.TEXT_PRIMARY
                    }
                    Column {
                        objectName: "TimeRow"
                        width: parent.width
                        spacing: 4
                        visible: root.clock_row_shown
                        UiLabel {
                            objectName: "TurnSeconds"
                            anchors.horizontalCenter: parent.horizontalCenter
                            text: root.clock_text
                            font.pixelSize: 30
                            font.bold: true
                            color: root.digits_color
                            scale: root.digits_scale
                        }
                        Rectangle {
                            objectName: "TimeBank"
                            anchors.horizontalCenter: parent.horizontalCenter
                            width: parent.width - 8; height: 10
                            radius: 5
                            color: "#2a3340"
                            Rectangle {
                                width: parent.width * root.bar_value; height: parent.height
                                radius: 5
                                color: root.bar_fill_color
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
            }
            BoxPanel {
                objectName: "Wells"
                style_name: "b_row"
                width: parent.width; height: 64
                visible: root.wells_shown
                PowerInventory {
                    objectName: "PowerInventory"
                    anchors.centerIn: parent
                    visible: root.wells_shown
                }
            }
        }
        // The shield: a gold shield emblem on the card's corner and a thin gold edge, not
        // a coloured ring that would read as the turn.
        Item {
            objectName: "ShieldRing"
            anchors.fill: parent
            visible: root.shield_shown
            Rectangle {
                anchors.fill: parent
                anchors.margins: -4
                radius: 26
                color: "transparent"
                border.width: 3
                border.color: "#b3ffd27a"
            }
            Rectangle {
                objectName: "ShieldEmblem"
                width: 52; height: 52
                radius: 26
                x: parent.width - width + 14
                y: -14
                color: "#1c1408"
                border.width: 3
                border.color: "#ffd27a"
                Image {
                    anchors.fill: parent
                    anchors.margins: 5
                    source: "qrc:/assets/ui/b/icons/icon_power_shield.png"
                    fillMode: Image.PreserveAspectFit
                    smooth: true
                    mipmap: true
                }
            }
        }
    }
    // The card's tint: empty seat, dimmed or normal.
    Rectangle {
        anchors.fill: parent
        radius: 22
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
        anchors.fill: parent
        radius: 22
        color: Qt.rgba(1, 0.85, 0.3, 0.18)
        border.color: Design.GOLD_GLOW
        border.width: 4
        visible: root.target_shown
        MouseArea {
            anchors.fill: parent
            onPressed: function(mouse) { mouse.accepted = true; root.target_pressed() }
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
        // Tail between bubble and card; both packed toward the card.
        BoxPanel {
            id: bubble
            objectName: "ChatBubble"
            style_name: "b_bubble_opp"
            width: Math.min(chat_label.implicitWidth + 32, root.chat_vertical ? anchor.width : anchor.width - anchor.tail_w)
            height: Math.min(chat_label.implicitHeight + 24, root.chat_vertical ? anchor.height - anchor.tail_h : anchor.height)
            x: root.chatSide === 2 ? anchor.width - anchor.tail_w - width
               : root.chatSide === 3 ? anchor.tail_w : (anchor.width - width) / 2
            y: root.chatSide === 0 ? anchor.height - anchor.tail_h - height
               : root.chatSide === 1 ? anchor.tail_h : (anchor.height - height) / 2
            UiLabel {
                id: chat_label
                objectName: "ChatLabel"
                anchors.centerIn: parent
                width: Math.min(implicitWidth, (root.chat_vertical ? anchor.width : anchor.width - anchor.tail_w) - 32)
                text: root.bubble_text
                textFormat: Text.PlainText
                wrapMode: Text.WordWrap
                maximumLineCount: 3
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
    // The development harness, shown only when the card runs by itself.
    Grid {
        objectName: "TestHarness"
        visible: root.harness_on
        x: root.width + 24
        columns: 3
        spacing: 6
        Repeater {
            model: root.harness_on ? root.harness_actions : []
            // Wired here: a delegate cannot reach the root.
            onItemAdded: (index, item) => item.pressed.connect(() => root.harness_action(index))
            BButton {
                required property string modelData
                text: modelData
            }
        }
    }
}
