#pragma once

#include "game/snakes_and_ladders/snl_fx_material.h"

#include <QColor>
#include <QList>
#include <QPointF>
#include <QUrl>
#include <QQuickItem>
#include <QRectF>
#include <array>

// One snake over the board picture: a tapering body along a cubic curve from a corner of
// the head cell to a corner of the tail cell, flattened until it fits on the board, with
// a travelling sway, breathing, a flicking tongue, a strike and a bulge around a rider.
// Drawn from its pictures (skin, head, shadows) in board units scaled to the item's width;
// without the skin or the head it draws nothing.
class SnlKitSnake : public QQuickItem
{
    Q_OBJECT
    QML_ELEMENT
    Q_PROPERTY(int head_cell READ head_cell NOTIFY cells_changed)
    Q_PROPERTY(int tail_cell READ tail_cell NOTIFY cells_changed)
    Q_PROPERTY(QList<QUrl> skins MEMBER skins NOTIFY pictures_changed)
    Q_PROPERTY(QList<QUrl> heads MEMBER heads NOTIFY pictures_changed)
    Q_PROPERTY(QUrl shadow_tex MEMBER shadow_tex NOTIFY pictures_changed)
    Q_PROPERTY(QUrl dot_tex MEMBER dot_tex NOTIFY pictures_changed)
    Q_PROPERTY(double half_w MEMBER half_w)
    Q_PROPERTY(double tail_w MEMBER tail_w)
    Q_PROPERTY(double curve MEMBER curve)
    // A rider's fraction along the body (0 head, 1 tail); below 0 none. A tween drives it.
    Q_PROPERTY(double ride_fraction READ ride_fraction WRITE ride)

public:
    static constexpr double GRID = 963.7;
    static constexpr int N = 60;
    static constexpr double TUBE_D = 130.0;
    static constexpr double STRIP_H = 136.0;
    static constexpr QPointF HEAD_ANCHOR{192.0, 120.0};
    static constexpr double NECK_R = 64.0;
    static constexpr double SNOUT_X = 304.0;
    static constexpr QPointF SHADOW_OFF{1.5, 4.0};
    static constexpr double IDLE_FPS = 30.0;

    static inline const QString KIT = QStringLiteral("scenes/game/snakes_and_ladders/kit/snake/");
    static constexpr int LOOKS = 5; // the packaged skins and heads

    QList<QUrl> skins, heads;
    QUrl shadow_tex, dot_tex;
    double half_w = 15.0;
    double tail_w = 2.4;
    double curve = 0.5;

    explicit SnlKitSnake(QQuickItem *parent = nullptr);
    ~SnlKitSnake() override;

    Q_INVOKABLE void setup(int from_cell, int to_cell, int look, int seed_value);
    Q_INVOKABLE void set_awake(bool on);
    Q_INVOKABLE void strike();
    Q_INVOKABLE void ride(double f);
    double ride_fraction() const { return _ride_fraction; }
    Q_INVOKABLE QPointF ride_point(double f) const;
    Q_INVOKABLE double length() const;
    Q_INVOKABLE bool covers(QRectF rect) const;

    int head_cell() const { return _head_cell; }
    int tail_cell() const { return _tail_cell; }
    QPointF head_from() const { return _head_from; }
    QPointF tail_to() const { return _tail_to; }
    QPointF c1() const { return _c1; }
    QPointF c2() const { return _c2; }
    double bend() const { return _bend; }
    double sway_phase() const { return _sway_phase; }
    double breath_phase() const { return _breath_phase; }
    double tongue_delay() const { return _tongue_delay; }
    double sway_factor() const { return _sway_factor; }
    double wake() const { return _wake; }
    double strike_amount() const { return _strike; }
    int redraws() const { return _redraws; }
    QUrl skin() const { return _skin_url; }
    QUrl head() const { return _head_url; }

    // One drawn frame in board units, from the last frame step: the batches in drawing
    // order. The picture sizes place the head and the blob.
    enum Batch { BODY_SHADOW = 0, HEAD_SHADOW = 1, BODY = 2, TONGUE = 3, HEAD = 4, BATCHES = 5 };
    std::array<SnlGpu::Vertices, BATCHES> batches(QSizeF head_px) const;
    // The body strip's shared triangle indices (two triangles per segment).
    static const QList<quint16> &strip_indices();
    // Triangles drawn at the last frame, per batch.
    int drawn_triangles(int batch) const { return batch >= 0 && batch < BATCHES ? _drawn[batch] : 0; }
    // The drawn body points (board units) of the last frame step.
    std::array<QPointF, N + 1> body_points() const;

    // One frame of animation; the frame ticker calls it.
    void step(double dt);

signals:
    void cells_changed();
    void pictures_changed();

protected:
    QSGNode *updatePaintNode(QSGNode *old, UpdatePaintNodeData *) override;
    void geometryChange(const QRectF &now, const QRectF &old) override;

private:
    QPointF _bezier(double t) const;
    QPointF _derivative(double t) const;
    bool _fits(double k);
    void _set_bend(double k);
    double _param_at(double f) const;
    double _hw_at(double t) const { return tail_w + (half_w - tail_w) * (1 - std::pow(t, 1.6)); }
    double _random();
    void _redraw();

    int _head_cell = 0, _tail_cell = 0;
    bool _built = false;
    void _pick_pictures();

    int _look = 0;
    QUrl _skin_url, _head_url;
    std::array<int, BATCHES> _drawn{};
    QPointF _head_from, _tail_to, _c1, _c2;
    double _bend = 0;
    std::array<double, N + 1> _arc{};
    std::array<QPointF, N + 1> _rest_p{}, _rest_n{};
    std::array<double, N + 1> _rest_hw{}, _env{};
    double _t = 0, _sway_phase = 0, _breath_phase = 0;
    double _tongue = -1, _tongue_delay = 0;
    double _wake = 0, _wake_target = 0, _sway_factor = 1;
    double _ride = -1;
    double _ride_fraction = -1;
    double _strike = 0, _strike_time = -1;
    quint64 _rng = 0;
    double _idle_countdown = 0;
    int _redraws = 0;
    quint64 _ticker = 0;
};
