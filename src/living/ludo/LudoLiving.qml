import QtQuick
import Torva.Living
import Torva.Living.Ludo

// The living ludo board: the board's root with the base's stage inside.
LudoLivingBase {
    id: root
    LivingStage { board: root }
}
