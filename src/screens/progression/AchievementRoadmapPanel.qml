pragma ComponentBehavior: Bound
import QtQuick
import Torva.Ui
import Torva.Screens
import Torva.Screens.Progression

// The roadmap of one achievement. Behaviour: AchievementRoadmapPanel.
AchievementRoadmapPanelBase {
    id: root
    objectName: "AchievementRoadmapPanel"
    anchors.fill: parent
    Rectangle {
        objectName: "DimOverlay"
        anchors.fill: parent
        color: Qt.rgba(0, 0, 0, 0.6)
        MouseArea { anchors.fill: parent; onPressed: root.close() }
    }
    BoxPanel {
        objectName: "Panel"
        style_name: "b_panel_frame"
        anchors.centerIn: parent
        width: parent.width - 2 * Design.SPACE_XL
        height: Math.min(parent.height - 160, 260 + stageList.contentHeight)
        scale: root.card_scale
        MouseArea { anchors.fill: parent }
        BButton {
            objectName: "CloseButton"
            anchors { right: parent.right; top: parent.top; margins: Design.SPACE_MD }
            width: 88
            icon: UiIcons.url("close")
            onPressed: root.press_close()
        }
        Column {
            id: head
            anchors { left: parent.left; right: parent.right; top: parent.top; margins: Design.SPACE_XL; topMargin: 110 }
            spacing: Design.SPACE_SM
            UiLabel {
                objectName: "TitleLabel"
                width: parent.width
                text: root.title
                textFormat: Text.PlainText
                horizontalAlignment: Text.AlignHCenter
                font.pixelSize: Design.SIZE_SECTION
                color: Design.B_TEXT_GOLD
            }
            UiLabel {
                objectName: "DescriptionLabel"
                width: parent.width
                text: root.description
                textFormat: Text.PlainText
                horizontalAlignment: Text.AlignHCenter
                wrapMode: Text.WordWrap
                font.pixelSize: Design.SIZE_LABEL
                color: Design.B_TEXT_BODY
            }
        }
        ListView {
            id: stageList
            objectName: "RowsVBox"
            anchors { left: parent.left; right: parent.right; top: head.bottom; bottom: parent.bottom; margins: Design.SPACE_LG }
            clip: true
            spacing: Design.SPACE_SM
            model: root.stages
            delegate: AchievementStageRow {}
        }
    }
}
