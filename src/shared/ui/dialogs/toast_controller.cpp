/*
 * Runs the life of one toast: once the item is complete and in a window, it puts the message into
 * the label, fades in, rests, fades out and removes itself. componentComplete() and itemChange()
 * both lead to set_up(), which acts once, whichever condition is met last. configure() may come
 * before or after that, since it stores the message and applies it at once only when set-up has
 * begun.
 */
#include "shared/ui/dialogs/toast_controller.h"

#include "shared/ui/ui_parts.h"
#include "shared/ui/ui_tree.h"
#include "shared/ui/tween.h"

ToastController::ToastController(QQuickItem *parent) : QQuickItem(parent) {}

QColor ToastController::tint_for(int type)
{
    switch (type) {
    case 1: return QColor::fromRgbF(0.78f, 1.0f, 0.86f);
    case 2: return QColor::fromRgbF(1.0f, 0.95f, 0.85f);
    case 3: return QColor::fromRgbF(1.0f, 0.72f, 0.72f);
    // 0 and unlisted types get white here and the info icon in icon_for().
    default: return QColor::fromRgbF(1, 1, 1);
    }
}

QString ToastController::icon_for(int type)
{
    switch (type) {
    case 1: return QStringLiteral("assets/ui/b/icons/g_check.png");
    case 2: return QStringLiteral("assets/ui/b/icons/g_warning.png");
    case 3: return QStringLiteral("assets/ui/b/icons/g_report.png");
    default: return QStringLiteral("assets/ui/b/icons/g_info.png");
    }
}

void ToastController::set_auto_dismiss(bool on)
{
    if (on == _auto_dismiss)
        return;
    _auto_dismiss = on;
    emit auto_dismiss_changed();
}

void ToastController::configure(const QString &message, int type)
{
    _message = message;
    _type = type;
    if (_ready)
        apply();
}

void ToastController::apply()
{
    if (QQuickItem *label = UiParts::require(this, QStringLiteral("ToastLabel"))) {
        // A sample that stays keeps the text its scene gives it.
        if (_auto_dismiss || !_message.isEmpty())
            label->setProperty("text", _message);
    }
    emit applied();
}

void ToastController::componentComplete()
{
    QQuickItem::componentComplete();
    if (window())
        set_up();
}

void ToastController::itemChange(ItemChange change, const ItemChangeData &data)
{
    QQuickItem::itemChange(change, data);
    if (change == ItemSceneChange && data.window && isComponentComplete())
        set_up();
}

void ToastController::set_up()
{
    if (_ready)
        return;
    // Set before apply(), so a configure() made from a handler of applied reaches the label at
    // once.
    _ready = true;
    apply();
    // The fade is decided here once; turning auto-dismiss on later starts no countdown.
    if (!_auto_dismiss) {
        setOpacity(1.0);
        return;
    }
    setOpacity(0.0);
    Tween::create(this)
        ->track(this, "opacity", 1.0, SLIDE_DURATION)
        ->pause(DISPLAY_DURATION)
        ->track(this, "opacity", 0.0, SLIDE_DURATION)
        ->on_finished([this] { UiTree::remove_item(this); });
}
