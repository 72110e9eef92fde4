#pragma once

#include <QColor>
#include <QList>
#include <QPointF>
#include <QQuickItem>
#include <QRandomGenerator>
#include <QRectF>
#include <QString>
#include <QVariantList>
#include <QtQml/qqmlregistration.h>

// A swarm of glowing dots wandering inside their home rectangles (fireflies), or rising
// through them when `drift` is set (motes). Scattered from a point, drawn toward one, blown
// by a gust; `calm` slows its whole clock. The backdrop reaches its swarms by `group`
// ("flies" or "motes"). One textured square per fly, no node per fly.
class Fireflies : public QQuickItem
{
    Q_OBJECT
    QML_ELEMENT
    Q_PROPERTY(QString dot READ dot WRITE set_dot NOTIFY settings_changed)
    Q_PROPERTY(QVariantList homes READ homes_list WRITE set_homes NOTIFY settings_changed)
    Q_PROPERTY(int per_home READ per_home WRITE set_per_home NOTIFY settings_changed)
    Q_PROPERTY(QColor color READ color WRITE set_color NOTIFY settings_changed)
    Q_PROPERTY(QPointF radius_px READ radius_px WRITE set_radius_px NOTIFY settings_changed)
    Q_PROPERTY(QPointF speed READ speed WRITE set_speed NOTIFY settings_changed)
    Q_PROPERTY(QPointF drift READ drift WRITE set_drift NOTIFY settings_changed)
    Q_PROPERTY(double blink READ blink WRITE set_blink NOTIFY settings_changed)
    Q_PROPERTY(double alpha READ alpha WRITE set_alpha NOTIFY settings_changed)
    Q_PROPERTY(bool additive READ additive WRITE set_additive NOTIFY settings_changed)
    Q_PROPERTY(double calm READ calm WRITE set_calm NOTIFY settings_changed)
    Q_PROPERTY(QString group READ group WRITE set_group NOTIFY settings_changed)

public:
    // The longest frame a swarm steps at once: a frame after the app slept stays a frame.
    static constexpr double MAX_STEP = 0.1;

    struct Fly
    {
        QPointF pos, vel, kick;
        QRectF home;
        double phase = 0, speed = 0, radius = 0;
    };

    explicit Fireflies(QQuickItem *parent = nullptr);
    ~Fireflies() override;

    QString dot() const { return _dot; }
    void set_dot(const QString &s);
    QList<QRectF> homes() const { return _homes; }
    QVariantList homes_list() const;
    void set_homes(const QVariantList &list);
    void set_homes(const QList<QRectF> &list);
    int per_home() const { return _per_home; }
    void set_per_home(int n);
    QColor color() const { return _color; }
    void set_color(const QColor &c);
    QPointF radius_px() const { return _radius; }
    void set_radius_px(QPointF r);
    QPointF speed() const { return _speed; }
    void set_speed(QPointF s);
    QPointF drift() const { return _drift; }
    void set_drift(QPointF d);
    double blink() const { return _blink; }
    void set_blink(double v);
    double alpha() const { return _alpha; }
    void set_alpha(double v);
    bool additive() const { return _additive; }
    void set_additive(bool on);
    double calm() const { return _calm; }
    void set_calm(double v);
    QString group() const { return _group; }
    void set_group(const QString &g);
    // Seconds between the frames the swarm asks for (0: every frame); the backdrop slows
    // it under reduced motion so a still screen does not wake the app sixty times a second.
    double pace() const { return _pace; }
    void set_pace(double seconds) { _pace = std::max(0.0, seconds); }

    Q_INVOKABLE void scatter(QPointF from, double strength = 170);
    Q_INVOKABLE void attract(QPointF p, double seconds = 4);
    Q_INVOKABLE void gust(QPointF dir, double seconds = 4);

    void set_seed(quint32 s) { _rng.seed(s); }
    // The flies, made on the first frame (or at once by make()).
    const QList<Fly> &flies() const { return _flies; }
    void make();
    // One step of `dt` seconds of real time (before calm), as a frame runs it.
    void step(double dt);
    double clock() const { return _t; }
    QPointF gust_velocity() const;
    double attract_left() const { return _attract_left; }
    // A fly's brightness (0..1 of alpha) at the swarm's clock.
    double brightness(const Fly &f) const;

signals:
    void settings_changed();

protected:
    QSGNode *updatePaintNode(QSGNode *old, UpdatePaintNodeData *) override;
    void componentComplete() override;

private:
    double rnd(double lo, double hi) { return lo + (hi - lo) * _rng.generateDouble(); }
    void frame(double dt);

    QString _dot;
    QList<QRectF> _homes;
    int _per_home = 8;
    QColor _color = QColor::fromRgbF(1.0f, 0.8f, 0.42f);
    QPointF _radius{7, 13};
    QPointF _speed{10, 26};
    QPointF _drift{0, 0};
    double _blink = 0.45;
    double _alpha = 0.9;
    bool _additive = true;
    double _calm = 1.0;
    QString _group;
    double _pace = 0;

    QList<Fly> _flies;
    bool _made = false;
    double _t = 0;
    QPointF _gust;
    double _gust_left = 0;
    QPointF _attract;
    double _attract_left = 0;
    QRandomGenerator _rng;
    quint64 _tick_id = 0;
};
