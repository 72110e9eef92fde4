import QtQuick
import Torva.Ui
import Torva.Match.Overlays

// The in-match volume sliders. Behaviour: InGameAudioPanel.
InGameAudioPanelBase {
    id: root
    anchors.fill: parent
    visible: false
    Rectangle {
        anchors.fill: parent
        color: Design.SCRIM
        MouseArea { anchors.fill: parent }
    }
    BoxPanel {
        style_name: "b_panel_frame"
        width: 600
        height: column.implicitHeight + 2 * Design.SPACE_XL
        anchors.centerIn: parent
        Column {
            id: column
            anchors { left: parent.left; right: parent.right; top: parent.top; margins: Design.SPACE_XL }
            spacing: Design.SPACE_LG
            UiLabel {
                text: "صدا"
                width: parent.width
                horizontalAlignment: Text.AlignHCenter
                font.pixelSize: Design.SIZE_TITLE
                font.bold: true
                color: Design.B_TEXT_GOLD
            }
            UiLabel { objectName: "SfxCaption"; text: "جلوه‌های صوتی"; width: parent.width; font.pixelSize: Design.SIZE_LABEL; color: Design.TEXT_PRIMARY }
            StyledSlider {
                id: sfx
                objectName: "SfxSlider"
                width: parent.width
                min_value: 0; max_value: 1; step: 0
                value: root.sfx_value
                onValue_changed: function(v) { if (Math.abs(v - root.sfx_value) > 1e-9) root.set_sfx_from_slider(v) }
            }
            UiLabel { objectName: "MusicCaption"; text: "موسیقی"; width: parent.width; font.pixelSize: Design.SIZE_LABEL; color: Design.TEXT_PRIMARY }
            StyledSlider {
                id: music
                objectName: "MusicSlider"
                width: parent.width
                min_value: 0; max_value: 1; step: 0
                value: root.music_value
                onValue_changed: function(v) { if (Math.abs(v - root.music_value) > 1e-9) root.set_music_from_slider(v) }
            }
            BButton {
                objectName: "CloseButton"
                text: "بستن"
                anchors.horizontalCenter: parent.horizontalCenter
            }
        }
    }
}
