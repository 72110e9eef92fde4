import QtQuick
import Torva.Living

// The plaque card's league frame, laid out over the whole card. Behaviour: PlaqueLeagueFrame.
PlaqueLeagueFrameBase {
    id: root
    shape: "home2x"
    Image {
        objectName: "Frame"
        x: root.fit_rect.x; y: root.fit_rect.y
        width: root.fit_rect.width; height: root.fit_rect.height
        source: root.fit_source
        visible: root.frame_shown
    }
    Image {
        objectName: "Gem0"
        x: root.gem_box(0).x; y: root.gem_box(0).y
        width: root.gem_box(0).width; height: root.gem_box(0).height
        source: root.gem_source
        visible: 0 < root.gems_shown
    }
    Image {
        objectName: "Gem1"
        x: root.gem_box(1).x; y: root.gem_box(1).y
        width: root.gem_box(1).width; height: root.gem_box(1).height
        source: root.gem_source
        visible: 1 < root.gems_shown
    }
    Image {
        objectName: "Gem2"
        x: root.gem_box(2).x; y: root.gem_box(2).y
        width: root.gem_box(2).width; height: root.gem_box(2).height
        source: root.gem_source
        visible: 2 < root.gems_shown
    }
    Item { objectName: "Sparks" }
    Item { objectName: "Ring" }
}
