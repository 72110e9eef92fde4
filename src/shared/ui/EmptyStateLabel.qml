import QtQuick
import QtQuick.Layouts

// The label of an empty list (EmptyStateLabel::create gives it its text): at least 120 px
// high, and in a layout it takes whatever height it is given.
Text {
    textFormat: Text.PlainText
    horizontalAlignment: Text.AlignHCenter
    verticalAlignment: Text.AlignVCenter
    wrapMode: Text.WordWrap
    font.pixelSize: 36
    color: Qt.rgba(0.78, 0.83, 0.92, 0.85)
    width: parent ? parent.width : implicitWidth
    height: Math.max(120, implicitHeight)
    Layout.fillWidth: true
    Layout.fillHeight: true
    Layout.minimumHeight: 120
}
