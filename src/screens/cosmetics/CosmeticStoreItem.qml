import QtQuick
import Torva.Ui
import Torva.Screens.Cosmetics

// A dice, bead or pickup cell of the cosmetics grid: equipped, available or locked.
Item {
    id: cell
    objectName: "CosmeticStoreItem"
    required property CosmeticsScreenBase screen
    required property int index
    required property string key
    required property string gate
    required property string name
    required property url icon
    required property rect icon_rect
    required property size icon_image_size
    required property bool owned
    required property bool equipped
    required property bool available
    required property bool lock_shown
    required property bool price_shown
    required property string price_text
    required property url price_icon
    readonly property bool hover_lift: Qt.platform.os !== "android" && Qt.platform.os !== "ios"
    height: width * 1.2
    opacity: 0
    scale: 0.85

    ParallelAnimation {
        running: true
        SequentialAnimation {
            PauseAnimation { duration: Math.max(0, cell.index) * 40 }
            NumberAnimation { target: cell; property: "opacity"; to: 1; duration: 350; easing.type: Easing.OutCubic }
        }
        SequentialAnimation {
            PauseAnimation { duration: Math.max(0, cell.index) * 40 }
            NumberAnimation { target: cell; property: "scale"; to: 1; duration: 400; easing.type: Easing.OutCubic }
        }
    }
    SequentialAnimation {
        id: pop
        NumberAnimation { target: cell; property: "scale"; to: 1.12; duration: 120 }
        NumberAnimation { target: cell; property: "scale"; to: 1; duration: 180 }
    }

    BoxPanel {
        anchors.fill: parent
        style_name: cell.equipped ? "b_card_selected" : (cell.available ? "b_card" : "b_card_locked")
    }
    Image {
        objectName: "Icon"
        anchors { top: parent.top; topMargin: Design.SPACE_MD; horizontalCenter: parent.horizontalCenter }
        width: parent.width * 0.62; height: width
        fillMode: Image.PreserveAspectFit
        // Decoded at the size it is shown; a portrait is a region of its look's picture,
        // the picture scaled so that the region fills the icon.
        readonly property bool portrait: cell.icon_rect.width > 0
        readonly property real clip_scale: portrait ? width / cell.icon_rect.width : 1
        sourceSize.width: Math.round(portrait ? cell.icon_image_size.width * clip_scale : width)
        sourceSize.height: Math.round(portrait ? cell.icon_image_size.height * clip_scale : height)
        sourceClipRect: portrait ? Qt.rect(cell.icon_rect.x * clip_scale, cell.icon_rect.y * clip_scale, width, height) : Qt.rect(0, 0, 0, 0)
        source: cell.icon
    }
    // The card's tint: none when equipped, darker for available, darker still for locked.
    Rectangle {
        anchors { fill: parent; margins: 4 }
        radius: 12
        color: "black"
        opacity: cell.equipped ? 0 : (cell.available ? 0.2 : 0.32)
    }
    UiLabel {
        objectName: "NameLabel"
        anchors { bottom: parent.bottom; bottomMargin: cell.price_shown ? 52 : Design.SPACE_MD; horizontalCenter: parent.horizontalCenter }
        width: parent.width - 2 * Design.SPACE_SM
        horizontalAlignment: Text.AlignHCenter
        elide: Text.ElideRight
        text: cell.name
        font.pixelSize: Design.SIZE_CAPTION
        font.bold: true
        color: cell.equipped ? Design.B_TEXT_GOLD : Design.B_TEXT_BODY
        outline_color: Design.B_OUTLINE_DARK
    }
    Image {
        objectName: "LockBadge"
        anchors { top: parent.top; left: parent.left; margins: Design.SPACE_SM }
        width: 36; height: 36
        visible: cell.lock_shown
        source: UiIcons.url("lock")
    }
    Row {
        objectName: "PricePill"
        anchors { bottom: parent.bottom; bottomMargin: Design.SPACE_SM; horizontalCenter: parent.horizontalCenter }
        spacing: 4
        visible: cell.price_shown && !cell.equipped
        UiLabel {
            objectName: "PriceLabel"
            text: cell.price_text
            font.pixelSize: Design.SIZE_CAPTION
            font.bold: true
            color: Design.B_TEXT_GOLD
            outline_color: Design.B_OUTLINE_DARK
        }
        Image {
            objectName: "PriceIcon"
            width: 30; height: 30
            source: cell.price_icon
            fillMode: Image.PreserveAspectFit
        }
    }
    Rectangle {
        objectName: "SelectedRing"
        anchors.fill: parent
        radius: 14
        color: "transparent"
        border.width: 4
        border.color: Design.B_TEXT_GOLD
        visible: cell.equipped
    }
    Image {
        objectName: "EquippedBadge"
        anchors { top: parent.top; right: parent.right; margins: Design.SPACE_SM }
        width: 36; height: 36
        visible: cell.equipped
        source: UiIcons.url("check")
    }
    HoverHandler {
        id: hover
        enabled: cell.hover_lift
    }
    states: State {
        when: hover.hovered && cell.hover_lift
        PropertyChanges { cell.scale: 1.04 }
    }
    MouseArea {
        anchors.fill: parent
        onClicked: {
            pop.restart()
            cell.screen.cell_pressed(cell.index)
        }
    }
}
