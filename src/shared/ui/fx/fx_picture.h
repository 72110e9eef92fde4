#pragma once

#include <QColor>
#include <QImage>
#include <QQuickItem>
#include <QUrl>
#include <QtQml/qqmlregistration.h>

// A picture stretched over the item, multiplied by a tint. It takes a packaged file
// (`source`) or an image handed over from C++ (`image`, e.g. a grab of the window).
// `scale_x` and `scale_y` are for the scene's Scale transform about the centre.
//
// Drawn by the scene graph from one texture, made when the picture or the tint changes;
// a pulse that changes only opacity and scale never touches it. Files are read once and
// shared, and so are their tinted copies, however many effects show them.
class FxPicture : public QQuickItem
{
    Q_OBJECT
    QML_ELEMENT
    Q_PROPERTY(QUrl source READ source WRITE set_source NOTIFY source_changed)
    Q_PROPERTY(QImage image READ image WRITE set_image NOTIFY image_changed)
    Q_PROPERTY(QSize image_size READ image_size NOTIFY image_changed)
    Q_PROPERTY(QColor tint READ tint WRITE set_tint NOTIFY tint_changed)
    Q_PROPERTY(double scale_x READ scale_x WRITE set_scale_x NOTIFY scale_xy_changed)
    Q_PROPERTY(double scale_y READ scale_y WRITE set_scale_y NOTIFY scale_xy_changed)

public:
    explicit FxPicture(QQuickItem *parent = nullptr);

    QUrl source() const { return _source; }
    void set_source(const QUrl &url);
    QImage image() const { return _image; }
    void set_image(const QImage &image);
    QSize image_size() const { return _image.size(); }
    QColor tint() const { return _tint; }
    void set_tint(const QColor &tint);
    double scale_x() const { return _scale_x; }
    void set_scale_x(double v);
    double scale_y() const { return _scale_y; }
    void set_scale_y(double v);
    void set_scale_xy(double x, double y);

    // The picture as drawn: the image with the tint multiplied in.
    QImage tinted() const { return _tinted; }
    // Textures made so far for this item (one per change of picture or tint).
    int textures_made() const { return _textures_made; }

signals:
    void source_changed();
    void image_changed();
    void tint_changed();
    void scale_xy_changed();

protected:
    void itemChange(ItemChange change, const ItemChangeData &data) override;
    QSGNode *updatePaintNode(QSGNode *old, UpdatePaintNodeData *) override;

private:
    void rebuild();

    QUrl _source;
    QImage _image;
    QImage _tinted;
    QColor _tint = Qt::white;
    double _scale_x = 1.0;
    double _scale_y = 1.0;
    bool _texture_stale = true;
    int _textures_made = 0;
};
