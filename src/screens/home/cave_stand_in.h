#pragma once

#include "shared/ui/ui_control.h"

#include <QPointer>

class Tween;

// STAND-IN for the cave backdrop (the living cave's BBackground, QML module
// Torva.Living.Cave), which is built apart: the same operations and signals, drawn as a
// plain gradient that darkens as it dives. The home screen reaches it only through
// HomeCave (home_cave.h); both go when the real backdrop comes in.
class CaveStandIn : public UiControl
{
    Q_OBJECT
    QML_NAMED_ELEMENT(CaveStandInBase)
    Q_PROPERTY(QString mode READ mode WRITE set_mode NOTIFY mode_changed)
    Q_PROPERTY(double dive_progress READ dive_progress WRITE set_dive_progress NOTIFY dive_progress_changed)
    Q_PROPERTY(QString host_look READ host_look NOTIFY host_changed)
    // What the dive's tween writes (without stopping itself).
    Q_PROPERTY(double dive_progress_motion READ dive_progress WRITE write_progress NOTIFY dive_progress_changed)

public:
    explicit CaveStandIn(QQuickItem *parent = nullptr);

    QString mode() const { return _mode; }
    void set_mode(const QString &mode);
    double dive_progress() const { return _progress; }
    // Stops a running dive or emerge.
    void set_dive_progress(double value);
    QString host_look() const { return _host; }

    Q_INVOKABLE void dive(double duration = 0.6);
    Q_INVOKABLE void emerge(double duration = 0.6);
    Q_INVOKABLE void reset_dive();
    Q_INVOKABLE void set_host(const QString &avatar_config);
    Q_INVOKABLE void apply_motion_preference() {}

signals:
    void mode_changed();
    void dive_progress_changed();
    void host_changed();
    void dive_finished();
    void emerge_finished();

private:
    void move_to(double target, double duration, bool diving);
    void write_progress(double value);

    QString _mode = QStringLiteral("home");
    double _progress = 0.0;
    QString _host;
    QPointer<Tween> _motion;
};
