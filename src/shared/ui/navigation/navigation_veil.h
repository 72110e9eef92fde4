#pragma once

#include "shared/ui/ui_control.h"

#include <QtQml/qqmlregistration.h>

// The veil of a screen change (NavigationVeil.qml): a dim of `alpha` over everything
// below it, and a status line. The router sets these; the scene binds them.
class NavigationVeil : public UiControl
{
    Q_OBJECT
    QML_NAMED_ELEMENT(NavigationVeilBase)
    Q_PROPERTY(bool preparing READ preparing WRITE set_preparing NOTIFY look_changed)
    Q_PROPERTY(double alpha READ alpha WRITE set_alpha NOTIFY alpha_changed)
    Q_PROPERTY(QString status_text READ status_text WRITE set_status_text NOTIFY look_changed)
    Q_PROPERTY(bool status_visible READ status_visible WRITE set_status_visible NOTIFY look_changed)

public:
    explicit NavigationVeil(QQuickItem *parent = nullptr) : UiControl(parent) {}

    bool preparing() const { return _preparing; }
    void set_preparing(bool on);
    double alpha() const { return _alpha; }
    void set_alpha(double a);
    QString status_text() const { return _status_text; }
    void set_status_text(const QString &t);
    bool status_visible() const { return _status_visible; }
    void set_status_visible(bool on);

signals:
    void look_changed();
    void alpha_changed();

private:
    bool _preparing = false;
    double _alpha = 0.55;
    QString _status_text;
    bool _status_visible = true;
};
