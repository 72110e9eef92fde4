#include "shared/ui/b_level_badge.h"

void BLevelBadge::set_level(int v)
{
    _level = v;
    emit level_changed();
    // Before the badge is shown its label keeps what the scene shows.
    if (is_ready())
        set_text(QString::number(v));
}

void BLevelBadge::set_text(const QString &t)
{
    if (_text == t)
        return;
    _text = t;
    emit text_changed();
}
