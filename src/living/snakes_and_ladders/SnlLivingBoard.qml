import QtQuick
import Torva.Living
import Torva.Living.Snakes

// The snakes-and-ladders living board: the base's stage, whose ground holds the ladders
// and snake bodies the board builds.
SnlLivingBase {
    id: root
    LivingStage { board: root }
}
