import QtQuick
import Torva.Ui
import Torva.Screens.Home

// One step of the league roadmap. Behaviour: LeagueStepRow.
LeagueStepRowBase {
    id: root
    implicitWidth: 640
    implicitHeight: 176
    transform: Scale {
        origin.x: root.width / 2
        origin.y: root.height / 2
        xScale: root.pulse_scale
        yScale: root.pulse_scale
    }

    component RewardChip: BoxPanel {
        id: chip
        property alias text: amount.text
        property url icon
        property color tint: "white"
        style_name: "b_chip"
        width: 132; height: 44
        Row {
            anchors.centerIn: parent
            spacing: 4
            Image { width: 28; height: 28; source: chip.icon; anchors.verticalCenter: parent.verticalCenter }
            UiLabel {
                id: amount
                font.pixelSize: Design.SIZE_HINT
                font.bold: true
                color: chip.tint
                anchors.verticalCenter: parent.verticalCenter
            }
        }
    }

    BoxPanel { anchors.fill: parent; style_name: root.style_name }
    Item {
        id: medal_slot
        width: 88; height: 88
        anchors { right: parent.right; rightMargin: 18; verticalCenter: parent.verticalCenter }
        Image {
            objectName: "Medal"
            anchors.fill: parent
            source: root.medal
            opacity: root.medal_opacity
        }
        Image {
            objectName: "LockOverlay"
            width: 40; height: 40
            anchors { bottom: parent.bottom; left: parent.left }
            source: UiIcons.url("lock")
            visible: root.row_state === LeagueStepRowBase.LOCKED
        }
        Image {
            objectName: "CheckOverlay"
            width: 40; height: 40
            anchors { bottom: parent.bottom; left: parent.left }
            source: UiIcons.url("check")
            visible: root.row_state === LeagueStepRowBase.PASSED
        }
    }
    Column {
        anchors { right: medal_slot.left; rightMargin: 16; left: parent.left; leftMargin: 16; verticalCenter: parent.verticalCenter }
        spacing: 6
        Row {
            spacing: Design.SPACE_MD
            UiLabel {
                objectName: "TierName"
                text: root.tier_name
                font.pixelSize: Design.SIZE_LABEL
                font.bold: true
                color: root.name_color
                opacity: root.name_opacity
            }
            UiLabel {
                objectName: "RangeLabel"
                text: root.range_text
                font.pixelSize: Design.SIZE_HINT
                color: Design.B_TEXT_TAB
                anchors.verticalCenter: parent.verticalCenter
            }
            RewardChip { objectName: "EntryLine"; text: root.entry_text; icon: UiIcons.url("pouch"); tint: Qt.rgba(1.0, 0.9, 0.62, 1); width: 150 }
        }
        Row {
            spacing: 6
            RewardChip { objectName: "WinXp"; text: root.win_xp; icon: UiIcons.url("xp") }
            RewardChip { objectName: "WinCups"; text: root.win_cups; icon: UiIcons.url("cup") }
            RewardChip { objectName: "WinCoins"; text: root.win_coins; icon: UiIcons.url("coins") }
        }
        Row {
            spacing: 6
            RewardChip { objectName: "LossXp"; text: root.loss_xp; icon: UiIcons.url("xp"); tint: Qt.rgba(1.0, 0.72, 0.72, 1) }
            RewardChip { objectName: "LossCups"; text: root.loss_cups; icon: UiIcons.url("cup"); tint: Qt.rgba(1.0, 0.72, 0.72, 1) }
            RewardChip { objectName: "LossCoins"; text: root.loss_coins; icon: UiIcons.url("coins"); tint: Qt.rgba(1.0, 0.72, 0.72, 1) }
        }
    }
}
