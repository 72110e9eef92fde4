#pragma once

#include <QList>
#include <QPointF>
#include <QQuickItem>
#include <QRandomGenerator>
#include <QString>
#include <QVariantList>
#include <QtQml/qqmlregistration.h>

#include <utility>

// A fish that now and then leaps out of the water from one point of a spot pair to the
// other, with a splash of rings and droplets where it leaves and where it falls back
// (sometimes a second fish follows). Made in code or by a scene and set up with `setup`;
// every leap, ring and droplet is a short record drawn with it.
class Fish : public QQuickItem
{
    Q_OBJECT
    QML_ELEMENT
    Q_PROPERTY(double size READ size WRITE set_size NOTIFY settings_changed)
    // For scenes: the spot pairs and the two pictures, as `setup` takes them.
    Q_PROPERTY(QVariantList spots READ spots_list WRITE set_spots NOTIFY settings_changed)
    Q_PROPERTY(QString dot MEMBER _dot NOTIFY settings_changed)
    Q_PROPERTY(QString ring MEMBER _ring NOTIFY settings_changed)

public:
    static inline const QString FISH = QStringLiteral("scenes/match/living/props/fish.png");
    static constexpr double LEAP_SECS = 0.85;
    static constexpr double MAX_STEP = 0.1;

    struct Leap
    {
        QPointF a, b;
        double delay = 0, age = 0;
    };
    struct Ring
    {
        QPointF p;
        double k = 1, delay = 0, age = 0;
    };
    struct Drop
    {
        QPointF p;
        double r = 0, q = 0, life = 0.5, age = 0, scale = 0.15;
    };

    explicit Fish(QQuickItem *parent = nullptr);
    ~Fish() override;

    Q_INVOKABLE void setup(const QVariantList &spots, const QString &dot, const QString &ring);
    void setup(const QList<std::pair<QPointF, QPointF>> &spots, const QString &dot, const QString &ring);
    Q_INVOKABLE void jump(QPointF a, QPointF b);

    double size() const { return _size; }
    void set_size(double v);
    QVariantList spots_list() const;
    void set_spots(const QVariantList &list);

    // ---- what tests read
    const QList<Leap> &leaps() const { return _leaps; }
    const QList<Ring> &rings() const { return _rings; }
    const QList<Drop> &drops() const { return _drops; }
    double wait() const { return _wait; }
    int leaps_started() const { return _leaps_started; }
    // Leaps by a second fish behind the first.
    int followers() const { return _followers; }
    // Where a leap from a to b is at t (0..1) and how it is turned, scaled and faded.
    struct Pose
    {
        QPointF at;
        double rot = 0, sx = 1, sy = 1, opacity = 1;
    };
    Pose pose(const Leap &l, double t) const;
    static double arc_height(QPointF a, QPointF b) { return 0.62 * std::abs(b.x() - a.x()) + 40; }
    void set_seed(quint32 s) { _rng.seed(s); }
    void step(double dt);

signals:
    void settings_changed();

protected:
    QSGNode *updatePaintNode(QSGNode *old, UpdatePaintNodeData *) override;

private:
    double rnd(double lo, double hi) { return lo + (hi - lo) * _rng.generateDouble(); }
    void frame(double dt);
    void splash(QPointF p, double k);
    void start_leap(QPointF a, QPointF b, double delay);

    QList<std::pair<QPointF, QPointF>> _spots;
    QString _dot, _ring;
    double _size = 58.0;
    double _wait = 0;
    QList<Leap> _leaps;
    QList<Ring> _rings;
    QList<Drop> _drops;
    int _leaps_started = 0;
    int _followers = 0;
    QRandomGenerator _rng;
    quint64 _tick_id = 0;
};
