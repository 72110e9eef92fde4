pragma ComponentBehavior: Bound

import QtQuick
import Torva.Ui
import Torva.Screens
import Torva.Screens.Settings

// The settings screen. Behaviour: SettingsController.
SettingsScreenBase {
    id: root
    objectName: "SettingsScreen"
    anchors.fill: parent
    LayoutMirroring.enabled: true
    LayoutMirroring.childrenInherit: true

    onMotion_preference_changed: cave.apply_motion_preference()

    CaveBackground {
        id: cave
        objectName: "CaveBackground"
        anchors.fill: parent
        mode: "home"
    }

    ScreenTitleBar {
        id: titleBar
        objectName: "TitleBar"
        anchors { left: parent.left; right: parent.right; top: parent.top }
        title: root.texts.TITLE
        onClose_requested: root.close()
    }

    component SettingRow: Item {
        id: row
        property string caption
        property url glyph
        default property alias control: slot.data
        width: parent ? parent.width : 0
        height: 88
        Image {
            id: icon
            anchors { left: parent.left; verticalCenter: parent.verticalCenter }
            width: status === Image.Null ? 0 : 56
            height: 56
            source: row.glyph
        }
        UiLabel {
            anchors { left: icon.right; leftMargin: Design.SPACE_MD; verticalCenter: parent.verticalCenter }
            text: row.caption
            font.pixelSize: Design.SIZE_LABEL
            color: Design.TEXT_PRIMARY
        }
        Item {
            id: slot
            anchors { right: parent.right; verticalCenter: parent.verticalCenter }
            width: childrenRect.width
            height: childrenRect.height
        }
    }

    Flickable {
        id: flick
        objectName: "Scroll"
        anchors { left: parent.left; right: parent.right; top: titleBar.bottom; bottom: parent.bottom
                  margins: Design.SPACE_LG }
        contentHeight: column.implicitHeight
        clip: true

        Column {
            id: column
            width: flick.width
            spacing: Design.SPACE_MD

            SettingRow {
                caption: root.texts.NOTIFICATIONS
                glyph: root.notif_icon
                SliderToggle {
                    objectName: "NotificationsToggle"
                    is_on: root.notifications
                    onToggled: function(on) { root.set_notifications(on) }
                }
            }
            SettingRow {
                caption: root.texts.SFX
                glyph: root.sfx_icon
                StyledSlider {
                    objectName: "SfxSlider"
                    width: 360
                    min_value: 0; max_value: 1; step: 0
                    value: root.sfx_volume
                    onValue_changed: function(v) { root.set_sfx_volume(v) }
                }
            }
            SettingRow {
                caption: root.texts.MUSIC
                glyph: root.music_icon
                StyledSlider {
                    objectName: "MusicSlider"
                    width: 360
                    min_value: 0; max_value: 1; step: 0
                    value: root.music_volume
                    onValue_changed: function(v) { root.set_music_volume(v) }
                }
            }
            SettingRow {
                caption: root.texts.MUSIC_TRACK
                BButton {
                    objectName: "MusicTrackOption"
                    width: 360; height: 80
                    text: root.track_name
                    font_size: Design.SIZE_LABEL
                    onPressed: trackPopup.visible = true
                }
            }
            SettingRow {
                caption: root.texts.VIBRATION
                SliderToggle {
                    objectName: "VibrationToggle"
                    is_on: root.vibration
                    onToggled: function(on) { root.set_vibration(on) }
                }
            }
            SettingRow {
                caption: root.texts.REDUCE_MOTION
                SliderToggle {
                    objectName: "ReduceMotionToggle"
                    is_on: root.reduce_motion
                    onToggled: function(on) { root.set_reduce_motion(on) }
                }
            }
            SettingRow {
                caption: root.texts.CLASSIC_BOARDS
                SliderToggle {
                    objectName: "ClassicBoardsToggle"
                    is_on: root.classic_boards
                    onToggled: function(on) { root.set_classic_boards(on) }
                }
            }

            Grid {
                objectName: "Buttons"
                width: parent.width
                columns: 2
                spacing: Design.SPACE_MD
                BButton {
                    objectName: "SupportButton"
                    width: (column.width - Design.SPACE_MD) / 2; height: 84
                    text: root.texts.SUPPORT
                    onPressed: root.support_pressed()
                }
                BButton {
                    objectName: "AboutButton"
                    width: (column.width - Design.SPACE_MD) / 2; height: 84
                    text: root.texts.ABOUT
                    onPressed: root.about_pressed()
                }
                BButton {
                    objectName: "ReportButton"
                    width: (column.width - Design.SPACE_MD) / 2; height: 84
                    text: root.texts.REPORT
                    disabled: root.report_busy
                    onPressed: root.report_pressed()
                }
                BButton {
                    objectName: "UpdateButton"
                    width: (column.width - Design.SPACE_MD) / 2; height: 84
                    text: root.texts.UPDATE
                    onPressed: root.update_pressed()
                }
            }
            BButton {
                objectName: "LogoutButton"
                width: parent.width; height: 84
                text: root.texts.LOGOUT
                normal_style: Design.stylebox("b_btn_danger")
                pressed_style: Design.stylebox("b_btn_danger_pressed")
                onPressed: root.logout_pressed()
            }
            PrivacyLink {
                objectName: "PrivacyLink"
                anchors.horizontalCenter: parent.horizontalCenter
            }
            UiLabel {
                objectName: "VersionLabel"
                width: parent.width
                horizontalAlignment: Text.AlignHCenter
                text: root.version_text
                font.pixelSize: Design.SIZE_CAPTION
                color: Design.B_TEXT_BODY
            }
        }
    }

    // The track list's pop-up, laid out right to left like the screen.
    Rectangle {
        id: trackPopup
        objectName: "MusicTrackPopup"
        anchors.fill: parent
        visible: false
        color: Design.SCRIM
        MouseArea { anchors.fill: parent; onClicked: trackPopup.visible = false }
        BoxPanel {
            style_name: "b_panel_frame"
            anchors.centerIn: parent
            width: Math.min(parent.width - 2 * Design.SPACE_XL, 560)
            height: list.contentHeight + 2 * Design.SPACE_LG
            ListView {
                id: list
                objectName: "MusicTrackList"
                anchors { fill: parent; margins: Design.SPACE_LG }
                interactive: false
                spacing: Design.SPACE_SM
                model: root.track_model
                delegate: BButton {
                    id: item
                    required property string name
                    required property int track_id
                    objectName: "Track" + track_id
                    width: ListView.view.width; height: 76
                    text: name
                    font_size: Design.SIZE_LABEL
                    onPressed: { trackPopup.visible = false; root.choose_track(item.track_id) }
                }
            }
        }
    }
}
