#pragma once

#include "shared/ui/ui_control.h"

#include <QUrl>

// The bar at the top of a screen or modal: title, close button and an optional action.
class ScreenTitleBar : public UiControl
{
    Q_OBJECT
    QML_NAMED_ELEMENT(ScreenTitleBarBase)
    Q_PROPERTY(QString title READ title WRITE set_title NOTIFY title_changed)
    // Until a screen gives it an action the action slot is empty and takes no touch.
    Q_PROPERTY(bool has_action READ has_action NOTIFY action_changed)
    Q_PROPERTY(QUrl action_icon READ action_icon NOTIFY action_changed)
    Q_PROPERTY(QString action_tooltip READ action_tooltip NOTIFY action_changed)
public:
    explicit ScreenTitleBar(QQuickItem *parent = nullptr) : UiControl(parent) { mark_scene_root(); }

    QString title() const { return _title; }
    bool has_action() const { return _has_action; }
    QUrl action_icon() const { return _action_icon; }
    QString action_tooltip() const { return _action_tooltip; }
    Q_INVOKABLE void set_title(const QString &text);
    Q_INVOKABLE void set_action(const QUrl &icon, const QString &tooltip = QString());

signals:
    void close_requested();
    void action_requested();
    void title_changed();
    void action_changed();

protected:
    void _ready() override;

private:
    QString _title;
    bool _has_action = false;
    QUrl _action_icon;
    QString _action_tooltip;
};
