import QtQuick
import Torva.Ui
import Torva.Living.Cave
import Torva.Screens
import Torva.Screens.Account

// The login screen: the cave, the logo, one of three panels, the footer and the
// reduced-motion switch. Behaviour: AuthShell.
AuthShellBase {
    id: root
    objectName: "LoginScreen"
    anchors.fill: parent

    login_panel: loginPanel
    logo: logo
    footer: footer
    motion_plate: plate

    // A short window (landscape) puts the logo in a corner and gives the panels the
    // whole height; a tall one keeps the logo above them.
    readonly property bool compact: height < 1100
    // The logo, footer and motion plate shrink with a short window.
    readonly property real chrome: compact ? Math.max(0.45, height / 1100) : 1
    readonly property real panel_top: compact ? Design.SPACE_LG : logoHolder.y + logoHolder.height + Design.SPACE_LG
    readonly property real panel_bottom: height - footerHolder.height - Design.SPACE_SM

    // The cave backdrop, told of motion changes (apply_motion_preference).
    // Made with the other panels, once the first frame is out: its big layers are not
    // what the first frame waits for.
    Loader {
        id: caveLoader
        anchors.fill: parent
        active: root.all_panels_wanted
        sourceComponent: BBackground {
            mode: "login"
        }
        onLoaded: root.cave = caveLoader.item as BBackground
    }

    Item {
        id: logoHolder
        y: root.compact ? Design.SPACE_LG : 120
        x: root.compact ? root.width - width - Design.SPACE_LG : (root.width - width) / 2
        width: logo.width * logo.scale
        height: logo.height * logo.scale
        Column {
            id: logo
            objectName: "Logo"
            transformOrigin: Item.TopLeft
            scale: root.compact ? root.chrome : 1
            spacing: Design.SPACE_XS
            Image {
                anchors.horizontalCenter: parent.horizontalCenter
                width: 112; height: 112
                source: UiIcons.url("die")
            }
            UiLabel {
                anchors.horizontalCenter: parent.horizontalCenter
                text: root.texts.LOGO
                font.pixelSize: Design.SIZE_HERO
                font.bold: true
                color: Design.GOLD_TEXT
                outline_color: Design.B_OUTLINE_DARK
            }
            UiLabel {
                anchors.horizontalCenter: parent.horizontalCenter
                text: root.texts.LOGO_SUBTITLE
                font.pixelSize: Design.SIZE_LABEL
                color: Design.B_TEXT_BODY
            }
        }
    }

    LoginPanel {
        id: loginPanel
        objectName: "LoginPanel"
        width: root.width
        height: root.height
        area_top: root.panel_top
        area_bottom: root.panel_bottom
    }
    // The other two panels are made once the first frame is out (or when asked for).
    Loader {
        id: registerLoader
        width: root.width
        height: root.height
        active: root.all_panels_wanted
        sourceComponent: RegisterPanel {
            objectName: "RegisterPanel"
        }
        onLoaded: {
            const panel = registerLoader.item as RegisterPanel
            panel.area_top = Qt.binding(() => root.panel_top)
            panel.area_bottom = Qt.binding(() => root.panel_bottom)
            root.register_panel = panel
        }
    }
    Loader {
        id: forgotLoader
        width: root.width
        height: root.height
        active: root.all_panels_wanted
        sourceComponent: ForgotPanel {
            objectName: "ForgotPanel"
        }
        onLoaded: {
            const panel = forgotLoader.item as ForgotPanel
            panel.area_top = Qt.binding(() => root.panel_top)
            panel.area_bottom = Qt.binding(() => root.panel_bottom)
            root.forgot_panel = panel
        }
    }

    // The footer and the motion plate move in their holders when the screen leaves.
    Item {
        id: footerHolder
        anchors { left: parent.left; right: parent.right; bottom: parent.bottom }
        height: Math.round(56 * root.chrome)
        UiLabel {
            id: footer
            objectName: "Footer"
            width: footerHolder.width
            height: footerHolder.height
            horizontalAlignment: Text.AlignHCenter
            elide: Text.ElideRight
            text: root.texts.FOOTER
            font.pixelSize: Math.round(Design.SIZE_CAPTION * root.chrome)
            color: Design.TEXT_HINT
        }
    }
    // At the reading start above the logo; in a short window at the other end, clear of
    // the logo in its corner.
    Item {
        id: plateHolder
        anchors.top: parent.top
        anchors.topMargin: Design.SPACE_LG
        x: root.compact !== LayoutMirroring.enabled ? root.width - width - Design.SPACE_LG : Design.SPACE_LG
        width: plate.width * plate.scale
        height: plate.height * plate.scale
        BoxPanel {
            id: plate
            objectName: "ReduceMotion"
            transformOrigin: Item.TopLeft
            scale: root.chrome
            style_name: "b_info_pill"
            width: plateRow.implicitWidth + 2 * Design.SPACE_LG
            height: 80
            Row {
                id: plateRow
                anchors.centerIn: parent
                spacing: Design.SPACE_MD
                UiLabel {
                    anchors.verticalCenter: parent.verticalCenter
                    text: root.texts.REDUCE_MOTION
                    font.pixelSize: Design.SIZE_CAPTION
                    color: Design.B_TEXT_BODY
                }
                SliderToggle {
                    objectName: "MotionToggle"
                    anchors.verticalCenter: parent.verticalCenter
                    is_on: root.reduced_motion
                    onToggled: (on) => root.set_reduced_motion(on)
                }
            }
        }
    }
}
