/*
 * Declares a toggle button whose text, icon and colours are computed when read, from an amount and
 * three flags. Both setters emit chip_changed, which notifies for every property here, so bindings
 * refresh together.
 */
#pragma once

#include "shared/ui/ui_button.h"

#include <QColor>

// A button showing one stake amount: picked, open or locked.
class StakeChip : public UiButton
{
    Q_OBJECT
    QML_NAMED_ELEMENT(StakeChipBase)
    Q_PROPERTY(qint64 amount READ amount WRITE set_amount NOTIFY chip_changed)
    Q_PROPERTY(QString amount_text READ amount_text NOTIFY chip_changed)
    Q_PROPERTY(QUrl chip_icon READ chip_icon NOTIFY chip_changed)
    Q_PROPERTY(QColor amount_color READ amount_color NOTIFY chip_changed)
    Q_PROPERTY(QColor amount_outline READ amount_outline NOTIFY chip_changed)

public:
    explicit StakeChip(QQuickItem *parent = nullptr);
    qint64 amount() const { return _amount; }
    QString amount_text() const;
    QUrl chip_icon() const;
    QColor amount_color() const;
    QColor amount_outline() const;
    Q_INVOKABLE void set_amount(qint64 v);
    Q_INVOKABLE void set_state(bool picked, bool open, bool lock);

signals:
    void chip_changed();

private:
    qint64 _amount = 0;
    bool _picked = false;
    // A new chip starts open and therefore shows the coin until set_state changes it.
    bool _open = true;
    // Affects only the icon.
    bool _lock = false;
};
