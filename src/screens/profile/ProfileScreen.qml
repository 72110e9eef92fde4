pragma ComponentBehavior: Bound

import QtQuick
import Torva.Ui
import Torva.Catalog
import Torva.Match.Overlays
import Torva.Screens
import Torva.Screens.Profile

// The profile screen. Behaviour: ProfileController.
ProfileScreenBase {
    id: root
    objectName: "ProfileScreen"
    anchors.fill: parent
    // Right to left as the window's layers are: anchors and rows are written by reading
    // order (left is the start, drawn at the right), texts aligned to the start.
    LayoutMirroring.enabled: true
    LayoutMirroring.childrenInherit: true
    game_tabs: gameTabs
    league_frame: leagueFrame
    avatar_display: avatarDisplay

    CaveBackground { anchors.fill: parent; mode: "home" }

    BButton {
        id: closeButton
        objectName: "CloseButton"
        anchors { left: parent.left; top: parent.top; margins: Design.SPACE_LG }
        width: 80; height: 80
        icon: UiIcons.url("close")
        normal_style: Design.stylebox("b_btn_square")
        pressed_style: Design.stylebox("b_btn_square_pressed")
        onPressed: root.close_pressed()
    }

    Flickable {
        id: flick
        anchors { left: parent.left; right: parent.right; top: closeButton.bottom; bottom: parent.bottom
                  margins: Design.SPACE_LG }
        contentHeight: column.implicitHeight
        clip: true

        Column {
            id: column
            width: flick.width
            spacing: Design.SPACE_MD

            // Identity: the avatar in its border at the start, the names and the tag after it.
            Item {
                objectName: "IdentityRow"
                width: parent.width
                height: 200
                BButton {
                    id: avatarBorder
                    objectName: "AvatarBorder"
                    anchors { left: parent.left; verticalCenter: parent.verticalCenter }
                    width: 180; height: 180
                    normal_style: Design.stylebox("b_btn_square")
                    pressed_style: Design.stylebox("b_btn_square_pressed")
                    onPressed: root.avatar_pressed()
                    AvatarDisplay {
                        id: avatarDisplay
                        objectName: "AvatarDisplay"
                        anchors { fill: parent; margins: 12 }
                    }
                }
                LeagueFrame {
                    id: leagueFrame
                    objectName: "OwnLeagueFrame"
                    anchors.centerIn: avatarBorder
                    width: 196; height: 196
                }
                Column {
                    id: names
                    anchors { left: avatarBorder.right; leftMargin: Design.SPACE_LG; right: parent.right
                              verticalCenter: parent.verticalCenter }
                    spacing: Design.SPACE_SM
                    UiLabel {
                        objectName: "UsernameLabel"
                        width: parent.width
                        horizontalAlignment: Text.AlignLeft
                        text: root.username_text
                        font.pixelSize: Design.SIZE_SECTION
                        font.bold: true
                        color: Design.GOLD_TEXT
                        elide: Text.ElideRight
                    }
                    Row {
                        width: parent.width
                        spacing: Design.SPACE_SM
                        UiLabel {
                            objectName: "DisplayNameLabel"
                            text: root.display_name_text
                            font.pixelSize: Design.SIZE_LABEL
                        }
                        BButton {
                            objectName: "DisplayNameEditButton"
                            height: 56
                            text: root.texts.EDIT_NAME
                            font_size: Design.SIZE_CAPTION
                            onPressed: root.display_name_pressed()
                        }
                    }
                    Row {
                        width: parent.width
                        spacing: Design.SPACE_SM
                        UiLabel { text: root.texts.TAG; font.pixelSize: Design.SIZE_CAPTION; color: Design.B_TEXT_BODY }
                        UiLabel {
                            objectName: "TagValueLabel"
                            text: root.tag_text
                            font.pixelSize: Design.SIZE_CAPTION
                            color: Design.B_TEXT_BODY
                            LayoutMirroring.enabled: false
                        }
                    }
                }
            }

            // E-mail and its verification.
            Row {
                id: emailRow
                objectName: "EmailRow"
                width: parent.width
                spacing: Design.SPACE_SM
                UiLabel {
                    objectName: "EmailLabel"
                    anchors.verticalCenter: parent.verticalCenter
                    // A long address elides rather than pushing the buttons off the row.
                    width: Math.min(implicitWidth, emailRow.width - emailButtons.width - emailRow.spacing)
                    elide: Text.ElideRight
                    text: root.email_text
                    font.pixelSize: Design.SIZE_LABEL
                }
                Row {
                    id: emailButtons
                    anchors.verticalCenter: parent.verticalCenter
                    spacing: Design.SPACE_SM
                    UiLabel {
                        objectName: "EmailVerifiedBadge"
                        anchors.verticalCenter: parent.verticalCenter
                        visible: root.verified_badge_visible
                        text: root.texts.VERIFIED
                        font.pixelSize: Design.SIZE_CAPTION
                        color: Design.SUCCESS
                    }
                    BButton {
                        objectName: "EmailVerifyButton"
                        height: 56
                        visible: root.verify_button_visible
                        disabled: root.email_busy
                        text: root.texts.VERIFY
                        font_size: Design.SIZE_CAPTION
                        onPressed: root.email_verify_pressed()
                    }
                    BButton {
                        objectName: "EmailEditButton"
                        height: 56
                        disabled: root.email_busy
                        text: root.texts.EDIT_EMAIL
                        font_size: Design.SIZE_CAPTION
                        onPressed: root.email_edit_pressed()
                    }
                }
            }
            Row {
                width: parent.width
                spacing: Design.SPACE_SM
                BButton {
                    objectName: "UsernameEditButton"
                    height: 64
                    text: root.texts.EDIT_USERNAME
                    font_size: Design.SIZE_LABEL
                    onPressed: root.username_pressed()
                }
                BButton {
                    objectName: "CompleteRegistrationButton"
                    height: 64
                    visible: root.complete_registration_visible
                    text: root.texts.COMPLETE_REGISTRATION
                    font_size: Design.SIZE_LABEL
                    normal_style: Design.stylebox("b_btn_primary")
                    pressed_style: Design.stylebox("b_btn_primary_pressed")
                    onPressed: root.complete_registration_pressed()
                }
            }

            // The best league over the three games.
            Row {
                objectName: "OwnLeagueRow"
                width: parent.width
                visible: root.league_visible
                spacing: Design.SPACE_SM
                Image {
                    objectName: "OwnLeagueMedal"
                    width: 56; height: 56
                    source: root.league_medal
                }
                UiLabel {
                    objectName: "OwnLeagueLabel"
                    anchors.verticalCenter: parent.verticalCenter
                    text: root.league_label
                    font.pixelSize: Design.SIZE_LABEL
                    color: Design.GOLD_TEXT
                }
                UiLabel {
                    objectName: "OwnCupsValue"
                    anchors.verticalCenter: parent.verticalCenter
                    text: root.league_cups
                    font.pixelSize: Design.SIZE_LABEL
                }
            }

            GameTabStrip {
                id: gameTabs
                objectName: "GameTabs"
                width: parent.width
            }

            Grid {
                id: statsGrid
                objectName: "StatsGrid"
                width: parent.width
                columns: 2
                spacing: Design.SPACE_MD
                Repeater {
                    model: root.tiles
                    delegate: ProfileStatItem {
                        required property string tile_title
                        required property var tile_value
                        required property string tile_icon
                        width: (statsGrid.width - Design.SPACE_MD) / 2
                        title: tile_title
                        value: tile_value
                        icon_path: tile_icon
                    }
                }
            }
        }
    }
}
