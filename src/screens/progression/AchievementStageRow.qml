pragma ComponentBehavior: Bound
import QtQuick
import Torva.Ui
import Torva.Screens.Progression

// One level of the roadmap. Behaviour: AchievementStageRow; the numbers come from the model.
AchievementStageRowBase {
    id: root
    required property int level
    required property int stage
    required property string threshold
    required property double bar_max
    required property double bar_value
    required property var rewards
    stage_state: stage
    width: ListView.view ? ListView.view.width : 600
    height: 150
    BoxPanel { anchors.fill: parent; style_name: root.row_style; tint: root.row_tint }
    BoxPanel {
        id: badge
        objectName: "LevelBadge"
        style_name: "b_frame_avatar"
        tint: root.badge_tint
        anchors { left: parent.left; leftMargin: Design.SPACE_LG; verticalCenter: parent.verticalCenter }
        width: 96; height: 96
        UiLabel {
            objectName: "LevelLabel"
            anchors.centerIn: parent
            text: String(root.level)
            font.pixelSize: Design.SIZE_SECTION
            color: root.level_color
        }
    }
    Column {
        anchors { left: badge.right; leftMargin: Design.SPACE_LG; right: pill.left; rightMargin: Design.SPACE_MD; verticalCenter: parent.verticalCenter }
        spacing: Design.SPACE_SM
        UiLabel {
            objectName: "ThresholdLabel"
            text: root.threshold
            opacity: root.detail_opacity
            font.pixelSize: Design.SIZE_LABEL
            color: Design.B_TEXT_CREAM_NUM
        }
        Row {
            objectName: "RewardsRow"
            spacing: Design.SPACE_SM
            opacity: root.detail_opacity
            Repeater {
                model: root.rewards
                BoxPanel {
                    id: chip
                    required property var modelData
                    style_name: "b_chip"
                    width: chipRow.width + 2 * Design.SPACE_SM; height: 44
                    Row {
                        id: chipRow
                        anchors.centerIn: parent
                        spacing: 4
                        Image { objectName: "Icon"; source: chip.modelData.icon; width: 32; height: 32 }
                        UiLabel {
                            objectName: "AmountLabel"
                            text: chip.modelData.amount
                            font.pixelSize: Design.SIZE_LABEL
                            color: chip.modelData.color !== undefined ? chip.modelData.color : Design.B_TEXT_CREAM_NUM
                        }
                    }
                }
            }
        }
        UiProgressBar {
            objectName: "ProgressBar"
            visible: root.bar_visible
            width: parent.width
            height: 14
            max_value: root.bar_max
            value: root.bar_value
        }
    }
    BoxPanel {
        id: pill
        objectName: "StatePill"
        style_name: "b_chip"
        tint: root.pill_tint
        anchors { right: parent.right; rightMargin: Design.SPACE_LG; verticalCenter: parent.verticalCenter }
        width: stateLabel.implicitWidth + 2 * Design.SPACE_MD; height: 48
        UiLabel {
            id: stateLabel
            objectName: "StateLabel"
            anchors.centerIn: parent
            text: root.pill_text
            font.pixelSize: Design.SIZE_LABEL
            color: root.text_color
        }
    }
}
