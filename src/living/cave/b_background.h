#pragma once

#include "shared/ui/ui_control.h"

#include <QList>
#include <QPointF>
#include <QPointer>
#include <QRandomGenerator>
#include <QSizeF>
#include <QString>
#include <QStringList>
#include <QVector3D>
#include <QtQml/qqmlregistration.h>
#include <qcoro/qcorotask.h>

#include <array>
#include <functional>
#include <optional>

class BBgAmbience;
class BBgBats;
class BBgMoth;
class BHangout;
class CaveLayer;
class Fireflies;
class GravitySensor;
class Tween;

// The animated cave behind the home, settings and sign-in screens: a painted plate in five
// depth layers that shift against each other with the phone's tilt (or drift slowly where no
// tilt is sensed), mists, fireflies and motes, a moth at its lamp, bats, the ambience and, in
// the middle, the campfire hangout. Taps on the pool or the ground light the cave and stir
// the fireflies; a roll flares it. It dives toward the fire as home leaves for a game and
// emerges as home returns. In "login" mode it is dim, calm and still: no cast, no taps, no
// ambience. Hosts place it by BBackground.qml and reach it as "CaveBackground".
class BBackground : public UiControl
{
    Q_OBJECT
    QML_NAMED_ELEMENT(BBackgroundBase)
    Q_PROPERTY(QString mode READ mode WRITE set_mode NOTIFY settings_changed)
    Q_PROPERTY(bool ambience READ ambience WRITE set_ambience NOTIFY settings_changed)
    // Cave
    Q_PROPERTY(QPointF pool_center MEMBER _pool_center NOTIFY settings_changed)
    Q_PROPERTY(QPointF pool_radii MEMBER _pool_radii NOTIFY settings_changed)
    Q_PROPERTY(QPointF tap_radii MEMBER _tap_radii NOTIFY settings_changed)
    Q_PROPERTY(QPointF slide_at_1920 READ slide_at_1920 WRITE set_slide_at_1920 NOTIFY settings_changed)
    Q_PROPERTY(bool hangout_lively READ hangout_lively WRITE set_hangout_lively NOTIFY settings_changed)
    Q_PROPERTY(bool taps_enabled READ taps_enabled WRITE set_taps_enabled NOTIFY settings_changed)
    // Login dim
    Q_PROPERTY(bool login_details READ login_details WRITE set_login_details NOTIFY settings_changed)
    Q_PROPERTY(double login_dim_center READ login_dim_center WRITE set_login_dim_center NOTIFY settings_changed)
    Q_PROPERTY(double login_dim_edge READ login_dim_edge WRITE set_login_dim_edge NOTIFY settings_changed)
    // Parallax
    Q_PROPERTY(bool motion_enabled READ motion_enabled WRITE set_motion_enabled NOTIFY settings_changed)
    Q_PROPERTY(double parallax_px MEMBER _parallax_px NOTIFY settings_changed)
    Q_PROPERTY(double far_factor MEMBER _far_factor NOTIFY settings_changed)
    Q_PROPERTY(double mist_factor MEMBER _mist_factor NOTIFY settings_changed)
    Q_PROPERTY(double near_factor MEMBER _near_factor NOTIFY settings_changed)
    Q_PROPERTY(double near_flies_factor MEMBER _near_flies_factor NOTIFY settings_changed)
    Q_PROPERTY(double overscan_px MEMBER _overscan_px NOTIFY settings_changed)
    Q_PROPERTY(double tilt_gain MEMBER _tilt_gain NOTIFY settings_changed)
    Q_PROPERTY(double drift_amount MEMBER _drift_amount NOTIFY settings_changed)
    // Dive
    Q_PROPERTY(QPointF dive_pivot MEMBER _dive_pivot NOTIFY settings_changed)
    Q_PROPERTY(double dive_main_zoom MEMBER _dive_main_zoom NOTIFY settings_changed)
    Q_PROPERTY(double dive_far_zoom MEMBER _dive_far_zoom NOTIFY settings_changed)
    Q_PROPERTY(double dive_mist_zoom MEMBER _dive_mist_zoom NOTIFY settings_changed)
    Q_PROPERTY(double dive_near_zoom MEMBER _dive_near_zoom NOTIFY settings_changed)
    Q_PROPERTY(double dive_progress READ dive_progress WRITE set_dive_progress NOTIFY dive_changed)
    // What the dive's tween drives (a write of dive_progress stops the tween instead).
    Q_PROPERTY(double _dive READ dive_progress WRITE drive_dive NOTIFY dive_changed)
    // What the roll's tween drives: the flare on both materials.
    Q_PROPERTY(double _flare READ flare WRITE set_flare NOTIFY flare_changed)
    Q_PROPERTY(double calm READ calm NOTIFY state_applied)

public:
    static constexpr QSizeF PLATE{2560, 1440};
    static constexpr double SPLIT_X = 1280.0;
    static constexpr double CALM_LOGIN = 0.6;
    static constexpr double CALM_REDUCED = 0.35;
    static constexpr int WARM_FRAMES = 2;
    static constexpr double WARM_FADE = 0.25;
    static constexpr double WARM_FADE_REDUCED = 0.05;
    // Frames asked for under reduced motion: a slow, still cave need not wake the app
    // sixty times a second.
    static constexpr double REDUCED_PACE = 0.125;
    static inline const QStringList LOGIN_DETAILS{
        QStringLiteral("NearFlies"),          QStringLiteral("World/Left/BatsLeft"),   QStringLiteral("World/Right/BatsRight"),
        QStringLiteral("World/Right/Moth"),   QStringLiteral("World/Left/Splash"),     QStringLiteral("World/Right/Splash2"),
        QStringLiteral("World/Right/Splash3"), QStringLiteral("World/Hangout/Cast/Camp"), QStringLiteral("World/Hangout/Floor")};
    struct FxDefaults
    {
        double crystal_breath, warm_flicker, halo_breath;
        QPointF glint_every;
    };
    static constexpr FxDefaults FX_DEFAULTS{0.14, 0.16, 0.07, QPointF(6.0, 20.0)};

    explicit BBackground(QQuickItem *parent = nullptr);
    ~BBackground() override;

    QString mode() const { return _mode; }
    void set_mode(const QString &m);
    bool ambience() const { return _ambience; }
    void set_ambience(bool on);
    QPointF slide_at_1920() const { return _slide_at_1920; }
    void set_slide_at_1920(QPointF v);
    bool hangout_lively() const { return _hangout_lively; }
    void set_hangout_lively(bool on);
    bool taps_enabled() const { return _taps_enabled; }
    void set_taps_enabled(bool on);
    bool login_details() const { return _login_details; }
    void set_login_details(bool on);
    double login_dim_center() const { return _dim_center; }
    void set_login_dim_center(double v);
    double login_dim_edge() const { return _dim_edge; }
    void set_login_dim_edge(double v);
    bool motion_enabled() const { return _motion_enabled; }
    Q_INVOKABLE void set_motion_enabled(bool on);
    double dive_progress() const { return _progress; }
    void set_dive_progress(double p);
    void drive_dive(double p);
    double flare() const { return _flare; }
    void set_flare(double v);
    double calm() const { return _calm; }

    Q_INVOKABLE void roll(bool big = false);
    Q_INVOKABLE void tap_pool(QPointF p);
    Q_INVOKABLE void tap_ground(QPointF p);
    Q_INVOKABLE void dive(double duration = 0.6);
    Q_INVOKABLE void emerge(double duration = 0.6);
    Q_INVOKABLE void reset_dive();
    Q_INVOKABLE void set_host(const QString &avatar_config);
    Q_INVOKABLE bool is_warming() const { return _warming; }
    Q_INVOKABLE bool is_diving() const { return _progress > 0; }
    Q_INVOKABLE bool details_shown() const { return !login() || _login_details; }
    Q_INVOKABLE void set_tilt(QPointF v);
    Q_INVOKABLE void clear_tilt();
    Q_INVOKABLE void apply_motion_preference();

    // ---- the seams and what tests read
    // Where the tilt comes from (the platform's sensor by default).
    void set_gravity_source(std::function<QVector3D()> source);
    QPointF parallax() const { return _parallax; }
    bool sensor_live() const { return _sensor_live; }
    bool taps_live() const { return _taps_enabled && !login(); }
    bool reduced() const { return _reduced; }
    double clock() const { return _clock; }
    double next_gust() const { return _next_gust; }
    std::optional<QPointF> slide() const { return _slide; }
    // A view point mapped to the plate, and a plate point to its source (its half's slide off).
    QPointF plate_point(QPointF view) const;
    QPointF source_point(QPointF plate) const;
    BHangout *hangout() const;
    BBgAmbience *ambience_node() const;
    QList<Fireflies *> swarms(const QString &group) const;
    QList<BBgBats *> flocks() const;
    CaveLayer *plate_layer() const;
    CaveLayer *near_layer() const;
    QQuickItem *node(const QString &path) const { return required_path(path); }
    int layouts() const { return _layouts; }
    // One frame of `dt`, as the ticker runs it (the layout included).
    void step(double dt);

signals:
    void settings_changed();
    void dive_changed();
    void flare_changed();
    void state_applied();
    void tapped(QPointF source_point, bool water);
    void rolled(bool big);
    void dive_finished();
    void emerge_finished();
    void warmed();

protected:
    void _ready() override;
    void mousePressEvent(QMouseEvent *event) override;
    void geometryChange(const QRectF &now, const QRectF &old) override;

private:
    struct Mist
    {
        QPointer<QQuickItem> node;
        QPointF home;
    };
    bool login() const { return _mode == QLatin1String("login"); }
    void frame(double dt);
    void apply_state();
    void update_parallax(double dt);
    void layout(bool force = false);
    void move_mists();
    void gust();
    QPointF in_frame_of(const Fireflies *swarm, QPointF plate) const;
    void start_dive_tween(double to, double duration, bool emerging);
    QCoro::Task<> warm_up();
    void end_warm_up();
    double rnd(double lo, double hi) { return lo + (hi - lo) * _rng.generateDouble(); }
    void read_bases();
    void show_details(bool on);

    QString _mode = QStringLiteral("home");
    bool _ambience = false;
    QPointF _pool_center{1460, 672};
    QPointF _pool_radii{760, 66};
    QPointF _tap_radii{0, 0};
    QPointF _slide_at_1920{0, 0};
    bool _hangout_lively = true;
    bool _taps_enabled = true;
    bool _login_details = false;
    double _dim_center = 0.93, _dim_edge = 0.78;
    bool _motion_enabled = true;
    double _parallax_px = 12.0, _far_factor = 0.3, _mist_factor = 0.6, _near_factor = 1.8, _near_flies_factor = 2.4;
    double _overscan_px = 14.0, _tilt_gain = 4.0, _drift_amount = 1.0;
    QPointF _dive_pivot{1280, 900};
    double _dive_main_zoom = 1.15, _dive_far_zoom = 1.05, _dive_mist_zoom = 1.08, _dive_near_zoom = 1.9;

    // Nodes.
    QPointer<QQuickItem> _far, _mist_band, _world, _near, _near_flies, _warm_cover, _left, _right;
    QPointer<CaveLayer> _plate, _near_mat, _dim;
    QPointer<BHangout> _hangout;
    QPointer<BBgAmbience> _amb;
    QPointer<BBgMoth> _moth;
    QList<Mist> _mists, _band_mists;

    // Breathing bases: plate, near.
    struct Bases
    {
        double crystal = 0, warm = 0, halo = 0;
        QPointF glint;
    };
    std::array<Bases, 2> _bases;

    double _clock = 0, _calm_clock = 0, _calm = 1.0;
    double _ring_t = 99, _flare_t = 99, _last_roll = -99, _next_gust = 0;
    double _flare = 0;
    QPointer<Tween> _flare_tween;
    std::optional<QPointF> _slide;
    QPointF _parallax;
    std::optional<QPointF> _tilt;
    QVector3D _rest;
    bool _sensor_live = false;
    std::function<QVector3D()> _gravity;
    QPointer<GravitySensor> _sensor;
    double _progress = 0;
    QPointer<Tween> _dive_tween;
    bool _reduced = false;
    struct LayoutKey
    {
        QSizeF view;
        QPointF parallax;
        double progress = -1;
        bool reduced = false;
        bool operator==(const LayoutKey &) const = default;
    };
    std::optional<LayoutKey> _last_layout;
    int _layouts = 0;
    bool _warming = false;
    quint64 _emerge_gen = 0;
    struct PendingEmerge
    {
        quint64 gen;
        double duration;
    };
    std::optional<PendingEmerge> _pending_emerge;
    bool _started = false;
    QRandomGenerator _rng;
    quint64 _tick_id = 0;
};
