#pragma once

#include "shared/ui/ui_button.h"

// A square menu tile: icon, label and a red count badge.
class BTileButton : public UiButton
{
    Q_OBJECT
    QML_NAMED_ELEMENT(BTileButtonBase)
public:
    explicit BTileButton(QQuickItem *parent = nullptr) : UiButton(parent) { mark_scene_root(); }
    Q_INVOKABLE void set_icon(const QUrl &texture);
    Q_INVOKABLE void set_label(const QString &text_value);
    Q_INVOKABLE void set_badge_count(int count);
};
