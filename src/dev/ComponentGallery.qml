import QtQuick
import Torva.Ui
import Torva.Dev

// The developer component gallery. Each child of Pages is one page.
ComponentGalleryBase {
    id: gallery
    width: parent ? parent.width : 720
    height: parent ? parent.height : 1560

    Rectangle {
        anchors.fill: parent
        gradient: Gradient {
            GradientStop { position: 0; color: "#0b1a2e" }
            GradientStop { position: 1; color: "#1b1230" }
        }
    }
    UiLabel {
        objectName: "PageTitle"
        anchors { top: parent.top; topMargin: 36; left: parent.left; right: parent.right; leftMargin: 24; rightMargin: 24 }
        horizontalAlignment: Text.AlignHCenter
        wrapMode: Text.WordWrap
        text: gallery.page_title
        font.pixelSize: Design.SIZE_SECTION
        font.bold: true
        color: Design.GOLD_TEXT
        outline_color: Design.B_OUTLINE_DARK
    }
    Item {
        objectName: "Pages"
        anchors { top: parent.top; topMargin: 130; bottom: footer.top; bottomMargin: 16; left: parent.left; right: parent.right; leftMargin: 24; rightMargin: 24 }
        GalleryButtons { gallery: gallery }
        GalleryGameCoinBadge { gallery: gallery }
        GalleryTileSideProfile { gallery: gallery }
        GalleryTabsSwitchSlider { gallery: gallery }
        GalleryPanelsFields { gallery: gallery }
        GalleryOtherStyles { gallery: gallery }
        GalleryWindowCards { gallery: gallery }
        GalleryWindowList { gallery: gallery }
        GalleryWideRibbonLeague { gallery: gallery }
    }
    Row {
        id: footer
        anchors { bottom: parent.bottom; bottomMargin: 28; horizontalCenter: parent.horizontalCenter }
        spacing: Design.SPACE_XL
        BButton {
            objectName: "PrevButton"
            width: 200; height: 88
            text: gallery.text("prev")
        }
        UiLabel {
            objectName: "PageNumber"
            width: 140
            anchors.verticalCenter: parent.verticalCenter
            horizontalAlignment: Text.AlignHCenter
            text: gallery.page_number
            font.pixelSize: Design.SIZE_BODY
            font.bold: true
            color: Design.B_TEXT_CREAM_NUM
        }
        BButton {
            objectName: "NextButton"
            width: 200; height: 88
            text: gallery.text("next")
        }
    }
}
