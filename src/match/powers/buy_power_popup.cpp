/*
 * Builds a shop popup from a list of entry maps, reports one choice and removes itself. create()
 * makes it hidden, open() fills the grid with an item for each entry and shows it, and a press
 * goes through choose(), which emits power_chosen and closes. Affordability is judged from the gem
 * count when open() runs, so calling it again is what refreshes the items.
 */
#include "match/powers/buy_power_popup.h"

#include "match/gem_actions_config.h"
#include "match/powers/power_help_popup.h"
#include "match/powers/power_icon.h"
#include "shared/ui/ui_parts.h"
#include "shared/ui/ui_tree.h"

#include <QQmlComponent>
#include <QQmlContext>
#include <QQmlEngine>

BuyPowerItem::BuyPowerItem(QQuickItem *parent) : UiButton(parent)
{
    UiParts::mark_scene_root(this);
}

void BuyPowerItem::configure(const QVariantMap &entry, bool affordable)
{
    _power_type = entry.value(GemBuyEntry::TYPE, 0).toInt();
    _name = entry.value(GemBuyEntry::NAME).toString();
    const QImage icon = power_image_of(entry.value(GemBuyEntry::ICON));
    // A missing or unreadable tint gives an invalid colour, which is replaced by white.
    QColor tint = entry.value(GemBuyEntry::TINT).value<QColor>();
    if (!tint.isValid())
        tint = Qt::white;
    _icon = PowerHelpPopup::b_power_icon(icon);
    // Worked out from the source icon rather than _icon, because the path text that decides the
    // tint is read from the image passed in.
    _tint = PowerHelpPopup::b_power_tint(icon, tint);
    _price_text = GemActionsConfig::fa(BuyPowerPopup::entry_price(entry));
    _affordable = affordable;
    set_disabled(!affordable);
    setOpacity(affordable ? 1.0 : UNAFFORDABLE_ALPHA);
    emit configured();
}

BuyPowerPopup::BuyPowerPopup(QQuickItem *parent) : UiControl(parent)
{
    mark_scene_root();
}

BuyPowerPopup *BuyPowerPopup::create(QQuickItem *parent)
{
    QQmlEngine *engine = parent ? qmlEngine(parent) : nullptr;
    if (!engine)
        return nullptr;
    QQmlComponent component(engine, QUrl(POPUP_SCENE));
    // Creation is split in two so that the popup already has its parent when its bindings and
    // completion handlers run. A scene with another root type is deleted here.
    QObject *obj = component.beginCreate(engine->rootContext());
    auto *popup = qobject_cast<BuyPowerPopup *>(obj);
    if (!popup) {
        qWarning().noquote() << QStringLiteral("BuyPowerPopup: %1").arg(component.errorString());
        delete obj;
        return nullptr;
    }
    // The QML garbage collector must not take the popup; its QObject parent deletes it instead.
    QQmlEngine::setObjectOwnership(popup, QQmlEngine::CppOwnership);
    popup->setVisible(false);
    popup->setParent(parent);
    popup->setParentItem(parent);
    component.completeCreate();
    UiTree::fill_parent(popup, parent);
    return popup;
}

int BuyPowerPopup::entry_price(const QVariantMap &entry)
{
    const auto price = entry.constFind(GemBuyEntry::PRICE);
    // A price of 0 that is present stays 0; only an absent key falls back to the default.
    return price == entry.cend() ? GemActionsConfig::buy_default_price : price->toInt();
}

void BuyPowerPopup::_ready()
{
    // A second run would connect the buttons twice.
    if (_connected)
        return;
    _connected = true;
    for (const char *name : {"CloseArea", "CloseButton"}) {
        if (QObject *button = required_part(QString::fromLatin1(name)))
            UiParts::on_click(button, this, [this] { close(); });
    }
}

QList<BuyPowerItem *> BuyPowerPopup::items() const
{
    QList<BuyPowerItem *> out;
    // Items on their way out can still be children of the grid, so they are filtered out.
    if (QQuickItem *grid = part_item(QStringLiteral("PowerGrid")))
        for (QQuickItem *child : grid->childItems())
            if (auto *item = qobject_cast<BuyPowerItem *>(child); item && !UiTree::is_removing(item))
                out.append(item);
    return out;
}

void BuyPowerPopup::open(const QVariantList &entries)
{
    QQuickItem *grid = required_item(QStringLiteral("PowerGrid"));
    QQmlEngine *engine = qmlEngine(this);
    if (!grid || !engine)
        return;
    // childItems() returns a copy of the list, so removing items does not disturb the loop.
    for (QQuickItem *old : grid->childItems())
        UiTree::remove_item(old);
    const int gems = GemActionsConfig::my_gems();
    QQmlComponent component(engine, QUrl(ITEM_SCENE));
    for (const QVariant &e : entries) {
        const QVariantMap entry = e.toMap();
        QObject *obj = component.beginCreate(engine->rootContext());
        auto *item = qobject_cast<BuyPowerItem *>(obj);
        if (!item) {
            qWarning().noquote() << QStringLiteral("BuyPowerPopup: %1").arg(component.errorString());
            delete obj;
            continue;
        }
        QQmlEngine::setObjectOwnership(item, QQmlEngine::CppOwnership);
        item->setParent(grid);
        item->setParentItem(grid);
        component.completeCreate();
        // Exactly enough is enough: 50 gems afford a price of 50.
        item->configure(entry, gems >= entry_price(entry));
        // The handler belongs to the popup, not the item, so it holds a guarded pointer in case
        // the item has gone.
        QPointer<BuyPowerItem> guard(item);
        connect(item, &UiButton::pressed, this, [this, guard] {
            if (guard)
                choose(guard);
        });
    }
    setVisible(true);
}

void BuyPowerPopup::choose(BuyPowerItem *item)
{
    // Set once and not reset, so two quick presses, on the same item or on two, report a single
    // purchase.
    if (_chosen)
        return;
    _chosen = true;
    emit power_chosen(item->power_type());
    close();
}

void BuyPowerPopup::close()
{
    setVisible(false);
    // The back key, the backdrop and a choice can all end here; the check keeps a second call from
    // removing the popup again.
    if (!UiTree::is_removing(this))
        UiTree::remove_item(this);
}
