import QtQuick
import Torva.Living
import Torva.Living.Backgammon

// The backgammon living board: the base's stage, on whose ground the board lays its
// light-ups and ripples and the tea glass steams; the checkers stand among the actors.
BgLivingBase {
    id: root
    LivingStage {
        board: root
        Image {
            id: noise_picture
            source: root.noise_url
        }
        // The steam samples its noise past the picture's edges: repeated.
        ShaderEffectSource {
            id: noise
            sourceItem: noise_picture
            hideSource: true
            wrapMode: ShaderEffectSource.Repeat
            visible: false
        }
        ShaderEffect {
            objectName: "Steam"
            x: root.steam_at.x - width / 2
            y: root.steam_at.y - height / 2
            width: 120
            height: 190
            property variant noise_tex: noise
            property real time: root.plate.time
            property real gust: root.gust
            fragmentShader: "qrc:/qt/qml/Torva/Living/Backgammon/shaders/steam.frag.qsb"
        }
    }
}
