import QtQuick
import Torva.Ui
import Torva.Match.Overlays

// The rules of one game. Behaviour: RulesPopup.
RulesPopupBase {
    id: root
    anchors.fill: parent
    z: 50
    // The tab shown is the lit one; the other stands back in grey.
    component Tab: BButton {
        toggle_mode: true
        normal_style: Design.stylebox("b_btn_tertiary")
        pressed_style: Design.stylebox("b_btn_secondary")
    }
    Rectangle {
        objectName: "Backdrop"
        anchors.fill: parent
        color: Design.SCRIM
        MouseArea { anchors.fill: parent; enabled: !root.is_closing(); onPressed: root.close() }
    }
    BoxPanel {
        style_name: "b_panel_frame"
        anchors { fill: parent; margins: 40; topMargin: 120; bottomMargin: 120 }
        MouseArea { anchors.fill: parent }
        UiLabel {
            objectName: "Title"
            anchors { top: parent.top; horizontalCenter: parent.horizontalCenter; topMargin: Design.SPACE_LG }
            text: root.title_text
            font.pixelSize: Design.SIZE_TITLE
            font.bold: true
            color: Design.B_TEXT_GOLD
        }
        BButton {
            objectName: "CloseButton"
            text: "✕"
            width: 64; height: 64
            anchors { top: parent.top; left: parent.left; margins: Design.SPACE_SM }
        }
        Row {
            id: tabs
            objectName: "TabBar"
            anchors { top: parent.top; topMargin: 100; horizontalCenter: parent.horizontalCenter }
            spacing: Design.SPACE_SM
            visible: root.tabs_shown
            Tab { objectName: "RulesTabButton"; text: "قوانین"; button_pressed: !root.powers_tab }
            Tab { objectName: "PowersTabButton"; text: "قدرت‌ها"; button_pressed: root.powers_tab }
        }
        Flickable {
            objectName: "RulesScroll"
            anchors { fill: parent; topMargin: root.tabs_shown ? 200 : 110; margins: Design.SPACE_LG }
            contentHeight: rules.implicitHeight
            clip: true
            visible: !root.powers_tab
            UiLabel {
                id: rules
                objectName: "RulesText"
                width: parent.width
                // Our own packaged text: rich text is allowed here.
                textFormat: Text.RichText
                text: root.rules_text
                wrapMode: Text.WordWrap
                horizontalAlignment: Text.AlignLeft
                // The Arabic face's own line box is over twice its size: a fixed pitch keeps
                // the lines close enough to read as one text.
                lineHeightMode: Text.FixedHeight
                lineHeight: Math.round(font.pixelSize * 1.7)
                font.pixelSize: Design.SIZE_BODY
                color: Design.TEXT_PRIMARY
            }
        }
        Flickable {
            objectName: "PowersScroll"
            anchors { fill: parent; topMargin: 200; margins: Design.SPACE_LG }
            contentHeight: grid.implicitHeight
            clip: true
            visible: root.powers_tab
            Grid {
                id: grid
                objectName: "PowersGrid"
                columns: 2
                spacing: Design.SPACE_MD
            }
        }
    }
}
