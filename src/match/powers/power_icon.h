#pragma once

#include <QColor>
#include <QImage>
#include <QQuickPaintedItem>
#include <QVariant>
#include <QtQml/qqmlregistration.h>

// A power icon as the catalogs hand it out (a QImage), or a packaged path from a scene,
// read into an image whose text key POWER_ICON_PATH_KEY remembers where it came from.
// A null image for anything else.
QImage power_image_of(const QVariant &icon);

// Draws one icon image scaled to fit (aspect kept, centred), multiplied by a tint.
class PowerIcon : public QQuickPaintedItem
{
    Q_OBJECT
    QML_ELEMENT
    Q_PROPERTY(QVariant image READ image WRITE set_image NOTIFY image_changed)
    Q_PROPERTY(QColor tint READ tint WRITE set_tint NOTIFY image_changed)
    Q_PROPERTY(bool has_image READ has_image NOTIFY image_changed)

public:
    explicit PowerIcon(QQuickItem *parent = nullptr);

    QVariant image() const { return QVariant::fromValue(_image); }
    void set_image(const QVariant &v);
    QColor tint() const { return _tint; }
    void set_tint(const QColor &c);
    bool has_image() const { return !_image.isNull(); }
    QImage shown() const { return _tinted; }

    void paint(QPainter *painter) override;

signals:
    void image_changed();

private:
    void retint();
    QImage _image;
    QImage _tinted;
    QColor _tint = Qt::white;
};
