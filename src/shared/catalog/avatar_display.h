#pragma once

#include "shared/catalog/avatar_catalog.h"
#include "shared/ui/ui_control.h"

#include <QImage>
#include <QPointer>
#include <QQuickPaintedItem>
#include <QRect>
#include <optional>

// The image part of the avatar widget: paints a rectangle of its image, keeping the
// aspect ratio (covering or fitting), clipped to a rounded shape.
class AvatarComposite : public QQuickPaintedItem
{
    Q_OBJECT
    QML_ELEMENT
    // A QImage carried as a variant: QML has no image value type of its own.
    Q_PROPERTY(QVariant image READ image_value WRITE set_image_value NOTIFY changed)
    Q_PROPERTY(QRect sourceRect READ source_rect WRITE set_source_rect NOTIFY changed)
    Q_PROPERTY(bool cover READ cover WRITE set_cover NOTIFY changed)
    Q_PROPERTY(double radius READ radius WRITE set_radius NOTIFY changed)

public:
    explicit AvatarComposite(QQuickItem *parent = nullptr);
    QImage image() const { return _image; }
    void set_image(const QImage &image);
    QVariant image_value() const { return QVariant::fromValue(_image); }
    void set_image_value(const QVariant &v) { set_image(v.value<QImage>()); }
    QRect source_rect() const { return _source; }
    void set_source_rect(const QRect &r);
    bool cover() const { return _cover; }
    void set_cover(bool v);
    double radius() const { return _radius; }
    void set_radius(double r);
    void paint(QPainter *painter) override;

signals:
    void changed();

private:
    QImage _image;
    QRect _source;
    bool _cover = false;
    double _radius = 0.0;
};

// Shows a look string anywhere: the whole figure or a square around the face, zoomed and
// shifted, masked as a rectangle or a circle. Its scene (AvatarDisplay.qml) holds the
// parts "MaskShape" and "Composite".
class AvatarDisplay : public UiControl
{
    Q_OBJECT
    QML_NAMED_ELEMENT(AvatarDisplayBase)
    Q_PROPERTY(QString config READ config WRITE set_config NOTIFY config_changed)
    Q_PROPERTY(int region READ region WRITE set_region NOTIFY region_changed)
    Q_PROPERTY(int shape READ shape WRITE set_shape NOTIFY shape_changed)
    Q_PROPERTY(double zoom READ zoom WRITE set_zoom NOTIFY zoom_changed)
    Q_PROPERTY(double offsetX READ offset_x WRITE set_offset_x NOTIFY offset_changed)
    Q_PROPERTY(double offsetY READ offset_y WRITE set_offset_y NOTIFY offset_changed)
    Q_PROPERTY(bool fill READ fill WRITE set_fill NOTIFY fill_changed)
    // What the scene shows, worked out by the redraw.
    Q_PROPERTY(QVariant image READ image_value NOTIFY drawn)
    Q_PROPERTY(QRect cropRect READ crop_rect NOTIFY drawn)
    Q_PROPERTY(bool cover READ cover NOTIFY drawn)
    Q_PROPERTY(QString imagePath READ image_path NOTIFY drawn)
    Q_PROPERTY(int maskRadius READ mask_radius NOTIFY mask_changed)

public:
    enum AvatarRegion { FullBody = 0, Head = 1 };
    Q_ENUM(AvatarRegion)
    enum AvatarShape { Rectangle = 0, Circle = 1 };
    Q_ENUM(AvatarShape)

    explicit AvatarDisplay(QQuickItem *parent = nullptr);

    QString config() const { return _config; }
    Q_INVOKABLE void set_config(const QString &config_string);
    int region() const { return _region; }
    void set_region(int region);
    int shape() const { return _shape; }
    void set_shape(int shape);
    double zoom() const { return _zoom; }
    void set_zoom(double zoom);
    double offset_x() const { return _offset_x; }
    void set_offset_x(double v);
    double offset_y() const { return _offset_y; }
    void set_offset_y(double v);
    bool fill() const { return _fill; }
    void set_fill(bool v);

    Q_INVOKABLE void set_avatar(const QString &config_string, bool show_full_body = true);
    void configure(const std::optional<AvatarConfiguration> &config);
    Q_INVOKABLE void refresh();

    QImage image() const { return _image; }
    QVariant image_value() const { return QVariant::fromValue(_image); }
    QRect crop_rect() const { return _crop; }
    bool cover() const { return _cover; }
    QString image_path() const { return _image_path; }
    int mask_radius() const { return _mask_radius; }

    // The crop in image pixels of a W x H image, from the catalog's canvas and face.
    static QRect crop_for(int region, double zoom, double offset_x, double offset_y, int image_w, int image_h);
    // Decoded images by path and size, shared by every widget; benchmarks switch it off.
    static QImage load_image(const QString &path, int size);
    static void set_image_cache_enabled(bool on);
    static void clear_image_cache();

signals:
    void config_changed();
    void region_changed();
    void shape_changed();
    void zoom_changed();
    void offset_changed();
    void fill_changed();
    void drawn();
    void mask_changed();

protected:
    void _ready() override;
    void geometryChange(const QRectF &new_geometry, const QRectF &old_geometry) override;

private:
    void redraw();
    void apply_mask();

    QString _config;
    int _region = FullBody;
    int _shape = Rectangle;
    double _zoom = 1.0;
    double _offset_x = 0.0;
    double _offset_y = 0.0;
    bool _fill = false;

    QPointer<QQuickItem> _mask;
    QImage _image;
    QRect _crop;
    bool _cover = false;
    QString _image_path;
    int _mask_radius = 0;
};
