#pragma once

#include "shared/ui/ui_control.h"

#include <QPointer>
#include <QQuickItem>
#include <QtQml/qqmlregistration.h>

// The toast column (scene routes::TOAST_STACK): at most three plain toasts,
// lifted above the keyboard, the system bar and marked bottom controls, and narrowed to
// the gap between marked controls too tall to rise above (a match's seat cards on a wide
// window); achievement toasts wait while a marked screen (a concluded match) is showing.
class ToastStack : public UiControl
{
    Q_OBJECT
    QML_NAMED_ELEMENT(ToastStackBase)
    Q_PROPERTY(double lift READ lift NOTIFY lift_changed)
    Q_PROPERTY(double side_inset READ side_inset NOTIFY lift_changed)
public:
    static constexpr int MAX_TOASTS = 3;
    static constexpr double BOTTOM_MARGIN = 64.0;
    static constexpr double KEYBOARD_GAP = 28.0;
    static constexpr double MAX_LIFT_FRAC = 0.8;
    static constexpr double CLEAR_GAP = 16.0;
    static constexpr double CLEAR_MAX_FRAC = 0.45;
    static constexpr double MAX_WIDTH = 640.0;
    static constexpr double MIN_NARROWED_WIDTH = 300.0;
    static const QString CLEAR_GROUP;
    static const QString HOLD_GROUP;

    explicit ToastStack(QQuickItem *parent = nullptr);

    Q_INVOKABLE void add_toast(QQuickItem *toast);
    Q_INVOKABLE double bottom_inset() const;
    Q_INVOKABLE double clearance() const;
    // How far in from each side the column keeps, to pass between tall marked controls.
    Q_INVOKABLE double side_clearance() const;
    Q_INVOKABLE QList<QQuickItem *> toasts() const;
    Q_INVOKABLE QList<QQuickItem *> held() const;

    static bool is_achievement_toast(const QObject *toast);
    bool hold_active() const;
    double lift() const { return _lift; }
    double side_inset() const { return _side_inset; }

signals:
    void lift_changed();

private:
    QQuickItem *stack() const;
    void ensure_frame();
    void on_frame();
    void apply_lift();
    double visible_width() const;
    double visible_height() const;
    double px_ratio() const;
    double system_bar_height() const;
    bool dialog_up() const;
    QList<QRectF> marked_rects() const;

    QList<QPointer<QQuickItem>> _held;
    quint64 _frame_id = 0;
    double _lift = 0.0;
    double _side_inset = 0.0;
    bool _lift_set = false;
};
