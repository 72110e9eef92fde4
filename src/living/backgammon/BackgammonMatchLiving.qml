import QtQuick
import Torva.Living
import Torva.Living.Backgammon
import Torva.Match.DiceThrow
import Torva.Match.Overlays

// The living backgammon match: the living game view over the whole screen, the opponent's
// plaque card hung at the top left and the local player's at the bottom right, the thrown
// dice over the table, the director and the overlays over all.
BackgammonMatchLivingControllerBase {
    id: root
    width: 720
    height: 1280
    inner: inner
    left_panel: left_panel
    right_panel: right_panel
    dice: physical_dice
    director: director
    overlays: overlays

    Rectangle {
        anchors.fill: parent
        color: "#0b0907"
    }
    BackgammonGameLiving {
        id: inner
        objectName: "Inner"
        anchors.fill: parent
    }
    // On a tall screen the cards hang above and below the table; on a wide one the table
    // fills the screen, so both hang small on its left edge, clear of the trays.
    readonly property bool wide: width > height
    readonly property real card_scale: wide ? 0.28 : 0.6
    PlayerPanelPlaque {
        id: left_panel
        objectName: "LeftPanel"
        x: 8
        y: 8
        scale: root.card_scale
        transformOrigin: Item.TopLeft
        chatSide: PlayerPanel.Right
    }
    PlayerPanelPlaque {
        id: right_panel
        objectName: "RightPanel"
        x: root.wide ? 8 : root.width - 8 - width * scale
        y: root.height - 8 - height * scale
        scale: root.card_scale
        transformOrigin: Item.TopLeft
        chatSide: root.wide ? PlayerPanel.Right : PlayerPanel.Left
    }
    // The two thrown dice over the table; the director sizes, places and moves them (dice
    // at rest follow the table when the screen changes size).
    DiceThrow {
        id: physical_dice
        objectName: "PhysicalDice"
    }
    BgDiceDirectorLiving {
        id: director
        objectName: "DiceDirector"
    }
    MatchOverlays { id: overlays; toast_left: 140; toast_right: 580 }
}
