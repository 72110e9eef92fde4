pragma ComponentBehavior: Bound

import QtQuick
import Torva.Ui
import Torva.Screens.Report

// The report dialog. Behaviour: ReportDialogController.
ReportDialogBase {
    id: root
    objectName: "ReportDialog"
    anchors.fill: parent
    LayoutMirroring.enabled: true
    LayoutMirroring.childrenInherit: true
    SceneMarks.kb_fit: true
    preview: screenshotPreview
    Behavior on opacity { NumberAnimation { duration: 150 } }

    onClear_input: { descriptionEdit.text = ""; descriptionEdit.forceActiveFocus() }
    Component.onCompleted: descriptionEdit.forceActiveFocus()

    Rectangle {
        anchors.fill: parent
        color: Design.SCRIM
        MouseArea { anchors.fill: parent }
    }

    // A toggle of one exclusive row.
    component Choice: BButton {
        property bool chosen: false
        height: root.compact ? 72 : 88
        font_size: Design.SIZE_LABEL
        normal_style: Design.stylebox(chosen ? "b_btn_primary" : "b_btn_tertiary")
        pressed_style: Design.stylebox(chosen ? "b_btn_primary_pressed" : "b_btn_tertiary_pressed")
    }
    component Spacer: Item {
        width: 1
        height: Design.SPACE_SM
        visible: !root.compact
    }

    Item {
        id: margin
        objectName: "Margin"
        anchors { fill: parent; leftMargin: Design.SPACE_LG; rightMargin: Design.SPACE_LG
                  topMargin: root.compact ? 8 : Design.SPACE_XL; bottomMargin: root.compact ? 8 : Design.SPACE_XL }

        BoxPanel {
            id: panel
            objectName: "Panel"
            anchors.fill: parent
            style_name: "b_panel_card"
            property real pad: root.compact ? 12 : Design.SPACE_XL
            MouseArea { anchors.fill: parent }

            Item {
                id: header
                anchors { left: parent.left; right: parent.right; top: parent.top; margins: panel.pad }
                height: closeButton.height
                UiLabel {
                    objectName: "TitleLabel"
                    anchors.centerIn: parent
                    text: root.in_conversation ? root.texts.TITLE_CHAT : root.texts.TITLE
                    font.pixelSize: Design.SIZE_SECTION
                    font.bold: true
                    color: Design.GOLD_TEXT
                }
                BButton {
                    id: closeButton
                    objectName: "CloseButton"
                    anchors { left: parent.left; verticalCenter: parent.verticalCenter }
                    width: root.compact ? 64 : 80; height: width
                    icon: UiIcons.url("close")
                    normal_style: Design.stylebox("b_btn_square")
                    pressed_style: Design.stylebox("b_btn_square_pressed")
                    onPressed: root.close()
                }
            }
            Rectangle {
                id: titleLine
                objectName: "TitleLine"
                anchors { left: parent.left; right: parent.right; top: header.bottom; margins: panel.pad }
                height: 2
                visible: !root.compact
                color: Design.GOLD_TEXT
                opacity: 0.4
            }

            Flickable {
                id: bodyScroll
                objectName: "BodyScroll"
                anchors { left: parent.left; right: parent.right; top: titleLine.bottom; bottom: footer.top
                          leftMargin: panel.pad; rightMargin: panel.pad; topMargin: Design.SPACE_SM }
                contentHeight: body.implicitHeight
                interactive: !root.in_conversation
                clip: true
                Column {
                    id: body
                    width: bodyScroll.width
                    spacing: Design.SPACE_SM

                    Spacer { objectName: "Spacer1" }
                    Row {
                        objectName: "KindRow"
                        visible: !root.in_conversation
                        spacing: Design.SPACE_SM
                        Choice {
                            objectName: "BugButton"
                            width: 200
                            text: root.texts.BUG
                            chosen: root.kind === 0
                            onPressed: root.kind = 0
                        }
                        Choice {
                            objectName: "SuggestionButton"
                            width: 200
                            text: root.texts.SUGGESTION
                            chosen: root.kind === 1
                            onPressed: root.kind = 1
                        }
                    }
                    Spacer { objectName: "Spacer2" }
                    Row {
                        objectName: "SeverityRow"
                        visible: !root.in_conversation
                        spacing: Design.SPACE_SM
                        Repeater {
                            model: [["SeverityLowButton", root.texts.LOW], ["SeverityMediumButton", root.texts.MEDIUM],
                                    ["SeverityHighButton", root.texts.HIGH], ["SeverityCriticalButton", root.texts.CRITICAL]]
                            delegate: Choice {
                                required property var modelData
                                required property int index
                                objectName: modelData[0]
                                width: (body.width - 3 * Design.SPACE_SM) / 4
                                text: modelData[1]
                                chosen: root.severity === index
                                onPressed: root.severity = index
                            }
                        }
                    }
                    Spacer { objectName: "Spacer3" }
                    Row {
                        objectName: "ScreenshotRow"
                        visible: root.has_screenshot && !root.in_conversation
                        spacing: Design.SPACE_MD
                        ScreenshotPreview {
                            id: screenshotPreview
                            objectName: "ScreenshotPreview"
                            width: 120; height: 200
                        }
                        BButton {
                            objectName: "IncludeScreenshotCheck"
                            anchors.verticalCenter: parent.verticalCenter
                            property bool checked: root.include_screenshot
                            width: 72; height: 72
                            icon: checked ? UiIcons.url("check") : ""
                            normal_style: Design.stylebox("b_btn_square")
                            pressed_style: Design.stylebox("b_btn_square_pressed")
                            onPressed: root.include_screenshot = !root.include_screenshot
                        }
                        UiLabel {
                            anchors.verticalCenter: parent.verticalCenter
                            width: body.width - 120 - 72 - 2 * Design.SPACE_MD
                            text: root.texts.INCLUDE_SCREENSHOT
                            wrapMode: Text.WordWrap
                            font.pixelSize: Design.SIZE_CAPTION
                        }
                    }
                    Spacer { objectName: "Spacer4" }

                    // The conversation, oldest first; server texts are plain text.
                    ListView {
                        id: transcript
                        objectName: "TranscriptScroll"
                        visible: root.in_conversation
                        width: body.width
                        height: root.in_conversation ? Math.max(160, bodyScroll.height - inputPanel.height - optionsRow.height - 60) : 0
                        clip: true
                        spacing: Design.SPACE_SM
                        model: root.bubbles
                        // The newest bubble in view once it has its size.
                        onContentHeightChanged: if (visible) positionViewAtEnd()
                        delegate: UiLabel {
                            required property string line
                            required property bool mine
                            objectName: "Bubble"
                            text: line
                            width: ListView.view.width
                            wrapMode: Text.WordWrap
                            color: mine ? "white" : Design.B_TEXT_BODY
                            font.pixelSize: Design.SIZE_LABEL
                        }
                    }
                    UiLabel {
                        objectName: "AssistStatus"
                        visible: root.status_text !== ""
                        width: body.width
                        text: root.status_text
                        color: Design.GOLD_TEXT
                        font.pixelSize: Design.SIZE_CAPTION
                    }
                    Flow {
                        id: optionsRow
                        objectName: "OptionsRow"
                        visible: root.options.count > 0
                        width: body.width
                        spacing: Design.SPACE_SM
                        Repeater {
                            model: root.options
                            delegate: BButton {
                                required property string option
                                required property int index
                                objectName: "Option" + index
                                height: 64
                                text: option
                                font_size: Design.SIZE_CAPTION
                                onPressed: root.choose_option(index)
                            }
                        }
                    }
                    Spacer { objectName: "Spacer4b" }
                    Rectangle {
                        id: inputPanel
                        objectName: "InputPanel"
                        visible: root.input_visible
                        width: body.width
                        height: Math.max(descriptionEdit.contentHeight + 24,
                                         root.compact ? Math.min(100, rest) : rest)
                        property real rest: root.in_conversation ? 120 : 240
                        radius: 12
                        color: "#1a2030"
                        border.color: Design.GOLD_TEXT
                        TextEdit {
                            id: descriptionEdit
                            objectName: "DescriptionEdit"
                            anchors { fill: parent; margins: 12 }
                            wrapMode: TextEdit.Wrap
                            textFormat: TextEdit.PlainText
                            readOnly: root.phase === 1
                            color: "white"
                            font.pixelSize: Design.SIZE_LABEL
                            Text {
                                anchors.fill: parent
                                visible: descriptionEdit.text === ""
                                text: root.texts.PLACEHOLDER
                                color: Design.B_TEXT_BODY
                                opacity: 0.6
                                font.pixelSize: Design.SIZE_LABEL
                            }
                        }
                    }
                    Spacer { objectName: "Spacer5" }
                }
            }

            Item {
                id: footer
                anchors { left: parent.left; right: parent.right; bottom: parent.bottom; margins: panel.pad }
                height: submitButton.visible ? submitButton.height : 0
                BButton {
                    id: submitButton
                    objectName: "SubmitButton"
                    anchors.horizontalCenter: parent.horizontalCenter
                    width: 320
                    height: root.compact ? 84 : 96
                    visible: root.submit_visible
                    disabled: !root.submit_enabled
                    text: root.submit_text
                    normal_style: Design.stylebox("b_btn_primary")
                    pressed_style: Design.stylebox("b_btn_primary_pressed")
                    onPressed: root.submit(descriptionEdit.text)
                }
            }
        }
    }
}
