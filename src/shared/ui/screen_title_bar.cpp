#include "shared/ui/screen_title_bar.h"

#include "shared/ui/ui_button.h"

void ScreenTitleBar::_ready()
{
    UiParts::connect_signal(UiParts::find_path(this, QStringLiteral("TitleRow/CloseButton")), "pressed()", this,
                            [this] { emit close_requested(); });
    UiParts::connect_signal(UiParts::find_path(this, QStringLiteral("TitleRow/ActionButton")), "pressed()", this,
                            [this] { emit action_requested(); });
}

void ScreenTitleBar::set_title(const QString &text)
{
    if (QQuickItem *label = UiParts::find_path(this, QStringLiteral("TitleRow/TitleLabel")))
        label->setProperty("text", text);
}

void ScreenTitleBar::set_action(const QUrl &icon, const QString &tooltip)
{
    auto *button = qobject_cast<UiButton *>(UiParts::find_path(this, QStringLiteral("TitleRow/ActionButton")));
    if (!button)
        return;
    button->set_icon(icon);
    button->set_disabled(false);
    button->set_takes_touches(true);
    if (!tooltip.isEmpty())
        button->set_tooltip_text(tooltip);
}
