/*
 * The setters store their value at once but refresh visibility and text only when the badge is
 * ready; _ready() applies what was set before.
 */
#include "shared/ui/red_badge.h"

RedBadge::RedBadge(QQuickItem *parent) : UiControl(parent)
{
    mark_scene_root();
    setAcceptedMouseButtons(Qt::NoButton); // a badge never takes a touch from what it sits on
}

void RedBadge::set_MaxDisplay(int m)
{
    _max_display = m;
    emit count_changed();
    if (is_ready())
        update_badge();
}

void RedBadge::set_count(int count)
{
    _count = count;
    emit count_changed();
    if (is_ready())
        update_badge();
}

QString RedBadge::text_for(int count, int max_display)
{
    // With a maximum of 99, 99 stays "99" and 100 becomes "99+".
    if (count > max_display)
        return QStringLiteral("%1+").arg(max_display);
    return QString::number(count);
}

void RedBadge::update_badge()
{
    setVisible(_count > 0);
    const QString t = text_for(_count, _max_display);
    // Going from 100 to 150 keeps "99+", so no signal is sent.
    if (t != _text) {
        _text = t;
        emit text_changed();
    }
}
