import QtQuick
import Torva.Ui

BCurrencyPillBase {
    id: root
    implicitWidth: 240
    implicitHeight: 64
    BoxPanel { anchors.fill: parent; style_name: "b_chip" }
    Image {
        objectName: "Icon"
        source: root.icon
        width: 52; height: 52
        anchors { verticalCenter: parent.verticalCenter; right: parent.right; rightMargin: 6 }
        // The effects module's sparkle (ShinyFx, the part "Fx") over the currency icon; its
        // Coin (0) and Gem (1) looks follow currency. Loaded by address: that module is built
        // on this one.
        Loader {
            id: fx
            anchors.fill: parent
            active: root.sparkle
            Component.onCompleted: setSource("qrc:/qt/qml/Torva/Ui/Fx/ShinyFx.qml", { objectName: "Fx", variant: root.fx_variant })
            Binding { target: fx.item; property: "variant"; value: root.fx_variant; when: fx.status === Loader.Ready }
        }
    }
    UiLabel {
        objectName: "AmountLabel"
        text: root.text
        font.pixelSize: Design.SIZE_LABEL
        font.bold: true
        color: Design.B_TEXT_CREAM_NUM
        outline_color: Design.B_OUTLINE_DARK
        horizontalAlignment: Text.AlignHCenter
        anchors { verticalCenter: parent.verticalCenter; left: parent.left; leftMargin: 64; right: parent.right; rightMargin: 64 }
    }
    BButton {
        objectName: "AddButton"
        visible: root.show_add
        width: 52; height: 52
        anchors { verticalCenter: parent.verticalCenter; left: parent.left; leftMargin: 6 }
        icon: UiIcons.url("plus")
        normal_style: Design.stylebox("b_btn_square_sm")
        pressed_style: Design.stylebox("b_btn_square_sm_pressed")
    }
}
