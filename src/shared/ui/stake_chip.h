#pragma once

#include "shared/ui/ui_button.h"

// A button showing one stake amount: picked, open or locked.
class StakeChip : public UiButton
{
    Q_OBJECT
    QML_NAMED_ELEMENT(StakeChipBase)
public:
    explicit StakeChip(QQuickItem *parent = nullptr);
    Q_INVOKABLE void set_amount(qint64 v);
    Q_INVOKABLE void set_state(bool picked, bool open, bool lock);
};
