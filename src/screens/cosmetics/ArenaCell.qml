import QtQuick
import Torva.Ui
import Torva.Screens.Cosmetics

// An arena of the arena page, painted by its state for the game shown.
Item {
    id: cell
    objectName: "ArenaCell"
    required property CosmeticsScreenBase screen
    required property int index
    required property string key
    required property string name
    required property url thumb
    required property bool ribbon
    required property bool equipped
    required property bool available
    required property string state_text
    required property bool state_quiet
    required property bool buy_shown
    required property bool lock_shade
    required property string price_text
    required property url price_icon
    readonly property bool hover_lift: Qt.platform.os !== "android" && Qt.platform.os !== "ios"
    height: width * 0.78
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
        objectName: "Thumb"
        anchors { top: parent.top; left: parent.left; right: parent.right; margins: Design.SPACE_SM }
        height: parent.height * 0.6
        fillMode: Image.PreserveAspectCrop
        clip: true
        source: cell.thumb
    }
    Rectangle {
        objectName: "LockShade"
        anchors { fill: parent; margins: 4 }
        radius: 12
        color: "#8c000000"
        visible: cell.lock_shade
    }
    Rectangle {
        anchors { fill: parent; margins: 4 }
        radius: 12
        color: "black"
        opacity: cell.equipped ? 0 : (cell.available ? 0.2 : 0.32)
    }
    BRibbon {
        objectName: "Ribbon"
        anchors { top: parent.top; right: parent.right; margins: Design.SPACE_SM }
        visible: cell.ribbon
    }
    UiLabel {
        objectName: "NameLabel"
        anchors { top: parent.top; topMargin: parent.height * 0.62; horizontalCenter: parent.horizontalCenter }
        text: cell.name
        font.pixelSize: Design.SIZE_LABEL
        font.bold: true
        color: cell.equipped ? Design.B_TEXT_GOLD : Design.B_TEXT_BODY
        outline_color: Design.B_OUTLINE_DARK
    }
    UiLabel {
        objectName: "StateLabel"
        anchors { bottom: parent.bottom; bottomMargin: Design.SPACE_SM; horizontalCenter: parent.horizontalCenter }
        visible: cell.state_text !== ""
        text: cell.state_text
        font.pixelSize: Design.SIZE_CAPTION
        color: cell.state_quiet ? Design.B_TEXT_TAB : Design.B_TEXT_BODY
    }
    Row {
        objectName: "PricePlaque"
        anchors { bottom: parent.bottom; bottomMargin: Design.SPACE_SM; left: parent.left; leftMargin: Design.SPACE_MD }
        spacing: 4
        visible: cell.buy_shown
        UiLabel {
            objectName: "PriceLabel"
            anchors.verticalCenter: parent.verticalCenter
            text: cell.price_text
            font.pixelSize: Design.SIZE_CAPTION
            font.bold: true
            color: Design.B_TEXT_GOLD
            outline_color: Design.B_OUTLINE_DARK
        }
        Image {
            objectName: "PriceIcon"
            width: 28; height: 28
            source: cell.price_icon
            fillMode: Image.PreserveAspectFit
        }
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
    BButton {
        objectName: "BuyButton"
        anchors { bottom: parent.bottom; bottomMargin: Design.SPACE_XS; right: parent.right; rightMargin: Design.SPACE_MD }
        height: 52
        visible: cell.buy_shown
        text: cell.screen ? cell.screen.texts.BUY : ""
        font_size: Design.SIZE_CAPTION
        normal_style: Design.stylebox("b_btn_primary")
        pressed_style: Design.stylebox("b_btn_primary_pressed")
        onPressed: {
            pop.restart()
            cell.screen.cell_pressed(cell.index)
        }
    }
}
