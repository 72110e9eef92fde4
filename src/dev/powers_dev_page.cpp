/*
 * Puts sample states on the power widgets found in the scene by name, and opens the power popups
 * for inspection. Slots and docks are filled once in _ready(); the other methods wait to be called
 * from the page. A named part that is missing or of another type is skipped, so the scene may hold
 * a subset. Popups are created in the item that overlay() returns.
 */
#include "dev/powers_dev_page.h"

#include "match/gem_actions_config.h"
#include "match/ludo_power_catalog.h"
#include "match/powers/buy_power_popup.h"
#include "match/powers/local_power_dock.h"
#include "match/powers/power_fx.h"
#include "match/powers/power_help_popup.h"
#include "match/powers/power_pickup_picker.h"
#include "match/powers/power_slot.h"
#include "match/snl_power_catalog.h"

PowersDevPage::PowersDevPage(QQuickItem *parent) : UiControl(parent)
{
    mark_scene_root();
}

void PowersDevPage::_ready()
{
    show_slots();
    show_docks();
}

QQuickItem *PowersDevPage::overlay() const
{
    QQuickItem *o = part_item(QStringLiteral("Overlay"));
    // A scene without an "Overlay" item gets its popups on the page itself. The cast is needed
    // because this const method hands out a mutable item.
    return o ? o : const_cast<PowersDevPage *>(this);
}

void PowersDevPage::show_slots()
{
    const auto slot = [this](const QString &name) { return qobject_cast<PowerSlot *>(part(name)); };
    // Each look is set on two slots, one with the plain name and one with "Square" appended:
    // "SlotFilled" and "SlotFilledSquare".
    for (const QString &suffix : {QString(), QStringLiteral("Square")}) {
        if (PowerSlot *s = slot(QStringLiteral("SlotFilled") + suffix))
            s->set_icon(LudoPowerCatalog::icon_for(1), Qt::white);
        if (PowerSlot *s = slot(QStringLiteral("SlotSelected") + suffix)) {
            s->set_icon(LudoPowerCatalog::icon_for(2), Qt::white);
            s->set_selected(true);
        }
        if (PowerSlot *s = slot(QStringLiteral("SlotAuto") + suffix)) {
            s->set_icon(LudoPowerCatalog::icon_for(3), Qt::white);
            s->set_passive(true);
        }
        if (PowerSlot *s = slot(QStringLiteral("SlotUsable") + suffix)) {
            s->set_icon(LudoPowerCatalog::icon_for(5), Qt::white);
            s->set_usable(true);
        }
        if (PowerSlot *s = slot(QStringLiteral("SlotTarget") + suffix)) {
            s->set_icon(LudoPowerCatalog::icon_for(4), Qt::white);
            s->set_targetable(true);
        }
    }
}

void PowersDevPage::start_roulette()
{
    for (const char *name : {"SlotRoulette", "SlotRouletteSquare"})
        if (auto *s = qobject_cast<PowerSlot *>(part(QString::fromLatin1(name))))
            s->play_gain_animation_async(LudoPowerCatalog::all_icons(), LudoPowerCatalog::icon_for(8), Qt::white);
}

void PowersDevPage::show_docks()
{
    // One image per dock position. The last is a null image, so the sample also covers a position
    // without an icon.
    const QList<QImage> icons = {LudoPowerCatalog::icon_for(6), LudoPowerCatalog::icon_for(3), QImage()};
    for (const char *name : {"DockActive", "DockIdle"}) {
        auto *dock = qobject_cast<LocalPowerDock *>(part(QString::fromLatin1(name)));
        if (!dock)
            continue;
        dock->render(icons, {});
        // Position 1 holds icon 3, the same icon that the passive "SlotAuto" sample shows.
        dock->set_slot_passive(1, true);
        dock->set_buy_visible(true);
        dock->set_active(QLatin1String(name) == QLatin1String("DockActive"));
        // Asked after set_active(), so the dock's own answer decides whether position 0 is marked
        // usable.
        if (dock->IsActive())
            dock->set_slot_usable(0, true);
    }
}

BuyPowerPopup *PowersDevPage::open_buy()
{
    BuyPowerPopup *popup = BuyPowerPopup::create(overlay());
    // Without a popup there is nothing to fill, and the caller gets null.
    if (!popup)
        return nullptr;
    // A local list: the prices changed below don't reach the configuration.
    QVariantList entries = GemActionsConfig::ludo_entries();
    // Every third entry becomes free: indexes 0, 3, 6 and so on. The rest keep their configured
    // price.
    for (int i = 0; i < entries.size(); i += 3) {
        QVariantMap e = entries.at(i).toMap();
        e.insert(GemBuyEntry::PRICE, 0);
        // toMap() returned a copy, so the edited map has to be stored back for the price to count.
        entries[i] = e;
    }
    popup->open(entries);
    return popup;
}

PowerHelpPopup *PowersDevPage::open_help(int game)
{
    // Any number other than 1 opens the ludo help.
    return PowerHelpPopup::open(overlay(), game == 1 ? &SnlPowerCatalog::help_catalog() : &LudoPowerCatalog::help_catalog());
}

PowerPickupPicker *PowersDevPage::open_picker()
{
    return PowerPickupPicker::create(overlay());
}

void PowersDevPage::play_fx()
{
    // The bursts are looked up as "Fx0" to "Fx7" and started in one pass, without waiting for one
    // another.
    for (int v = 0; v < 8; ++v)
        if (auto *fx = qobject_cast<PowerFx *>(part(QStringLiteral("Fx%1").arg(v))))
            fx->play();
}

void PowersDevPage::start_trail()
{
    if (auto *trail = qobject_cast<TrailFx *>(part(QStringLiteral("Trail"))))
        trail->StartTrail();
}
