/*
 * Declares the object behind the cave's demo screen, which QML extends under the name
 * BBackgroundDemoBase. Button presses arrive through the invokable methods, and results go back as
 * properties that QML rereads on two signals: one for the status line, one shared by the mode,
 * motion and sweep labels. The captions are CONSTANT and need no signal.
 */
#pragma once

#include "shared/ui/ui_control.h"

#include <QPointer>
#include <QString>
#include <QtQml/qqmlregistration.h>

class BBackground;

// A developer screen for the cave (nothing in the client leads to it): buttons that dive,
// emerge, roll, sweep the tilt, switch the mode and the motion, and a line of what the
// cave last reported.
class BBackgroundDemo : public UiControl
{
    Q_OBJECT
    QML_NAMED_ELEMENT(BBackgroundDemoBase)
    Q_PROPERTY(QString status READ status NOTIFY status_changed)
    Q_PROPERTY(QString mode_text READ mode_text NOTIFY labels_changed)
    Q_PROPERTY(QString motion_text READ motion_text NOTIFY labels_changed)
    Q_PROPERTY(bool sweeping READ sweeping NOTIFY labels_changed)
    Q_PROPERTY(QString dive_text READ dive_text CONSTANT)
    Q_PROPERTY(QString emerge_text READ emerge_text CONSTANT)
    Q_PROPERTY(QString roll_text READ roll_text CONSTANT)
    Q_PROPERTY(QString big_roll_text READ big_roll_text CONSTANT)
    Q_PROPERTY(QString sweep_text READ sweep_text CONSTANT)

public:
    // How long each tilt is held, in the unit of the dt given to frame().
    static constexpr double SWEEP_STEP = 1.5;

    explicit BBackgroundDemo(QQuickItem *parent = nullptr);
    ~BBackgroundDemo() override;

    QString status() const { return _status; }
    QString mode_text() const;
    QString motion_text() const;
    bool sweeping() const { return _sweeping; }
    QString dive_text() const;
    QString emerge_text() const;
    QString roll_text() const;
    QString big_roll_text() const;
    QString sweep_text() const;

    Q_INVOKABLE void dive();
    Q_INVOKABLE void emerge();
    Q_INVOKABLE void roll();
    Q_INVOKABLE void big_roll();
    Q_INVOKABLE void toggle_sweep();
    Q_INVOKABLE void toggle_mode();
    Q_INVOKABLE void toggle_motion();

signals:
    void status_changed();
    void labels_changed();

protected:
    void _ready() override;

private:
    // Emits status_changed only when the text differs from the current one.
    void set_status(const QString &s);
    void frame(double dt);

    // A QPointer turns null when the cave is destroyed, so the null checks in the handlers also
    // cover a cave that has gone.
    QPointer<BBackground> _cave;
    QString _status;
    bool _sweeping = false;
    // Index of the next tilt to show, kept within 0 to 4 by wrapping.
    int _sweep_step = 0;
    // Time until the next tilt; zero or less means it is due.
    double _sweep_left = 0;
    // The ticker's handle for the frame callback, needed to remove it in the destructor.
    quint64 _tick_id = 0;
};
