/*
 * Stacks placeholder rows from top to bottom and reports their total height as its implicit
 * height. Changing the count or row height makes the rows again, while spacing, width and child
 * changes only ask for a new layout. The layout runs in the polish step, so several changes before
 * a frame cost one pass.
 */
#include "screens/placeholder_rows.h"

#include "screens/leaderboard_skeleton.h"
#include "shared/ui/ui_tree.h"

PlaceholderRows::PlaceholderRows(QQuickItem *parent) : QQuickItem(parent)
{
    setFlag(ItemHasContents, false);
    connect(this, &QQuickItem::widthChanged, this, &QQuickItem::polish);
}

void PlaceholderRows::set_rows(int n)
{
    n = std::max(0, n);
    if (n == _rows)
        return;
    _rows = n;
    emit layout_changed();
    rebuild();
}

void PlaceholderRows::set_row_height(double h)
{
    if (qFuzzyCompare(h, _row_height))
        return;
    _row_height = h;
    emit layout_changed();
    rebuild();
}

void PlaceholderRows::set_spacing(double s)
{
    if (qFuzzyCompare(s, _spacing))
        return;
    _spacing = s;
    emit layout_changed();
    polish();
}

void PlaceholderRows::componentComplete()
{
    QQuickItem::componentComplete();
    _complete = true;
    rebuild();
}

void PlaceholderRows::rebuild()
{
    // While the scene is still setting properties the setters only store their values;
    // componentComplete() then makes the rows once with the final ones.
    if (!_complete)
        return;
    LeaderboardSkeleton::populate(this, _rows, _row_height);
    polish();
}

void PlaceholderRows::itemChange(ItemChange change, const ItemChangeData &value)
{
    QQuickItem::itemChange(change, value);
    if (change == ItemChildAddedChange || change == ItemChildRemovedChange)
        polish();
}

void PlaceholderRows::updatePolish()
{
    double y = 0;
    int shown = 0;
    for (QQuickItem *row : childItems()) {
        // A row on its way out is still a child, but it must not take up space among the new ones.
        if (UiTree::is_removing(row))
            continue;
        row->setY(y);
        row->setWidth(width());
        y += row->height() + _spacing;
        ++shown;
    }
    // The loop adds spacing after each row, so the last one is taken off: 3 rows of 110 with
    // spacing 10 give 360 - 10 = 350. With no rows the height is 0, not minus the spacing.
    setImplicitHeight(shown ? y - _spacing : 0.0);
}
