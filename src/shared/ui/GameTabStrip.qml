import QtQuick
import Torva.Ui

GameTabStripBase {
    LayoutMirroring.enabled: false
    spacing: Design.SPACE_SM
}
