import QtQuick
import Torva.Match.Powers
import QtQuick.Particles
import Torva.Ui.Fx

// The burst where a power took effect; it emits once per play().
PowerFxBase {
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
        colorVariation: root.color_variation
        rotationVariation: 180
        rotationVelocityVariation: 90
        entryEffect: ImageParticle.Fade
    }

    Emitter {
        objectName: "Emitter"
        system: system
        property int burst_count: 24
        enabled: false
        x: -width / 2
        y: -height / 2
        width: 24
        height: 24
        lifeSpan: 800
        lifeSpanVariation: 300
        size: 40
        sizeVariation: 14
        endSize: 12
        velocity: AngleDirection { angleVariation: 180; magnitude: 140; magnitudeVariation: 60 }
        acceleration: AngleDirection { angle: 90; magnitude: 60 }
    }
}
