import QtQuick
import Torva.Ui

// The application window: portrait, one design canvas per layer (see UiLayers for the
// order and how C++ finds them).
Window {
    id: root
    objectName: "AppWindow"
    width: 432
    height: 936
    visible: true
    color: "#1b1230"
    title: "Torva"

    WindowLayer { objectName: "ScreenHost"; z: UiLayers.SCREEN_Z }
    WindowLayer { objectName: "ConnectionLayer"; z: UiLayers.CONNECTION_Z }
    WindowLayer { objectName: "NavigationLayer"; z: UiLayers.NAVIGATION_Z }
    WindowLayer { objectName: "DialogLayer"; z: UiLayers.DIALOG_Z }
    WindowLayer { objectName: "InviteLayer"; z: UiLayers.INVITE_Z }
    WindowLayer { objectName: "FxLayer"; z: UiLayers.FX_Z }
    WindowLayer { objectName: "ToastColumn"; z: UiLayers.TOAST_Z }
}
