#pragma once

#include <QList>
#include <QPointF>
#include <QPointer>
#include <QQuickItem>
#include <QRandomGenerator>
#include <QRectF>
#include <QString>
#include <QStringList>
#include <QVariantList>
#include <QtQml/qqmlregistration.h>

class SoundPlayer;
class Tween;

// One of the ambience's players as its scene gives it: a sound (the loops'), the base
// volume in decibels, whether it loops and whether it sounds from a place.
class AmbiencePlayer : public QQuickItem
{
    Q_OBJECT
    QML_ELEMENT
    Q_PROPERTY(QString sound MEMBER sound NOTIFY changed)
    Q_PROPERTY(double volume_db MEMBER volume_db NOTIFY changed)
    Q_PROPERTY(bool loop MEMBER loop NOTIFY changed)
    Q_PROPERTY(bool positional MEMBER positional NOTIFY changed)
public:
    using QQuickItem::QQuickItem;
    QString sound;
    double volume_db = 0.0;
    bool loop = false;
    bool positional = false;
    // The voice it plays through, made by the ambience at start.
    QPointer<SoundPlayer> voice;

signals:
    void changed();
};

// The cave's sound: two waterfalls and a room tone that loop and fade in while enabled,
// drips at random places and times, a ripple on a pool tap, a shimmer on a ground tap and a
// chime on a big roll, each with its cooldown, on its own players on one bus and its own
// clock (which stands still while it is off). Its frame is the plate's.
class BBgAmbience : public QQuickItem
{
    Q_OBJECT
    QML_ELEMENT
    Q_PROPERTY(bool require_audio_flag MEMBER _require_flag NOTIFY settings_changed)
    Q_PROPERTY(bool start_enabled MEMBER _start_enabled NOTIFY settings_changed)
    Q_PROPERTY(double level_db READ level_db WRITE set_level_db NOTIFY settings_changed)
    Q_PROPERTY(QString bus MEMBER _bus NOTIFY settings_changed)
    Q_PROPERTY(bool random_start MEMBER _random_start NOTIFY settings_changed)
    Q_PROPERTY(QPointF drip_interval MEMBER _drip_interval NOTIFY settings_changed)
    Q_PROPERTY(double drip_pitch MEMBER _drip_pitch NOTIFY settings_changed)
    Q_PROPERTY(QVariantList drip_zones READ drip_zones_list WRITE set_drip_zones NOTIFY settings_changed)
    Q_PROPERTY(QStringList drips MEMBER _drips NOTIFY settings_changed)
    Q_PROPERTY(QStringList chimes MEMBER _chimes NOTIFY settings_changed)
    Q_PROPERTY(double chime_cooldown MEMBER _chime_cooldown NOTIFY settings_changed)
    Q_PROPERTY(double water_cooldown MEMBER _water_cooldown NOTIFY settings_changed)
    Q_PROPERTY(double air_cooldown MEMBER _air_cooldown NOTIFY settings_changed)
    Q_PROPERTY(double fade_in MEMBER _fade_in NOTIFY settings_changed)
    Q_PROPERTY(double fade_out MEMBER _fade_out NOTIFY settings_changed)
    Q_PROPERTY(bool debug_log MEMBER _debug_log NOTIFY settings_changed)

public:
    static constexpr double SILENT_DB = -80.0;
    static constexpr double MAX_STEP = 0.1;
    static inline const QStringList LOOPS{QStringLiteral("FallLeft"), QStringLiteral("FallRight"), QStringLiteral("RoomTone")};
    static inline const QStringList DRIP_PLAYERS{QStringLiteral("DripA"), QStringLiteral("DripB")};

    explicit BBgAmbience(QQuickItem *parent = nullptr);
    ~BBgAmbience() override;

    // The command line the "--audio" rule reads: the program's own unless a test says.
    static void set_command_line(const QStringList &args);
    static QStringList command_line();

    Q_INVOKABLE void set_enabled(bool on);
    Q_INVOKABLE bool is_enabled() const { return _on; }
    Q_INVOKABLE void tap_water(QPointF plate_pos);
    Q_INVOKABLE void tap_air(QPointF plate_pos);
    Q_INVOKABLE void roll(bool big = false);

    double level_db() const { return _level_db; }
    void set_level_db(double db);
    QList<QRectF> drip_zones() const { return _zones; }
    QVariantList drip_zones_list() const;
    void set_drip_zones(const QVariantList &list);
    void set_drips(const QStringList &d) { _drips = d; }
    void set_chimes(const QStringList &c) { _chimes = c; }

    // Records base volumes, sets the bus and stops every player (at ready; by hand in code).
    void start();
    bool allowed() const { return _allowed; }
    double clock() const { return _clock; }
    double next_drip() const { return _next_drip; }
    bool fading() const;
    AmbiencePlayer *player(const QString &name) const;
    void set_seed(quint32 s) { _rng.seed(s); }
    // The pick rule: a uniform index of n, never `last` twice in a row when there is another.
    static int pick(int n, int last, QRandomGenerator &rng);
    void step(double dt);

signals:
    void settings_changed();

protected:
    void componentComplete() override;

private:
    double rnd(double lo, double hi) { return lo + (hi - lo) * _rng.generateDouble(); }
    void frame(double dt);
    void drip();
    void hold_drips(double s);
    double target(const AmbiencePlayer *p) const;
    void place(AmbiencePlayer *p, QPointF at);
    bool play(AmbiencePlayer *p, const QString &sound, double volume, double pitch);
    void log(const QString &what) const;

    bool _require_flag = false;
    bool _start_enabled = false;
    double _level_db = 0.0;
    QString _bus = QStringLiteral("SFX");
    bool _random_start = true;
    QPointF _drip_interval{2.0, 7.0};
    double _drip_pitch = 0.08;
    QList<QRectF> _zones{QRectF(240, 300, 380, 880), QRectF(1960, 300, 520, 880)};
    QStringList _drips, _chimes;
    double _chime_cooldown = 2.5, _water_cooldown = 0.2, _air_cooldown = 0.6;
    double _fade_in = 2.5, _fade_out = 0.6;
    bool _debug_log = false;

    bool _started = false;
    bool _allowed = true;
    bool _on = false;
    double _clock = 0;
    double _next_drip = 0;
    int _next_player = 0;
    int _last_drip = -1, _last_chime = -1;
    double _last_chime_t = -99, _last_ripple_t = -99, _last_shimmer_t = -99;
    QPointer<Tween> _fade;
    QRandomGenerator _rng;
    quint64 _tick_id = 0;
};
