import QtQuick
import Torva.Ui
import Torva.Screens.Progression

// One achievement row. Behaviour: AchievementItem.
AchievementItemBase {
    id: root
    width: ListView.view ? ListView.view.width : 640
    height: 168
    opacity: root.row_opacity
    BoxPanel { anchors.fill: parent; style_name: "b_row" }
    Item {
        id: badge
        anchors { left: parent.left; leftMargin: Design.SPACE_LG; verticalCenter: parent.verticalCenter }
        width: 112; height: 112
        scale: root.badge_scale
        Image {
            objectName: "BadgeIcon"
            anchors.fill: parent
            source: root.badge_frame
            fillMode: Image.PreserveAspectFit
        }
        UiLabel {
            objectName: "BadgeLabel"
            anchors.centerIn: parent
            text: root.badge_level > 0 ? String(root.badge_level) : ""
            font.pixelSize: Design.SIZE_SECTION
            color: Design.B_TEXT_CREAM_NUM
        }
    }
    Column {
        anchors {
            left: badge.right; leftMargin: Design.SPACE_LG
            right: claim.visible ? claim.left : parent.right; rightMargin: Design.SPACE_LG
            verticalCenter: parent.verticalCenter
        }
        spacing: Design.SPACE_XS
        UiLabel {
            objectName: "TitleLabel"
            width: parent.width
            text: root.title
            textFormat: Text.PlainText
            horizontalAlignment: Text.AlignLeft
            font.pixelSize: Design.SIZE_BODY
            color: Design.TEXT_PRIMARY
            elide: Text.ElideRight
        }
        UiLabel {
            objectName: "DescriptionLabel"
            width: parent.width
            text: root.description
            textFormat: Text.PlainText
            horizontalAlignment: Text.AlignLeft
            font.pixelSize: Design.SIZE_LABEL
            color: Design.B_TEXT_BODY
            elide: Text.ElideRight
        }
        Row {
            width: parent.width
            spacing: Design.SPACE_SM
            UiProgressBar {
                objectName: "ProgressBar"
                width: parent.width - 200
                height: 20
                anchors.verticalCenter: parent.verticalCenter
                max_value: root.bar_max
                value: root.bar_value
                fill_style: root.fill_style !== "" ? root.fill_style : "b_bar_thin_fill"
            }
            UiLabel {
                objectName: "ProgressLabel"
                text: root.progress_text
                font.pixelSize: Design.SIZE_LABEL
                color: Design.B_TEXT_CREAM_NUM
                anchors.verticalCenter: parent.verticalCenter
            }
            Image {
                objectName: "RewardIcon"
                source: root.reward_icon
                width: 36; height: 36
                opacity: root.reward_opacity
                visible: root.reward_count > 0
                anchors.verticalCenter: parent.verticalCenter
            }
            UiLabel {
                objectName: "RewardLabel"
                text: root.reward_amount
                opacity: root.reward_opacity
                font.pixelSize: Design.SIZE_LABEL
                color: Design.B_TEXT_CREAM_XP
                anchors.verticalCenter: parent.verticalCenter
            }
        }
    }
    BButton {
        id: claim
        objectName: "ClaimButton"
        anchors { right: parent.right; rightMargin: Design.SPACE_LG; verticalCenter: parent.verticalCenter }
        visible: root.claim_visible
        disabled: root.claim_in_flight
        scale: root.claim_scale
        text: "دریافت"
        onPressed: root.claim()
    }
}
