#include "match/powers/local_power_dock.h"

#include "match/powers/power_inventory.h"
#include "match/powers/power_slot.h"
#include "shared/ui/tween.h"
#include "shared/ui/ui_parts.h"

LocalPowerDock::LocalPowerDock(QQuickItem *parent) : UiControl(parent)
{
    mark_scene_root();
    setTransformOrigin(QQuickItem::Center);
}

void LocalPowerDock::find_slots(bool warn)
{
    while (_slots.size() < PowerInventory::SlotCount)
        _slots.append(nullptr);
    for (int i = 0; i < PowerInventory::SlotCount; ++i) {
        if (_slots.at(i))
            continue;
        const QString name = QStringLiteral("Slot%1").arg(i);
        auto *slot = qobject_cast<PowerSlot *>(warn ? required_part(name) : part(name));
        if (!slot)
            continue;
        _slots[i] = slot;
        slot->set_SlotIndex(i);
        // Inactive slots are disabled and emit nothing.
        connect(slot, &PowerSlot::clicked, this, &LocalPowerDock::slot_clicked);
    }
}

void LocalPowerDock::_ready()
{
    find_slots(true);
    if (QQuickItem *buy = buy_button())
        UiParts::connect_click(buy, this, SIGNAL(buy_clicked()));
    update_visibility();
}

void LocalPowerDock::render(const QList<QImage> &icons, const QList<QColor> &tints)
{
    find_slots();
    for (int i = 0; i < PowerInventory::SlotCount; ++i) {
        PowerSlot *slot = get_slot(i);
        if (!slot)
            continue;
        const QColor tint = i < tints.size() && tints.at(i).isValid() ? tints.at(i) : QColor(Qt::white);
        slot->set_icon(i < icons.size() ? icons.at(i) : QImage(), tint);
    }
    _has_any = false;
    for (const QImage &icon : icons)
        _has_any = _has_any || !icon.isNull();
    update_visibility();
}

void LocalPowerDock::render(const QVariantList &icons, const QVariantList &tints)
{
    QList<QImage> images;
    QList<QColor> colours;
    for (int i = 0; i < icons.size(); ++i)
        images.append(power_icon_at(icons, i));
    for (int i = 0; i < tints.size(); ++i)
        colours.append(power_tint_at(tints, i));
    render(images, colours);
}

void LocalPowerDock::set_buy_visible(bool buy_visible)
{
    if (!buy_button())
        return;
    if (buy_visible != _buy_visible) {
        _buy_visible = buy_visible;
        emit buy_changed();
    }
    update_visibility();
}

void LocalPowerDock::set_buy_enabled(bool buy_enabled)
{
    if (!buy_button() || buy_enabled == _buy_enabled)
        return;
    _buy_enabled = buy_enabled;
    emit buy_changed();
}

void LocalPowerDock::update_visibility()
{
    setVisible(_has_any || (buy_button() && _buy_visible));
}

void LocalPowerDock::set_active(bool active)
{
    if (active == _active)
        return;
    _active = active;
    emit active_changed();
    if (active && window()) {
        if (_pop)
            _pop->kill();
        _pop = Tween::create(this)
                   ->track(this, "scale", POP_SCALE, POP_UP, QEasingCurve::OutBack)
                   ->then()
                   ->track(this, "scale", 1.0, POP_DOWN, QEasingCurve::OutBack);
    }
}

void LocalPowerDock::set_accent_color(const QColor &color)
{
    if (color == _accent_color)
        return;
    _accent_color = color;
    emit accent_changed();
}

void LocalPowerDock::set_slot_selected(int slot_index, bool selected)
{
    if (PowerSlot *slot = get_slot(slot_index))
        slot->set_selected(selected);
}

void LocalPowerDock::clear_all_selected()
{
    for (int i = 0; i < PowerInventory::SlotCount; ++i)
        set_slot_selected(i, false);
}

void LocalPowerDock::set_slot_passive(int slot_index, bool passive)
{
    if (PowerSlot *slot = get_slot(slot_index))
        slot->set_passive(passive);
}

void LocalPowerDock::set_slot_usable(int slot_index, bool usable)
{
    if (PowerSlot *slot = get_slot(slot_index))
        slot->set_usable(usable);
}

QCoro::Task<> LocalPowerDock::play_gain_async(int slot_index, QList<QImage> roulette_icons, QImage final_icon,
                                              QColor final_tint)
{
    QPointer<PowerSlot> slot = get_slot(slot_index);
    if (!slot)
        co_return;
    co_await slot->play_gain_animation_async(std::move(roulette_icons), std::move(final_icon), std::move(final_tint));
}

PowerSlot *LocalPowerDock::get_slot(int slot_index) const
{
    const_cast<LocalPowerDock *>(this)->find_slots();
    if (slot_index < 0 || slot_index >= _slots.size())
        return nullptr;
    return _slots.at(slot_index);
}
