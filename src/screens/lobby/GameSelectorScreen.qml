pragma ComponentBehavior: Bound
import QtQuick
import Torva.Ui
import Torva.Screens.Lobby

// The game selector. Behaviour: GameSelectorScreen.
GameSelectorScreenBase {
    id: root
    anchors.fill: parent
    focus: true

    Rectangle {
        anchors.fill: parent
        gradient: Gradient {
            GradientStop { position: 0.0; color: "#24304a" }
            GradientStop { position: 1.0; color: "#121a2c" }
        }
    }

    Item {
        id: header
        anchors { left: parent.left; right: parent.right; top: parent.top; topMargin: Design.SPACE_XL }
        height: 112
        UiLabel {
            objectName: "TitleLabel"
            anchors.centerIn: parent
            text: root.title
            font.pixelSize: Design.SIZE_TITLE
            font.bold: true
            color: Design.GOLD_TEXT
            outline_color: Design.B_OUTLINE_DARK
        }
        BButton {
            objectName: "CloseButton"
            width: 80; height: 80
            anchors { right: parent.right; rightMargin: Design.SPACE_LG; verticalCenter: parent.verticalCenter }
            icon: UiIcons.url("close")
            normal_style: Design.stylebox("b_btn_square")
            pressed_style: Design.stylebox("b_btn_square_pressed")
            onPressed: root.press_close()
        }
    }

    Row {
        objectName: "ModeBar"
        anchors { top: header.bottom; topMargin: Design.SPACE_MD; horizontalCenter: parent.horizontalCenter }
        spacing: Design.SPACE_SM
        BButton {
            objectName: "OnlineModeButton"
            width: 260; height: 80
            toggle_mode: true
            text: root.texts.MODE_ONLINE
            pressed_style: Design.stylebox("b_tab_selected")
            normal_style: Design.stylebox("b_tab")
            button_pressed: root.mode === "online"
            onToggled: (on) => root.mode_toggled("online", on)
        }
        BButton {
            objectName: "PracticeModeButton"
            width: 260; height: 80
            toggle_mode: true
            text: root.texts.MODE_PRACTICE
            pressed_style: Design.stylebox("b_tab_selected")
            normal_style: Design.stylebox("b_tab")
            button_pressed: root.mode === "practice"
            onToggled: (on) => root.mode_toggled("practice", on)
        }
    }

    Column {
        id: cards
        anchors { top: header.bottom; topMargin: 120; horizontalCenter: parent.horizontalCenter }
        spacing: Design.SPACE_XL
        GameCard {
            objectName: "BackgammonCard"
            game_key: "Backgammon"
            title_text: root.texts.BACKGAMMON
            icon_texture: UiIcons.url("game_backgammon")
        }
        GameCard {
            objectName: "LudoCard"
            game_key: "Ludo"
            title_text: root.texts.LUDO
            icon_texture: UiIcons.url("game_ludo")
        }
        GameCard {
            objectName: "SnakeLadderCard"
            game_key: "SnakesAndLadders"
            title_text: root.texts.SNAKES
            icon_texture: UiIcons.url("game_snl")
        }
    }

    BoxPanel {
        objectName: "FooterBar"
        style_name: "b_tab_strip"
        visible: root.practice
        anchors { bottom: parent.bottom; bottomMargin: Design.SPACE_XL; horizontalCenter: parent.horizontalCenter }
        width: 3 * 200 + 4 * Design.SPACE_SM
        height: 104
        Row {
            anchors.centerIn: parent
            spacing: Design.SPACE_SM
            Repeater {
                model: [["easy", root.texts.EASY, "EasyButton"], ["medium", root.texts.MEDIUM, "MediumButton"],
                        ["hard", root.texts.HARD, "HardButton"]]
                BButton {
                    required property var modelData
                    objectName: modelData[2]
                    width: 200; height: 80
                    toggle_mode: true
                    text: modelData[1]
                    pressed_style: Design.stylebox("b_tab_selected")
                    normal_style: Design.stylebox("b_tab")
                    button_pressed: root.difficulty === modelData[0]
                    onToggled: (on) => root.difficulty_toggled(modelData[0], on)
                }
            }
        }
    }
}
