#pragma once

#include "shared/ui/ui_control.h"

#include <QColor>
#include <QImage>
#include <QList>
#include <QPointer>
#include <QVariantList>
#include <qcoro/qcorotask.h>

#include "match/powers/power_slot.h"

// Three power slots found by name ("Slot0" to "Slot2"), as the seat card's row and the
// local dock both hold them: finding, drawing, selecting and the gain roulette.
class PowerSlotRow : public UiControl
{
    Q_OBJECT
    QML_ANONYMOUS

public:
    static constexpr int SlotCount = 3;

    explicit PowerSlotRow(QQuickItem *parent = nullptr);

    // Slot i shows icons[i] tinted tints[i]; a missing icon is empty, a missing tint white.
    virtual void render(const QList<QImage> &icons, const QList<QColor> &tints);
    // From a scene: icons as images or packaged paths, tints as colours.
    Q_INVOKABLE void render(const QVariantList &icons, const QVariantList &tints);
    Q_INVOKABLE void set_slot_selected(int slot_index, bool selected);
    Q_INVOKABLE void clear_all_selected();
    QCoro::Task<> play_gain_async(int slot_index, QList<QImage> roulette_icons, QImage final_icon, QColor final_tint);
    // Null for an index outside 0..2.
    Q_INVOKABLE PowerSlot *get_slot(int slot_index) const;

signals:
    void slot_clicked(int slot_index);

protected:
    // A slot's click, passed on as slot_clicked unless the row holds it back.
    virtual void on_slot_clicked(int slot_index) { emit slot_clicked(slot_index); }
    void find_slots(bool warn = false);

    QList<QPointer<PowerSlot>> _slots;
};

// One list entry as an image (null when absent) or a tint (white when absent).
QImage power_icon_at(const QVariantList &icons, int i);
QColor power_tint_at(const QVariantList &tints, int i);
