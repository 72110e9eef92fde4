import QtQuick
import Torva.Ui.Fx
import QtQuick.Particles

// The puff of dust when dice are thrown; gone within 0.7 s.
FxDicePuff {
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
        rotationVariation: 180
        rotationVelocityVariation: 60
        entryEffect: ImageParticle.Fade
    }

    Emitter {
        objectName: "Emitter"
        system: system
        property int burst_count: 16
        enabled: false
        x: -width / 2
        y: -height / 2
        width: 40
        height: 24
        lifeSpan: 520
        lifeSpanVariation: 150
        size: 44
        sizeVariation: 12
        endSize: 96
        velocity: AngleDirection { angleVariation: 180; magnitude: 80; magnitudeVariation: 40 }
        acceleration: AngleDirection { angle: -90; magnitude: 40 }
    }
}
