import QtQuick
import Torva.Living

// The stage of a living board, placed inside the board's root (`LivingStage { board: root }`):
// the painted plate with its letterbox, the board's own ground (the items given to the
// stage), the marks, the target dusk, the actors with the board's own die, and the effects.
// Everything is bound to the board; the board spawns its pieces, gems and effects inside.
Item {
    id: stage_root
    required property LivingBoardBase board
    default property alias ground: ground_layer.data
    anchors.fill: parent
    readonly property Item sway_source: board.plate.sway > 0 ? sway_picture : plate_picture

    Image {
        id: plate_picture
        source: stage_root.board.plate_url
        visible: false
    }
    Image {
        id: sway_picture
        source: stage_root.board.sway_url
        visible: false
    }
    // The painted plate through its shader.
    component PlatePaint: ShaderEffect {
        required property LivingBoardBase board
        width: board.plate_size.width
        height: board.plate_size.height
        property variant source
        property variant sway_tex
        property real flare: board.plate.flare
        property real time: board.plate.time
        property real mood: board.plate.mood
        property real lamp_gain: board.plate.lamp_gain
        property real lamp: board.plate.lamp
        property real wind: board.plate.wind
        property real mood_rest: board.plate.mood_rest
        property real mood_gain: board.plate.mood_gain
        property real mood_lift: board.plate.mood_lift
        property real mood_water: board.plate.mood_water
        property real sway: board.plate.sway
        property vector3d ramp0: board.plate.ramp0
        property vector3d ramp1: board.plate.ramp1
        property vector3d ramp2: board.plate.ramp2
        property vector3d ramp3: board.plate.ramp3
        property vector3d field_top: board.plate.field_top
        property vector3d field_low: board.plate.field_low
        property size plate_px: board.plate.plate_px
        fragmentShader: "qrc:/qt/qml/Torva/Living/shaders/plate.frag.qsb"
    }
    // A dark band across the letterbox, from `from_y` to `to_y` (stage pixels), its opacity
    // going from `top_alpha` to `bottom_alpha`.
    component Band: Rectangle {
        id: band
        required property LivingBoardBase board
        property real from_y: 0
        property real to_y: 0
        property real top_alpha: 0
        property real bottom_alpha: 0
        readonly property color tone: board.band_color
        x: -board.plate_size.width
        width: 3 * board.plate_size.width
        y: from_y
        height: to_y - from_y
        gradient: Gradient {
            GradientStop { position: 0; color: Qt.rgba(band.tone.r, band.tone.g, band.tone.b, band.top_alpha) }
            GradientStop { position: 1; color: Qt.rgba(band.tone.r, band.tone.g, band.tone.b, band.bottom_alpha) }
        }
    }

    Item {
        objectName: "Stage"
        x: stage_root.board.stage_at.x
        y: stage_root.board.stage_at.y
        scale: stage_root.board.stage_scale
        transformOrigin: Item.TopLeft
        width: stage_root.board.plate_size.width
        height: stage_root.board.plate_size.height

        PlatePaint {
            objectName: "Plate"
            board: stage_root.board
            source: plate_picture
            sway_tex: stage_root.sway_source
        }
        // The letterbox: the plate mirrored above and below, under dark bands.
        Item {
            objectName: "Ends"
            visible: stage_root.board.ends_made && stage_root.board.ends_shown
            PlatePaint {
                board: stage_root.board
                source: plate_picture
                sway_tex: stage_root.sway_source
                transform: Scale { yScale: -1 }
            }
            PlatePaint {
                board: stage_root.board
                source: plate_picture
                sway_tex: stage_root.sway_source
                transform: Scale { yScale: -1; origin.y: stage_root.board.plate_size.height }
            }
            Band { board: stage_root.board; from_y: -1500; to_y: -70; top_alpha: 1.0; bottom_alpha: 0.94 }
            Band { board: stage_root.board; from_y: -70; to_y: 60; top_alpha: 0.94; bottom_alpha: 0 }
            Band { board: stage_root.board;
                from_y: stage_root.board.plate_size.height - 60; to_y: stage_root.board.plate_size.height + 70
                top_alpha: 0; bottom_alpha: 0.94
            }
            Band { board: stage_root.board;
                from_y: stage_root.board.plate_size.height + 70; to_y: stage_root.board.plate_size.height + 1500
                top_alpha: 0.94; bottom_alpha: 1.0
            }
        }
        Item {
            id: ground_layer
            objectName: "Ground"
        }
        BoardMarks {
            objectName: "Marks"
        }
        Rectangle {
            objectName: "Dusk"
            x: -stage_root.board.plate_size.width
            y: -stage_root.board.plate_size.height
            width: 3 * stage_root.board.plate_size.width
            height: 3 * stage_root.board.plate_size.height
            color: stage_root.board.dusk_color
            opacity: stage_root.board.dusk
            visible: stage_root.board.dusk_made && stage_root.board.dusk > 0
        }
        Item {
            objectName: "Actors"
            StageSprite {
                objectName: "Die"
                x: stage_root.board.die1.at.x
                y: stage_root.board.die1.at.y - stage_root.board.die1.hop * stage_root.board.die1.size_k
                scale: stage_root.board.die1.size_k * stage_root.board.die1.pop * stage_root.board.die_breath
                rotation: stage_root.board.die1.tilt * 180 / Math.PI
                source: stage_root.board.die1.face
                visible: stage_root.board.die1.shown && stage_root.board.die1.face !== ""
                StageSprite {
                    objectName: "Glow"
                    y: 150 + stage_root.board.die1.hop
                    rotation: -stage_root.board.die1.tilt * 180 / Math.PI
                    source: stage_root.board.glow_dot
                    additive: true
                    color: stage_root.board.die_glow_color
                    transform: Scale { xScale: 9; yScale: 4 }
                    z: -1
                }
            }
            StageSprite {
                objectName: "Die2"
                x: stage_root.board.die2.at.x
                y: stage_root.board.die2.at.y - stage_root.board.die2.hop * stage_root.board.die2.size_k
                scale: stage_root.board.die2.size_k * stage_root.board.die2.pop
                rotation: stage_root.board.die2.tilt * 180 / Math.PI
                source: stage_root.board.die2.face
                visible: stage_root.board.die2.shown && stage_root.board.die2.face !== ""
            }
        }
        FxLayer {
            objectName: "Fx"
        }
    }
}
