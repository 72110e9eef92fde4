#pragma once

#include <QList>
#include <QObject>
#include <QPointer>
#include <QQuickItem>
#include <QUrl>
#include <functional>

class TabItem;

// The tab logic shared by TabbedListPanel and game_tab_strip: making tabs into a row,
// selection and the key of the selected tab.
class TabHost
{
public:
    // on_changed runs when the player presses a tab.
    TabHost(QQuickItem *owner, std::function<void(const QString &)> on_changed);

    void set_row(QQuickItem *row) { _row = row; }
    QQuickItem *row() const { return _row; }
    bool tabs_rtl = false;
    QString selected_key;

    TabItem *add_tab(const QString &display, const QString &key, const QUrl &icon);
    void select_tab(const QString &key);
    void clear_tabs();
    QList<TabItem *> tabs() const;

private:
    void on_tab_selected(TabItem *tab);
    QQuickItem *_owner;
    QPointer<QQuickItem> _row;
    QList<QPointer<TabItem>> _tabs;
    std::function<void(const QString &)> _on_changed;
};
