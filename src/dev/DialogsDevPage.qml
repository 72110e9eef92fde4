import QtQuick
import QtQuick.Layouts
import Torva.Ui
import Torva.Ui.Dialogs

// Developer page: opens every kind of dialog and toast, the modal frame and the
// connection-status card, so they can be looked at and tried by hand.
Item {
    id: page
    width: parent ? parent.width : 720
    height: parent ? parent.height : 1560

    property int confirmed: 0
    property string typed: ""

    Rectangle {
        anchors.fill: parent
        gradient: Gradient {
            GradientStop { position: 0; color: "#0b1a2e" }
            GradientStop { position: 1; color: "#1b1230" }
        }
    }

    UiLabel {
        id: heading
        anchors { top: parent.top; topMargin: 36; horizontalCenter: parent.horizontalCenter }
        text: "Dialogs and toasts"
        font.pixelSize: Design.SIZE_SECTION
        font.bold: true
        color: Design.GOLD_TEXT
        outline_color: Design.B_OUTLINE_DARK
    }
    UiLabel {
        objectName: "Result"
        anchors { top: heading.bottom; topMargin: 8; horizontalCenter: parent.horizontalCenter }
        text: "confirmed " + page.confirmed + (page.typed !== "" ? " · typed: " + page.typed : "")
        color: Design.B_TEXT_BODY
    }

    Flickable {
        anchors { top: heading.bottom; topMargin: 64; bottom: parent.bottom; left: parent.left; right: parent.right; margins: 24 }
        contentHeight: grid.height + 220
        clip: true

        Grid {
            id: grid
            objectName: "Samples"
            width: parent.width
            columns: 2
            spacing: Design.SPACE_MD

            component Sample: BButton { width: (parent.width - Design.SPACE_MD) / 2; font_size: Design.SIZE_LABEL }

            Sample { objectName: "Dialog0"; text: "Dialog, no buttons"
                onPressed: DialogManager.show_dialog("عنوان", "پیامی برای آزمایش.") }
            Sample { objectName: "Dialog1"; text: "Dialog, one button"
                onPressed: DialogManager.show_dialog("عنوان", "یک دکمه", [DialogManager._button("ادامه", "green")]) }
            Sample { objectName: "Dialog2"; text: "Dialog, two buttons"
                onPressed: DialogManager.show_dialog("عنوان", "دو دکمه",
                    [DialogManager._button("لغو", "gray"), DialogManager._button("حذف", "red")]) }
            Sample { objectName: "Dialog3"; text: "Dialog, three buttons"
                onPressed: DialogManager.show_dialog("عنوان", "سه دکمه", [DialogManager._button("یک", "gold"),
                    DialogManager._button("دو", "blue"), DialogManager._button("سه", "grey")]) }
            Sample { objectName: "Confirm"; text: "Confirm"
                onPressed: DialogManager.show_confirm("خروج", "از حساب خارج می‌شوید؟", "بله", "خیر",
                    function() { page.confirmed++ }) }
            Sample { objectName: "Alert"; text: "Alert"
                onPressed: DialogManager.show_alert("خطا", "<b>نام</b> به صورت متن ساده نشان داده می‌شود.") }
            Sample { objectName: "Input"; text: "Input"
                onPressed: DialogManager.show_input("نام نمایشی", "نام تازه را بنویسید.", "نام", "",
                    "تایید", "green", false, function(t) { page.typed = t }) }
            Sample { objectName: "Secret"; text: "Secret input"
                onPressed: DialogManager.show_input("رمز", "رمز را وارد کنید.", "رمز", "", "ورود", "gold", true,
                    function(t) { page.typed = "•".repeat(t.length) }) }
            Sample { objectName: "ToastInfo"; text: "Toast: info"
                onPressed: DialogManager.toast("اطلاعیه", DialogManager.INFO) }
            Sample { objectName: "ToastSuccess"; text: "Toast: success"
                onPressed: DialogManager.toast("اتصال برقرار شد", DialogManager.SUCCESS) }
            Sample { objectName: "ToastWarning"; text: "Toast: warning"
                onPressed: DialogManager.toast("هشدار", DialogManager.WARNING) }
            Sample { objectName: "ToastError"; text: "Toast: error"
                onPressed: DialogManager.toast("باز کردن صفحه ناموفق بود؛ دوباره تلاش کنید", DialogManager.ERROR) }
            Sample { objectName: "ToastBurst"; text: "Four toasts"
                onPressed: { for (var i = 1; i <= 4; i++) DialogManager.toast("اعلان " + i) } }
            Sample { objectName: "Modal"; text: "Modal frame"
                onPressed: modalComponent.createObject(page) }
            Sample { objectName: "Connecting"; text: "Status: connecting"; onPressed: status.ShowConnecting() }
            Sample { objectName: "Reconnecting"; text: "Status: reconnecting"; onPressed: status.ShowReconnecting() }
            Sample { objectName: "Failed"; text: "Status: failed"; onPressed: status.ShowFailed("") }
            Sample { objectName: "Hide"; text: "Status: hide"; onPressed: status.HidePopup() }
        }

        // A toast placed in a scene: it stays.
        Toast {
            objectName: "ToastSample"
            auto_dismiss: false
            anchors { top: grid.bottom; topMargin: 32; left: parent.left; right: parent.right }
            Component.onCompleted: configure("نمونهٔ ثابت", DialogManager.SUCCESS)
        }
    }

    ConnectionStatus {
        id: status
        objectName: "StatusSample"
        anchors.fill: parent
        onRetry_requested: { SetRetryEnabled(false); ShowReconnecting() }
    }

    Component {
        id: modalComponent
        UIModal {
            title: "قاب پنجره"
            UiLabel { text: "محتوای قاب"; color: Design.B_TEXT_BODY; Layout.alignment: Qt.AlignHCenter }
        }
    }
}
