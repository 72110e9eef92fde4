/*
 * Draws one picture, or a part of it, as a single coloured quad centred on the item's origin. The
 * setters store a value and ask for a repaint, and updatePaintNode then rebuilds the one batch
 * from scratch. The item's own width and height play no part in what is drawn.
 */
#include "living/cave/cave_sprite.h"

#include "living/cave/cave_gpu.h"

#include <QUrl>

CaveSprite::CaveSprite(QQuickItem *parent) : QQuickItem(parent)
{
    setFlag(ItemHasContents, true);
    // The quad is centred on (0, 0), so turning about the top left corner turns the picture about
    // its middle.
    setTransformOrigin(TopLeft);
}

void CaveSprite::set_source(const QString &s)
{
    if (s == _source)
        return;
    _source = s;
    emit changed();
    update();
}

void CaveSprite::set_size(QSizeF s)
{
    if (s == _size)
        return;
    _size = s;
    emit changed();
    update();
}

void CaveSprite::set_frame(const QRectF &f)
{
    if (f == _frame)
        return;
    _frame = f;
    emit changed();
    update();
}

void CaveSprite::set_color(const QColor &c)
{
    if (c == _color)
        return;
    _color = c;
    emit changed();
    update();
}

void CaveSprite::set_additive(bool on)
{
    if (on == _additive)
        return;
    _additive = on;
    emit changed();
    update();
}

// A size with either side zero or negative counts as empty, as does the default one. The picture
// then decides: 200 x 100 pixels with a frame 0.5 wide and 1 high gives 100 x 100.
QSizeF CaveSprite::drawn_size() const
{
    if (!_size.isEmpty())
        return _size;
    const QImage img = SnlGpu::picture(QUrl(_source));
    return QSizeF(img.width() * _frame.width(), img.height() * _frame.height());
}

QSGNode *CaveSprite::updatePaintNode(QSGNode *old, UpdatePaintNodeData *)
{
    auto *root = static_cast<SnlGpu::Root *>(old);
    if (!root)
        root = new SnlGpu::Root(1);
    QSGTexture *t = _source.isEmpty() ? nullptr : root->texture(window(), QUrl(_source));
    // With no texture or a fully transparent colour the list stays empty, and the batch is still
    // set, so it holds no quad from an earlier paint.
    SnlGpu::Vertices v;
    if (t && _color.alphaF() > 0.0)
        CaveGpu::quad(v, QPointF(0, 0), drawn_size(), 0, _frame, _color);
    root->set_batch(0, t, v, _additive ? SnlFxMaterial::Additive : SnlFxMaterial::Mix);
    return root;
}
