/*
 * Stores a tile's picture, label and count; each setter emits the shared tile_changed, even for an
 * equal value.
 */
#include "shared/ui/b_tile_button.h"

void BTileButton::set_icon(const QUrl &texture)
{
    _icon = texture;
    emit tile_changed();
}

void BTileButton::set_label(const QString &text_value)
{
    _label = text_value;
    emit tile_changed();
}

void BTileButton::set_badge_count(int count)
{
    _badge_count = count;
    emit tile_changed();
}
