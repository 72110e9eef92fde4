pragma ComponentBehavior: Bound
import QtQuick
import Torva.Ui
import Torva.Screens
import Torva.Screens.Progression

// The rewards inbox. Behaviour: RewardsScreen.
RewardsScreenBase {
    id: root
    width: parent ? parent.width : 1080
    height: parent ? parent.height : 1920

    Rectangle { anchors.fill: parent; color: Qt.rgba(0.09, 0.11, 0.2, 1) }

    ProgressHeaderBar {
        id: header
        anchors { top: parent.top; left: parent.left; right: parent.right; margins: Design.SPACE_LG }
        header: root.header
        BButton {
            objectName: "CloseButton"
            anchors { right: parent.right; verticalCenter: parent.verticalCenter }
            width: 96
            icon: UiIcons.url("close")
            onPressed: root.close()
        }
    }

    UiLabel {
        objectName: "InstructionLabel"
        visible: !root.empty
        anchors { top: header.bottom; left: parent.left; right: parent.right; margins: Design.SPACE_LG }
        text: root.instruction_text
        textFormat: Text.RichText
        wrapMode: Text.WordWrap
        horizontalAlignment: Text.AlignHCenter
        font.pixelSize: Design.SIZE_LABEL
        color: Design.B_TEXT_BODY
    }

    ListView {
        id: list
        objectName: "RewardsScroll"
        visible: !root.empty
        anchors { top: header.bottom; topMargin: 80; left: parent.left; right: parent.right; bottom: acceptAll.top; margins: Design.SPACE_LG }
        clip: true
        spacing: Design.SPACE_SM
        model: root.rows
        delegate: RewardItem {
            id: row
            required definition
            required claim_state
            objectName: "Reward_" + row.reward_id
            onClaimed: (id) => root.claim_pressed(id)
            Component.onCompleted: root.row_ready(row)
        }
    }

    EmptyStateLabel {
        objectName: "EmptyState"
        anchors.centerIn: parent
        visible: root.empty
        text: root.empty_text
    }

    BButton {
        id: acceptAll
        objectName: "AcceptAllButton"
        visible: !root.empty
        disabled: root.accept_all_running
        anchors { bottom: parent.bottom; horizontalCenter: parent.horizontalCenter; bottomMargin: Design.SPACE_XL }
        width: 360
        text: root.accept_all_text
        onPressed: root.accept_all()
    }
}
