import QtQuick
import QtQuick.Particles
import Torva.Match.DiceThrow
import Torva.Ui.Fx

// The thrown dice: each die and its shadow drawn by their shaders where the player puts them.
DiceThrowBase {
    id: root

    // Each die's faces atlas follows its own material (the warm-up gives die 0 every theme).
    component Atlas: Image {
        visible: false
        mipmap: true
        smooth: true
    }
    Atlas { id: atlas0; source: root.die0.faces_url }
    Atlas { id: atlas1; source: root.die1.faces_url }

    component ShadowPart: ShaderEffect {
        required property DiceDieView view
        // Inline components do not see the file's ids.
        property DiceThrowBase dice
        visible: view.shown
        x: view.shadow_pos.x - width / 2
        y: view.shadow_pos.y - height / 2
        width: view.shadow_quad
        height: width
        z: 1
        property real alpha_mul: view.alpha
        property matrix4x4 rot_a: view.rot_a
        property real pix: view.shadow_pix
        property real shadow_alpha: view.shadow_alpha
        property real shadow_soft: view.shadow_soft
        property real span: dice.span
        fragmentShader: "qrc:/qt/qml/Torva/Match/DiceThrow/shaders/shadow.frag.qsb"
    }

    component DiePart: ShaderEffect {
        required property DiceDieView view
        // Inline components do not see the file's ids.
        property DiceThrowBase dice
        property Image faceAtlas
        visible: view.shown
        x: view.pos.x - width / 2
        y: view.pos.y - height / 2
        width: view.quad
        height: width
        z: view.order
        property var faces: faceAtlas
        property vector2d faces_size: Qt.vector2d(Math.max(faceAtlas.sourceSize.width, 1), Math.max(faceAtlas.sourceSize.height, 1))
        property real cell: view.theme.cell ?? 128
        property real gutter: view.theme.gutter ?? 6
        property real face_rough: view.theme.material?.face_rough ?? 0.3
        property real face_metal: view.theme.material?.face_metal ?? 0
        property real coat: view.theme.material?.coat ?? 0.5
        property real inlay_rough: view.theme.material?.inlay_rough ?? 0.3
        property real inlay_metal: view.theme.material?.inlay_metal ?? 0
        property real bump: view.theme.material?.bump ?? 1
        property vector4d glint_col: {
            const g = view.theme.fx?.glint ?? [1, 1, 1, 0]
            return Qt.vector4d(g[0], g[1], g[2], g[3])
        }
        property matrix4x4 label_rot: view.label_rot
        property matrix4x4 rot_a: view.rot_a
        property matrix4x4 rot_b: view.rot_b
        property real samples: view.samples
        property real pix: view.pix
        property real face_lod: view.face_lod
        property real alpha_mul: view.alpha
        property real glint_t: dice.glint
        property real exposure: view.exposure
        property real span: dice.span
        fragmentShader: "qrc:/qt/qml/Torva/Match/DiceThrow/shaders/die.frag.qsb"
    }

    // One impact's dust, sparks and ring; the pool below takes them in turn.
    component ImpactGroup: Item {
        id: group
        property DiceThrowBase dice
        width: 1
        height: 1
        z: 8
        // Off screen, once: the warm-up readies the particle pipeline.
        function warm() {
            x = -500
            y = -500
            impactSystem.burst(dust, 1)
        }
        function play(fx) {
            x = fx.at.x
            y = fx.at.y
            const d = fx.dust_ramp[1]
            dustLook.color = Qt.rgba(d[1], d[2], d[3], 1)
            dustLook.alpha = d[4]
            dust.size = 0.24 * fx.k * 128
            dust.sizeVariation = (0.24 - 0.1) * fx.k * 128
            dustSpeed.magnitude = fx.dust_speed * 0.5
            dustSpeed.magnitudeVariation = fx.dust_speed * 0.5
            impactSystem.burst(dust, fx.dust_amount)
            if (fx.sparks) {
                const s = fx.sparks_ramp[1]
                sparkLook.color = Qt.rgba(s[1], s[2], s[3], 1)
                sparkLook.alpha = s[4]
                sparkSpeed.magnitude = fx.sparks_speed * 0.5
                sparkSpeed.magnitudeVariation = fx.sparks_speed * 0.5
                impactSystem.burst(sparks, fx.sparks_amount)
            }
            if (fx.ring) {
                ring.color = Qt.rgba(fx.ring_color[0], fx.ring_color[1], fx.ring_color[2], fx.ring_color[3])
                ring.start_scale = dice.die_px * 0.5 / 128
                ring.end_scale = dice.die_px * 2.1 / 128
                ringRun.restart()
            }
        }
        QuietParticleSystem { id: impactSystem }
        ImageParticle {
            id: dustLook
            system: impactSystem
            groups: ["dust"]
            source: group.dice.dust_texture
            entryEffect: ImageParticle.Fade
            rotationVariation: 180
        }
        ImageParticle {
            id: sparkLook
            system: impactSystem
            groups: ["sparks"]
            source: group.dice.spark_texture
            entryEffect: ImageParticle.Fade
        }
        Emitter {
            id: dust
            objectName: "Dust"
            system: impactSystem
            group: "dust"
            enabled: false
            lifeSpan: 650
            lifeSpanVariation: 150
            velocity: AngleDirection { id: dustSpeed; angleVariation: 180 }
            acceleration: PointDirection { y: -20 }
        }
        Emitter {
            id: sparks
            objectName: "Sparks"
            system: impactSystem
            group: "sparks"
            enabled: false
            lifeSpan: 420
            lifeSpanVariation: 120
            size: 18
            sizeVariation: 8
            velocity: AngleDirection { id: sparkSpeed; angleVariation: 180 }
        }
        Item {
            id: ring
            objectName: "Ring"
            property color color: "white"
            property real start_scale: 0.3
            property real end_scale: 1
            property real grow: 0
            visible: false
            Image {
                x: -width / 2
                y: -height / 2
                width: 128
                height: 128
                source: group.dice.ring_texture
                scale: ring.start_scale + (ring.end_scale - ring.start_scale) * ring.grow
                transform: Scale { origin.x: 64; origin.y: 64; yScale: 1 - 0.2 * ring.grow }
                opacity: ring.color.a * (1 - ring.grow)
            }
            SequentialAnimation {
                id: ringRun
                PropertyAction { target: ring; property: "visible"; value: true }
                NumberAnimation { target: ring; property: "grow"; from: 0; to: 1; duration: 420; easing.type: Easing.OutCubic }
                PropertyAction { target: ring; property: "visible"; value: false }
            }
        }
    }

    Item {
        id: fxPool
        objectName: "Fx"
        anchors.fill: parent
        z: 80
        property int next: 0
        readonly property list<ImpactGroup> groups: [fx0, fx1, fx2, fx3]
        ImpactGroup { id: fx0; dice: root }
        ImpactGroup { id: fx1; dice: root }
        ImpactGroup { id: fx2; dice: root }
        ImpactGroup { id: fx3; dice: root }
    }

    onWarm_fx: {
        for (let i = 0; i < fxPool.groups.length; ++i)
            fxPool.groups[i].warm()
    }

    // One die's signature effects: the motif trail in flight, the burst at strong impacts,
    // and at rest the halo, the glow and the motes.
    component SigGroup: Item {
        id: sig
        required property DiceSigView view
        property DiceThrowBase dice
        anchors.fill: parent
        visible: view.shown || view.halo_shown
        opacity: view.alpha
        // The emitters' own sizes and speeds at 72 px; scaled by k.
        readonly property real k: view.k
        QuietParticleSystem { id: sigSystem; emitting: sig.view.trail_emitting }
        ImageParticle {
            system: sigSystem
            source: sig.view.motif
            color: sig.view.color
            entryEffect: ImageParticle.Fade
            rotationVariation: 180
            rotationVelocityVariation: 90
        }
        Emitter {
            objectName: "Trail"
            system: sigSystem
            x: sig.view.trail_pos.x - width / 2
            y: sig.view.trail_pos.y - height / 2
            width: 10 * sig.k
            height: width
            enabled: sig.view.trail_emitting
            emitRate: 36
            lifeSpan: 520
            lifeSpanVariation: 140
            size: 22 * sig.k
            sizeVariation: 8 * sig.k
            endSize: 6 * sig.k
            velocity: AngleDirection { angleVariation: 180; magnitude: 24 * sig.k; magnitudeVariation: 12 * sig.k }
        }
        Emitter {
            id: burst
            objectName: "Burst"
            system: sigSystem
            width: 14 * sig.k
            height: width
            enabled: false
            lifeSpan: 620
            lifeSpanVariation: 160
            size: 26 * sig.k
            sizeVariation: 10 * sig.k
            endSize: 8 * sig.k
            velocity: AngleDirection { angleVariation: 180; magnitude: 120 * sig.k; magnitudeVariation: 50 * sig.k }
        }
        Emitter {
            id: motes
            objectName: "Motes"
            system: sigSystem
            width: 40 * sig.k
            height: width
            enabled: false
            lifeSpan: 1100
            lifeSpanVariation: 300
            size: 16 * sig.k
            sizeVariation: 6 * sig.k
            endSize: 4 * sig.k
            velocity: AngleDirection { angle: -90; angleVariation: 50; magnitude: 36 * sig.k; magnitudeVariation: 16 * sig.k }
        }
        Connections {
            target: sig.view
            function onBurst(at, amount) {
                burst.x = at.x - burst.width / 2
                burst.y = at.y - burst.height / 2
                sigSystem.burst(burst, amount)
            }
            function onMotes(at) {
                motes.x = at.x - motes.width / 2
                motes.y = at.y - motes.height / 2
                sigSystem.burst(motes, 14)
            }
            function onStopped() { sigSystem.reset() }
        }
        Image { id: haloPic; source: sig.dice.halo_texture; visible: false }
        Image { id: glowPic; source: sig.dice.glow_texture; visible: false }
        ShaderEffect {
            objectName: "Halo"
            width: 128
            height: 128
            x: sig.view.rest_pos.x - 64
            y: sig.view.rest_pos.y - 64
            visible: sig.view.halo_shown
            property var source: haloPic
            property vector4d tint: Qt.vector4d(sig.view.color.r, sig.view.color.g, sig.view.color.b, sig.view.halo_alpha)
            transform: Scale { origin.x: 64; origin.y: 64; xScale: sig.view.halo_scale; yScale: sig.view.halo_scale * 0.78 }
            fragmentShader: "qrc:/qt/qml/Torva/Match/DiceThrow/shaders/sig_tint.frag.qsb"
        }
        ShaderEffect {
            objectName: "Glow"
            width: 64
            height: 64
            x: sig.view.rest_pos.x - 32
            y: sig.view.rest_pos.y - 32
            visible: sig.view.halo_shown
            property var source: glowPic
            property vector4d tint: Qt.vector4d(sig.view.color.r, sig.view.color.g, sig.view.color.b, sig.view.glow_alpha)
            transform: Scale { origin.x: 32; origin.y: 32; xScale: sig.view.glow_scale; yScale: sig.view.glow_scale * 0.78 }
            fragmentShader: "qrc:/qt/qml/Torva/Match/DiceThrow/shaders/sig_tint.frag.qsb"
        }
    }

    Item {
        objectName: "Sig"
        anchors.fill: parent
        z: 7
        SigGroup { view: root.sig0; dice: root }
        SigGroup { view: root.sig1; dice: root }
    }

    onImpact_fx: (fx) => {
        const g = fxPool.groups[fxPool.next]
        fxPool.next = (fxPool.next + 1) % fxPool.groups.length
        g.play(fx)
    }

    ShadowPart { objectName: "Shadow0"; view: root.die0; dice: root }
    ShadowPart { objectName: "Shadow1"; view: root.die1; dice: root }
    DiePart { objectName: "Die0"; view: root.die0; dice: root; faceAtlas: atlas0 }
    DiePart { objectName: "Die1"; view: root.die1; dice: root; faceAtlas: atlas1 }
}
