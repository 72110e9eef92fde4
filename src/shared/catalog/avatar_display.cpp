/*
 * Draws an avatar look as a cropped image with an optional round mask. AvatarDisplay turns its
 * look string into a path, loads the image through a cache shared by the process, works out which
 * part of it to show and announces the result with drawn(). AvatarComposite paints the image,
 * source rectangle and radius it is given. Setters called before the display is ready only store
 * their value; _ready() makes the first drawing, and later changes redraw or adjust the mask at
 * once.
 */
#include "shared/catalog/avatar_display.h"

#include "core/asset_resolver.h"

#include <QDebug>
#include <QHash>
#include <QImageReader>
#include <QPainter>
#include <QPainterPath>
#include <cmath>

namespace {

// Entries stay until the cache is cleared or switched off; nothing removes them by age or number.
// The size is part of the key because one file can be decoded at several sizes.
struct ImageCache
{
    bool enabled = true;
    QHash<QString, QImage> images; // "size:path"
};

ImageCache &cache()
{
    static ImageCache c;
    return c;
}

// To the nearest whole number, halves away from zero.
int rounded(double v)
{
    return int(std::lround(v));
}

} // namespace

AvatarComposite::AvatarComposite(QQuickItem *parent) : QQuickPaintedItem(parent)
{
    setAntialiasing(true);
    // Each setter only has to emit changed() to get a repaint.
    connect(this, &AvatarComposite::changed, this, [this] { update(); });
}

void AvatarComposite::set_image(const QImage &image)
{
    _image = image;
    emit changed();
}

void AvatarComposite::set_source_rect(const QRect &r)
{
    if (_source == r)
        return;
    _source = r;
    emit changed();
}

void AvatarComposite::set_cover(bool v)
{
    if (_cover == v)
        return;
    _cover = v;
    emit changed();
}

void AvatarComposite::set_radius(double r)
{
    if (qFuzzyCompare(_radius, r))
        return;
    _radius = r;
    emit changed();
}

void AvatarComposite::paint(QPainter *painter)
{
    // Also protects the divisions by the source size below.
    if (_image.isNull() || _source.width() <= 0 || _source.height() <= 0 || width() <= 0 || height() <= 0)
        return;
    painter->setRenderHint(QPainter::SmoothPixmapTransform, true);
    painter->setRenderHint(QPainter::Antialiasing, true);
    QPainterPath shape;
    shape.addRoundedRect(QRectF(0, 0, width(), height()), _radius, _radius);
    painter->setClipPath(shape);
    const double sx = width() / _source.width();
    const double sy = height() / _source.height();
    // The larger scale fills the item and lets the clip cut the excess, the smaller one shows the
    // whole source. For a 100×100 source in a 200×100 item, cover draws 200×200 starting at y =
    // -50, and otherwise it is 100×100 starting at x = 50.
    const double scale = _cover ? qMax(sx, sy) : qMin(sx, sy);
    const QSizeF size(_source.width() * scale, _source.height() * scale);
    const QRectF target(QPointF((width() - size.width()) / 2.0, (height() - size.height()) / 2.0), size);
    painter->drawImage(target, _image, QRectF(_source));
}

AvatarDisplay::AvatarDisplay(QQuickItem *parent) : UiControl(parent)
{
    mark_scene_root();
}

void AvatarDisplay::set_config(const QString &config_string)
{
    const bool changed = _config != config_string;
    _config = config_string;
    if (changed)
        emit config_changed();
    // Redraws even when the string is unchanged. set_avatar() relies on this after changing only
    // the region.
    if (is_ready())
        redraw();
}

void AvatarDisplay::set_region(int region)
{
    if (_region == region)
        return;
    _region = region;
    emit region_changed();
    if (is_ready())
        redraw();
}

void AvatarDisplay::set_shape(int shape)
{
    if (_shape == shape)
        return;
    _shape = shape;
    emit shape_changed();
    if (is_ready())
        apply_mask();
}

void AvatarDisplay::set_zoom(double zoom)
{
    // Keeps the zoom above zero, since crop_for() divides by it.
    const double z = qMax(0.01, zoom);
    if (qFuzzyCompare(_zoom, z))
        return;
    _zoom = z;
    emit zoom_changed();
    if (is_ready())
        redraw();
}

void AvatarDisplay::set_offset_x(double v)
{
    // qFuzzyCompare works relative to the values and is of little use around 0, the natural
    // resting offset, so both sides are shifted by 1.
    if (qFuzzyCompare(_offset_x + 1.0, v + 1.0))
        return;
    _offset_x = v;
    emit offset_changed();
    if (is_ready())
        redraw();
}

void AvatarDisplay::set_offset_y(double v)
{
    if (qFuzzyCompare(_offset_y + 1.0, v + 1.0))
        return;
    _offset_y = v;
    emit offset_changed();
    if (is_ready())
        redraw();
}

void AvatarDisplay::set_fill(bool v)
{
    if (_fill == v)
        return;
    _fill = v;
    emit fill_changed();
    if (is_ready())
        redraw();
}

void AvatarDisplay::set_avatar(const QString &config_string, bool show_full_body)
{
    const int region = show_full_body ? FullBody : Head;
    if (_region != region) {
        _region = region;
        emit region_changed();
    }
    // Has to come after the region is stored, because the redraw it triggers reads the region.
    // Going through set_region() instead would draw twice.
    set_config(config_string);
}

void AvatarDisplay::configure(const std::optional<AvatarConfiguration> &config)
{
    // No configuration becomes an empty string, which redraw() shows as the default look.
    set_config(config ? config->to_config_string() : QString());
}

void AvatarDisplay::refresh()
{
    if (is_ready())
        redraw();
}

void AvatarDisplay::_ready()
{
    _mask = part_item(QStringLiteral("MaskShape"));
    if (!_mask)
        qWarning().noquote() << QStringLiteral("AvatarDisplay: the part MaskShape is missing");
    if (_mask) {
        // The mask part can change size without this item doing so, and the circle's radius
        // follows the part.
        connect(_mask, &QQuickItem::widthChanged, this, &AvatarDisplay::apply_mask);
        connect(_mask, &QQuickItem::heightChanged, this, &AvatarDisplay::apply_mask);
    }
    if (!part(QStringLiteral("Composite")))
        qWarning().noquote() << QStringLiteral("AvatarDisplay: the part Composite is missing");
    redraw();
}

void AvatarDisplay::geometryChange(const QRectF &new_geometry, const QRectF &old_geometry)
{
    UiControl::geometryChange(new_geometry, old_geometry);
    if (!is_ready() || new_geometry.size() == old_geometry.size())
        return;
    // Called here as well because redraw() returns before its own mask update when the image is
    // missing.
    apply_mask();
    redraw();
}

// Works in canvas pixels and converts to image pixels at the end, so offsets mean the same at any
// decoded size. With the built-in face (126, 70, 260, 260), zoom 2, no offset and a 1024×1024
// image, the centre is (256, 200), the window 130×130 from (191, 135), and the result (382, 270,
// 260, 260). The result is not clamped to the image.
QRect AvatarDisplay::crop_for(int region, double zoom, double offset_x, double offset_y, int image_w, int image_h)
{
    const int cw = qMax(1, AvatarCatalog::canvas_width());
    const int ch = qMax(1, AvatarCatalog::canvas_height());
    QRect base(0, 0, cw, ch);
    if (region == Head) {
        const QRect f = AvatarCatalog::face_rect();
        const int side = qMax(f.width(), f.height());
        const int cx = f.x() + f.width() / 2;
        const int cy = f.y() + f.height() / 2;
        base = QRect(cx - side / 2, cy - side / 2, side, side);
    }
    // A face rectangle without a positive side falls back to the whole canvas.
    if (base.width() <= 0 || base.height() <= 0)
        base = QRect(0, 0, cw, ch);
    const double z = qMax(0.01, zoom);
    const int ew = qMax(1, rounded(base.width() / z));
    const int eh = qMax(1, rounded(base.height() / z));
    const int centre_x = base.x() + base.width() / 2 + rounded(offset_x);
    const int centre_y = base.y() + base.height() / 2 + rounded(offset_y);
    const int corner_x = centre_x - ew / 2;
    const int corner_y = centre_y - eh / 2;
    const double sx = double(image_w) / cw;
    const double sy = double(image_h) / ch;
    return QRect(rounded(corner_x * sx), rounded(corner_y * sy), qMax(1, rounded(ew * sx)), qMax(1, rounded(eh * sy)));
}

// Returns a null image if the file is missing or cannot be decoded. Such failures are not cached,
// so a later call tries again.
QImage AvatarDisplay::load_image(const QString &path, int size)
{
    ImageCache &c = cache();
    const QString key = QString::number(size) + QLatin1Char(':') + path;
    if (c.enabled) {
        auto it = c.images.constFind(key);
        if (it != c.images.cend())
            return *it;
    }
    if (!AssetResolver::exists(path))
        return {};
    QImageReader reader(AssetResolver::resolve(path));
    const QSize native = reader.size();
    // Decoded no larger than the display needs.
    if (size > 0 && native.isValid() && qMax(native.width(), native.height()) > size)
        reader.setScaledSize(native.scaled(size, size, Qt::KeepAspectRatio));
    const QImage image = reader.read();
    if (!image.isNull() && c.enabled)
        c.images.insert(key, image);
    return image;
}

// Switching off also drops what is held, while clear_image_cache() leaves caching on.
void AvatarDisplay::set_image_cache_enabled(bool on)
{
    cache().enabled = on;
    if (!on)
        cache().images.clear();
}

void AvatarDisplay::clear_image_cache()
{
    cache().images.clear();
}

void AvatarDisplay::redraw()
{
    AvatarConfiguration look = AvatarConfiguration::from_config_string(_config);
    if (!look.is_valid())
        look = AvatarConfiguration();
    int edge = int(qMax(width(), height()));
    // An item not yet laid out has no size, so a middling edge is assumed; geometryChange()
    // redraws once the real size arrives.
    if (edge == 0)
        edge = 256;
    const int size = AvatarAssetPath::pick_size(edge);
    _image_path = AvatarAssetPath::full_body(look, size);
    const QImage image = load_image(_image_path, size);
    if (image.isNull()) {
        qWarning().noquote() << QStringLiteral("AvatarDisplay: missing composite '%1'").arg(_image_path);
        // Image and crop are emptied before drawn() so that the previous avatar does not stay
        // behind as if it were the current one.
        _image = QImage();
        _crop = QRect();
        emit drawn();
        return;
    }
    _image = image;
    _crop = crop_for(_region, _zoom, _offset_x, _offset_y, image.width(), image.height());
    // The head crop fills the item whatever the fill setting; the full body does so only on
    // request.
    _cover = _region == Head || _fill;
    emit drawn();
    apply_mask();
}

void AvatarDisplay::apply_mask()
{
    int radius = 0;
    if (_shape == Circle) {
        const QSizeF s = _mask ? _mask->size() : size();
        // Half the shorter side in whole pixels, at least 1: an 81×60 mask gives 30.
        radius = qMax(1, int(qMin(s.width(), s.height())) / 2);
    }
    // Width and height changes each lead here, so the signal is sent only when the radius differs.
    if (radius != _mask_radius) {
        _mask_radius = radius;
        emit mask_changed();
    }
}
