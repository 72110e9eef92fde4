#pragma once

#include <QColor>
#include <QQuickPaintedItem>
#include <QtQml/qqmlregistration.h>

// The small triangle that points a chat bubble at its player. Its base joins the bubble
// without a seam (only the two sides to the tip are stroked); it ignores the pointer.
class ChatBubbleTail : public QQuickPaintedItem
{
    Q_OBJECT
    QML_ELEMENT
    Q_PROPERTY(int direction READ direction WRITE set_direction NOTIFY look_changed)
    Q_PROPERTY(QColor fill_color MEMBER _fill NOTIFY look_changed)
    Q_PROPERTY(QColor border_color MEMBER _border NOTIFY look_changed)
    Q_PROPERTY(double border_width MEMBER _border_width NOTIFY look_changed)
public:
    enum TailDirection { Down = 0, Up, Left, Right };
    Q_ENUM(TailDirection)

    explicit ChatBubbleTail(QQuickItem *parent = nullptr);
    int direction() const { return _direction; }
    void set_direction(int d);
    void paint(QPainter *painter) override;
    // The triangle in a w × h box: base start, base end, tip.
    static QList<QPointF> triangle(int direction, double w, double h);

signals:
    void look_changed();

private:
    int _direction = Down;
    QColor _fill = QColor::fromRgbF(1, 1, 1, 0.96);
    QColor _border = QColor::fromRgbF(0.12, 0.25, 0.45, 1.0);
    double _border_width = 2.0;
};
