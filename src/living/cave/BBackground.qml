import QtQuick
import Torva.Living.Cave

// The cave behind the home, settings and sign-in screens (its behaviour is
// BBackgroundBase's). Five depth layers in plate units (2560 x 1440), laid out by the
// root: the far wall, the band of mists, the world (the plate with its pool, the halves
// that slide on narrow screens, the fireflies, the hangout and the ambience), the near
// rocks and the near fireflies; then the login dim and the cover of the warm-up.
BBackgroundBase {
    id: root
    objectName: "CaveBackground"
    clip: true

    readonly property string art: "scenes/shared/b_background/"
    readonly property string glow: art + "fx/glow_dot.png"
    readonly property string mist: art + "fx/mist.png"
    // The screen's gap between its side cards and its middle column, where bats and the
    // moth keep to (view units).
    readonly property real column_px: width * 0.5
    readonly property real card_px: width * 0.02
    readonly property real margin_px: Math.min(40, width * 0.02)
    // An upright screen shows only the middle of the plate: the bats keep to its sides.
    readonly property bool upright: height > width

    Item {
        objectName: "Far"
        CaveLayer { width: 2560; height: 1440; kind: CaveLayer.Plain; source: root.art + "cave/far.png" }
    }
    Item {
        objectName: "MistBand"
        CaveSprite { x: 820; y: 560; source: root.mist; size: Qt.size(1700, 340); color: "#9fb6dc"; additive: true }
        CaveSprite { x: 1820; y: 470; source: root.mist; size: Qt.size(1500, 300); color: "#9fb6dc"; additive: true }
    }
    Item {
        objectName: "World"
        CaveLayer {
            objectName: "Plate"
            width: 2560; height: 1440
            kind: CaveLayer.Plate
            source: root.art + "cave/plate.png"
            pool: root.art + "cave/pool.png"
            crystal_breath: 0.14
            warm_flicker: 0.16
            halo_breath: 0.07
            glint_every: Qt.point(6, 20)
        }
        CaveSprite { group: "mist"; x: 760; y: 640; source: root.mist; size: Qt.size(620, 170); color: "#c4d6f2"; additive: true }
        CaveSprite { group: "mist"; x: 1220; y: 690; source: root.mist; size: Qt.size(760, 150); color: "#c4d6f2"; additive: true }
        CaveSprite { group: "mist"; x: 1760; y: 670; source: root.mist; size: Qt.size(700, 160); color: "#c4d6f2"; additive: true }
        CaveSprite { group: "mist"; x: 2150; y: 620; source: root.mist; size: Qt.size(620, 180); color: "#c4d6f2"; additive: true }
        Fireflies {
            objectName: "Flies"
            group: "flies"
            dot: root.glow
            radius_px: Qt.point(10, 18)
            homes: [Qt.rect(380, 300, 420, 380), Qt.rect(1760, 260, 440, 400), Qt.rect(1060, 470, 440, 220)]
        }
        Fireflies {
            objectName: "Motes"
            group: "motes"
            dot: root.glow
            per_home: 10
            color: "#ffbe7a"
            radius_px: Qt.point(3, 6)
            speed: Qt.point(2, 4)
            drift: Qt.point(0, -28)
            alpha: 0.7
            homes: [Qt.rect(1120, 560, 320, 320), Qt.rect(420, 520, 300, 360), Qt.rect(1860, 500, 300, 360)]
        }
        Item {
            objectName: "Left"
            Fish {
                objectName: "Splash"
                dot: root.glow
                ring: "scenes/match/living/ring.png"
                spots: [[Qt.point(830, 684), Qt.point(960, 690)], [Qt.point(1010, 700), Qt.point(1150, 692)]]
            }
            BBgBats {
                objectName: "BatsLeft"
                sheet: root.art + "creatures/bat_flap.png"
                band: root.upright ? Qt.rect(980, -400, 130, 1300) : Qt.rect(293, -400, 160, 1300)
                board_px: root.column_px
                card_inner_x: root.card_px
                edge_margin: root.margin_px
                routes: [[Qt.point(380, -60), Qt.point(340, 200), Qt.point(420, 420), Qt.point(350, 640), Qt.point(420, 420), Qt.point(380, -60)],
                    [Qt.point(330, -60), Qt.point(410, 260), Qt.point(330, 520), Qt.point(400, 760), Qt.point(360, 380), Qt.point(330, -60)],
                    [Qt.point(420, -60), Qt.point(360, 180), Qt.point(430, 340), Qt.point(340, 500), Qt.point(410, 300), Qt.point(420, -60)]]
            }
        }
        Item {
            objectName: "Right"
            Fish {
                objectName: "Splash2"
                dot: root.glow
                ring: "scenes/match/living/ring.png"
                spots: [[Qt.point(1700, 692), Qt.point(1840, 684)], [Qt.point(1500, 702), Qt.point(1620, 696)]]
            }
            Fish {
                objectName: "Splash3"
                dot: root.glow
                ring: "scenes/match/living/ring.png"
                spots: [[Qt.point(1900, 678), Qt.point(2060, 686)]]
            }
            BBgBats {
                objectName: "BatsRight"
                sheet: root.art + "creatures/bat_flap.png"
                band: root.upright ? Qt.rect(1450, -400, 130, 1300) : Qt.rect(2107, -400, 160, 1300)
                board_px: root.column_px
                card_inner_x: root.card_px
                edge_margin: root.margin_px
                routes: [[Qt.point(2180, -60), Qt.point(2220, 200), Qt.point(2140, 420), Qt.point(2210, 640), Qt.point(2140, 420), Qt.point(2180, -60)],
                    [Qt.point(2230, -60), Qt.point(2150, 260), Qt.point(2230, 520), Qt.point(2160, 760), Qt.point(2200, 380), Qt.point(2230, -60)],
                    [Qt.point(2140, -60), Qt.point(2200, 180), Qt.point(2130, 340), Qt.point(2220, 500), Qt.point(2150, 300), Qt.point(2140, -60)]]
            }
            BBgMoth {
                objectName: "Moth"
                x: 2005; y: 560
                sheet: root.art + "creatures/moth_flap.png"
                board_px: root.column_px
                card_inner_x: root.card_px
                edge_margin: root.margin_px
            }
        }
        BHangout { objectName: "Hangout" }
        BBgAmbience {
            id: amb
            objectName: "Ambience"
            readonly property string sfx: "assets/audio/sfx/cave/"
            drips: [sfx + "drip_1.ogg", sfx + "drip_2.ogg", sfx + "drip_3.ogg", sfx + "drip_4.ogg"]
            chimes: [sfx + "chime_1.ogg", sfx + "chime_2.ogg", sfx + "chime_3.ogg"]
            AmbiencePlayer { objectName: "FallLeft"; x: 760; y: 500; sound: amb.sfx + "waterfall_left.ogg"; loop: true; positional: true; volume_db: -9 }
            AmbiencePlayer { objectName: "FallRight"; x: 2150; y: 460; sound: amb.sfx + "waterfall_right.ogg"; loop: true; positional: true; volume_db: -10 }
            AmbiencePlayer { objectName: "RoomTone"; sound: amb.sfx + "room_tone.ogg"; loop: true; volume_db: -14 }
            AmbiencePlayer { objectName: "DripA"; positional: true; volume_db: -8 }
            AmbiencePlayer { objectName: "DripB"; positional: true; volume_db: -8 }
            AmbiencePlayer { objectName: "Ripple"; sound: amb.sfx + "ripple.ogg"; positional: true; volume_db: -6 }
            AmbiencePlayer { objectName: "Shimmer"; sound: amb.sfx + "shimmer.ogg"; positional: true; volume_db: -8 }
            AmbiencePlayer { objectName: "Chime"; volume_db: -7 }
        }
    }
    Item {
        objectName: "Near"
        CaveLayer {
            width: 2560; height: 1440
            kind: CaveLayer.Near
            source: root.art + "cave/near.png"
            crystal_breath: 0.14
            warm_flicker: 0.16
            halo_breath: 0.07
            glint_every: Qt.point(6, 20)
        }
    }
    Item {
        objectName: "NearFlies"
        Fireflies {
            group: "flies"
            dot: root.glow
            per_home: 4
            radius_px: Qt.point(22, 36)
            alpha: 0.45
            homes: [Qt.rect(80, 700, 400, 500), Qt.rect(2080, 650, 400, 500)]
        }
    }
    CaveLayer {
        objectName: "Dim"
        anchors.fill: parent
        kind: CaveLayer.Dim
        source: root.art + "cave/dim.png"
        // A soft wash: a quarter of its pixels draw it the same.
        resolution: 0.25
        visible: false
    }
    Rectangle {
        objectName: "WarmCover"
        anchors.fill: parent
        color: "#120c0a"
    }
}
