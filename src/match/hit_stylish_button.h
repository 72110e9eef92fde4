#pragma once

#include "shared/ui/stylish_button.h"

// The kit's stylish button whose touch area reaches beyond its rectangle by hit_grow
// (left, top, right, bottom; a negative side pulls that edge in).
class HitStylishButton : public StylishButton
{
    Q_OBJECT
    QML_NAMED_ELEMENT(HitStylishButtonBase)
    Q_PROPERTY(QVariantList hit_grow READ hit_grow WRITE set_hit_grow NOTIFY hit_grow_changed)

public:
    explicit HitStylishButton(QQuickItem *parent = nullptr) : StylishButton(parent) {}
    QVariantList hit_grow() const { return ui_margins_to(hit_margins()); }
    void set_hit_grow(const QVariant &v)
    {
        set_hit_margins(ui_margins_from(v));
        emit hit_grow_changed();
    }
    Q_INVOKABLE QRectF hit_rect() const { return grown_rect(); }

signals:
    void hit_grow_changed();
};
