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

// The cave's moth at its lamp: it loops round the light, now and then lands on the lamp to
// rest, and flees ground taps near it and passing bats. The node's origin is the centre of
// the lamp's light; it is lit by the lamp and fades into the dark away from it, and stays
// inside the screen's gap like the bats.
class BBgMoth : public QQuickItem
{
    Q_OBJECT
    QML_ELEMENT
    Q_PROPERTY(QString sheet READ sheet WRITE set_sheet NOTIFY settings_changed)
    Q_PROPERTY(QPointF loop_center MEMBER _loop_center NOTIFY settings_changed)
    Q_PROPERTY(QPointF loop_radii MEMBER _loop_radii NOTIFY settings_changed)
    Q_PROPERTY(double speed MEMBER _speed NOTIFY settings_changed)
    Q_PROPERTY(double wingspan_px MEMBER _wingspan NOTIFY settings_changed)
    Q_PROPERTY(QRectF glass MEMBER _glass NOTIFY settings_changed)
    Q_PROPERTY(QVariantList land_points READ land_points_list WRITE set_land_points NOTIFY settings_changed)
    Q_PROPERTY(QPointF fly_time MEMBER _fly_time NOTIFY settings_changed)
    Q_PROPERTY(QPointF rest_time MEMBER _rest_time NOTIFY settings_changed)
    Q_PROPERTY(QColor light_color MEMBER _light_color NOTIFY settings_changed)
    Q_PROPERTY(double light_reach MEMBER _light_reach NOTIFY settings_changed)
    Q_PROPERTY(QColor dark_color MEMBER _dark_color NOTIFY settings_changed)
    Q_PROPERTY(double flee_radius MEMBER _flee_radius NOTIFY settings_changed)
    Q_PROPERTY(QRectF band MEMBER _band NOTIFY settings_changed)
    Q_PROPERTY(bool debug_log MEMBER _debug_log NOTIFY settings_changed)
    Q_PROPERTY(double edge_margin MEMBER _edge_margin NOTIFY settings_changed)
    Q_PROPERTY(double board_px MEMBER _board_px NOTIFY settings_changed)
    Q_PROPERTY(double card_inner_x MEMBER _card_inner_x NOTIFY settings_changed)
    Q_PROPERTY(double calm READ calm WRITE set_calm NOTIFY settings_changed)

public:
    enum State { FLY, APPROACH, REST, FLEE };
    Q_ENUM(State)
    static constexpr double MAX_STEP = 0.1;

    explicit BBgMoth(QQuickItem *parent = nullptr);
    ~BBgMoth() override;

    QString sheet() const { return _sheet; }
    void set_sheet(const QString &s);
    QList<QPointF> land_points() const { return _land; }
    QVariantList land_points_list() const;
    void set_land_points(const QVariantList &list);
    void set_land_points(const QList<QPointF> &list) { _land = list; }
    double calm() const { return _calm; }
    void set_calm(double v);
    // See Fireflies::set_pace.
    void set_pace(double seconds) { _pace = std::max(0.0, seconds); }

    // `from` in the parent's frame; ignored while fleeing.
    Q_INVOKABLE void startle(QPointF from);
    Q_INVOKABLE QPointF moth_point() const { return position() + _offset; }
    Q_INVOKABLE void set_seed(quint32 s) { _rng.seed(s); }

    // ---- what tests read
    State state() const { return _state; }
    QPointF offset() const { return _offset; }
    QPointF velocity() const { return _vel; }
    double time_left() const { return _left; }
    QPointF landing() const { return _landing; }
    int pose() const { return _pose; }
    int pinned_frames() const { return _pinned; }
    int frames_total() const { return _frames_total; }
    // The moth's box: the band in its own frame, narrowed to the screen's gap.
    QRectF box() const;
    // Colour and opacity it is drawn with now (opacity 0.01 or less: not drawn).
    QColor drawn_colour() const;
    void step(double dt);
    // Only for tests: a state and its time, and where the moth is.
    void force(State s, double left, QPointF offset);

signals:
    void settings_changed();

protected:
    void componentComplete() override;
    QSGNode *updatePaintNode(QSGNode *old, UpdatePaintNodeData *) override;

private:
    double rnd(double lo, double hi) { return lo + (hi - lo) * _rng.generateDouble(); }
    void frame(double dt);
    void find_host();
    void on_tapped(QPointF source_point, bool water);
    void enter(State s, double left);
    QQuickItem *screen() const;
    double local_per_px() const;

    QString _sheet;
    QPointF _loop_center{8, -28};
    QPointF _loop_radii{26, 17};
    double _speed = 95.0;
    double _wingspan = 8.0;
    QRectF _glass{-18, -37, 36, 66};
    QList<QPointF> _land{{1, -36}, {16, -21}, {-11, -6}, {15, 24}};
    QPointF _fly_time{8.0, 18.0};
    QPointF _rest_time{2.5, 6.0};
    QColor _light_color = QColor::fromRgbF(1.0f, 0.84f, 0.58f);
    double _light_reach = 120.0;
    QColor _dark_color = QColor::fromRgbF(0.09f, 0.055f, 0.03f, 0.8f);
    double _flee_radius = 120.0;
    QRectF _band{1921, 470, 168, 190};
    bool _debug_log = false;
    double _edge_margin = 40.0;
    double _board_px = 1040.0;
    double _card_inner_x = 228.0;
    double _calm = 1.0;
    double _pace = 0;

    State _state = FLY;
    QPointF _offset, _vel, _jitter, _landing;
    double _angle = 0, _ang_speed = 3.0;
    double _next_jitter = 0, _next_kick = 0, _left = 0, _next_pose = 0, _shiver = 0, _t = 0;
    int _pose = 0;
    int _pinned = 0, _frames_total = 0;
    QRandomGenerator _rng;
    QPointer<BBackground> _host;
    bool _found = false;
    quint64 _tick_id = 0;
};
