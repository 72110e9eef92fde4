#include "shared/ui/b_tile_button.h"

#include "shared/ui/red_badge.h"

void BTileButton::set_icon(const QUrl &texture)
{
    if (QObject *o = part(QStringLiteral("Icon")))
        o->setProperty("source", texture);
}

void BTileButton::set_label(const QString &text_value)
{
    if (QObject *o = part(QStringLiteral("Label")))
        o->setProperty("text", text_value);
}

void BTileButton::set_badge_count(int count)
{
    if (auto *badge = qobject_cast<RedBadge *>(part(QStringLiteral("Badge"))))
        badge->set_count(count);
}
