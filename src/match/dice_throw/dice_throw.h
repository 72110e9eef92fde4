#pragma once

#include "match/dice_throw/dice_signature.h"
#include "match/dice_throw/dice_themes.h"
#include "match/dice_throw/throw_geometry.h"
#include "match/dice_throw/throw_motion.h"

#include <QMatrix4x4>
#include <QObject>
#include <QPointer>
#include <QQuickItem>
#include <QStringList>
#include <QUrl>
#include <QVariant>
#include <QtQml/qqmlregistration.h>

#include <array>
#include <optional>

// What the scene draws for one die and its shadow, as the die and shadow materials take it.
class DiceDieView : public QObject
{
    Q_OBJECT
    QML_NAMED_ELEMENT(DiceDieView)
    QML_UNCREATABLE("made by the player")
    Q_PROPERTY(bool shown READ shown NOTIFY changed)
    Q_PROPERTY(QPointF pos READ pos NOTIFY changed)
    Q_PROPERTY(QPointF shadow_pos READ shadow_pos NOTIFY changed)
    Q_PROPERTY(double quad READ quad NOTIFY changed)
    Q_PROPERTY(double shadow_quad READ shadow_quad NOTIFY changed)
    Q_PROPERTY(int order READ order NOTIFY changed)
    Q_PROPERTY(double alpha READ alpha NOTIFY changed)
    Q_PROPERTY(double shadow_alpha READ shadow_alpha NOTIFY changed)
    Q_PROPERTY(double shadow_soft READ shadow_soft NOTIFY changed)
    Q_PROPERTY(QMatrix4x4 rot_a READ rot_a NOTIFY changed)
    Q_PROPERTY(QMatrix4x4 rot_b READ rot_b NOTIFY changed)
    Q_PROPERTY(QMatrix4x4 label_rot READ label_rot NOTIFY changed)
    Q_PROPERTY(int samples READ samples NOTIFY changed)
    Q_PROPERTY(double pix READ pix NOTIFY changed)
    Q_PROPERTY(double shadow_pix READ shadow_pix NOTIFY changed)
    Q_PROPERTY(double face_lod READ face_lod NOTIFY changed)
    Q_PROPERTY(double exposure READ exposure NOTIFY changed)
    Q_PROPERTY(int top_value READ top_value NOTIFY changed)
    // The theme this die's material was given (the warm-up gives die 0 each theme in turn).
    Q_PROPERTY(QString material_key READ material_key NOTIFY material_changed)
    Q_PROPERTY(QVariant theme READ theme NOTIFY material_changed)
    Q_PROPERTY(QUrl faces_url READ faces_url NOTIFY material_changed)

public:
    using QObject::QObject;
    bool shown() const { return _shown; }
    QPointF pos() const { return _pos; }
    QPointF shadow_pos() const { return _shadow_pos; }
    double quad() const { return _quad; }
    double shadow_quad() const { return _shadow_quad; }
    int order() const { return _order; }
    double alpha() const { return _alpha; }
    double shadow_alpha() const { return _shadow_alpha; }
    double shadow_soft() const { return _shadow_soft; }
    QMatrix4x4 rot_a() const { return _rot_a; }
    QMatrix4x4 rot_b() const { return _rot_b; }
    QMatrix4x4 label_rot() const { return _label_rot; }
    int samples() const { return _samples; }
    double pix() const { return _pix; }
    double shadow_pix() const { return _shadow_pix; }
    double face_lod() const { return _face_lod; }
    double exposure() const { return _exposure; }
    // The value on the face turned to the viewer, from the label rotation and the pose.
    int top_value() const;
    // The label rotation and the last drawn screen orientation, unrounded (tests, planner).
    DiceMat3 label() const { return _label; }
    DiceMat3 screen() const { return _screen; }
    QString material_key() const { return _material_key; }
    QVariant theme() const;
    QUrl faces_url() const { return dice_assets::faces_url(_material_key); }
    // Nothing for a key without a row.
    void apply_theme(const QString &key);

signals:
    void changed();
    void material_changed();

private:
    friend class DiceThrowBase;
    bool _shown = false;
    QPointF _pos, _shadow_pos;
    double _quad = 0, _shadow_quad = 0;
    int _order = 10;
    double _alpha = 0, _shadow_alpha = 0.55, _shadow_soft = 0.02;
    QMatrix4x4 _rot_a, _rot_b, _label_rot;
    int _samples = 1;
    double _pix = 0, _shadow_pix = 0, _face_lod = 0;
    double _exposure = 1.0;
    DiceMat3 _label, _screen;
    QString _material_key;
};

// The thrown-dice player: rattles dice before the values are known, then plays a recorded
// throw relabelled to land on them. Steps on the frame ticker; the scene draws die0/die1.
class DiceThrowBase : public QQuickItem
{
    Q_OBJECT
    QML_NAMED_ELEMENT(DiceThrowBase)
    Q_PROPERTY(double die_px READ die_px WRITE set_die_px NOTIFY settings_changed)
    Q_PROPERTY(bool sdf_blur MEMBER _sdf_blur NOTIFY settings_changed)
    Q_PROPERTY(double speed READ speed WRITE set_speed NOTIFY settings_changed)
    Q_PROPERTY(QPointF view_center READ view_center WRITE set_view_center NOTIFY settings_changed)
    Q_PROPERTY(int reduce_motion_override MEMBER _reduce_motion_override NOTIFY settings_changed)
    Q_PROPERTY(QString theme_key READ theme_key NOTIFY theme_changed)
    // The current theme's row (material and effects) and its faces atlas, for the materials.
    // A variant, so scenes read its keys as a plain JS object.
    Q_PROPERTY(QVariant theme READ theme_value NOTIFY theme_changed)
    Q_PROPERTY(QUrl faces_url READ faces_url NOTIFY theme_changed)
    Q_PROPERTY(double span READ span CONSTANT)
    Q_PROPERTY(QStringList theme_keys READ theme_keys CONSTANT)
    // Pictures of the impact effects.
    Q_PROPERTY(QUrl dust_texture READ dust_texture CONSTANT)
    Q_PROPERTY(QUrl spark_texture READ spark_texture CONSTANT)
    Q_PROPERTY(QUrl ring_texture READ ring_texture CONSTANT)
    Q_PROPERTY(int _phase READ phase NOTIFY phase_changed)
    Q_PROPERTY(QVariantList _values READ values_variant NOTIFY phase_changed)
    Q_PROPERTY(double glint READ glint NOTIFY drawn)
    Q_PROPERTY(DiceDieView *die0 READ die0 CONSTANT)
    Q_PROPERTY(DiceDieView *die1 READ die1 CONSTANT)
    Q_PROPERTY(DiceSigView *sig0 READ sig0 CONSTANT)
    Q_PROPERTY(DiceSigView *sig1 READ sig1 CONSTANT)
    Q_PROPERTY(QUrl halo_texture READ halo_texture CONSTANT)
    Q_PROPERTY(QUrl glow_texture READ glow_texture CONSTANT)

public:
    enum Phase { IDLE, RATTLE, LAUNCH, FLIGHT, REST, FADING };
    Q_ENUM(Phase)

    static constexpr double ANTICIPATION_TIMEOUT_SEC = 6.0;
    static constexpr double REDUCED_HOLD_SEC = 0.3;
    static constexpr double FADE_IN_SEC = 0.07;
    static constexpr double RATTLE_IN_SEC = 0.14;
    static constexpr double SPENT_EXPOSURE = 0.4;
    static constexpr double HC = DiceThrowGeometry::HC;
    static inline const QPointF LIGHT_DIR = DiceThrowGeometry::LIGHT_DIR;

    explicit DiceThrowBase(QQuickItem *parent = nullptr);
    ~DiceThrowBase() override;

    double die_px() const { return _geo.die_px; }
    void set_die_px(double v);
    double speed() const { return _geo.speed; }
    void set_speed(double v);
    QString theme_key() const { return _theme; }
    QVariantMap theme_row() const;
    QVariant theme_value() const { return theme_row(); }
    QUrl faces_url() const;
    double span() const { return _geo.lib().span; }
    static QStringList theme_keys() { return DiceThemes::keys(); }
    static QUrl dust_texture();
    static QUrl spark_texture();
    static QUrl ring_texture();
    int phase() const { return _phase; }
    QList<int> values() const { return _values; }
    QVariantList values_variant() const;
    double glint() const { return _glint; }
    DiceDieView *die0() const { return _views[0]; }
    DiceDieView *die1() const { return _views[1]; }
    DiceSigView *sig0() const { return _sigs[0]; }
    DiceSigView *sig1() const { return _sigs[1]; }
    static QUrl halo_texture() { return dice_assets::halo_url(); }
    static QUrl glow_texture() { return dice_assets::glow_url(); }
    // Seconds left before the warm-up hides die 0 again (negative when none is pending).
    double warm_hide_in() const { return _warm_hide_in; }
    // Die 0 is up only to warm a theme, not to show a roll.
    bool is_warming() const { return !_warm_queue.isEmpty() || _warm_hide_in >= 0; }

    // A side: a QQuickItem (its centre), a QPointF (global), a text naming a screen side,
    // or nothing. The landing is global; an empty one means the default landing.
    Q_INVOKABLE void begin_anticipation(const QVariant &from_side = {}, int count = 2, const QRectF &landing = {},
                                        const QString &theme_key = {});
    Q_INVOKABLE void cancel_anticipation();
    // `throw` in the scripts' words; the name is C++'s.
    Q_INVOKABLE QVariantMap throw_(const QVariantList &values, const QString &theme_key = {},
                                   const QRectF &landing = {}, const QVariant &from_side = {});
    ThrowPlan throw_values(const QList<int> &values, const QString &theme_key = {}, const QRectF &landing = {},
                           const QVariant &from_side = {});
    // A plan made elsewhere (the backgammon planner). Fewer values than the plan's dice is
    // refused with a log line.
    ThrowPlan throw_planned(const QList<int> &values, const LocalThrowPlan &plan, const QString &theme_key = {},
                            bool instant = false);
    Q_INVOKABLE int rattle_mirror() const;
    Q_INVOKABLE void fade_out(double sec = 0.25);
    Q_INVOKABLE void clear();
    Q_INVOKABLE bool is_busy() const;
    Q_INVOKABLE bool is_anticipating() const { return _phase == RATTLE; }
    Q_INVOKABLE void set_theme(const QString &key);
    Q_INVOKABLE void set_die_spent(int i, bool spent);
    Q_INVOKABLE void set_die_dim(int i, double amount, double sec = 0);
    Q_INVOKABLE double get_die_dim(int i) const;
    Q_INVOKABLE QVariantList get_dice_rects() const;
    QList<QRectF> dice_rects() const;
    Q_INVOKABLE QRectF get_dice_bounds() const;
    Q_INVOKABLE void warm(const QStringList &theme_keys = {});

    static const DiceThrowLibrary &library() { return ::library(); }
    LocalThrowPlan plan_throw_local(const QList<int> &values, const QRectF &landing, const QPointF &from_dir,
                                    int force_mirror = -1);
    void seed_rng(std::uint64_t s) { _geo.seed_rng(s); }
    Q_INVOKABLE QPointF view_center_local() const;
    QPointF view_center() const { return _view_center; }
    void set_view_center(QPointF c)
    {
        if (c == _view_center)
            return;
        _view_center = c;
        emit settings_changed();
    }
    const LocalThrowPlan &plan() const { return _plan; }
    QStringList warm_queue() const { return _warm_queue; }

    // One frame: the frame ticker calls it while the player is in a window.
    void step(double dt);

signals:
    void thrown(const QVariantMap &plan);
    void impacted(const QPointF &at, double strength);
    void settled(const QVariantList &values);
    void anticipation_timed_out();
    void settings_changed();
    void theme_changed();
    void phase_changed();
    void drawn();
    // The impact effects the scene plays at a local point (see DiceImpactFx).
    void impact_fx(const QVariantMap &fx);
    // The warm-up: the scene runs every impact group's dust once, off screen.
    void warm_fx();

protected:
    void itemChange(ItemChange change, const ItemChangeData &data) override;

private:
    struct Die
    {
        int index = 0;
        const DiceDieRecord *rec = nullptr;
        DiceMat3 label;
        double t = 0, dur = 0;
        std::size_t next_impact = 0;
        bool fade_in = false;
        QPointF launch_table;
        double launch_z = 0.5;
        DiceQuat launch_q;
        bool rattling = false;
        dice_motion::RattleDie rattle;
    };
    struct Rattle
    {
        QPointF anchor, dir;
        int count = 0;
        QRectF landing;
        QPointF side;
        LocalThrowPlan pre;
    };
    struct DimTween
    {
        bool running = false;
        double from = 1, to = 1, t = 0, dur = 0;
    };

    void enter_tree();
    bool reduced_now() const;
    QRectF viewport_global() const;
    QRectF viewport_local() const;
    QTransform to_global() const;
    QRectF landing_local(const QRectF &global) const;
    QPointF side_local(const QVariant &side, const QRectF &landing, std::optional<QRectF> *control) const;
    void set_phase(Phase p);
    void reset_dims();
    void start(const LocalThrowPlan &plan, bool take_over, bool reduced);
    ThrowPlan finish_and_start(LocalThrowPlan plan, bool take_over, bool reduced, const QList<int> &keep);
    QList<int> keep_axes() const;
    dice_motion::RattlePose rattle_pose_of(const Die &d, double tau) const;
    void draw_rattle();
    void draw_flight(bool with_impacts);
    void draw_launch();
    void draw_die(int slot, const QPointF &table, double z, const DiceMat3 &s, const DiceMat3 &s_prev, double alpha,
                  int samples);
    int blur_samples(const DiceMat3 &a, const DiceMat3 &b) const;
    void show_dice(int count);
    void flight_step(double dt);
    void warm_step();
    void sig_stop();
    void sig_begin(int n);
    void sig_settle();

    DiceThrowGeometry _geo;
    bool _sdf_blur = true;
    QPointF _view_center{-1, -1};
    int _reduce_motion_override = -1;
    QString _theme = QStringLiteral("classic");
    Phase _phase = IDLE;
    double _phase_time = 0;
    std::vector<Die> _dice;
    LocalThrowPlan _plan;
    QList<int> _values;
    bool _settled_sent = true;
    double _glint = -1;
    double _alpha = 1;
    double _fade_from = 1, _fade_dur = 0.25;
    bool _fade_rattle = false;
    double _launch_dur = 0.1;
    bool _reduced = false;
    std::optional<Rattle> _rattle;
    double _rattle_time = 0;
    QStringList _warm_queue;
    std::array<DimTween, 2> _dims;
    std::array<DiceDieView *, 2> _views{};
    std::array<DiceSigView *, 2> _sigs{};
    double _warm_hide_in = -1;
    quint64 _ticker_id = 0;
    // What a die at rest was last drawn with: while it holds, frames leave the dice alone.
    struct RestDraw
    {
        QPointF center;
        double alpha = 0;
        double die_px = 0;
        bool operator==(const RestDraw &) const = default;
    };
    std::optional<RestDraw> _rest_drawn;
};
