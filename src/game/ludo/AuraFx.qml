import QtQuick
import QtQuick.Particles
import Torva.Game.Ludo

// The shared aura: a ring of soft particles about the node's origin. The amount,
// lifetime and emission shape are this scene's; the look comes from the variant.
AuraFxBase {
    id: root

    ParticleSystem {
        id: system
        objectName: "Particles"
        running: root.emitting || root.visible
    }

    ImageParticle {
        system: system
        source: root.texture
        color: Qt.rgba(root.tint.r, root.tint.g, root.tint.b, 1)
        alpha: root.tint.a
        rotationVariation: 180
        rotationVelocity: 0
        rotationVelocityVariation: root.own_spin ? 200 : 40
        entryEffect: ImageParticle.Fade
    }

    Emitter {
        objectName: "Emitter"
        system: system
        enabled: root.emitting
        x: -root.emission_radius
        y: -root.emission_radius
        width: 2 * root.emission_radius
        height: 2 * root.emission_radius
        shape: EllipseShape { fill: false }
        emitRate: 18
        lifeSpan: 1100
        lifeSpanVariation: 300
        size: 26
        sizeVariation: 8
        endSize: 10
        velocity: AngleDirection {
            angleVariation: 180
            magnitude: (root.speed_min + root.speed_max) / 2
            magnitudeVariation: (root.speed_max - root.speed_min) / 2
        }
        acceleration: PointDirection { x: root.gravity.x; y: root.gravity.y }
    }
}
