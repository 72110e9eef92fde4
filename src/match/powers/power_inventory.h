#pragma once

#include "shared/ui/ui_control.h"

#include <QColor>
#include <QImage>
#include <QList>
#include <QPointer>
#include <QVariantList>
#include <qcoro/qcorotask.h>

#include "match/powers/power_slot.h"

// The three power slots of a seat card, in the server's inventory order ("Slot0" to
// "Slot2"). Clickable only while made interactive: the slots are disabled otherwise.
class PowerInventory : public UiControl
{
    Q_OBJECT
    QML_NAMED_ELEMENT(PowerInventoryBase)
    Q_PROPERTY(bool interactive READ interactive WRITE set_interactive NOTIFY interactive_changed)

public:
    static constexpr int SlotCount = 3;

    explicit PowerInventory(QQuickItem *parent = nullptr);

    bool interactive() const { return _interactive; }

    // Slot i shows icons[i] tinted tints[i]; a missing icon is empty, a missing tint white.
    void render(const QList<QImage> &icons, const QList<QColor> &tints);
    // From a scene: icons as images or packaged paths, tints as colours.
    Q_INVOKABLE void render(const QVariantList &icons, const QVariantList &tints);
    Q_INVOKABLE void set_interactive(bool interactive);
    Q_INVOKABLE void set_slot_selected(int slot_index, bool selected);
    Q_INVOKABLE void set_slot_targetable(int slot_index, bool on);
    Q_INVOKABLE void clear_all_selected();
    Q_INVOKABLE void clear_all_targetable();
    QCoro::Task<> play_gain_async(int slot_index, QList<QImage> roulette_icons, QImage final_icon, QColor final_tint);
    // Null for an index outside 0..2.
    Q_INVOKABLE PowerSlot *get_slot(int slot_index) const;

signals:
    void slot_clicked(int slot_index);
    void interactive_changed();

protected:
    void _ready() override;

    bool _interactive = false;
    QList<QPointer<PowerSlot>> _slots;

private:
    void find_slots(bool warn = false);
};

// Shared by the row and the dock: one list entry as an image (null when absent) or a
// tint (white when absent).
QImage power_icon_at(const QVariantList &icons, int i);
QColor power_tint_at(const QVariantList &tints, int i);
