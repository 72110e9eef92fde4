import QtQuick
import Torva.Catalog
import Torva.Match.Overlays

// A player's head ringed by their league frame, both sized to this item. The frame's art
// is laid out for a 138 px avatar: it is drawn at that size and scaled to this one.
Item {
    id: root
    property var avatar
    property int tier: 0
    property int sub: 0
    property bool avatar_visible: true
    readonly property real art_side: 138

    AvatarDisplay {
        objectName: "AvatarDisplay"
        anchors.fill: parent
        anchors.margins: root.width * 12 / root.art_side
        visible: root.avatar_visible
        config: root.avatar
        region: AvatarDisplayBase.Head
        shape: AvatarDisplayBase.Circle
    }
    LeagueFrame {
        objectName: "LeagueFrame"
        anchors.centerIn: parent
        width: root.art_side; height: root.art_side
        scale: root.width / root.art_side
        tier: root.tier
        sub: root.sub
    }
}
