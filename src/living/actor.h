#pragma once

#include "living/look_material.h"

#include <QColor>
#include <QJsonObject>
#include <QMap>
#include <QPointer>
#include <QPointF>
#include <QQuickItem>
#include <QRandomGenerator>
#include <QRectF>
#include <QString>
#include <QtQml/qqmlregistration.h>
#include <qcoro/qcorotask.h>

#include <array>
#include <functional>
#include <optional>
#include <vector>

class ActorMarks;
class Tween;

// One character piece: a figure cut from a look's sprite sheet (or one still picture)
// standing on its foot point at the item's position, with its ground shadow, seat ring,
// lantern glow, selection arrow and the overlays (frost, shield, prize star, badges, emote
// bubbles, a stand). It plays the clips and motions its owner asks for and decides
// nothing about the game. Everything is drawn in the scene graph; the figure steps on the
// frame ticker and asks for frames only while something on it moves.
//
// Motions that can be awaited resolve true when they ran to their end and false when
// `reset` (or the actor's end) stopped them; a cut cheer resolves true at once.
class Actor : public QQuickItem
{
    Q_OBJECT
    QML_NAMED_ELEMENT(ActorBase)
    Q_PROPERTY(QString seat READ seat WRITE set_seat NOTIFY fields_changed)
    Q_PROPERTY(double cut_w READ cut_w WRITE set_cut_w NOTIFY fields_changed)
    Q_PROPERTY(double cell_w READ cell_w WRITE set_cell_w NOTIFY fields_changed)
    Q_PROPERTY(double share_k READ share_k WRITE set_share_k NOTIFY fields_changed)
    Q_PROPERTY(double size_k READ size_k WRITE set_size_k NOTIFY fields_changed)
    Q_PROPERTY(double shrink READ shrink WRITE set_shrink NOTIFY fields_changed)
    Q_PROPERTY(double face READ face WRITE set_face NOTIFY fields_changed)
    Q_PROPERTY(QString base READ base WRITE set_base NOTIFY fields_changed)
    Q_PROPERTY(bool selectable READ selectable WRITE set_selectable NOTIFY fields_changed)
    Q_PROPERTY(bool flying READ flying WRITE set_flying NOTIFY fields_changed)
    Q_PROPERTY(bool frozen READ frozen WRITE set_frozen NOTIFY fields_changed)
    Q_PROPERTY(bool shielded READ shielded WRITE set_shielded NOTIFY fields_changed)
    Q_PROPERTY(bool prize READ prize WRITE set_prize NOTIFY fields_changed)
    Q_PROPERTY(bool crowned READ crowned WRITE set_crowned NOTIFY fields_changed)
    Q_PROPERTY(bool hurry READ hurry WRITE set_hurry NOTIFY fields_changed)
    Q_PROPERTY(int tile READ tile WRITE set_tile NOTIFY fields_changed)
    Q_PROPERTY(double ground READ ground WRITE set_ground NOTIFY fields_changed)
    // Motion values the actor's tweens animate (board units before the scale).
    Q_PROPERTY(double lift READ lift WRITE set_lift NOTIFY motion_changed)
    Q_PROPERTY(double squash READ squash WRITE set_squash NOTIFY motion_changed)
    Q_PROPERTY(double push READ push WRITE set_push NOTIFY motion_changed)
    Q_PROPERTY(double spin READ spin WRITE set_spin NOTIFY motion_changed)
    // The white flash (0..1) boards raise on a hit.
    Q_PROPERTY(double _flash READ flash_level WRITE set_flash_level NOTIFY motion_changed)
    Q_PROPERTY(bool ring_visible READ ring_visible WRITE set_ring_visible NOTIFY fields_changed)
    // Multiplies every colour of the piece (a board greys what its target mode does not light).
    Q_PROPERTY(double shade READ shade WRITE set_shade NOTIFY motion_changed)

public:
    enum Emote { ANGRY = 0, SWEAT = 1, HEART = 2, NOTE = 3, SLEEP = 4, LAUGH = 5, ALARM = 6, DIZZY = 7 };
    Q_ENUM(Emote)

    static constexpr double RING_K = 0.8;
    static constexpr double STAND_K = 0.8;
    static inline const QString EMOTES = QStringLiteral("scenes/match/living/props/emotes.png");
    static constexpr int EMOTE_FRAMES = 8;
    static inline const QString SHIELD = QStringLiteral("scenes/match/living/props/shield.png");
    static inline const QString ICE = QStringLiteral("scenes/match/living/props/ice.png");
    static inline const QString STAR = QStringLiteral("scenes/match/living/star.png");
    static inline const QMap<QString, QString> BADGES{
        {QStringLiteral("cup"), QStringLiteral("assets/ui/b/icons/icon_cup.png")},
        {QStringLiteral("crown"), QStringLiteral("assets/ui/b/icons/icon_crown_gold.png")},
        {QStringLiteral("tick"), QStringLiteral("assets/ui/b/icons/g_check.png")}};
    // The scene's own sprites.
    static inline const QString SHADOW_TEX = QStringLiteral("scenes/match/living/props/actor_shadow.png");
    static inline const QString RING_TEX = QStringLiteral("scenes/match/living/props/actor_ring.png");
    static inline const QString GLOW_TEX = QStringLiteral("scenes/match/living/props/actor_glow.png");
    static inline const QString ARROW_TEX = QStringLiteral("scenes/match/living/props/actor_arrow.png");
    static inline const QColor GOLD = QColor::fromRgbF(1.0f, 0.84f, 0.3f);
    static inline const QColor PICKED = QColor::fromRgbF(0.35f, 1.0f, 0.92f);

    explicit Actor(QQuickItem *parent = nullptr);
    ~Actor() override;

    // ---- fields
    QString seat() const { return _seat; }
    void set_seat(const QString &s) { put(_seat, s); }
    double cut_w() const { return _cut_w; }
    void set_cut_w(double v) { put(_cut_w, v); }
    double cell_w() const { return _cell_w; }
    void set_cell_w(double v) { put(_cell_w, v); }
    double share_k() const { return _share_k; }
    void set_share_k(double v) { put(_share_k, v); }
    double size_k() const { return _size_k; }
    void set_size_k(double v) { put(_size_k, v); }
    double shrink() const { return _shrink; }
    void set_shrink(double v) { put(_shrink, v); }
    double face() const { return _face; }
    void set_face(double v) { put(_face, v); }
    QString base() const { return _base; }
    void set_base(const QString &b) { put(_base, b); }
    bool selectable() const { return _selectable; }
    void set_selectable(bool v) { put(_selectable, v); }
    bool flying() const { return _flying; }
    void set_flying(bool v) { put(_flying, v); }
    bool frozen() const { return _frozen; }
    void set_frozen(bool v) { put(_frozen, v); }
    bool shielded() const { return _shielded; }
    void set_shielded(bool v) { put(_shielded, v); }
    bool prize() const { return _prize; }
    void set_prize(bool v) { put(_prize, v); }
    bool crowned() const { return _crowned; }
    void set_crowned(bool v) { put(_crowned, v); }
    bool hurry() const { return _hurry; }
    void set_hurry(bool v) { put(_hurry, v); }
    int tile() const { return _tile; }
    void set_tile(int v) { put(_tile, v); }
    double ground() const { return _ground; }
    void set_ground(double v) { put(_ground, v); }
    bool ring_visible() const { return _ring_visible; }
    void set_ring_visible(bool v) { put(_ring_visible, v); }

    double lift() const { return _lift; }
    void set_lift(double v) { put_motion(_lift, v); }
    double squash() const { return _squash; }
    void set_squash(double v) { put_motion(_squash, v); }
    double push() const { return _push; }
    void set_push(double v) { put_motion(_push, v); }
    double spin() const { return _spin; }
    void set_spin(double v) { put_motion(_spin, v); }
    double flash_level() const { return _flash; }
    void set_flash_level(double v) { put_motion(_flash, v); }
    double shade() const { return _shade; }
    void set_shade(double v)
    {
        put_motion(_shade, v);
        update();
    }

    // ---- setting up
    // A still piece: `tex` shown whole; from `meta` the foot, lantern, cell_w_at_cut, w
    // and px (h is the foot's height).
    void setup(const QString &p_seat, const QString &tex, const QJsonObject &meta, const QColor &col);
    // A sheet piece: the clips of `meta` cut from `tex`, the body painted by `seat_mat`.
    void setup_sheet(const QString &p_seat, const QString &tex, const QJsonObject &meta, const QColor &col,
                     LookMaterial *seat_mat = nullptr);
    // A new look for the same seat: the clip clock, phase, look timer and shown frame stay.
    void dress(const QString &tex, const QJsonObject &meta, LookMaterial *seat_mat);
    // With no texture the stand goes; otherwise frame `kind` of a two-frame stand picture.
    void set_stand(const QString &tex, int kind, LookMaterial *mat);
    // 0 none, 1 offered target, 2 picked target (always the picked colour).
    void set_aim(int how, const QColor &col = GOLD);
    void place(QPointF p, double cw);
    QRectF hit_rect() const;

    // ---- behaviour
    bool free_to_act() const;
    void act(const QString &clip, std::optional<double> toward_x = std::nullopt, double secs = 1.2);
    void settle_as(const QString &p_base);
    void emote(int i, double secs = 1.1);
    void bump(double toward_x);
    void shoved(double from_x);
    QCoro::Task<bool> hop_to(QPointF p, double cw, double height_k = 0.42, double dur = 0.2);
    QCoro::Task<bool> knocked_to(QPointF p, double cw);
    QCoro::Task<bool> whisk_to(QPointF p, double cw);
    QCoro::Task<bool> swallowed_to(QPointF m, double dur = 0.2);
    QCoro::Task<bool> spat_to(QPointF from, QPointF p, double cw);
    QCoro::Task<bool> strike(double toward_x);
    QCoro::Task<bool> cheer(int times = 2);
    void reset();
    // A tween owned by the actor and stopped by reset.
    Tween *_tween();

    // ---- what boards and tests read
    double scale_k() const { return _k; }
    bool is_sheet() const { return _sheet; }
    bool busy() const { return _busy; }
    bool acting() const { return _acting; }
    QString clip() const { return _clip; }
    int frame_index() const { return _frame; }
    double drive() const { return _drive; }
    int aim() const { return _aim; }
    double selection() const { return _sel; }
    double frost_level() const { return _frost; }
    double head_factor() const { return _head; }
    double char_w() const { return _w; }
    double char_h() const { return _h; }
    QPointF foot() const { return _foot; }
    QPointF lantern() const { return _lantern; }
    QString badge_kind() const { return _badge_kind; }
    bool has_bubble() const { return _bubble.has_value(); }
    int bubble_frame() const { return _bubble ? _bubble->frame : -1; }
    QPointF bubble_at() const { return _bubble ? _bubble->at : QPointF(); }
    double bubble_scale() const { return _bubble ? _bubble->scale : 0.0; }
    bool has_stand() const { return !_stand_tex.isEmpty(); }
    int stand_kind() const { return _stand_kind; }
    LookMaterial *seat_material() const { return _seat_mat; }
    QColor seat_colour() const { return _col; }
    bool clip_exists(const QString &name) const { return _clips.contains(name); }
    // Which overlays are shown at this frame.
    enum Overlay { O_SHADOW, O_RING, O_STAR, O_ICE, O_SHIELD, O_GLOW, O_ARROW, O_BADGE, O_BUBBLE, O_STAND, O_BODY, O_COUNT };
    bool shows(Overlay o) const { return _sprites[o].on; }
    // The body as drawn: the picture, its source rectangle in pixels and its four corners
    // in the actor's coordinates (the speed streak copies it).
    struct BodyPose
    {
        QString tex;
        QRectF src;
        std::array<QPointF, 4> quad;
        bool mirrored = false;
    };
    BodyPose body() const;
    // Seeds the actor's draws (phase, clip times, timers): tests replay a run.
    void set_seed(quint32 seed) { _rng.seed(seed); }
    // Frames drawn by the scene graph so far (tests see that a step redraws).
    int redraws() const { return _redraws; }

signals:
    void fields_changed();
    void motion_changed();
    // A cheer cycle ended; cut when the cheer was stopped.
    void _cheered(bool cut);

protected:
    QSGNode *updatePaintNode(QSGNode *old, UpdatePaintNodeData *) override;
    void itemChange(ItemChange change, const ItemChangeData &value) override;

private:
    friend class ActorMarks;

    struct Clip
    {
        int start = 0;
        int n = 1;
        double secs = 0.5;
        bool loop = true;
        bool flip = false;
        QList<QPointF> lantern;
    };
    // A sprite as the frame step leaves it: four corners in item units, the texture's
    // source rectangle in pixels, a colour (channels may pass 1), blend and place.
    struct Sprite
    {
        bool on = false;
        QString tex;
        QRectF src;
        std::array<QPointF, 4> quad;
        double r = 1, g = 1, b = 1, a = 1;
        bool additive = false;
    };
    struct Bubble
    {
        quint64 id = 0;
        int frame = 0;
        QPointF at;
        double scale = 0.1;
        double rot = 0;
        QPointer<QObject> driver;
    };

    template <typename T> void put(T &field, const T &v)
    {
        if (field == v)
            return;
        field = v;
        emit fields_changed();
        wake();
    }
    void put_motion(double &field, double v)
    {
        if (field == v)
            return;
        field = v;
        emit motion_changed();
        wake();
    }

    void read_meta(const QJsonObject &meta, bool sheet);
    void recompute_scale();
    double rnd(double lo, double hi);
    void play(const QString &clip);
    void rest();
    void leave_action();
    const Clip *current() const;
    void step_clip(double dt);
    void frame(double dt);
    void draw(double dt);
    void set_sprite(Overlay o, const QString &tex, QSizeF tex_px, QRectF src, QPointF at, QPointF offset,
                    QPointF scale, double rot, const QColor &col, double alpha, bool additive = false);
    void wake();
    void schedule();
    void turn_toward(double x, double margin);
    void end_cheer();
    void remove_bubble();
    void land_squash(double s, double secs, int easing);
    // The start and the landing every flight shares (busy, flying, the "hit" clip).
    void take_off();
    void land_flight(QPointF p);
    // A flight of `secs` whose progress drives `step`, landing at p with cell width cw.
    QCoro::Task<bool> fly(std::function<void(double)> step, double secs, int easing, QPointF p, double cw);
    QCoro::Task<bool> wait(Tween *tween);
    QSizeF picture_size(const QString &path) const;
    void sync_marks();

    QString _seat;
    double _cut_w = 84.0;
    double _cell_w = 84.0;
    double _share_k = 1.0;
    double _size_k = 0.88;
    double _shrink = 1.0;
    double _face = 1.0;
    QString _base = QStringLiteral("idle");
    bool _selectable = false;
    bool _flying = false;
    bool _frozen = false;
    bool _shielded = false;
    bool _prize = false;
    bool _crowned = false;
    bool _hurry = false;
    int _tile = -1;
    double _ground = 0.0;
    bool _ring_visible = true;

    double _t = 0;
    double _phase = 0;
    double _lift = 0, _squash = 0, _push = 0, _spin = 0;
    double _sel = 0, _flash = 0, _frost = 0, _head = 1;
    double _shade = 1.0;
    int _aim = 0;
    QColor _aim_col = GOLD;
    QColor _col = Qt::white;
    QPointF _foot{0, 0};
    QPointF _lantern{20, -25};
    QPointF _still_lantern{20, -25};
    double _w = 60, _h = 72, _px = 1.0;
    double _k = 1.0;
    bool _sheet = false;
    QString _tex;
    int _cols = 1, _rows = 1;
    QSizeF _frame_px{0, 0};
    QMap<QString, Clip> _clips;
    QString _clip;
    double _clip_t = 0;
    double _drive = -1;
    double _settle_t = 0, _act_t = 0;
    bool _acting = false, _busy = false;
    int _frame = 0;
    double _look_t = 0;
    double _star_rot = 0;
    QPointer<LookMaterial> _seat_mat;
    QPointer<LookMaterial> _stand_mat;
    QString _stand_tex;
    int _stand_kind = 0;
    QString _badge_kind;
    std::optional<Bubble> _bubble;
    bool _ice_made = false, _shield_made = false, _star_made = false;

    std::vector<QPointer<Tween>> _tweens;
    QPointer<Tween> _cheer_tween;
    quint64 _cheer_id = 0, _cheer_cut = 0;
    bool _cheer_running = false;
    quint64 _bubble_serial = 0;
    quint64 _gen = 0;

    std::array<Sprite, O_COUNT> _sprites;
    QRandomGenerator _rng;
    quint64 _tick_id = 0;
    int _redraws = 0;
    ActorMarks *_marks = nullptr;
};

// The badge and the emote bubble, drawn above the neighbouring pieces: an item beside the
// actor (in its parent) that follows it, three steps higher in the drawing order.
class ActorMarks : public QQuickItem
{
    Q_OBJECT
public:
    explicit ActorMarks(Actor *actor);
    void follow();

protected:
    QSGNode *updatePaintNode(QSGNode *old, UpdatePaintNodeData *) override;

private:
    QPointer<Actor> _actor;
};

// What a tween drives for an actor's motion: a progress `f` (and a second value `g`)
// handed to the motion's own step.
class ActorDrive : public QObject
{
    Q_OBJECT
    Q_PROPERTY(double f READ f WRITE set_f)
    Q_PROPERTY(double g READ g WRITE set_g)
public:
    explicit ActorDrive(QObject *parent, std::function<void(double)> on_f, std::function<void(double)> on_g = {})
        : QObject(parent), _on_f(std::move(on_f)), _on_g(std::move(on_g))
    {
    }
    double f() const { return _f; }
    void set_f(double v)
    {
        _f = v;
        if (_on_f)
            _on_f(v);
    }
    double g() const { return _g; }
    void set_g(double v)
    {
        _g = v;
        if (_on_g)
            _on_g(v);
    }

private:
    std::function<void(double)> _on_f, _on_g;
    double _f = 0, _g = 0;
};
