import QtQuick
import Torva.Ui
import Torva.Match.DiceThrow

// Developer page of the thrown dice (debug builds, "--gallery=dice"): rattle and throw on
// a button, in any theme, with or without reduced motion.
Item {
    id: page
    anchors.fill: parent
    readonly property var keys: dice.theme_keys
    property int theme_index: 0
    readonly property string theme: keys[theme_index]

    Rectangle { anchors.fill: parent; color: "#2a5a3c" }

    DiceThrow {
        id: dice
        objectName: "PhysicalDice"
        anchors.fill: parent
        Component.onCompleted: dice.warm()
    }

    Flow {
        anchors.left: parent.left
        anchors.right: parent.right
        anchors.top: parent.top
        anchors.margins: 16
        spacing: 10
        BButton { text: "Rattle"; onPressed: dice.begin_anticipation("bottom", 2, Qt.rect(0, 0, 0, 0), page.theme) }
        BButton {
            text: "Throw"
            onPressed: dice.throw_([1 + Math.floor(Math.random() * 6), 1 + Math.floor(Math.random() * 6)], page.theme)
        }
        BButton { text: "One die"; onPressed: dice.throw_([1 + Math.floor(Math.random() * 6)], page.theme) }
        BButton {
            text: page.theme
            onPressed: {
                page.theme_index = (page.theme_index + 1) % page.keys.length
                dice.set_theme(page.theme)
            }
        }
        BButton {
            text: dice.reduce_motion_override === 1 ? "Reduced" : "Full motion"
            onPressed: dice.reduce_motion_override = dice.reduce_motion_override === 1 ? 0 : 1
        }
        BButton { text: "Clear"; onPressed: dice.clear() }
    }
}
