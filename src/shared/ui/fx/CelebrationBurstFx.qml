import QtQuick
import Torva.Ui.Fx
import QtQuick.Particles

// A star burst for celebrations and claims. The item sits where the stars spring from.
FxBurst {
    id: root

    // Asleep until a burst: a screen that keeps a burst ready does not draw every frame.
    QuietParticleSystem {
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
        rotationVelocity: 60
        rotationVelocityVariation: 240
        entryEffect: ImageParticle.Scale
    }

    Emitter {
        objectName: "Emitter"
        system: system
        property int burst_count: 70
        enabled: false
        x: -width / 2
        y: -height / 2
        width: 24
        height: 24
        lifeSpan: 1050
        lifeSpanVariation: 300
        size: 30
        sizeVariation: 12
        endSize: 8
        velocity: AngleDirection { angleVariation: 180; magnitude: 360; magnitudeVariation: 200 }
        acceleration: AngleDirection { angle: 90; magnitude: 380 }
    }
}
