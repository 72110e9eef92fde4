pragma ComponentBehavior: Bound
import QtQuick
import Torva.Ui
import Torva.Screens.Progression

// One reward of the inbox. Behaviour: RewardItem.
RewardItemBase {
    id: root
    width: ListView.view ? ListView.view.width : 640
    height: 176
    opacity: root.row_opacity
    BoxPanel { anchors.fill: parent; style_name: "b_row" }
    Rectangle {
        objectName: "ClaimGlow"
        visible: root.glow_visible
        anchors.fill: claim
        anchors.margins: -6
        radius: 18
        color: "transparent"
        border.color: Design.GOLD_GLOW
        border.width: 4
    }
    Image {
        id: icon
        objectName: "IconTexture"
        anchors { left: parent.left; leftMargin: Design.SPACE_LG; verticalCenter: parent.verticalCenter }
        width: 112; height: 112
        source: root.icon
        fillMode: Image.PreserveAspectFit
        UiLabel {
            objectName: "LevelLabel"
            visible: root.level_visible
            anchors.centerIn: parent
            text: root.level_text
            font.pixelSize: Design.SIZE_SECTION
            color: Design.TEXT_PRIMARY
        }
    }
    Column {
        anchors { left: icon.right; leftMargin: Design.SPACE_LG; right: claim.left; rightMargin: Design.SPACE_MD; verticalCenter: parent.verticalCenter }
        spacing: Design.SPACE_XS
        UiLabel {
            objectName: "ItemTitleLabel"
            width: parent.width
            text: root.title
            textFormat: Text.PlainText
            horizontalAlignment: Text.AlignLeft
            font.pixelSize: Design.SIZE_BODY
            color: Design.TEXT_PRIMARY
            elide: Text.ElideRight
        }
        UiLabel {
            objectName: "ItemDescriptionLabel"
            width: parent.width
            visible: text !== ""
            text: root.description
            textFormat: Text.PlainText
            horizontalAlignment: Text.AlignLeft
            font.pixelSize: Design.SIZE_LABEL
            color: Design.B_TEXT_BODY
            elide: Text.ElideRight
        }
        Flickable {
            objectName: "RewardsPackScroll"
            visible: root.chips.length > 0
            width: parent.width
            height: 48
            contentWidth: pack.width
            clip: true
            Row {
                id: pack
                objectName: "PackRow"
                spacing: Design.SPACE_SM
                Repeater {
                    model: root.chips
                    BoxPanel {
                        id: chip
                        required property var modelData
                        style_name: "b_chip"
                        width: chipRow.width + 2 * Design.SPACE_SM; height: 44
                        scale: root.chip_pop
                        Row {
                            id: chipRow
                            anchors.centerIn: parent
                            spacing: 4
                            Image { objectName: "Icon"; source: chip.modelData.icon; width: 32; height: 32 }
                            UiLabel { objectName: "ValueLabel"; text: chip.modelData.amount; font.pixelSize: Design.SIZE_LABEL; color: Design.B_TEXT_CREAM_NUM }
                        }
                    }
                }
            }
        }
    }
    BButton {
        id: claim
        objectName: "ClaimButton"
        anchors { right: parent.right; rightMargin: Design.SPACE_LG; verticalCenter: parent.verticalCenter }
        disabled: !root.button_enabled
        text: root.button_text
        self_modulate: 1.0
        font_color: Qt.rgba(1, 1 - 0.55 * root.button_red, 1 - 0.55 * root.button_red, 1)
        onPressed: root.press_claim()
    }
    Image {
        objectName: "CheckmarkBadge"
        anchors.centerIn: claim
        width: 72; height: 72
        visible: root.check_opacity > 0
        opacity: root.check_opacity
        scale: root.check_scale
        source: UiIcons.url("check")
    }
}
