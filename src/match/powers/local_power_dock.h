#pragma once

#include "match/powers/power_slot_row.h"

#include <QPointer>
class Tween;

// The local player's power dock beside their seat card: three power slots ("Slot0" to
// "Slot2") and an optional gem buy button ("BuyButton"). Its slots are clickable only
// while it is active (the local player's turn). It shows itself exactly when some slot
// holds an icon or the buy button is there and visible.
class LocalPowerDock : public PowerSlotRow
{
    Q_OBJECT
    QML_NAMED_ELEMENT(LocalPowerDockBase)
    Q_PROPERTY(bool active READ IsActive NOTIFY active_changed)
    Q_PROPERTY(QColor panel_tint READ panel_tint NOTIFY active_changed)
    Q_PROPERTY(QColor accent_color READ accent_color NOTIFY accent_changed)
    Q_PROPERTY(bool buy_visible READ buy_visible NOTIFY buy_changed)
    Q_PROPERTY(bool buy_enabled READ buy_enabled NOTIFY buy_changed)
    // The tint of the card that owns the dock when it stands elsewhere (white = none).
    Q_PROPERTY(QColor card_tint READ card_tint WRITE set_card_tint NOTIFY active_changed)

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
    QColor card_tint() const { return _card_tint; }
    void set_card_tint(const QColor &c)
    {
        if (c == _card_tint)
            return;
        _card_tint = c;
        emit active_changed();
    }

    using PowerSlotRow::render;
    void render(const QList<QImage> &icons, const QList<QColor> &tints) override;
    Q_INVOKABLE void set_buy_visible(bool buy_visible);
    Q_INVOKABLE void set_buy_enabled(bool buy_enabled);
    Q_INVOKABLE void set_active(bool active);
    Q_INVOKABLE void set_accent_color(const QColor &color);
    Q_INVOKABLE void set_slot_passive(int slot_index, bool passive);
    Q_INVOKABLE void set_slot_usable(int slot_index, bool usable);

signals:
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
    QColor _card_tint = Qt::white;
    QPointer<Tween> _pop;
};
