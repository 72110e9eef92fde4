pragma ComponentBehavior: Bound

import QtQuick
import Torva.Game.Snakes
import Torva.Ui

// The power draft over the match: one card per offered power.
SnlPowerDraftBase {
    id: root
    z: 200

    Rectangle {
        anchors.fill: parent
        color: Qt.rgba(0.03, 0.04, 0.08, 0.72)
        // The veil takes every press so nothing under the draft is touched.
        MouseArea { anchors.fill: parent }
    }

    UiLabel {
        objectName: "Title"
        anchors { bottom: cardRow.top; bottomMargin: 36; horizontalCenter: parent.horizontalCenter }
        text: "یک پاور انتخاب کن"
        font.pixelSize: 40
        color: "#FFE8BE"
    }

    Row {
        id: cardRow
        objectName: "Cards"
        anchors.centerIn: parent
        spacing: 24

        Repeater {
            model: root.card_slots
            delegate: Item {
                id: card
                required property int index
                readonly property var entry: card.index < root.cards.length ? root.cards[card.index] : null
                objectName: "Card" + card.index
                visible: entry !== null
                width: 200; height: 430
                Rectangle {
                    anchors.fill: parent
                    radius: 22
                    color: "#2A2F4A"
                    border.color: "#E8B84A"
                    border.width: 4
                }
                Column {
                    objectName: "V"
                    anchors { fill: parent; margins: 16 }
                    spacing: 10
                    Image {
                        objectName: "Icon"
                        anchors.horizontalCenter: parent.horizontalCenter
                        width: 110; height: 110
                        fillMode: Image.PreserveAspectFit
                        source: card.entry ? card.entry.icon : ""
                    }
                    UiLabel {
                        objectName: "Name"
                        width: parent.width
                        horizontalAlignment: Text.AlignHCenter
                        textFormat: Text.PlainText
                        text: card.entry ? card.entry.name : ""
                        font.pixelSize: 28
                        color: "#FFFFFF"
                    }
                    UiLabel {
                        objectName: "Desc"
                        width: parent.width
                        horizontalAlignment: Text.AlignHCenter
                        wrapMode: Text.WordWrap
                        textFormat: Text.PlainText
                        text: card.entry ? card.entry.description : ""
                        maximumLineCount: 6
                        elide: Text.ElideRight
                        font.pixelSize: 15
                        color: "#C9CCE0"
                    }
                }
                TapHandler { onTapped: root.press_card(card.index) }
            }
        }
    }
}
