/*
 * Shows one line of speech that grows in, waits, fades and then deletes itself through a single
 * tween. Calling pop again restarts that tween with the new text.
 */
#include "living/cave/b_hangout_bubble.h"

#include "shared/ui/tween.h"
#include "shared/ui/ui_tree.h"

BHangoutBubble::BHangoutBubble(QQuickItem *parent) : UiControl(parent)
{
    mark_scene_root();
    setTransformOrigin(TopLeft);
}

void BHangoutBubble::pop(const QString &text, double secs)
{
    if (_text != text) {
        _text = text;
        emit text_changed();
    }
    // An earlier tween left running would fade and drop the bubble under its new text.
    if (_tween)
        _tween->kill();
    setScale(0.2);
    setOpacity(1.0);
    QPointer<BHangoutBubble> self(this);
    _tween = Tween::create(this)
                 ->track_from(this, "scale", 0.2, 1.0, 0.22, QEasingCurve::OutBack)
                 ->pause(std::max(0.0, secs))
                 ->track(this, "opacity", 0.0, 0.25)
                 ->on_finished([self] {
                     if (self)
                         self->drop();
                 });
}

void BHangoutBubble::drop()
{
    // Removal is requested once, whether the tween or a caller asks first.
    if (_removing)
        return;
    _removing = true;
    if (_tween)
        _tween->kill();
    UiTree::remove_item(this);
}

QRectF BHangoutBubble::card_rect() const
{
    // Without a card the rectangle is empty, at the bubble's own position.
    QQuickItem *card = required_item(QStringLiteral("Card"));
    if (!card)
        return QRectF(position(), QSizeF());
    return QRectF(position() + card->position(), card->size());
}
