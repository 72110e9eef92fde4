#pragma once

#include "shared/ui/ui_control.h"

#include <QUrl>

// The bar at the top of a screen or modal: title, close button and an optional action.
class ScreenTitleBar : public UiControl
{
    Q_OBJECT
    QML_NAMED_ELEMENT(ScreenTitleBarBase)
public:
    explicit ScreenTitleBar(QQuickItem *parent = nullptr) : UiControl(parent) { mark_scene_root(); }

    Q_INVOKABLE void set_title(const QString &text);
    Q_INVOKABLE void set_action(const QUrl &icon, const QString &tooltip = QString());

signals:
    void close_requested();
    void action_requested();

protected:
    void _ready() override;
};
