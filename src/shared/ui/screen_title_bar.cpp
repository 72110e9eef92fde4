/*
 * Turns clicks on the close and action buttons into signals and holds the title and action that
 * QML reads.
 */
#include "shared/ui/screen_title_bar.h"


void ScreenTitleBar::_ready()
{
    UiParts::on_click(required_path(QStringLiteral("TitleRow/CloseButton")), this, [this] { emit close_requested(); });
    UiParts::on_click(required_path(QStringLiteral("TitleRow/ActionButton")), this, [this] { emit action_requested(); });
}

void ScreenTitleBar::set_title(const QString &text)
{
    if (_title == text)
        return;
    _title = text;
    emit title_changed();
}

void ScreenTitleBar::set_action(const QUrl &icon, const QString &tooltip)
{
    _has_action = true;
    _action_icon = icon;
    // An empty tooltip keeps the earlier text, though the icon is replaced.
    if (!tooltip.isEmpty())
        _action_tooltip = tooltip;
    emit action_changed();
}
