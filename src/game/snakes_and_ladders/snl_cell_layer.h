#pragma once

#include <QHash>
#include <QPointer>
#include <QQmlComponent>
#include <QQuickItem>
#include <QtQml/qqmlregistration.h>

// One marker of a board cell, with its power-pickup icon.
class SnlCellMarker : public QQuickItem
{
    Q_OBJECT
    QML_NAMED_ELEMENT(SnlCellMarkerBase)
    Q_PROPERTY(bool power_cell READ is_power_cell NOTIFY power_cell_changed)
    Q_PROPERTY(QUrl icon_source READ icon_source NOTIFY power_cell_changed)

public:
    explicit SnlCellMarker(QQuickItem *parent = nullptr);

    Q_INVOKABLE void set_power_cell(bool on);
    Q_INVOKABLE bool is_power_cell() const { return _power; }
    // Occupancy has no look.
    Q_INVOKABLE void set_occupied(bool) {}
    QUrl icon_source() const { return _icon; }

signals:
    void power_cell_changed();

private:
    bool _power = false;
    QUrl _icon;
};

// The layer over the board holding one marker per asked-for cell.
class SnlCellLayer : public QQuickItem
{
    Q_OBJECT
    QML_NAMED_ELEMENT(SnlCellLayerBase)
    Q_PROPERTY(QQmlComponent *marker_scene READ marker_scene WRITE set_marker_scene NOTIFY marker_scene_changed)

public:
    explicit SnlCellLayer(QQuickItem *parent = nullptr);
    ~SnlCellLayer() override;

    QQmlComponent *marker_scene() const { return _marker_scene; }
    void set_marker_scene(QQmlComponent *c);

    // Null outside 1..100 or without a marker scene; made on first request.
    Q_INVOKABLE QQuickItem *get_cell(int cell_number);
    Q_INVOKABLE void clear();
    Q_INVOKABLE QPointF to_px(QPointF p) const;
    Q_INVOKABLE double px_per_unit() const;
    int marker_count() const;

signals:
    void marker_scene_changed();

protected:
    void geometryChange(const QRectF &now, const QRectF &old) override;

private:
    void place(int cell, QQuickItem *marker) const;

    QPointer<QQmlComponent> _marker_scene;
    QHash<int, QPointer<QQuickItem>> _markers;
};
