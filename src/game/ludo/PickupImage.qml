import QtQuick

// A power pickup on a ring cell; the board pops and pulses it.
Image {
    property real pop: 1
    property real pulse: 1
    scale: pop * pulse
    transformOrigin: Item.Center
    fillMode: Image.PreserveAspectFit
    smooth: true
    mipmap: true
}
