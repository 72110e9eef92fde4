import QtQuick
import Torva.Ui.Fx
import QtQuick.Particles

// Sparkles over the inner nine tenths of a coin or gem icon, for as long as it is shown.
FxSparkle {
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
        rotationVariation: 45
        entryEffect: ImageParticle.Scale
    }

    Emitter {
        objectName: "Emitter"
        system: system
        x: -root.emission_extents.width
        y: -root.emission_extents.height
        width: 2 * root.emission_extents.width
        height: 2 * root.emission_extents.height
        emitRate: 7
        lifeSpan: 850
        lifeSpanVariation: 250
        size: 20
        sizeVariation: 8
        endSize: 2
        velocity: AngleDirection { angleVariation: 180; magnitude: 10; magnitudeVariation: 8 }
    }
}
