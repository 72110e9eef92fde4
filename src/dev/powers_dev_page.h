#pragma once

#include "shared/ui/ui_control.h"

#include <QPointer>

class BuyPowerPopup;
class PowerHelpPopup;
class PowerPickupPicker;
// moc needs the returned types whole.
Q_MOC_INCLUDE("match/powers/buy_power_popup.h")
Q_MOC_INCLUDE("match/powers/power_help_popup.h")
Q_MOC_INCLUDE("match/powers/power_pickup_picker.h")

// The developer page of the match powers (debug builds, "--gallery=powers"): power slots
// in every look, the dock active and idle, and buttons that open the purchase popup, the
// help for both games and the pickup picker, and play every power burst and a trail.
class PowersDevPage : public UiControl
{
    Q_OBJECT
    QML_NAMED_ELEMENT(PowersDevPageBase)

public:
    explicit PowersDevPage(QQuickItem *parent = nullptr);

    // Power slot looks: the named slots of the page get their state.
    Q_INVOKABLE void show_slots();
    // A roulette on "SlotRoulette" (and "SlotRouletteSquare").
    Q_INVOKABLE void start_roulette();
    Q_INVOKABLE void show_docks();
    // Some powers priced at 0 so the list has both looks without a signed-in wallet.
    Q_INVOKABLE BuyPowerPopup *open_buy();
    // 0 ludo, 1 snakes and ladders.
    Q_INVOKABLE PowerHelpPopup *open_help(int game);
    Q_INVOKABLE PowerPickupPicker *open_picker();
    Q_INVOKABLE void play_fx();
    Q_INVOKABLE void start_trail();

protected:
    void _ready() override;

private:
    QQuickItem *overlay() const;
};
