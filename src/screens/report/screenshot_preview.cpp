/*
 * Draws a picture centred in the item, scaled to fit; set_image() marks it stale and requests a
 * repaint.
 */
#include "screens/report/screenshot_preview.h"

#include "shared/ui/image_node.h"

ScreenshotPreview::ScreenshotPreview(QQuickItem *parent) : QQuickItem(parent)
{
    // Qt Quick calls updatePaintNode() only for items with this flag.
    setFlag(ItemHasContents, true);
}

void ScreenshotPreview::set_image(const QImage &image)
{
    _image = image;
    _stale = true;
    update();
}

QSGNode *ScreenshotPreview::updatePaintNode(QSGNode *old, UpdatePaintNodeData *)
{
    // Fitted inside the item, keeping the picture's shape.
    QRectF r = boundingRect();
    if (!_image.isNull() && r.width() > 0 && r.height() > 0) {
        // A 1920x1080 picture in a 400x400 item becomes 400x225, with 87.5 left free above and
        // below.
        const QSizeF s = QSizeF(_image.size()).scaled(r.size(), Qt::KeepAspectRatio);
        r = QRectF(r.center() - QPointF(s.width() / 2, s.height() / 2), s);
    }
    return update_image_node(this, old, r, _stale, _made, [this] { return _image; });
}
