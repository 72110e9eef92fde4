/*
 * Binds three child slots by name and passes icons, tints, selection and the gain animation on to
 * them. Binding is lazy: get_slot() runs find_slots() first, so each access retries the slots that
 * are still unbound. The QVariantList render() converts its lists and hands them to the typed one,
 * which does the drawing.
 */
#include "match/powers/power_slot_row.h"

#include "match/powers/power_icon.h"

QImage power_icon_at(const QVariantList &icons, int i)
{
    return i < icons.size() ? power_image_of(icons.at(i)) : QImage();
}

QColor power_tint_at(const QVariantList &tints, int i)
{
    if (i >= tints.size())
        return Qt::white;
    // An entry that does not convert to a colour gives an invalid QColor, which then becomes white
    // too.
    const QColor c = tints.at(i).value<QColor>();
    return c.isValid() ? c : QColor(Qt::white);
}

PowerSlotRow::PowerSlotRow(QQuickItem *parent) : UiControl(parent)
{
    mark_scene_root();
}

void PowerSlotRow::find_slots(bool warn)
{
    // Padding with nulls first lets the loop below read and assign by index, even when only Slot2
    // is found.
    while (_slots.size() < SlotCount)
        _slots.append(nullptr);
    for (int i = 0; i < SlotCount; ++i) {
        // Skipping a bound slot keeps its click connected only once. The QPointer turns null when
        // the slot is destroyed, so a replacement of the same name is bound on a later call.
        if (_slots.at(i))
            continue;
        const QString name = QStringLiteral("Slot%1").arg(i);
        auto *slot = qobject_cast<PowerSlot *>(warn ? required_part(name) : part(name));
        if (!slot)
            continue;
        _slots[i] = slot;
        slot->set_SlotIndex(i);
        connect(slot, &PowerSlot::clicked, this, [this](int index) { on_slot_clicked(index); });
    }
}

void PowerSlotRow::render(const QList<QImage> &icons, const QList<QColor> &tints)
{
    find_slots();
    for (int i = 0; i < SlotCount; ++i) {
        PowerSlot *slot = get_slot(i);
        if (!slot)
            continue;
        // With two icons and one tint, slot 1 shows icons[1] in white and slot 2 an empty image in
        // white.
        const QColor tint = i < tints.size() && tints.at(i).isValid() ? tints.at(i) : QColor(Qt::white);
        slot->set_icon(i < icons.size() ? icons.at(i) : QImage(), tint);
    }
}

void PowerSlotRow::render(const QVariantList &icons, const QVariantList &tints)
{
    QList<QImage> images;
    QList<QColor> colours;
    for (int i = 0; i < icons.size(); ++i)
        images.append(power_icon_at(icons, i));
    for (int i = 0; i < tints.size(); ++i)
        colours.append(power_tint_at(tints, i));
    // This call is virtual, so a subclass that overrides the typed render() also receives what a
    // scene passes in.
    render(images, colours);
}

void PowerSlotRow::set_slot_selected(int slot_index, bool selected)
{
    if (PowerSlot *slot = get_slot(slot_index))
        slot->set_selected(selected);
}

void PowerSlotRow::clear_all_selected()
{
    for (int i = 0; i < SlotCount; ++i)
        set_slot_selected(i, false);
}

QCoro::Task<> PowerSlotRow::play_gain_async(int slot_index, QList<QImage> roulette_icons, QImage final_icon,
                                            QColor final_tint)
{
    QPointer<PowerSlot> slot = get_slot(slot_index);
    if (!slot)
        co_return;
    co_await slot->play_gain_animation_async(std::move(roulette_icons), std::move(final_icon), std::move(final_tint));
}

PowerSlot *PowerSlotRow::get_slot(int slot_index) const
{
    // The getter is const for its callers, yet it may fill _slots and connect signals.
    const_cast<PowerSlotRow *>(this)->find_slots();
    if (slot_index < 0 || slot_index >= _slots.size())
        return nullptr;
    return _slots.at(slot_index);
}
