#include "shared/ui/fx/fx_picture.h"

#include "core/asset_resolver.h"
#include "shared/ui/image_node.h"

#include <QHash>

namespace {

// Files as read, shared by every picture that shows them (QImage shares its pixels).
QImage shared_file(const QString &file)
{
    static QHash<QString, QImage> files;
    auto it = files.find(file);
    if (it == files.end())
        it = files.insert(file, QImage(file));
    return *it;
}

QImage tinted_copy(const QImage &image, const QColor &tint)
{
    QImage out = image.convertToFormat(QImage::Format_ARGB32_Premultiplied);
    const int r = tint.red(), g = tint.green(), b = tint.blue(), a = tint.alpha();
    for (int y = 0; y < out.height(); ++y) {
        auto *line = reinterpret_cast<QRgb *>(out.scanLine(y));
        for (int x = 0; x < out.width(); ++x) {
            const QRgb p = line[x];
            line[x] = qRgba(qRed(p) * r / 255 * a / 255, qGreen(p) * g / 255 * a / 255, qBlue(p) * b / 255 * a / 255,
                            qAlpha(p) * a / 255);
        }
    }
    return out;
}

// Tinted copies of the shared files, one per file and tint (a handful: the variants).
QImage shared_tint(const QImage &image, const QColor &tint)
{
    static QHash<QPair<qint64, QRgb>, QImage> copies;
    const QPair<qint64, QRgb> key{image.cacheKey(), tint.rgba()};
    auto it = copies.find(key);
    if (it == copies.end())
        it = copies.insert(key, tinted_copy(image, tint));
    return *it;
}

} // namespace

FxPicture::FxPicture(QQuickItem *parent)
    : QQuickItem(parent)
{
    setFlag(ItemHasContents);
}

void FxPicture::itemChange(ItemChange change, const ItemChangeData &data)
{
    QQuickItem::itemChange(change, data);
    // A picture that changed while hidden gets its texture when shown.
    if (change == ItemVisibleHasChanged && data.boolValue && _texture_stale)
        update();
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
    _image = file.isEmpty() ? QImage() : shared_file(file);
    rebuild();
    emit source_changed();
    emit image_changed();
}

void FxPicture::set_image(const QImage &image)
{
    // A grab of the window is drawn back at its own resolution, pixel for pixel.
    _image = image;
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
// never makes a texture. Pictures of files share their tinted copies; a grab is its own.
void FxPicture::rebuild()
{
    if (_image.isNull() || _tint == QColor(Qt::white))
        _tinted = _image;
    else if (_source.isEmpty())
        _tinted = tinted_copy(_image, _tint);
    else
        _tinted = shared_tint(_image, _tint);
    _texture_stale = true;
    update();
}

QSGNode *FxPicture::updatePaintNode(QSGNode *old, UpdatePaintNodeData *)
{
    return update_image_node(this, old, _tinted.isNull() ? QRectF() : boundingRect(), _texture_stale, _textures_made,
                             [this] { return _tinted; });
}
