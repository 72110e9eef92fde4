#pragma once

#include <QColor>
#include <QList>
#include <QPointF>
#include <QPointer>
#include <QQuickItem>
#include <QRandomGenerator>
#include <QRectF>
#include <QString>
#include <QVariantList>
#include <QtQml/qqmlregistration.h>

class BBackground;

// One side's bat flock: now and then a few bats drop in from above the screen, flutter
// down a winding path inside the screen's gap between a side card and the central column,
// and leave upward. The flocks under one backdrop form a colony whose first member keeps
// the one schedule and answers the backdrop's big rolls with a startled flight. It draws
// its bats itself, from one row of flap frames.
class BBgBats : public QQuickItem
{
    Q_OBJECT
    QML_ELEMENT
    Q_PROPERTY(QString sheet READ sheet WRITE set_sheet NOTIFY settings_changed)
    Q_PROPERTY(int frames READ frames WRITE set_frames NOTIFY settings_changed)
    Q_PROPERTY(QVariantList routes READ routes_list WRITE set_routes NOTIFY settings_changed)
    Q_PROPERTY(QRectF band READ band WRITE set_band NOTIFY settings_changed)
    Q_PROPERTY(bool auto READ is_auto WRITE set_auto NOTIFY settings_changed)
    Q_PROPERTY(double weight READ weight WRITE set_weight NOTIFY settings_changed)
    Q_PROPERTY(QPointF interval MEMBER _interval NOTIFY settings_changed)
    Q_PROPERTY(QPointF first_delay MEMBER _first_delay NOTIFY settings_changed)
    Q_PROPERTY(QPoint count MEMBER _count NOTIFY settings_changed)
    Q_PROPERTY(QPointF duration MEMBER _duration NOTIFY settings_changed)
    Q_PROPERTY(QPointF wingspan_px MEMBER _wingspan NOTIFY settings_changed)
    Q_PROPERTY(QPointF flap_hz MEMBER _flap_hz NOTIFY settings_changed)
    Q_PROPERTY(double zigzag MEMBER _zigzag NOTIFY settings_changed)
    Q_PROPERTY(QColor color MEMBER _color NOTIFY settings_changed)
    Q_PROPERTY(QColor rim_color MEMBER _rim NOTIFY settings_changed)
    Q_PROPERTY(double startle_chance MEMBER _startle_chance NOTIFY settings_changed)
    Q_PROPERTY(double cooldown MEMBER _cooldown NOTIFY settings_changed)
    Q_PROPERTY(bool debug_log MEMBER _debug_log NOTIFY settings_changed)
    Q_PROPERTY(double edge_margin MEMBER _edge_margin NOTIFY settings_changed)
    Q_PROPERTY(double board_px MEMBER _board_px NOTIFY settings_changed)
    Q_PROPERTY(double card_inner_x MEMBER _card_inner_x NOTIFY settings_changed)
    Q_PROPERTY(bool active READ active WRITE set_active NOTIFY settings_changed)

public:
    static inline const QString GROUP = QStringLiteral("cavern_bats");
    static constexpr double MAX_STEP = 0.1;

    struct Bat
    {
        QList<QPointF> points;
        QList<double> lengths; // cumulative
        double delay = 0, duration = 1, span = 10, flap_rate = 8, phase = 0, glide = 0, side = 0;
        double lateral = 0, lateral_vel = 0, lateral_target = 0, next_lateral = 0;
        QPointF pos;
        double rot = 0;
        bool alive = false;
    };

    explicit BBgBats(QQuickItem *parent = nullptr);
    ~BBgBats() override;

    QString sheet() const { return _sheet; }
    void set_sheet(const QString &s);
    int frames() const { return _frames; }
    void set_frames(int n);
    QList<QList<QPointF>> routes() const { return _routes; }
    QVariantList routes_list() const;
    void set_routes(const QVariantList &list);
    void set_routes(const QList<QList<QPointF>> &list);
    QRectF band() const { return _band; }
    void set_band(const QRectF &r);
    bool is_auto() const { return _auto; }
    void set_auto(bool on);
    double weight() const { return _weight; }
    void set_weight(double w);
    bool active() const { return _active; }
    void set_active(bool on);

    Q_INVOKABLE void fly(bool startled = false);
    Q_INVOKABLE bool is_flying() const { return !_bats.isEmpty(); }
    // Where the bats in the air are, local units.
    Q_INVOKABLE QList<QPointF> bat_points() const;
    Q_INVOKABLE void set_seed(quint32 s) { _rng.seed(s); }

    // ---- what the colony and tests read
    // The flocks of this one's colony, in the order they joined; the leader first.
    QList<BBgBats *> colony() const;
    bool is_leader() const;
    bool cooling() const { return _cool_left > 0; }
    // Seconds until the leader's next regular flight (-1: none scheduled, or not the leader).
    double schedule_left() const { return _schedule_left; }
    double startle_left() const { return _startle_left; }
    const QList<Bat> &bats() const { return _bats; }
    double flight_clock() const { return _clock; }
    // The band narrowed to where bats may fly now, local units; width 0 when there is none.
    QRectF live_band() const;
    double top_local() const;
    // The colony's pick of a side by weight, for a uniform draw r in 0..1.
    static BBgBats *pick_side(const QList<BBgBats *> &members, double r);
    // One step of `dt` seconds, as a frame runs it.
    void step(double dt);
    // Path helpers, exposed for the tests of their numbers.
    static QList<QPointF> catmull_rom(const QList<QPointF> &pts);
    static QList<QPointF> offset_path(const QList<QPointF> &pts, double d, double lo, double hi);
    static QPointF sample(const QList<QPointF> &pts, const QList<double> &lengths, double s);
    static double fold(double x, double lo, double hi);
    BBackground *host() const { return _host; }

signals:
    void settings_changed();

protected:
    void componentComplete() override;
    void itemChange(ItemChange change, const ItemChangeData &value) override;
    QSGNode *updatePaintNode(QSGNode *old, UpdatePaintNodeData *) override;

private:
    double rnd(double lo, double hi) { return lo + (hi - lo) * _rng.generateDouble(); }
    void frame(double dt);
    void join();
    void schedule(double seconds);
    void on_rolled(bool big);
    void fire_schedule();
    QQuickItem *screen() const;
    double local_per_px() const;
    QRectF visible_area() const;
    QRectF narrowed_band() const;
    void wake_for_timers();

    QString _sheet;
    int _frames = 12;
    QList<QList<QPointF>> _routes;
    QRectF _band{293, -400, 160, 1300};
    bool _auto = true;
    double _weight = 1.0;
    QPointF _interval{40.0, 90.0};
    QPointF _first_delay{15.0, 45.0};
    QPoint _count{2, 3};
    QPointF _duration{2.3, 2.9};
    QPointF _wingspan{13.0, 17.0};
    QPointF _flap_hz{6.5, 9.0};
    double _zigzag = 8.0;
    QColor _color = QColor::fromRgbF(0.014f, 0.02f, 0.05f, 0.95f);
    QColor _rim = QColor::fromRgbF(0.45f, 0.7f, 1.0f, 0.28f);
    double _startle_chance = 0.4;
    double _cooldown = 25.0;
    bool _debug_log = false;
    double _edge_margin = 40.0;
    double _board_px = 1040.0;
    double _card_inner_x = 228.0;
    bool _active = true;

    QList<Bat> _bats;
    double _clock = 0;
    QRandomGenerator _rng;
    QPointer<BBackground> _host;
    bool _joined = false;
    double _cool_left = 0;
    double _schedule_left = -1;
    double _startle_left = -1;
    QPointer<BBgBats> _startle_side;
    quint64 _serial = 0; // joined order
    int _frames_drawn = 0, _frames_folded = 0;
    quint64 _tick_id = 0;
};
