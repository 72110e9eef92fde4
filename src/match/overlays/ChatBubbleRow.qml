import QtQuick
import Torva.Ui
import Torva.Catalog

// One bubble of the chat log: the local player's on one side, an opponent's on the other.
Item {
    id: row
    // The log's roles.
    required property bool is_me
    required property string username
    required property string time
    required property string message
    required property url emote
    required property string avatar
    height: Math.max(avatar_view.height, bubble.height)

    AvatarDisplay {
        id: avatar_view
        objectName: "Avatar"
        width: 72; height: 72
        anchors.right: row.is_me ? parent.right : undefined
        anchors.left: row.is_me ? undefined : parent.left
        Component.onCompleted: set_avatar(row.avatar, false)
    }
    BoxPanel {
        id: bubble
        objectName: "Bubble"
        style_name: row.is_me ? "b_bubble_me" : "b_bubble_opp"
        width: Math.min(row.width - 96, Math.max(col.implicitWidth, 160) + 32)
        height: col.implicitHeight + 24
        anchors.right: row.is_me ? avatar_view.left : undefined
        anchors.left: row.is_me ? undefined : avatar_view.right
        anchors.margins: 12
        Column {
            id: col
            objectName: "Col"
            anchors { fill: parent; margins: 12 }
            spacing: 4
            Row {
                objectName: "Header"
                spacing: 12
                UiLabel { objectName: "Username"; text: row.username; textFormat: Text.PlainText; font.pixelSize: Design.SIZE_HINT; font.bold: true; color: row.is_me ? Design.B_SLATE_DARK : Design.TEXT_PRIMARY }
                UiLabel { objectName: "Time"; text: row.time; font.pixelSize: Design.SIZE_HINT; color: Design.TEXT_HINT }
            }
            UiLabel {
                objectName: "Message"
                width: Math.min(implicitWidth, row.width - 160)
                text: row.message
                textFormat: Text.PlainText
                wrapMode: Text.Wrap
                visible: String(row.emote) === ""
                font.pixelSize: Design.SIZE_LABEL
                color: row.is_me ? Design.B_SLATE_DARK : Design.TEXT_PRIMARY
            }
            Image {
                objectName: "Emote"
                source: row.emote
                width: 96; height: 96
                visible: String(row.emote) !== ""
                fillMode: Image.PreserveAspectFit
            }
        }
    }
}
