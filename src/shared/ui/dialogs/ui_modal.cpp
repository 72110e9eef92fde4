/*
 * Drives a modal from its appearance to its removal. _ready() sizes the panel, connects the scrim
 * and title bar to close(), shows the title and takes the focus; Escape also ends in close().
 * close() plays the exit motion, and only its callback emits closed and removes the item.
 */
#include "shared/ui/dialogs/ui_modal.h"

#include "shared/ui/design.h"
#include "shared/ui/dialogs/ui_scrim.h"
#include "shared/ui/screen_title_bar.h"
#include "shared/ui/ui_parts.h"
#include "shared/ui/ui_tree.h"
#include "shared/ui/ui_motion.h"

#include <QKeyEvent>
#include <algorithm>

UIModal::UIModal(QQuickItem *parent) : UiControl(parent)
{
    // As a focus scope the modal can take active focus in _ready(), which is what brings Escape to
    // keyPressEvent().
    setFlag(ItemIsFocusScope, true);
}

QQuickItem *UIModal::part(const char *name) const
{
    return UiParts::require(const_cast<UIModal *>(this), QString::fromLatin1(name));
}

void UIModal::_ready()
{
    QQuickItem *panel = part("Panel");
    // The wider value wins: with the default minimum of 700, an implicit width of 500 gives 700
    // and one of 820 gives 820.
    if (panel)
        panel->setWidth(std::max(_min_width, panel->implicitWidth()));
    if (auto *scrim = qobject_cast<UIScrim *>(part("Scrim")))
        connect(scrim, &UIScrim::dismissed, this, &UIModal::close);
    if (auto *bar = qobject_cast<ScreenTitleBar *>(part("TitleBar")))
        connect(bar, &ScreenTitleBar::close_requested, this, &UIModal::close);
    show_title();
    UIMotion::pop_in(panel);
    forceActiveFocus();
}

void UIModal::show_title()
{
    if (auto *bar = qobject_cast<ScreenTitleBar *>(part("TitleBar")))
        bar->set_title(_title);
}

void UIModal::set_title(const QString &title)
{
    if (title == _title)
        return;
    _title = title;
    // An earlier title is only stored; _ready() shows it.
    if (is_ready())
        show_title();
    emit title_changed();
}

void UIModal::set_min_width(double w)
{
    if (qFuzzyCompare(w, _min_width))
        return;
    _min_width = w;
    emit min_width_changed();
}

void UIModal::set_variant(const QString &variant)
{
    if (variant == _variant)
        return;
    _variant = variant;
    // At set-up the panel keeps the box its scene gives it.
    if (is_ready())
        _panel_box = variant == QLatin1String("frame") ? QStringLiteral("b_panel_frame") : QStringLiteral("b_panel_card");
    emit variant_changed();
}

void UIModal::close()
{
    if (_closing)
        return;
    // Never reset, so repeated taps or Escape during the exit motion start no second one.
    _closing = true;
    // The modal may be destroyed while the motion runs; the QPointer then reads null and the
    // callback does nothing.
    QPointer<UIModal> self(this);
    UIMotion::pop_out(part("Panel"), [self] {
        if (!self)
            return;
        emit self->closed();
        UiTree::remove_item(self);
    });
}

void UIModal::add_content(QQuickItem *control)
{
    if (QQuickItem *box = content(); box && control) {
        // setParent() gives the box ownership, setParentItem() places the control in it visually;
        // both are needed.
        control->setParent(box);
        control->setParentItem(box);
    }
}

void UIModal::add_button(QQuickItem *button)
{
    if (QQuickItem *row = button_row(); row && button) {
        button->setParent(row);
        button->setParentItem(row);
    }
}

void UIModal::keyPressEvent(QKeyEvent *event)
{
    if (event->key() == Qt::Key_Escape) {
        event->accept();
        close();
        return;
    }
    QQuickItem::keyPressEvent(event);
}
