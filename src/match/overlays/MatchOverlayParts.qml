import QtQuick
import Torva.Ui
import Torva.Match.Powers
import Torva.Match.Overlays

// The parts of a match overlay layer (the classic and the living overlays share them),
// bound to the layer's root.
Item {
    id: parts
    required property MatchOverlaysBase overlays
    anchors.fill: parent
    // The band the match's toasts take: between the seat cards at the corners, so no
    // card's name, clock or power row lies under a toast.
    property real toast_left: 160
    property real toast_right: 560

    Rectangle {
        objectName: "PowerFlash"
        anchors.fill: parent
        color: parts.overlays.flash_color
        visible: parts.overlays.flash_alpha > 0
    }

    Column {
        objectName: "MatchToasts"
        x: parts.toast_left; y: 140
        width: parts.toast_right - parts.toast_left
        spacing: 8

        BoxPanel {
            objectName: "PowerBanner"
            style_name: "b_info_pill"
            width: parent.width; height: 88
            visible: parts.overlays.banner_shown
            opacity: parts.overlays.banner_opacity
            Row {
                anchors.centerIn: parent
                spacing: Design.SPACE_SM
                PowerIcon {
                    objectName: "PowerBannerIcon"
                    image: parts.overlays.banner_icon
                    visible: parts.overlays.banner_has_icon
                    width: 56; height: 56
                    anchors.verticalCenter: parent.verticalCenter
                }
                UiLabel {
                    objectName: "PowerBannerName"
                    text: parts.overlays.banner_text
                    textFormat: Text.PlainText
                    anchors.verticalCenter: parent.verticalCenter
                    font.pixelSize: Design.SIZE_SECTION
                    font.bold: true
                    color: parts.overlays.banner_font_color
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
        source: parts.overlays.emote_icon
        width: 160; height: 160
        visible: false
        fillMode: Image.PreserveAspectFit
    }
}
