import QtQuick
import Torva.Ui

BCardBase {
    id: root
    implicitWidth: 300
    implicitHeight: 400

    BoxPanel { objectName: "CardPanel"; anchors.fill: parent; style_name: "b_card" }
    Image {
        objectName: "Art"
        anchors { top: parent.top; topMargin: 72; horizontalCenter: parent.horizontalCenter }
        width: parent.width - 64; height: parent.height * 0.36
        fillMode: Image.PreserveAspectFit
        source: UiIcons.url("die")
    }
    UiLabel {
        objectName: "Title"
        anchors { top: parent.top; topMargin: 28; left: parent.left; right: parent.right; leftMargin: 28; rightMargin: 28 }
        horizontalAlignment: Text.AlignHCenter
        elide: Text.ElideRight
        text: ""
        font.pixelSize: Design.SIZE_LABEL
        font.bold: true
        outline_color: Design.B_OUTLINE_DARK
    }
    Item {
        objectName: "PricePlaque"
        anchors { bottom: action.top; bottomMargin: 12; horizontalCenter: parent.horizontalCenter }
        width: priceRow.implicitWidth + 32; height: 48
        BoxPanel { anchors.fill: parent; style_name: "b_plaque" }
        Row {
            id: priceRow
            anchors.centerIn: parent
            spacing: Design.SPACE_SM
            Image { objectName: "PriceIcon"; width: 32; height: 32; source: UiIcons.url("coin"); anchors.verticalCenter: parent.verticalCenter }
            UiLabel { objectName: "PriceLabel"; text: "0"; font.bold: true; color: Design.B_TEXT_CREAM_NUM; outline_color: Design.B_OUTLINE_DARK; anchors.verticalCenter: parent.verticalCenter }
        }
    }
    BButton {
        id: action
        objectName: "ActionButton"
        anchors { bottom: parent.bottom; bottomMargin: 16; horizontalCenter: parent.horizontalCenter }
        width: parent.width - 48; height: 72
        text: ""
        icon: UiIcons.url("check")
        normal_style: Design.stylebox("b_btn_primary")
        pressed_style: Design.stylebox("b_btn_primary_pressed")
    }
    // Across the top-left corner, whatever the layout direction.
    BRibbon {
        objectName: "Ribbon"
        visible: false
        LayoutMirroring.enabled: false
        x: -34; y: 14
        rotation: -35
    }
    // Dims everything the card shows (a locked card is at 78 % brightness).
    Rectangle {
        anchors.fill: parent
        radius: Design.RADIUS_LG
        color: "black"
        opacity: 1 - root.modulate
        visible: root.modulate < 1
        z: 10
    }
}
