import QtQuick
import Torva.Living
import Torva.Living.Backgammon

// The backgammon living board: the base's stage, on whose ground the board lays its
// light-ups and ripples; the checkers stand among the actors.
BgLivingBase {
    id: root
    LivingStage { board: root }
}
