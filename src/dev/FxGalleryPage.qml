import QtQuick
import Torva.Ui.Fx

// Developer gallery page: every screen effect on a button, and live samples of the
// particle, glow and ripple effects in each of their variants.
Item {
    id: page
    width: 720
    height: 1100

    component FxButton: Rectangle {
        id: button
        property string label
        signal clicked()
        width: 160
        height: 64
        radius: 14
        color: tap.pressed ? "#5b3fa0" : "#3a2966"
        border.color: "#8f6fe0"
        Text {
            anchors.centerIn: parent
            text: button.label
            color: "white"
            font.pixelSize: 22
            textFormat: Text.PlainText
        }
        TapHandler { id: tap; onTapped: button.clicked() }
    }

    component Caption: Text {
        color: "#d9ccff"
        font.pixelSize: 20
        textFormat: Text.PlainText
    }

    Column {
        anchors.fill: parent
        anchors.margins: 24
        spacing: 22

        Caption { text: "ScreenFx"; font.pixelSize: 28 }
        Flow {
            width: parent.width
            spacing: 12
            FxButton { label: "shake"; onClicked: ScreenFx.shake() }
            FxButton { label: "flash"; onClicked: ScreenFx.flash("#ffd45a") }
            FxButton { label: "edge pulse"; onClicked: ScreenFx.edge_pulse("#ff4a5a") }
            FxButton { label: "shockwave"; onClicked: ScreenFx.shockwave() }
            FxButton { label: "celebrate"; onClicked: ScreenFx.celebrate() }
            FxButton { label: "rip"; onClicked: ScreenFx.rip() }
            FxButton { label: "roll"; onClicked: ScreenFx.roll() }
        }

        Caption { text: "GlowFx: Gold, Purple, Blue, Green" }
        Row {
            spacing: 16
            Repeater {
                model: 4
                Item {
                    id: glowCell
                    required property int index
                    width: 150
                    height: 150
                    GlowFx { anchors.centerIn: parent; width: 140; height: 140; variant: glowCell.index }
                    Rectangle { anchors.centerIn: parent; width: 56; height: 56; radius: 28; color: "#2a1d4d" }
                }
            }
        }

        Caption { text: "ShinyFx: Coin, Gem" }
        Row {
            spacing: 40
            Rectangle {
                width: 70; height: 80; radius: 35; color: "#e7b93c"
                ShinyFx { variant: FxSparkle.Coin }
            }
            Rectangle {
                width: 70; height: 80; radius: 12; rotation: 45; color: "#4fc6d0"
                ShinyFx { variant: FxSparkle.Gem }
            }
        }

        Caption { text: "ripple_fx: tap each square" }
        Row {
            spacing: 16
            Repeater {
                model: 4
                Rectangle {
                    id: rippleCell
                    required property int index
                    width: 140; height: 140; radius: 16; color: "#2a1d4d"
                    RippleFx { id: ripple; anchors.centerIn: parent; variant: rippleCell.index }
                    TapHandler { onTapped: ripple.play() }
                }
            }
        }

        Caption { text: "celebration_burst_fx, DiceRollFx, HitFx: tap to play" }
        Row {
            spacing: 8
            Repeater {
                model: [
                    { kind: "burst", variant: 0, label: "Gold" }, { kind: "burst", variant: 1, label: "Gem" },
                    { kind: "burst", variant: 2, label: "Rainbow" }, { kind: "burst", variant: 3, label: "Victory" },
                    { kind: "dice", variant: 0, label: "NORMAL" }, { kind: "dice", variant: 1, label: "LUCKY" },
                    { kind: "hit", variant: 0, label: "CAPTURE" }, { kind: "hit", variant: 1, label: "BEAD" }
                ]
                Rectangle {
                    id: cell
                    required property var modelData
                    width: 72; height: 120; radius: 12; color: "#2a1d4d"
                    Caption { anchors.bottom: parent.bottom; anchors.horizontalCenter: parent.horizontalCenter; text: cell.modelData.label; font.pixelSize: 14 }
                    Loader {
                        id: fx
                        x: cell.width / 2
                        y: cell.height / 2
                        sourceComponent: cell.modelData.kind === "burst" ? burst : cell.modelData.kind === "dice" ? dice : hit
                    }
                    Component { id: burst; CelebrationBurstFx {} }
                    Component { id: dice; DiceRollFx {} }
                    Component { id: hit; HitFx {} }
                    Binding { target: fx.item; property: "variant"; value: cell.modelData.variant; when: fx.status === Loader.Ready }
                    // A burst centres itself before it plays; the others only restart.
                    TapHandler {
                        onTapped: {
                            if (cell.modelData.kind === "burst")
                                (fx.item as FxBurst).play()
                            else
                                (fx.item as FxEmitter).restart_emission()
                        }
                    }
                }
            }
        }
    }
}
