/*
 * Ties a sprite to the frame ticker and keeps its shadow item in step with the sprite's layer and
 * visibility.
 */
#include "living/backgammon/board_sprite.h"

#include "core/frame_ticker.h"

#include <QRandomGenerator>

#include <algorithm>

BoardSprite::BoardSprite(QQuickItem *parent) : SpriteItem(parent)
{
    clock = QRandomGenerator::global()->bounded(10.0);
    _tick_id = FrameTicker::Instance()->add(this, [this](double dt) { on_frame(dt); });
}

BoardSprite::~BoardSprite()
{
    if (_tick_id)
        FrameTicker::Instance()->remove(_tick_id);
}

void BoardSprite::make_shadow(const QString &dot)
{
    if (!_shadow) {
        _shadow = new StageSprite;
        // Owned by the sprite as a QObject but placed in the sprite's parent item, so it is
        // deleted with the sprite yet drawn as its sibling.
        _shadow->setParent(this);
        _shadow->setParentItem(parentItem());
        _shadow->setZ(-1);
    }
    _shadow->set_source(dot);
}

void BoardSprite::place_shadow(QPointF p, QPointF scale, double alpha, bool shown)
{
    if (!_shadow)
        return;
    // A sibling does not inherit the sprite's visibility, so it is combined in here.
    _shadow->setVisible(shown && isVisible());
    _shadow->setPosition(p);
    _shadow->set_stretch(scale);
    QColor c = SHADOW_COLOR;
    c.setAlphaF(float(std::clamp(alpha, 0.0, 1.0)));
    _shadow->set_color(c);
}

void BoardSprite::itemChange(ItemChange change, const ItemChangeData &value)
{
    if (change == ItemParentHasChanged && _shadow)
        _shadow->setParentItem(value.item);
    SpriteItem::itemChange(change, value);
}
