import QtQuick
import QtQuick.Particles

// A particle system whose clock stops while nothing of it is alive. A running system
// keeps the window's animation timer, and with it the render loop, going every frame,
// empty or not; this one sleeps until a burst (through burst()) or a continuous emitter
// (`emitting`) wants it, and goes back to sleep when its last particle has died.
ParticleSystem {
    id: system
    // A continuous emitter of this system is on.
    property bool emitting: false
    paused: true

    function burst(emitter: Emitter, count: int) {
        if (count <= 0)
            return
        system.paused = false
        emitter.burst(count)
    }

    onEmittingChanged: {
        if (system.emitting)
            system.paused = false
        else if (system.empty)
            system.paused = true
    }
    onEmptyChanged: {
        if (system.empty && !system.emitting)
            system.paused = true
    }
}
