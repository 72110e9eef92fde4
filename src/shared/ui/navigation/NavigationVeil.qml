import QtQuick
import Torva.Ui
import Torva.Ui.Navigation

// The veil of a screen change. The router sets its alpha, look and label.
NavigationVeilBase {
    id: veil
    objectName: "NavigationVeil"

    Rectangle {
        objectName: "Dim"
        anchors.fill: parent
        color: Qt.rgba(0.031, 0.071, 0.125, veil.alpha)

        // Nothing below the veil gets a touch while it stands.
        MouseArea {
            anchors.fill: parent
            acceptedButtons: Qt.AllButtons
            hoverEnabled: true
            preventStealing: true
            onWheel: (wheel) => { wheel.accepted = true }
        }

        Text {
            objectName: "Status"
            x: 0
            width: parent.width
            y: veil.preparing ? parent.height * 0.76 : 0
            height: veil.preparing ? parent.height * 0.07 : parent.height
            visible: veil.status_visible
            text: veil.status_text
            textFormat: Text.PlainText
            // Persian: right to left.
            LayoutMirroring.enabled: true
            horizontalAlignment: Text.AlignHCenter
            verticalAlignment: Text.AlignVCenter
            font.pixelSize: 34
            color: Design.GOLD_TEXT
        }
    }
}
