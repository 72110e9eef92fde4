import QtQuick

Window {
    id: root
    objectName: "AppWindow"
    width: 432
    height: 936
    visible: true
    color: "#1b1230"
    title: "Torva"
}
