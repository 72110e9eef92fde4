/*
 * Reads a catalog value or a packaged path into an image and paints it, fitted to the item and
 * coloured by a tint. Both setters end in retint(), which does the per-pixel work once per change
 * and keeps the result in _tinted. paint() then only scales that ready copy, so a repaint costs no
 * new tinting.
 */
#include "match/powers/power_icon.h"

#include "core/asset_resolver.h"
#include "match/power_catalog.h"

#include <QPainter>
#include <QUrl>

QImage power_image_of(const QVariant &icon)
{
    if (!icon.isValid() || icon.isNull())
        return {};
    // The exact type test keeps out values Qt could merely convert to an image, such as a pixmap;
    // they match no branch below and end as a null image.
    if (icon.canConvert<QImage>() && icon.metaType() == QMetaType::fromType<QImage>())
        return icon.value<QImage>();
    QString path;
    if (icon.metaType() == QMetaType::fromType<QUrl>())
        path = icon.toUrl().toString();
    else if (icon.metaType() == QMetaType::fromType<QString>())
        path = icon.toString();
    if (path.isEmpty())
        return {};
    const QString logical = AssetResolver::logical(path);
    if (!AssetResolver::exists(logical))
        return {};
    QImage image(AssetResolver::resolve(logical));
    if (!image.isNull())
        image.setText(POWER_ICON_PATH_KEY, logical);
    return image;
}

PowerIcon::PowerIcon(QQuickItem *parent) : QQuickPaintedItem(parent)
{
    setAntialiasing(true);
}

void PowerIcon::set_image(const QVariant &v)
{
    const QImage image = power_image_of(v);
    // cacheKey() tells shared copies apart from new images without comparing pixels. The same file
    // loaded twice has two keys, so setting a path again does run retint().
    if (image.cacheKey() == _image.cacheKey() && image.isNull() == _image.isNull())
        return;
    _image = image;
    retint();
}

void PowerIcon::set_tint(const QColor &c)
{
    if (c == _tint)
        return;
    _tint = c;
    retint();
}

void PowerIcon::retint()
{
    if (_image.isNull()) {
        _tinted = QImage();
    } else if (_tint == QColor(Qt::white)) {
        _tinted = _image;
    } else {
        // Multiply every channel by the tint, keeping the icon's own alpha times the tint's.
        QImage out = _image.convertToFormat(QImage::Format_ARGB32_Premultiplied);
        // Premultiplied colours must shrink along with the alpha, hence the extra factor a. Opaque
        // white under a tint of (1, 0.5, 0) with alpha 0.5 becomes 127, 63, 0 with alpha 127.
        const float r = _tint.redF(), g = _tint.greenF(), b = _tint.blueF(), a = _tint.alphaF();
        for (int y = 0; y < out.height(); ++y) {
            auto *line = reinterpret_cast<QRgb *>(out.scanLine(y));
            for (int x = 0; x < out.width(); ++x) {
                const QRgb p = line[x];
                line[x] = qRgba(int(qRed(p) * r * a), int(qGreen(p) * g * a), int(qBlue(p) * b * a), int(qAlpha(p) * a));
            }
        }
        _tinted = out;
    }
    emit image_changed();
    update();
}

void PowerIcon::paint(QPainter *painter)
{
    if (_tinted.isNull() || width() <= 0 || height() <= 0)
        return;
    QSizeF size = _tinted.size();
    size.scale(width(), height(), Qt::KeepAspectRatio);
    // A 200 x 100 icon in a 50 x 50 item is drawn 50 x 25, starting 12.5 from the top.
    const QRectF target((width() - size.width()) / 2, (height() - size.height()) / 2, size.width(), size.height());
    painter->setRenderHint(QPainter::SmoothPixmapTransform);
    painter->drawImage(target, _tinted);
}
