import QtQuick
import QtQuick.Layouts
import Torva.Ui
import Torva.Ui.Dialogs

// The modal frame scenes place. Children given to it go into its content box.
UIModalBase {
    id: root
    anchors.fill: parent
    default property alias contents: contentBox.data

    UIScrim {
        objectName: "Scrim"
        anchors.fill: parent
    }

    BoxPanel {
        id: panel
        objectName: "Panel"
        style_name: root.panel_box
        anchors.centerIn: parent
        implicitWidth: column.implicitWidth + 2 * Design.SPACE_XL
        height: column.implicitHeight + 2 * Design.SPACE_XL

        ColumnLayout {
            id: column
            anchors { fill: parent; margins: Design.SPACE_XL }
            spacing: Design.SPACE_LG

            ScreenTitleBar {
                objectName: "TitleBar"
                // It takes the panel's width; it does not set it.
                implicitWidth: 320
                Layout.fillWidth: true
            }
            ColumnLayout {
                id: contentBox
                objectName: "Content"
                Layout.fillWidth: true
                spacing: Design.SPACE_MD
            }
            RowLayout {
                objectName: "ButtonRow"
                Layout.alignment: Qt.AlignHCenter
                spacing: Design.SPACE_LG
            }
        }
    }
}
