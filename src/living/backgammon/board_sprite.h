#pragma once

#include "living/backgammon/sprite_motion.h"
#include "living/sprite_item.h"

#include <QColor>
#include <QPointer>
#include <QPointF>
#include <QString>

// What the backgammon board's checkers and dice share: drawn through the sprite batches,
// a soft shadow that lives beside the sprite in whatever layer holds it (so it falls under
// the neighbours too), one running movement, and a clock stepped every frame.
class BoardSprite : public SpriteItem
{
    Q_OBJECT

public:
    static inline const QColor SHADOW_COLOR = QColor::fromRgbF(0.1f, 0.05f, 0.02f);

    explicit BoardSprite(QQuickItem *parent = nullptr);
    ~BoardSprite() override;

    StageSprite *shadow_item() const { return _shadow; }
    bool moving() const { return _motion.running(); }
    // Seconds, starting at a random 0..10 so sprites made together do not pulse together.
    double clock = 0;

protected:
    // The shadow, made on first use, showing the glow dot `dot`.
    void make_shadow(const QString &dot);
    // The shadow at p (the holding layer's coordinates), scaled, at that alpha.
    void place_shadow(QPointF p, QPointF scale, double alpha, bool shown);
    virtual void on_frame(double dt) = 0;
    void itemChange(ItemChange change, const ItemChangeData &value) override;

    SpriteMotion _motion{this};
    QPointer<StageSprite> _shadow;

private:
    quint64 _tick_id = 0;
};
