/*
 * Declares two tab controls with the same tab interface, both built on a TabHost member. The panel
 * also exposes the item that takes the list's content, while the strip adds a spacing and computes
 * its own size from its tabs.
 */
#pragma once

#include "shared/ui/tab_host.h"
#include "shared/ui/ui_control.h"

class TabItem;

// A row of tabs over a scrolling list that screens fill.
class TabbedListPanel : public UiControl
{
    Q_OBJECT
    QML_NAMED_ELEMENT(TabbedListPanelBase)
    Q_PROPERTY(bool tabs_rtl READ tabs_rtl WRITE set_tabs_rtl NOTIFY tabs_rtl_changed)
    Q_PROPERTY(QString selected_key READ selected_key NOTIFY selection_changed)
    Q_PROPERTY(QQuickItem *list_content READ list_content CONSTANT)

public:
    explicit TabbedListPanel(QQuickItem *parent = nullptr);

    bool tabs_rtl() const { return _host.tabs_rtl; }
    void set_tabs_rtl(bool v);
    QString selected_key() const { return _host.selected_key; }
    QQuickItem *list_content() const;

    Q_INVOKABLE TabItem *add_tab(const QString &display, const QString &key, const QUrl &icon = QUrl());
    Q_INVOKABLE void select_tab(const QString &key);
    Q_INVOKABLE void clear_tabs();
    QList<TabItem *> tabs() const { return _host.tabs(); }

signals:
    // Emitted when a tab is pressed, not when select_tab() or add_tab() changes the selection from
    // code.
    void tab_changed(const QString &key);
    void tabs_rtl_changed();
    // Covers changes from presses and from code; clear_tabs() emits it even if nothing was
    // selected.
    void selection_changed();

private:
    QQuickItem *row() const;
    // Keeps a plain pointer to this panel and a callback that captures it; as a member it is
    // destroyed with the panel.
    TabHost _host;
};

// game_tab_strip: a horizontal row that is itself the row of tabs.
class GameTabStrip : public UiControl
{
    Q_OBJECT
    QML_NAMED_ELEMENT(GameTabStripBase)
    Q_PROPERTY(bool tabs_rtl READ tabs_rtl WRITE set_tabs_rtl NOTIFY tabs_rtl_changed)
    Q_PROPERTY(QString selected_key READ selected_key NOTIFY selection_changed)
    Q_PROPERTY(double spacing READ spacing WRITE set_spacing NOTIFY layout_changed)

public:
    explicit GameTabStrip(QQuickItem *parent = nullptr);

    bool tabs_rtl() const { return _host.tabs_rtl; }
    void set_tabs_rtl(bool v);
    QString selected_key() const { return _host.selected_key; }
    double spacing() const { return _spacing; }
    void set_spacing(double s);

    Q_INVOKABLE TabItem *add_tab(const QString &display, const QString &key, const QUrl &icon = QUrl());
    Q_INVOKABLE void select_tab(const QString &key);
    Q_INVOKABLE void clear_tabs();
    QList<TabItem *> tabs() const { return _host.tabs(); }

signals:
    void tab_changed(const QString &key);
    void tabs_rtl_changed();
    void selection_changed();
    void layout_changed();

protected:
    void itemChange(ItemChange change, const ItemChangeData &value) override;
    // Qt calls this before rendering a frame once polish() has been requested, so several changes
    // in one frame share one layout pass.
    void updatePolish() override;

private:
    TabHost _host;
    // Gap between neighbouring visible tabs; none follows the last.
    double _spacing = 8;
};
