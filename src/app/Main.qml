import QtQuick

// The application window: portrait. Start-up gives it its layers (UiLayers::install), one
// design canvas each.
Window {
    id: root
    objectName: "AppWindow"
    width: 432
    height: 936
    visible: true
    color: "#1b1230"
    title: "Torva"
}
