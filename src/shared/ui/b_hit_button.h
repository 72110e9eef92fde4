#pragma once

#include "shared/ui/ui_button.h"

// A button whose touch area reaches beyond its rectangle by hit_grow (left, top, right,
// bottom).
class BHitButton : public UiButton
{
    Q_OBJECT
    QML_NAMED_ELEMENT(BHitButtonBase)
    Q_PROPERTY(QVariantList hit_grow READ hit_grow WRITE set_hit_grow NOTIFY hit_grow_changed)

public:
    explicit BHitButton(QQuickItem *parent = nullptr) : UiButton(parent) { mark_scene_root(); }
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
