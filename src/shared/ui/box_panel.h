#pragma once

#include <QPointer>
#include <QQuickItem>
#include <QtQml/qqmlregistration.h>

#include "shared/ui/box_style.h"

// Draws one box style (shadow, fill, border, rim) over its own rectangle; the shadow may
// reach outside it. `modulate` multiplies the colours (0.78 dims, above 1 brightens);
// `tint` multiplies them channel by channel (white leaves them as they are).
//
// The look is painted once into a texture that the scene graph draws, and painted again
// only when the style, the size or the colours change; a hidden panel makes none until
// it is shown.
class BoxPanel : public QQuickItem
{
    Q_OBJECT
    QML_ELEMENT
    Q_PROPERTY(BoxStyle *box_style READ box_style WRITE set_box_style NOTIFY box_style_changed)
    Q_PROPERTY(QString style_name READ style_name WRITE set_style_name NOTIFY box_style_changed)
    Q_PROPERTY(double modulate READ modulate WRITE set_modulate NOTIFY modulate_changed)
    Q_PROPERTY(QColor tint READ tint WRITE set_tint NOTIFY modulate_changed)

public:
    explicit BoxPanel(QQuickItem *parent = nullptr);

    BoxStyle *box_style() const { return _style; }
    void set_box_style(BoxStyle *style);
    QString style_name() const;
    // Resolves through Design::stylebox (current or legacy names).
    void set_style_name(const QString &name);
    double modulate() const { return _modulate; }
    void set_modulate(double m);
    QColor tint() const { return _tint; }
    void set_tint(const QColor &c);

    // Paints `style` into `rect` (used by the panel and by painted widgets).
    static void paint_style(QPainter *p, const BoxStyle *style, const QRectF &rect, double modulate = 1.0,
                            const QColor &tint = Qt::white);

    // The look as drawn, at the given device pixel ratio: the box with its overhang.
    QImage look_image(double dpr = 1.0) const;
    // Textures made so far (one per change of the look while shown).
    int textures_made() const { return _textures_made; }

signals:
    void box_style_changed();
    void modulate_changed();

protected:
    void geometryChange(const QRectF &newGeometry, const QRectF &oldGeometry) override;
    void itemChange(ItemChange change, const ItemChangeData &data) override;
    QSGNode *updatePaintNode(QSGNode *old, UpdatePaintNodeData *) override;

private:
    void restyle();
    QRectF look_rect() const;

    QPointer<BoxStyle> _style;
    double _modulate = 1.0;
    QColor _tint = Qt::white;
    bool _look_stale = true;
    int _textures_made = 0;
};
