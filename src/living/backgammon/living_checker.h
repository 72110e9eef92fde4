#pragma once

#include "living/backgammon/board_sprite.h"

#include <QColor>
#include <QPointer>
#include <QPointF>
#include <QRectF>
#include <QString>
#include <qcoro/qcorotask.h>

#include <array>
#include <functional>

class CheckerHalo;
class Tween;

// Where one checker lies on the plate, as the board works it out for a pile place: the
// plate point, the diameter (pixels), the view angle (degrees), the shear, the lift above
// the table (pixels) and how far it stands on edge (0 lying, 1 standing).
struct CheckerSlot
{
    QPointF p;
    double d = 0;
    double el = 60;
    double sh = 0;
    double up = 0;
    double stand = 0;

    // Every number blended linearly, the point along the line.
    static CheckerSlot lerp(const CheckerSlot &a, const CheckerSlot &b, double t);
    bool operator==(const CheckerSlot &) const = default;
};

// One checker of the backgammon living board, drawn in perspective from a sheet of 6 x 6
// views (frame f is the disc seen at 5·f degrees): its soft shadow, its selection glow and
// halo, the disc. It sits on a slot the board computes and runs the board's movements (a
// hop, a knock-out to the bar, standing up into a tray, a slide when a pile re-spaces),
// one at a time: starting one, or `put`, ends the one running. It decides nothing.
//
// The item sits at the slot's plate point inside the board's actors layer; its z is the
// drawing layer (0 lying, `air` and above in the air). The shadow is a sibling item, so
// it falls under neighbouring checkers too.
class LivingChecker : public BoardSprite
{
    Q_OBJECT

public:
    static constexpr double R_PX = 80.0;
    static constexpr double THICK = 0.42;
    static constexpr int SHEET_COLS = 6;
    static constexpr int FRAMES = 36;
    static constexpr double FRAME_DEG = 5.0;
    static constexpr double LIFT_SELECTED = 0.42;
    static inline const QString HALO_SHADER = QStringLiteral(":/qt/qml/Torva/Living/Backgammon/shaders/halo.frag.qsb");
    static inline const QColor HALO_SELECTED = QColor::fromRgbF(1.0f, 0.97f, 0.75f);
    static inline const QColor HALO_SELECTABLE = QColor::fromRgbF(1.0f, 0.82f, 0.22f);

    // What `_pose` works out from the fields: the sheet frame, the disc's origin above the
    // plate point and its axes (a sheet pixel's step along x and y, in plate pixels), the
    // halo's scale of those axes, the glow's place and scale, and the shadow's offset from
    // the plate point, scale and alpha.
    struct Pose
    {
        int frame = 0;
        double angle = 0;
        double h = 0;
        QPointF origin;
        QPointF ax, ay;
        double halo_k = 1.09;
        QPointF glow_scale;
        QPointF shadow_at;
        QPointF shadow_scale;
        double shadow_alpha = 0;
    };
    static Pose pose_of(const CheckerSlot &s, double z, double flip, double spin, double squash, double lift,
                        bool marked);
    // The sheet frame of a view: (el + 90·stand + flip) mod 180, to the nearest 5 degrees.
    static int frame_of(double el, double stand, double flip);

    explicit LivingChecker(QQuickItem *parent = nullptr);
    ~LivingChecker() override;

    // The kind ("light" or "dark"), the checker sheet, the glow dot and the halo shader.
    void setup(const QString &k, const QString &tex, const QString &dot, const QString &halo = HALO_SHADER);
    // A ghost of the selection: tinted, no shadow, one layer above lying checkers.
    void ghost(const QColor &tint);
    // Ends any movement and sits on s at once.
    void put(const CheckerSlot &s);
    void rise(int more = 0);
    void lie();
    QPointF center() const;
    QRectF hit_rect() const;

    // Movements to `to` with an arc of h pixels over dur seconds; each resolves true at its
    // end and false when a newer movement, a `put` or the checker's end stopped it.
    QCoro::Task<bool> hop_to(CheckerSlot to, double h, double dur, bool on_top = false);
    QCoro::Task<bool> knocked_to(CheckerSlot to, double h, double dur, LivingChecker *by);
    QCoro::Task<bool> stand_to(CheckerSlot to, double h, double dur);
    void slide_to(CheckerSlot to, double dur = 0.16);

    // ---- fields
    QString kind;
    CheckerSlot slot;
    double z = 0;
    double flip = 0;
    double spin = 0;
    double squash = 0;
    bool selectable = false;
    bool selected = false;
    int air = 2;
    double _lift = 0;
    QColor _tint = QColor(0, 0, 0, 0);

    bool is_ghost() const { return _is_ghost; }
    int layer() const { return _layer; }
    int shadow_layer() const { return _shadow_layer; }
    const Pose &pose() const { return _pose_now; }
    QString sheet() const { return _tex; }
    // The halo's and the glow's colour now (alpha 0 when hidden) and the disc's alpha.
    QColor halo_tint() const { return _halo_tint; }
    QColor glow_tint() const { return _glow_tint; }
    double disc_alpha() const { return _disc_alpha; }

    // Redraws from the fields (the board calls it after writing them by hand).
    void _pose();

protected:
    void on_frame(double dt) override;

private:
    // Ends the running movement; a new one first turns the selection lift into height.
    void end_motion();
    void start_motion();
    // The blend every movement shares: from where it starts to `to`, the start height
    // fading, an arc of h pixels on top; `extra(f, from)` adds the movement's own terms.
    Tween *move(const CheckerSlot &to, double h, double dur,
                std::function<void(double, const CheckerSlot &)> extra = {});
    void land(double from);
    void set_layer(int layer, int shadow);
    double depth_z(int layer) const;

    QString _tex, _dot, _halo_frag = HALO_SHADER;
    bool _is_ghost = false;
    bool _marks_drawn = false;
    int _layer = 0;
    int _shadow_layer = -1;
    Pose _pose_now;
    QColor _halo_tint = QColor(0, 0, 0, 0);
    QColor _glow_tint = QColor(0, 0, 0, 0);
    double _disc_alpha = 1.0;
    QPointer<StageSprite> _glow;
    QPointer<CheckerHalo> _halo;
};
