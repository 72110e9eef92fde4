import QtQuick
import QtQuick.Particles

// A particle burst or trail of the power effects. A burst emits `count` at once when
// burst_now() is called (made with burst_at_start, once it stands in the scene); a trail emits while `emitting` (in the scene's own space when
// world_space: the particles stay where they were born while the emitter moves).
Item {
    id: root
    property url source
    property color tint: "white"
    property int count: 10
    property real speed_min: 60
    property real speed_max: 140
    property real size_min: 12
    property real size_max: 24
    property real life: 0.7
    property point gravity: Qt.point(0, 0)
    property real direction: -90
    property real spread: 180
    property bool emitting: false
    property real rate: 20
    property real spin: 220
    property real box_w: 0
    property real box_h: 0
    property bool outline: false
    property bool burst_at_start: false

    function burst_now() { emitter.burst(root.count) }
    // After its maker has placed it.
    Timer { interval: 0; running: root.burst_at_start; onTriggered: root.burst_now() }

    ParticleSystem { id: system; objectName: "Particles" }

    ImageParticle {
        system: system
        source: root.source
        color: Qt.rgba(root.tint.r, root.tint.g, root.tint.b, 1)
        alpha: root.tint.a
        rotationVariation: 180
        rotationVelocityVariation: root.spin
        entryEffect: ImageParticle.Fade
    }

    Emitter {
        id: emitter
        objectName: "Emitter"
        system: system
        enabled: root.emitting
        emitRate: root.rate
        x: -root.box_w / 2
        y: -root.box_h / 2
        width: root.box_w
        height: root.box_h
        shape: RectangleShape { fill: !root.outline }
        lifeSpan: root.life * 1000
        size: (root.size_min + root.size_max) / 2
        sizeVariation: (root.size_max - root.size_min) / 2
        endSize: root.size_min * 0.4
        velocity: AngleDirection {
            angle: root.direction
            angleVariation: root.spread / 2
            magnitude: (root.speed_min + root.speed_max) / 2
            magnitudeVariation: (root.speed_max - root.speed_min) / 2
        }
        acceleration: PointDirection { x: root.gravity.x; y: root.gravity.y }
    }
}
