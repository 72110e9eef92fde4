/*
 * Wraps TabHost in two controls that QML can use: a panel whose tab row is a child found by path,
 * and a strip that is its own row and lays the tabs out itself. When tabs are added or selected
 * from code, the wrappers compare the selected key before and after to decide on
 * selection_changed(). A press comes back through the host's callback, which emits
 * selection_changed() and then tab_changed().
 */
#include "shared/ui/tabbed_list_panel.h"

#include "shared/ui/tab_item.h"

TabbedListPanel::TabbedListPanel(QQuickItem *parent)
    : UiControl(parent), _host(this, [this](const QString &key) {
          emit selection_changed();
          emit tab_changed(key);
      })
{
    mark_scene_root();
}

QQuickItem *TabbedListPanel::row() const
{
    return UiParts::find_path(const_cast<TabbedListPanel *>(this), QStringLiteral("TabStrip/TabRow"));
}

QQuickItem *TabbedListPanel::list_content() const
{
    return UiParts::find_path(const_cast<TabbedListPanel *>(this), QStringLiteral("ScrollContainer/ListContent"));
}

void TabbedListPanel::set_tabs_rtl(bool v)
{
    // Read when a tab is added; tabs already in the row keep their order.
    _host.tabs_rtl = v;
    emit tabs_rtl_changed();
}

TabItem *TabbedListPanel::add_tab(const QString &display, const QString &key, const QUrl &icon)
{
    // The row is a child made after this constructor has run, so it is looked up here; without a
    // row the host warns and returns null.
    _host.set_row(row());
    const QString before = _host.selected_key;
    TabItem *t = _host.add_tab(display, key, icon);
    // Adding the first tab selects it, so the key can go from empty to the new one.
    if (_host.selected_key != before)
        emit selection_changed();
    return t;
}

void TabbedListPanel::select_tab(const QString &key)
{
    const QString before = _host.selected_key;
    _host.select_tab(key);
    if (_host.selected_key != before)
        emit selection_changed();
}

void TabbedListPanel::clear_tabs()
{
    _host.clear_tabs();
    emit selection_changed();
}

GameTabStrip::GameTabStrip(QQuickItem *parent)
    : UiControl(parent), _host(this, [this](const QString &key) {
          emit selection_changed();
          emit tab_changed(key);
      })
{
    mark_scene_root();
    _host.set_row(this);
}

void GameTabStrip::set_tabs_rtl(bool v)
{
    _host.tabs_rtl = v;
    emit tabs_rtl_changed();
}

void GameTabStrip::set_spacing(double s)
{
    _spacing = s;
    polish();
    emit layout_changed();
}

TabItem *GameTabStrip::add_tab(const QString &display, const QString &key, const QUrl &icon)
{
    const QString before = _host.selected_key;
    TabItem *t = _host.add_tab(display, key, icon);
    // A text or icon change may alter a tab's width, which moves the tabs after it.
    if (t)
        connect(t, &QQuickItem::implicitWidthChanged, this, [this] { polish(); });
    updatePolish(); // sized at once, so a positioner around the strip sees it
    polish();
    if (_host.selected_key != before)
        emit selection_changed();
    return t;
}

void GameTabStrip::select_tab(const QString &key)
{
    const QString before = _host.selected_key;
    _host.select_tab(key);
    if (_host.selected_key != before)
        emit selection_changed();
}

void GameTabStrip::clear_tabs()
{
    _host.clear_tabs();
    polish();
    emit selection_changed();
}

void GameTabStrip::itemChange(ItemChange change, const ItemChangeData &value)
{
    UiControl::itemChange(change, value);
    if (change == ItemChildAddedChange || change == ItemChildRemovedChange || change == ItemVisibleHasChanged)
        polish();
}

void GameTabStrip::updatePolish()
{
    // Left to right in child order, whatever the layout direction: tabs_rtl decides.
    double x = 0;
    double h = 0;
    for (QQuickItem *child : childItems()) {
        if (!child->isVisible())
            continue;
        // A child without an implicit width keeps the width it has.
        const double w = child->implicitWidth() > 0 ? child->implicitWidth() : child->width();
        child->setX(x);
        child->setWidth(w);
        child->setHeight(child->implicitHeight() > 0 ? child->implicitHeight() : child->height());
        x += w + _spacing;
        h = qMax(h, child->height());
    }
    // With spacing 8, visible tabs 100 and 60 wide stand at 0 and 108; x ends at 176 and the
    // implicit width is 168, without the trailing gap.
    setImplicitWidth(x > 0 ? x - _spacing : 0);
    setImplicitHeight(h);
}
