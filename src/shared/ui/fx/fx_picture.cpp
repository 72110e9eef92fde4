#include "shared/ui/fx/fx_picture.h"

#include "core/asset_resolver.h"

#include <QPainter>

FxPicture::FxPicture(QQuickItem *parent)
    : QQuickPaintedItem(parent)
{
    setAntialiasing(true);
}

void FxPicture::set_source(const QUrl &url)
{
    if (url == _source)
        return;
    _source = url;
    QString file = url.toString();
    if (url.scheme() == QLatin1String("qrc"))
        file = AssetResolver::resolve(QLatin1Char(':') + url.path());
    else if (url.isLocalFile())
        file = url.toLocalFile();
    _image = QImage(file);
    rebuild();
    emit source_changed();
    emit image_changed();
}

void FxPicture::set_image(const QImage &image)
{
    _image = image;
    // A grab of the window is drawn back at its own resolution, pixel for pixel.
    setTextureSize(image.size());
    rebuild();
    emit image_changed();
}

void FxPicture::set_tint(const QColor &tint)
{
    if (tint == _tint)
        return;
    _tint = tint;
    rebuild();
    emit tint_changed();
}

void FxPicture::set_scale_x(double v)
{
    set_scale_xy(v, _scale_y);
}

void FxPicture::set_scale_y(double v)
{
    set_scale_xy(_scale_x, v);
}

void FxPicture::set_scale_xy(double x, double y)
{
    if (x == _scale_x && y == _scale_y)
        return;
    _scale_x = x;
    _scale_y = y;
    emit scale_xy_changed();
}

// The tint is baked into a copy once, so a pulse that only changes opacity and scale
// never repaints.
void FxPicture::rebuild()
{
    if (_image.isNull() || _tint == QColor(Qt::white)) {
        _tinted = _image;
    } else {
        _tinted = _image.convertToFormat(QImage::Format_ARGB32_Premultiplied);
        const int r = _tint.red(), g = _tint.green(), b = _tint.blue(), a = _tint.alpha();
        for (int y = 0; y < _tinted.height(); ++y) {
            auto *line = reinterpret_cast<QRgb *>(_tinted.scanLine(y));
            for (int x = 0; x < _tinted.width(); ++x) {
                const QRgb p = line[x];
                line[x] = qRgba(qRed(p) * r / 255 * a / 255, qGreen(p) * g / 255 * a / 255, qBlue(p) * b / 255 * a / 255,
                                qAlpha(p) * a / 255);
            }
        }
    }
    update();
}

void FxPicture::paint(QPainter *painter)
{
    if (_tinted.isNull())
        return;
    painter->setRenderHint(QPainter::SmoothPixmapTransform);
    painter->drawImage(boundingRect(), _tinted);
}
