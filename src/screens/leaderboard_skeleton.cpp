/*
 * Fills a container with placeholder rows whose opacity swings between two levels, each row
 * starting a little later than the one above. populate clears the container first, so repeated
 * calls replace the rows.
 */
#include "screens/leaderboard_skeleton.h"

#include "shared/ui/box_panel.h"
#include "shared/ui/tween.h"
#include "shared/ui/ui_tree.h"

#include <QPointer>
#include <QQuickItem>

namespace {

void breathe(QQuickItem *row)
{
    Tween::create(row)
        ->track(row, "opacity", LeaderboardSkeleton::HIGH, LeaderboardSkeleton::HALF_SEC, QEasingCurve::InOutSine)
        ->then()
        ->track(row, "opacity", LeaderboardSkeleton::LOW, LeaderboardSkeleton::HALF_SEC, QEasingCurve::InOutSine)
        ->set_loops(0);
}

} // namespace

// Removes every child item, not just placeholders, so the container must hold nothing else worth
// keeping.
void LeaderboardSkeleton::clear(QQuickItem *container)
{
    if (!container)
        return;
    for (QQuickItem *child : container->childItems())
        UiTree::remove_item(child);
}

void LeaderboardSkeleton::populate(QQuickItem *container, int count, double row_height)
{
    if (!container)
        return;
    clear(container);
    for (int i = 0; i < count; ++i) {
        auto *row = new BoxPanel(container);
        row->setObjectName(QStringLiteral("Placeholder%1").arg(i));
        row->setParentItem(container);
        row->set_style_name(QStringLiteral("b_row"));
        row->setHeight(row_height);
        row->setImplicitHeight(row_height);
        row->setWidth(container->width());
        // With the row as context object, the connection ends when the row is destroyed.
        QObject::connect(container, &QQuickItem::widthChanged, row, [row, container] { row->setWidth(container->width()); });
        row->setAcceptedMouseButtons(Qt::NoButton);
        row->setAcceptTouchEvents(false);
        row->setOpacity(LOW);
        if (i == 0) {
            breathe(row);
            continue;
        }
        QPointer<BoxPanel> self(row);
        // Row 2 waits two stagger steps, staying at LOW until then. Row 0 needs no pause and
        // starts at once.
        Tween::create(row)->pause(STAGGER_SEC * i)->on_finished([self] {
            if (self)
                breathe(self);
        });
    }
}
