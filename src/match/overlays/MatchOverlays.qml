import QtQuick
import Torva.Ui
import Torva.Match.Powers
import Torva.Match.Overlays

// The overlay layer of a match scene. Behaviour: MatchOverlays.
MatchOverlaysBase {
    id: root
    objectName: "Overlays"
    anchors.fill: parent
    focus: true
    // The band the match's toasts take: between the seat cards at the corners, so no
    // card's name, clock or power row lies under a toast. A scene with other corners sets it.
    property real toast_left: 160
    property real toast_right: 560

    Rectangle {
        objectName: "PowerFlash"
        anchors.fill: parent
        color: root.flash_color
        visible: root.flash_alpha > 0
    }

    Column {
        objectName: "MatchToasts"
        x: root.toast_left; y: 140
        width: root.toast_right - root.toast_left
        spacing: 8

        BoxPanel {
            objectName: "PowerBanner"
            style_name: "b_info_pill"
            width: parent.width; height: 88
            visible: root.banner_shown
            opacity: root.banner_opacity
            Row {
                anchors.centerIn: parent
                spacing: Design.SPACE_SM
                PowerIcon {
                    objectName: "PowerBannerIcon"
                    image: root.banner_icon
                    visible: root.banner_has_icon
                    width: 56; height: 56
                    anchors.verticalCenter: parent.verticalCenter
                }
                UiLabel {
                    objectName: "PowerBannerName"
                    text: root.banner_text
                    textFormat: Text.PlainText
                    anchors.verticalCenter: parent.verticalCenter
                    font.pixelSize: Design.SIZE_SECTION
                    font.bold: true
                    color: root.banner_font_color
                }
            }
        }
    }

    DiceThrowModal {}
    ChatDock {}
    EmotePicker {}
    WaitPanel { objectName: "Wait"; anchors.centerIn: parent }
    RewardPopup { objectName: "Reward"; anchors.centerIn: parent }
    WinLossPanel {}
    MatchMenu { objectName: "Menu" }
    InGameAudioPanel { objectName: "AudioPanel" }

    Image {
        objectName: "EmoteSprite"
        source: root.emote_icon
        width: 160; height: 160
        visible: false
        fillMode: Image.PreserveAspectFit
    }
}
