import QtQuick
import Torva.Ui
import Torva.Screens.Settings

// A small text link to the privacy policy; its touch area reaches beyond the text.
PrivacyLinkBase {
    id: link
    implicitWidth: label.implicitWidth + 16
    implicitHeight: 48
    hit_grow: [16, 16, 16, 16]
    normal_style: null
    pressed_style: null
    disabled_style: null
    UiLabel {
        id: label
        anchors.centerIn: parent
        text: "سیاست حریم خصوصی"
        font.pixelSize: Design.SIZE_CAPTION
        font.underline: true
        color: Design.GOLD_TEXT
    }
}
