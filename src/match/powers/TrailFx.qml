import QtQuick
import Torva.Match.Powers
import QtQuick.Particles
import Torva.Ui.Fx

// The trail behind a moving piece; its particles stay where they were emitted.
TrailFxBase {
    id: root

    ParticleSystem {
        id: system
        objectName: "Particles"
    }

    ImageParticle {
        system: system
        source: root.texture
        color: Qt.rgba(root.modulate.r, root.modulate.g, root.modulate.b, 1)
        alpha: root.modulate.a
        entryEffect: ImageParticle.Fade
        autoRotation: true
    }

    Emitter {
        objectName: "Emitter"
        system: system
        enabled: root.emitting
        x: -width / 2
        y: -height / 2
        width: 12
        height: 12
        emitRate: 40
        lifeSpan: 450
        lifeSpanVariation: 100
        size: 28
        sizeVariation: 8
        endSize: 6
        velocity: AngleDirection {
            angleVariation: 180
            magnitude: (root.speed_min + root.speed_max) / 2
            magnitudeVariation: (root.speed_max - root.speed_min) / 2
        }
    }
}
