#pragma once

#include "shared/ui/ui_parts.h"

#include <QMarginsF>
#include <QQuickItem>
#include <QtQml/qqmlregistration.h>

// The behaviour side of a widget scene. A widget "appears" once: the first time it is both
// complete and in a window. Settings assigned before that are only stored (the widget then
// shows what its scene shows, unless it says otherwise); _ready() runs at that moment and
// settings assigned afterwards take effect at once.
class UiControl : public QQuickItem
{
    Q_OBJECT
    QML_ELEMENT
    Q_PROPERTY(bool is_ready READ is_ready NOTIFY ready)

public:
    explicit UiControl(QQuickItem *parent = nullptr);

    bool is_ready() const { return _ready_done; }
    // Touches count in the control's rectangle grown by these margins.
    QMarginsF hit_margins() const { return _hit; }
    void set_hit_margins(const QMarginsF &m) { _hit = m; }
    QRectF grown_rect() const;
    bool contains(const QPointF &point) const override;

    QObject *part(const QString &name) const { return UiParts::find_unique(const_cast<UiControl *>(this), name); }
    QQuickItem *part_item(const QString &name) const { return qobject_cast<QQuickItem *>(part(name)); }
    // A part the widget cannot do without: when the scene lacks it, a warning names it.
    QObject *required_part(const QString &name) const;
    QQuickItem *required_item(const QString &name) const { return qobject_cast<QQuickItem *>(required_part(name)); }
    QQuickItem *required_path(const QString &path) const;

signals:
    void ready();

protected:
    // Called once when the widget appears.
    virtual void _ready() {}
    // Widgets whose scene is their own file: the part search of an outer widget stops here.
    void mark_scene_root() { UiParts::mark_scene_root(this); }

    void componentComplete() override;
    void itemChange(ItemChange change, const ItemChangeData &value) override;

private:
    void try_ready();
    QMarginsF _hit;
    bool _complete = false;
    bool _ready_done = false;
};

// Reads four numbers (left, top, right, bottom) from a QML list or a rect-like value.
QMarginsF ui_margins_from(const QVariant &v);
QVariantList ui_margins_to(const QMarginsF &m);
