pragma ComponentBehavior: Bound
import QtQuick
import Torva.Ui
import Torva.Screens
import Torva.Screens.Social

// The friends list, the search and the invite link. Behaviour: FriendsScreen.
FriendsScreenBase {
    id: root
    anchors.fill: parent
    focus: true
    onSearch_cleared: search_field.set_text("")
    onSearch_started: root.forceActiveFocus()

    Rectangle {
        anchors.fill: parent
        gradient: Gradient {
            GradientStop { position: 0.0; color: "#24304a" }
            GradientStop { position: 1.0; color: "#121a2c" }
        }
    }

    ScreenTitleBar {
        id: title_bar
        objectName: "TitleBar"
        anchors { left: parent.left; right: parent.right; top: parent.top; topMargin: Design.SPACE_XL }
        title: root.texts.TITLE
        Component.onCompleted: set_action(root.refresh_icon, root.texts.REFRESH_TOOLTIP)
        onClose_requested: root.press_close()
        onAction_requested: root.press_refresh(search_field.text())
    }

    Row {
        id: search_row
        anchors { right: parent.right; left: parent.left; top: title_bar.bottom; margins: Design.SPACE_LG }
        spacing: Design.SPACE_SM
        UIInput {
            id: search_field
            objectName: "SearchField"
            width: parent.width - search_button.width - Design.SPACE_SM
            placeholder: root.texts.SEARCH_PLACEHOLDER
            onText_submitted: text => root.press_search(text)
        }
        BButton {
            id: search_button
            objectName: "SearchButton"
            width: 84; height: 84
            icon: root.search_icon
            disabled: !root.search_enabled
            onPressed: root.press_search(search_field.text())
        }
    }

    Item {
        id: top_bar
        anchors { right: parent.right; left: parent.left; top: search_row.bottom; margins: Design.SPACE_LG }
        height: 72
        BButton {
            objectName: "InviteLinkButton"
            anchors { right: parent.right; verticalCenter: parent.verticalCenter }
            visible: root.invite_link_visible && root.mode === FriendsScreenBase.FRIENDS
            text: root.texts.INVITE_LINK_BUTTON
            onPressed: root.press_invite_link()
        }
        UiLabel {
            objectName: "ListHeader"
            anchors { left: parent.left; verticalCenter: parent.verticalCenter }
            visible: root.list_header_visible
            text: root.list_header
            font.pixelSize: Design.SIZE_CAPTION
            color: Design.B_TEXT_BODY
        }
        Item {
            objectName: "ResultsHeader"
            anchors.fill: parent
            visible: root.results_header_visible
            UiLabel {
                objectName: "ResultsCountLabel"
                anchors { left: parent.left; verticalCenter: parent.verticalCenter }
                text: root.results_count_text
                font.pixelSize: Design.SIZE_LABEL
                color: Design.GOLD_TEXT
            }
            BButton {
                objectName: "BackToFriendsButton"
                anchors { right: parent.right; verticalCenter: parent.verticalCenter }
                text: root.texts.BACK_TO_FRIENDS
                onPressed: root.press_back_to_friends()
            }
        }
    }

    Column {
        id: ways
        objectName: "Ways"
        anchors { right: parent.right; left: parent.left; bottom: parent.bottom; margins: Design.SPACE_LG }
        visible: root.ways_visible
        spacing: Design.SPACE_SM
        BoxPanel {
            objectName: "NameCard"
            width: parent.width
            height: 96
            visible: root.name_card_visible
            style_name: "b_row"
            UiLabel {
                anchors { left: parent.left; leftMargin: Design.SPACE_LG; top: parent.top; topMargin: Design.SPACE_SM }
                text: root.texts.MY_NAME
                font.pixelSize: Design.SIZE_HINT
                color: Design.B_TEXT_BODY
            }
            UiLabel {
                objectName: "MyNameLabel"
                anchors { left: parent.left; leftMargin: Design.SPACE_LG; bottom: parent.bottom; bottomMargin: Design.SPACE_SM }
                width: parent.width - 240
                horizontalAlignment: Text.AlignLeft
                elide: Text.ElideRight
                text: root.my_name
                font.pixelSize: Design.SIZE_BODY
                font.bold: true
                color: Design.TEXT_PRIMARY
            }
            BButton {
                objectName: "CopyNameButton"
                anchors { right: parent.right; rightMargin: Design.SPACE_LG; verticalCenter: parent.verticalCenter }
                text: root.texts.COPY
                onPressed: root.press_copy_name()
            }
        }
        UiLabel {
            width: parent.width
            text: root.texts.WAYS_TITLE
            font.pixelSize: Design.SIZE_LABEL
            font.bold: true
            color: Design.GOLD_TEXT
        }
        UiLabel {
            width: parent.width
            wrapMode: Text.WordWrap
            text: root.texts.WAYS_BODY
            font.pixelSize: Design.SIZE_CAPTION
            color: Design.B_TEXT_BODY
        }
    }

    ListView {
        id: list
        objectName: "ScrollContainer"
        anchors { left: parent.left; right: parent.right; top: top_bar.bottom; bottom: ways.visible ? ways.top : parent.bottom; margins: Design.SPACE_LG }
        visible: root.friends_view === FriendsScreenBase.LIST
        clip: true
        spacing: Design.SPACE_SM
        reuseItems: true
        model: root.rows
        header: PlaceholderRows {
            objectName: "Placeholders"
            width: list.width
            visible: root.loading
            height: visible ? implicitHeight : 0
            rows: 4
            row_height: 128
            spacing: Design.SPACE_SM
        }
        delegate: FriendItem {
            required property var record
            required property int index
            width: list.width
            height: 128
            row: record
            row_index: index
            texts: root.texts
            onInvite_pressed: root.press_invite(index)
            onAdd_pressed: root.press_add(index)
        }
    }

    Column {
        objectName: "NoFriends"
        anchors { left: parent.left; right: parent.right; top: top_bar.bottom; margins: Design.SPACE_XL }
        visible: root.friends_view === FriendsScreenBase.NO_FRIENDS
        spacing: Design.SPACE_LG
        UiLabel {
            width: parent.width
            horizontalAlignment: Text.AlignHCenter
            text: root.texts.NO_FRIENDS_TITLE
            font.pixelSize: Design.SIZE_SECTION
            font.bold: true
            color: Design.GOLD_TEXT
        }
        UiLabel {
            width: parent.width
            horizontalAlignment: Text.AlignHCenter
            wrapMode: Text.WordWrap
            text: root.texts.NO_FRIENDS_BODY
            font.pixelSize: Design.SIZE_BODY
            color: Design.B_TEXT_BODY
        }
        BButton {
            objectName: "NoFriendsInviteButton"
            anchors.horizontalCenter: parent.horizontalCenter
            text: root.texts.INVITE_LINK_BUTTON
            onPressed: root.press_invite_link()
        }
    }

    Column {
        objectName: "Message"
        anchors { left: parent.left; right: parent.right; top: top_bar.bottom; margins: Design.SPACE_XL }
        visible: root.friends_view === FriendsScreenBase.MESSAGE
        spacing: Design.SPACE_LG
        Image {
            objectName: "MessageIcon"
            anchors.horizontalCenter: parent.horizontalCenter
            width: 128; height: 128
            source: root.message_icon
        }
        UiLabel {
            objectName: "MessageTitle"
            width: parent.width
            horizontalAlignment: Text.AlignHCenter
            wrapMode: Text.WordWrap
            text: root.message_title
            font.pixelSize: Design.SIZE_SECTION
            font.bold: true
            color: Design.GOLD_TEXT
        }
        UiLabel {
            objectName: "MessageBody"
            width: parent.width
            horizontalAlignment: Text.AlignHCenter
            wrapMode: Text.WordWrap
            text: root.message_body
            font.pixelSize: Design.SIZE_BODY
            color: Design.B_TEXT_BODY
        }
        BButton {
            objectName: "RetryButton"
            anchors.horizontalCenter: parent.horizontalCenter
            visible: root.retry_visible
            text: root.retry_text
            onPressed: root.press_retry()
        }
    }
}
