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
    Repeater {
        model: 3
        Image {
            required property int index
            objectName: "Gem" + index
            x: root.gem_box(index).x; y: root.gem_box(index).y
            width: root.gem_box(index).width; height: root.gem_box(index).height
            source: root.gem_source
            visible: index < root.gems_shown
        }
    }
    Item { objectName: "Sparks" }
    Item { objectName: "Ring" }
}
