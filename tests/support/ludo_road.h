#pragma once

// The scripted table's side of the ludo match road that the classic and the living match
// tests both play (colours as the wire's: Yellow 1 local, Blue 2): the capture after a
// double-dice roll, Thief from Blue's second slot, three sixes, and the gem purchase of a
// power from the local dock. Header only.

#include "match/ludo_power_catalog.h"
#include "match/powers/buy_power_popup.h"
#include "support/ludo_table.h"
#include "support/test_loop.h"
#include "support/window_fixture.h"

#include <QQuickItem>
#include <QTest>

namespace LudoRoad {

// The roll [3, 5]: the three takes Yellow's piece 26 -> 29 and leaves the five, which
// takes it onto Blue's piece on 34; the capture sends Blue home and gives Blue the turn.
inline void capture_after_double(LudoTable &t)
{
    t.rolls = {3, 5};
    t.offer_for_roll = [](LudoRecords::Desc &d, int) { LudoRecords::offer(d, LudoRecords::move(2, 1, 0, 26, 29)); };
    t.apply_move = [](LudoRecords::Desc &d, const QJsonObject &mv) {
        d.seats[1].tracks[0] = mv.value("ToTrackIndex").toInt();
        d.moves = QJsonObject();
        if (d.pending.size() == 2) {
            d.pending = {5};
            d.consumed = true;
            LudoRecords::offer(d, LudoRecords::move(2, 1, 0, 29, 34));
            return;
        }
        d.seats[2].tracks[0] = -1;
        d.pending.clear();
        d.consumed = false;
        d.double_dice = false;
        d.dice = 0;
        d.needs_roll = 1;
        d.turn = 2;
    };
}

// Yellow to play with a Thief; Blue holds Shield and Freeze. The activation takes the slot
// it names into Yellow's inventory, the event says Freeze was stolen from slot 1.
inline void thief_from_blue(LudoTable &t)
{
    t.apply_move = nullptr;
    t.desc.turn = 1;
    t.desc.seats[1].powers = {int(LudoPowerType::Thief)};
    t.desc.seats[2].powers = {int(LudoPowerType::Shield), int(LudoPowerType::Freeze)};
    t.next_event = LudoRecords::power_event(1, 2, int(LudoPowerType::Thief), 0, int(LudoPowerType::Freeze), 1);
    t.apply_activation = [](LudoRecords::Desc &d, const QJsonObject &a) {
        const int slot = a.value("TargetVictimSlotIndex").toInt();
        d.seats[1].powers = {d.seats[2].powers.takeAt(slot)};
    };
}

// The activation Thief from Blue's second slot sends.
inline QJsonObject thief_activation()
{
    return {{"ActivatingColor", 1}, {"PowerType", int(LudoPowerType::Thief)}, {"TargetPlayerColor", 2},
            {"TargetPowerType", int(LudoPowerType::Freeze)}, {"TargetVictimSlotIndex", 1}};
}

// Two sixes rolled this turn already: the next roll, a six, burns the turn (Blue plays).
inline void three_sixes(LudoTable &t)
{
    t.desc.sixes = 2;
    t.desc.has_six = true;
    t.desc.dice = 6;
    t.rolls = {6};
    t.offer_for_roll = [](LudoRecords::Desc &d, int) {
        d.turn = 2;
        d.needs_roll = 1;
        d.sixes = 0;
        d.has_six = false;
        d.pending.clear();
    };
}

// Yellow to roll with one piece home: a three brings piece 1 from 54 home for the win,
// and piece 0 may walk 34 -> 37 instead.
inline void win_in_reach(LudoTable &t)
{
    t.desc.turn = 1;
    t.desc.needs_roll = 1;
    t.desc.dice = 0;
    t.desc.seats[1].tracks = {34, 54, -1, 72};
    t.desc.seats[1].in_home = 1;
    t.push_state();
    t.offer_for_roll = [](LudoRecords::Desc &d, int) {
        LudoRecords::offer(d, LudoRecords::move(2, 1, 0, 34, 37));
        LudoRecords::offer(d, LudoRecords::move(5, 1, 1, 54, 72));
    };
}

// The dock's gem button, then the power's entry in the purchase popup that opens under
// `scene`; false when either is missing.
inline bool buy_power(WindowFixture &w, QQuickItem *scene, QQuickItem *buy_button, int power)
{
    w.click(buy_button);
    BuyPowerPopup *popup = nullptr;
    if (!TestLoop::wait_for([&] {
            popup = scene->findChild<BuyPowerPopup *>();
            return popup && popup->isVisible() && !popup->items().isEmpty();
        }))
        return false;
    for (BuyPowerItem *it : popup->items()) {
        if (it->power_type() == power) {
            w.click(it);
            return true;
        }
    }
    return false;
}

} // namespace LudoRoad
