#pragma once

#include <QColor>
#include <QQuickItem>
#include <QRectF>
#include <QSizeF>
#include <QString>
#include <QtQml/qqmlregistration.h>

// A picture centred on the item's origin (mists, a glow, a die): `size` in the parent's
// units (the picture's own pixels when empty), part `frame` (0..1) of it, in `color`,
// mixed or added. Turning and scaling go round the origin.
class CaveSprite : public QQuickItem
{
    Q_OBJECT
    QML_ELEMENT
    Q_PROPERTY(QString source READ source WRITE set_source NOTIFY changed)
    Q_PROPERTY(QSizeF size READ size WRITE set_size NOTIFY changed)
    Q_PROPERTY(QRectF frame READ frame WRITE set_frame NOTIFY changed)
    Q_PROPERTY(QColor color READ color WRITE set_color NOTIFY changed)
    Q_PROPERTY(bool additive READ additive WRITE set_additive NOTIFY changed)
    // The cave's backdrop moves the sprites of group "mist".
    Q_PROPERTY(QString group MEMBER _group NOTIFY changed)

public:
    explicit CaveSprite(QQuickItem *parent = nullptr);

    QString source() const { return _source; }
    void set_source(const QString &s);
    QSizeF size() const { return _size; }
    void set_size(QSizeF s);
    QRectF frame() const { return _frame; }
    void set_frame(const QRectF &f);
    QColor color() const { return _color; }
    void set_color(const QColor &c);
    bool additive() const { return _additive; }
    void set_additive(bool on);
    QString group() const { return _group; }

    // The size drawn: `size`, else the picture's pixels times the frame.
    QSizeF drawn_size() const;

signals:
    void changed();

protected:
    QSGNode *updatePaintNode(QSGNode *old, UpdatePaintNodeData *) override;

private:
    QString _source;
    QSizeF _size;
    QRectF _frame{0, 0, 1, 1};
    QColor _color = Qt::white;
    bool _additive = false;
    QString _group;
};
