import QtQuick
import Torva.Ui.Dialogs

// A dialog button. `style` is a style word; DialogStyles gives it the look of its role.
Item {
    id: button
    objectName: "DialogActionButton"

    property string text: ""
    property string style: "blue"
    signal clicked()

    // Look, written by DialogStyles.apply_button_style.
    property string role: "secondary"
    property string normal_style: "b_btn_secondary"
    property string hover_style: normal_style
    property string pressed_style: "b_btn_secondary_pressed"
    property string hover_pressed_style: pressed_style
    property string disabled_style: "b_btn_secondary_disabled"
    property color font_color: "#FFD68C"
    property color font_hover_color: font_color
    property color font_focus_color: font_color
    property color font_pressed_color: font_color
    property color font_hover_pressed_color: font_color
    property color font_disabled_color: "#8A94A0"
    property color outline_color: "#141820"
    property int outline_size: 6

    readonly property bool pressed: area.pressed
    readonly property string current_style: !enabled ? disabled_style : (pressed ? pressed_style : normal_style)

    onStyleChanged: DialogStyles.apply_button_style(button, style)
    Component.onCompleted: DialogStyles.apply_button_style(button, style)

    implicitWidth: Math.max(260, label.implicitWidth + 96)
    implicitHeight: 104
    activeFocusOnTab: true

    // Fill colours per box style until the packaged box styles take over.
    readonly property var fills: ({
        "b_btn_primary": ["#F6C453", "#C9892A"], "b_btn_primary_pressed": ["#C9892A", "#9E6A1C"],
        "b_btn_primary_disabled": ["#6B6150", "#4E4638"],
        "b_btn_secondary": ["#2F8FC9", "#1B5F8F"], "b_btn_secondary_pressed": ["#1B5F8F", "#123F60"],
        "b_btn_secondary_disabled": ["#3F5062", "#202C38"],
        "b_btn_danger": ["#E0646A", "#B23A44"], "b_btn_danger_pressed": ["#B23A44", "#7A1F2A"],
        "b_btn_tertiary": ["#5A6678", "#3E495C"], "b_btn_tertiary_pressed": ["#3E495C", "#2A3342"],
        "b_btn_tertiary_disabled": ["#3F5062", "#202C38"]
    })
    readonly property var fill: fills[current_style] || ["#3F5062", "#202C38"]

    Rectangle {
        anchors.fill: parent
        radius: 26
        border.width: 3
        border.color: Qt.darker(button.fill[1], 1.4)
        gradient: Gradient {
            GradientStop { position: 0.0; color: button.fill[0] }
            GradientStop { position: 1.0; color: button.fill[1] }
        }
    }
    Text {
        id: label
        anchors.centerIn: parent
        text: button.text
        textFormat: Text.PlainText
        font.pixelSize: 34
        font.bold: true
        color: !button.enabled ? button.font_disabled_color
             : (button.pressed ? button.font_pressed_color : button.font_color)
        style: Text.Outline
        styleColor: button.outline_color
    }
    MouseArea {
        id: area
        anchors.fill: parent
        enabled: button.enabled
        onClicked: button.clicked()
    }
    Keys.onReturnPressed: button.clicked()
    Keys.onSpacePressed: button.clicked()
}
