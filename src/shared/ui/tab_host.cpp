#include "shared/ui/tab_host.h"

#include "shared/ui/tab_item.h"

#include <QDebug>
#include <QQmlComponent>
#include <QQmlEngine>

TabHost::TabHost(QQuickItem *owner, std::function<void(const QString &)> on_changed)
    : _owner(owner), _on_changed(std::move(on_changed))
{
}

QList<TabItem *> TabHost::tabs() const
{
    QList<TabItem *> out;
    for (const auto &t : _tabs)
        if (t)
            out.append(t);
    return out;
}

TabItem *TabHost::add_tab(const QString &display, const QString &key, const QUrl &icon)
{
    QQmlEngine *engine = qmlEngine(_owner);
    if (!engine || !_row) {
        qWarning().noquote() << QStringLiteral("TabHost: no engine or tab row for %1").arg(key);
        return nullptr;
    }
    QQmlComponent c(engine, TabItem::SCENE);
    auto *tab = qobject_cast<TabItem *>(c.beginCreate(engine->rootContext()));
    if (!tab) {
        qWarning().noquote() << QStringLiteral("TabHost: %1").arg(c.errorString());
        return nullptr;
    }
    tab->setParentItem(_row);
    tab->setParent(_row);
    // Right to left: each new tab goes to the front, so the first added stands last in a
    // left-to-right row, at its right end, where a right-to-left reader starts.
    if (tabs_rtl) {
        const QList<QQuickItem *> kids = _row->childItems();
        if (!kids.isEmpty() && kids.first() != tab)
            tab->stackBefore(kids.first());
    }
    c.completeCreate();
    tab->configure(display, key, icon);
    QObject::connect(tab, &TabItem::tab_selected, _owner, [this](TabItem *t) { on_tab_selected(t); });
    const bool first = tabs().isEmpty();
    _tabs.append(tab);
    if (first) {
        tab->select();
        selected_key = key;
    } else {
        tab->deselect();
    }
    return tab;
}

void TabHost::select_tab(const QString &key)
{
    bool any = false;
    for (TabItem *t : tabs()) {
        if (t->tab_key() == key) {
            t->select();
            any = true;
        } else {
            t->deselect();
        }
    }
    if (any)
        selected_key = key;
}

void TabHost::on_tab_selected(TabItem *tab)
{
    for (TabItem *t : tabs())
        if (t != tab)
            t->deselect();
    selected_key = tab->tab_key();
    if (_on_changed)
        _on_changed(selected_key);
}

void TabHost::clear_tabs()
{
    for (TabItem *t : tabs()) {
        QObject::disconnect(t, &TabItem::tab_selected, _owner, nullptr);
        // Out of the row at once, so the next tab is laid out alone; freed after the frame.
        t->setParentItem(nullptr);
        t->deleteLater();
    }
    _tabs.clear();
    selected_key.clear();
}
