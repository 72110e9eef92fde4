/*
 * Exposes one roadmap row to QML: the scene assigns row_step and reads everything else back as
 * display-ready values. All the row's data shares the configured signal, while the pulse scale has
 * its own, so an animation frame doesn't make the texts and colours be read again.
 */
#pragma once

#include "shared/ui/ui_control.h"

#include <QColor>
#include <QJsonObject>
#include <QPointer>
#include <QUrl>
#include <QVariant>

class Tween;

// One step of a league in the roadmap (scene "scenes/shared/league_step_row"): its medal,
// name, cup range, what a win and a loss bring, its entry fee, and whether the player has
// passed it, stands on it or has yet to reach it.
class LeagueStepRow : public UiControl
{
    Q_OBJECT
    QML_NAMED_ELEMENT(LeagueStepRowBase)
    // The step as the roadmap's model hands it: {tier, sub, name, sub_def, state}.
    Q_PROPERTY(QVariant row_step READ step WRITE set_step NOTIFY configured)
    Q_PROPERTY(int row_state READ row_state NOTIFY configured)
    Q_PROPERTY(bool is_current READ is_current NOTIFY configured)
    Q_PROPERTY(QUrl medal READ medal NOTIFY configured)
    Q_PROPERTY(double medal_opacity READ medal_opacity NOTIFY configured)
    Q_PROPERTY(QString tier_name READ tier_name NOTIFY configured)
    Q_PROPERTY(QColor name_color READ name_color NOTIFY configured)
    Q_PROPERTY(double name_opacity READ name_opacity NOTIFY configured)
    Q_PROPERTY(QString style_name READ style_name NOTIFY configured)
    Q_PROPERTY(QString range_text READ range_text NOTIFY configured)
    Q_PROPERTY(QString win_xp READ win_xp NOTIFY configured)
    Q_PROPERTY(QString win_cups READ win_cups NOTIFY configured)
    Q_PROPERTY(QString win_coins READ win_coins NOTIFY configured)
    Q_PROPERTY(QString loss_xp READ loss_xp NOTIFY configured)
    Q_PROPERTY(QString loss_cups READ loss_cups NOTIFY configured)
    Q_PROPERTY(QString loss_coins READ loss_coins NOTIFY configured)
    Q_PROPERTY(QString entry_text READ entry_text NOTIFY configured)
    Q_PROPERTY(double pulse_scale READ pulse_scale WRITE set_pulse_scale NOTIFY pulse_changed)

public:
    // The roadmap panel writes these values into its records as plain integers, so renumbering
    // them here requires the same change there.
    enum RowState { PASSED = 0, CURRENT = 1, LOCKED = 2 };
    Q_ENUM(RowState)

    explicit LeagueStepRow(QQuickItem *parent = nullptr);

    // Can be called directly, without a record; row_step then keeps whatever it held before.
    void configure(int tier, int sub, const QString &name, const QJsonObject &sub_def, int state);
    // Only the current row pulses.
    Q_INVOKABLE void play_pulse();

    // "+1,500", "-20", "0".
    static QString signed_amount(qint64 value);

    QVariant step() const { return _step; }
    void set_step(const QVariant &step);
    int row_state() const { return _state; }
    bool is_current() const { return _state == CURRENT; }
    QUrl medal() const { return _medal; }
    double medal_opacity() const;
    QString tier_name() const { return _name; }
    QColor name_color() const;
    // Only a locked row dims its name. A passed row keeps it at 1.0, although its medal drops to
    // 0.85.
    double name_opacity() const { return _state == LOCKED ? 0.75 : 1.0; }
    QString style_name() const;
    QString range_text() const { return _range; }
    QString win_xp() const { return _win[0]; }
    QString win_cups() const { return _win[1]; }
    QString win_coins() const { return _win[2]; }
    QString loss_xp() const { return _loss[0]; }
    QString loss_cups() const { return _loss[1]; }
    QString loss_coins() const { return _loss[2]; }
    QString entry_text() const { return _entry; }
    double pulse_scale() const { return _pulse_scale; }
    void set_pulse_scale(double s);

signals:
    void configured();
    void pulse_changed();

private:
    QVariant _step;
    // Until it is configured, a row counts as locked: dimmed, in the plain row style and without a
    // pulse.
    int _state = LOCKED;
    QUrl _medal;
    QString _name;
    QString _range;
    // Slots are XP, Cups and Coins, in that order, already formatted with their sign.
    QString _win[3];
    QString _loss[3];
    QString _entry;
    double _pulse_scale = 1.0;
    // Becomes null by itself when the tween is destroyed, so play_pulse can test it before killing
    // a running pulse.
    QPointer<Tween> _pulse;
};
