/*
 * Shows a short message that fades in, waits and removes itself. configure() may come before or
 * after the item is ready: early values are only stored, and _ready() applies them. Auto-dismiss
 * is looked at once for the animation, in _ready(), so switching it later neither starts nor stops
 * the fade.
 */
#include "shared/ui/dialogs/toast.h"

#include "shared/ui/ui_parts.h"
#include "shared/ui/ui_tree.h"
#include "shared/ui/tween.h"

Toast::Toast(QQuickItem *parent) : UiControl(parent) {}

QColor Toast::tint_for(int type)
{
    switch (type) {
    case 1: return QColor::fromRgbF(0.78f, 1.0f, 0.86f);
    case 2: return QColor::fromRgbF(1.0f, 0.95f, 0.85f);
    case 3: return QColor::fromRgbF(1.0f, 0.72f, 0.72f);
    default: return QColor::fromRgbF(1, 1, 1);
    }
}

QString Toast::icon_for(int type)
{
    switch (type) {
    case 1: return QStringLiteral("assets/ui/b/icons/g_check.png");
    case 2: return QStringLiteral("assets/ui/b/icons/g_warning.png");
    case 3: return QStringLiteral("assets/ui/b/icons/g_report.png");
    default: return QStringLiteral("assets/ui/b/icons/g_info.png");
    }
}

void Toast::set_auto_dismiss(bool on)
{
    if (on == _auto_dismiss)
        return;
    _auto_dismiss = on;
    emit auto_dismiss_changed();
}

void Toast::configure(const QString &message, int type)
{
    _message = message;
    _type = type;
    if (is_ready())
        apply();
}

void Toast::apply()
{
    // A sample that stays keeps the text its scene gives it.
    if (_auto_dismiss || !_message.isEmpty())
        _label_text = _message;
    // Tint and icon are computed from _type on reading, so this signal is what makes bindings
    // fetch them again.
    emit applied();
}

void Toast::_ready()
{
    apply();
    if (!_auto_dismiss) {
        setOpacity(1.0);
        return;
    }
    // Starts invisible for the fade-in; the whole run takes 0.3 + 2.5 + 0.3 = 3.1 s.
    setOpacity(0.0);
    Tween::create(this)
        ->track(this, "opacity", 1.0, SLIDE_DURATION)
        ->pause(DISPLAY_DURATION)
        ->track(this, "opacity", 0.0, SLIDE_DURATION)
        ->on_finished([this] { UiTree::remove_item(this); });
}
