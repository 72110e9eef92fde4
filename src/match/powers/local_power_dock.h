#pragma once

#include "shared/ui/ui_control.h"

#include <QColor>
#include <QImage>
#include <QList>
#include <QPointer>
#include <QVariantList>
#include <qcoro/qcorotask.h>

#include "match/powers/power_slot.h"
class Tween;

// The local player's power dock beside their seat card: three power slots ("Slot0" to
// "Slot2") and an optional gem buy button ("BuyButton"). Its slots are clickable only
// while it is active (the local player's turn). It shows itself exactly when some slot
// holds an icon or the buy button is there and visible.
class LocalPowerDock : public UiControl
{
    Q_OBJECT
    QML_NAMED_ELEMENT(LocalPowerDockBase)
    Q_PROPERTY(bool active READ IsActive NOTIFY active_changed)
    Q_PROPERTY(QColor panel_tint READ panel_tint NOTIFY active_changed)
    Q_PROPERTY(QColor accent_color READ accent_color NOTIFY accent_changed)
    Q_PROPERTY(bool buy_visible READ buy_visible NOTIFY buy_changed)
    Q_PROPERTY(bool buy_enabled READ buy_enabled NOTIFY buy_changed)

public:
    static inline const QColor IDLE_TINT = QColor::fromRgbF(0.72f, 0.74f, 0.8f, 0.85f);
    static inline const QColor DEFAULT_ACCENT = QColor::fromRgbF(0.98f, 0.66f, 0.24f, 1.0f);
    static constexpr double POP_SCALE = 1.06;
    static constexpr double POP_UP = 0.1;
    static constexpr double POP_DOWN = 0.12;

    explicit LocalPowerDock(QQuickItem *parent = nullptr);

    Q_INVOKABLE bool IsActive() const { return _active; }
    QColor panel_tint() const { return _active ? QColor(Qt::white) : IDLE_TINT; }
    QColor accent_color() const { return _accent_color; }
    bool buy_visible() const { return _buy_visible; }
    bool buy_enabled() const { return _buy_enabled; }
    bool has_any() const { return _has_any; }

    void render(const QList<QImage> &icons, const QList<QColor> &tints);
    Q_INVOKABLE void render(const QVariantList &icons, const QVariantList &tints);
    Q_INVOKABLE void set_buy_visible(bool buy_visible);
    Q_INVOKABLE void set_buy_enabled(bool buy_enabled);
    Q_INVOKABLE void set_active(bool active);
    Q_INVOKABLE void set_accent_color(const QColor &color);
    Q_INVOKABLE void set_slot_selected(int slot_index, bool selected);
    Q_INVOKABLE void clear_all_selected();
    Q_INVOKABLE void set_slot_passive(int slot_index, bool passive);
    Q_INVOKABLE void set_slot_usable(int slot_index, bool usable);
    QCoro::Task<> play_gain_async(int slot_index, QList<QImage> roulette_icons, QImage final_icon, QColor final_tint);
    // Null for an index outside 0..2.
    Q_INVOKABLE PowerSlot *get_slot(int slot_index) const;

signals:
    void slot_clicked(int slot_index);
    void buy_clicked();
    void active_changed();
    void accent_changed();
    void buy_changed();

protected:
    void _ready() override;
    void update_visibility();
    QQuickItem *buy_button() const { return part_item(QStringLiteral("BuyButton")); }

    bool _active = false;
    QColor _accent_color = DEFAULT_ACCENT;
    bool _has_any = false;
    bool _buy_visible = false;
    bool _buy_enabled = true;
    QList<QPointer<PowerSlot>> _slots;
    QPointer<Tween> _pop;

private:
    void find_slots(bool warn = false);
};
