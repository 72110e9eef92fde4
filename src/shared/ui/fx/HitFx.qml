import QtQuick
import Torva.Ui.Fx
import QtQuick.Particles

// Sparks when a piece is hit; each spark turns along its flight. Gone within 0.9 s.
FxHitBurst {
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
        autoRotation: true
        entryEffect: ImageParticle.Fade
    }

    Emitter {
        objectName: "Emitter"
        system: system
        property int burst_count: 24
        enabled: false
        x: -width / 2
        y: -height / 2
        width: 12
        height: 12
        lifeSpan: 600
        lifeSpanVariation: 250
        size: 28
        sizeVariation: 8
        endSize: 8
        velocity: AngleDirection { angleVariation: 180; magnitude: 360; magnitudeVariation: 160 }
        acceleration: AngleDirection { angle: 90; magnitude: 500 }
    }
}
