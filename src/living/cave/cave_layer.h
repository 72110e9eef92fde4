#pragma once

#include "living/cave/cave_gpu.h"

#include <QQuickItem>
#include <QString>
#include <QtQml/qqmlregistration.h>

#include <cmath>

// One painted layer of the cave (far wall, plate, near rocks, dim), drawn as one quad over
// the item's rectangle through its layer shader. The breathing parameters are the ones a
// scene may give (unset is NaN); the rest the backdrop writes as it runs.
class CaveLayer : public QQuickItem
{
    Q_OBJECT
    QML_ELEMENT
    Q_PROPERTY(QString source READ source WRITE set_source NOTIFY source_changed)
    Q_PROPERTY(QString pool READ pool WRITE set_pool NOTIFY source_changed)
    Q_PROPERTY(Kind kind READ kind WRITE set_kind NOTIFY source_changed)
    // The share of the picture's pixels kept (a soft layer needs fewer).
    Q_PROPERTY(double resolution READ resolution WRITE set_resolution NOTIFY source_changed)
    Q_PROPERTY(double crystal_breath READ crystal_breath WRITE set_crystal_breath NOTIFY params_changed)
    Q_PROPERTY(double warm_flicker READ warm_flicker WRITE set_warm_flicker NOTIFY params_changed)
    Q_PROPERTY(double halo_breath READ halo_breath WRITE set_halo_breath NOTIFY params_changed)
    Q_PROPERTY(QPointF glint_every READ glint_every WRITE set_glint_every NOTIFY params_changed)

public:
    enum Kind { Plain = CaveGpu::LayerMaterial::Plain, Plate, Near, Dim };
    Q_ENUM(Kind)

    explicit CaveLayer(QQuickItem *parent = nullptr);

    QString source() const { return _source; }
    void set_source(const QString &s);
    QString pool() const { return _pool; }
    void set_pool(const QString &s);
    Kind kind() const { return _kind; }
    void set_kind(Kind k);
    double resolution() const { return _resolution; }
    void set_resolution(double r);

    double crystal_breath() const { return _crystal; }
    void set_crystal_breath(double v);
    double warm_flicker() const { return _warm; }
    void set_warm_flicker(double v);
    double halo_breath() const { return _halo; }
    void set_halo_breath(double v);
    QPointF glint_every() const { return _glint; }
    void set_glint_every(QPointF v);

    // What the backdrop writes.
    const CaveGpu::LayerParams &params() const { return _p; }
    void set_time(double t);
    void set_flare(double v);
    void set_local_flare(QPointF centre, double t);
    void set_local_flare_t(double t);
    void set_tap_ring(QPointF centre, double t);
    void set_tap_ring_t(double t);
    void set_shift(double left, double right, double split_x);
    void set_near_xf(double x, double y, double sx, double sy, QSizeF view);
    void set_alpha(double centre, double edge);

signals:
    void source_changed();
    void params_changed();

protected:
    QSGNode *updatePaintNode(QSGNode *old, UpdatePaintNodeData *) override;

private:
    template <typename T> void put(T &field, T v)
    {
        if (field == v)
            return;
        field = v;
        update();
    }
    void sync_breath();

    QString _source, _pool;
    Kind _kind = Plain;
    double _resolution = 1.0;
    double _crystal = NAN, _warm = NAN, _halo = NAN;
    QPointF _glint{NAN, NAN};
    CaveGpu::LayerParams _p;
    bool _source_dirty = true;
};
