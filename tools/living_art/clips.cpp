/*
 * Builds the pose frames behind each clip. A builder sets up a Clip with its name, cycle length
 * and loop flag, then takes a fresh pose from base() for each frame, changes the fields that clip
 * needs and appends it. The builders share no state, so their order is free; make_clips() calls
 * them and returns the results. Sparkle numbers run in blocks of ten, from 0 in idle to 110 in
 * scared, so clips from different builders never share one.
 */
#include "clips.h"

namespace living_art {

namespace {

// Each frame starts again from the default pose, so a value set in one frame never leaks into the
// next, and a field a builder leaves alone keeps its default.
Pose base()
{
    return Pose{};
}

// Idle: a slow breath, the arms swinging a touch, one blink.
Clip idle()
{
    Clip c{"idle", 1.6, true, {}};
    // The breath climbs to 1.1 at frame 3 and is back down to 0.3 by the last, so the wrap to 0 is
    // a small step and the loop doesn't jump.
    const double breath[] = {0, 0.45, 0.9, 1.1, 0.75, 0.3};
    const double sway[] = {0, 1, 2, 1, -1, -2};
    for (int i = 0; i < 6; ++i) {
        Pose p = base();
        p.crouch = breath[i];
        // Breath moves the two arms opposite ways while sway shifts both the same way. At frame 3,
        // arm_f gets 8 + 3.3 + 1 = 12.3 and arm_b gets -6 - 3.3 + 1 = -8.3.
        p.arm_f = {8 + breath[i] * 3 + sway[i], -12 - breath[i] * 4};
        p.arm_b = {-6 - breath[i] * 3 + sway[i], -12};
        p.head_tilt = breath[i] * 2 + sway[i] * 1.2;
        p.lean = sway[i] * 0.6;
        p.eyes = i == 3 ? Eyes::Closed : Eyes::Open;
        p.sparkle = i;
        c.frames.push_back(p);
    }
    return c;
}

// Both seated clips share the same legs, arm_b and sparkle numbers; doze then changes the head,
// face, lean and arm_f.
Clip sit(bool doze)
{
    Clip c{doze ? "doze" : "sit", doze ? 2.4 : 1.8, true, {}};
    for (int i = 0; i < 2; ++i) {
        Pose p = base();
        p.sit = true;
        p.rise = i * 0.5;
        p.arm_f = {38, 18};
        p.arm_b = {30, 22};
        p.leg_f = {0, -62};
        p.leg_b = {4, -58};
        p.sparkle = 10 + i;
        if (doze) {
            p.head_tilt = 16 + i * 3;
            p.lean = 8;
            p.eyes = Eyes::Closed;
            p.mouth = i ? Mouth::Oh : Mouth::Flat;
            // Replaces the arm_f set above for both clips, so this block has to stay after the
            // shared assignments.
            p.arm_f = {30, 40};
        } else {
            p.mouth = Mouth::Smile;
            p.eyes = i ? Eyes::Open : Eyes::Open;
        }
        c.frames.push_back(p);
    }
    return c;
}

// A hop in four phases: gather, spring, tuck, reach for the ground.
Clip hop(const char *name, View view)
{
    Clip c{name, 0.5, false, {}};
    const bool side = view == View::Side;
    for (int i = 0; i < 4; ++i) {
        Pose p = base();
        p.view = view;
        p.sparkle = 20 + i;
        p.mouth = i == 2 ? Mouth::Grin : Mouth::Smile;
        switch (i) {
        case 0:
            p.crouch = 3.5;
            p.lean = side ? 10 : 0;
            // The .0 matters: side is known only at run time, and braces refuse to narrow a
            // run-time int to double.
            p.arm_f = {side ? -35.0 : 20.0, -10};
            p.arm_b = {side ? -45.0 : 20.0, -10};
            p.sy = 0.95;
            break;
        case 1:
            // The pose stays off the ground from here to the last frame, so the clip ends before
            // the landing.
            p.grounded = false;
            p.rise = -1;
            p.lean = side ? 12 : 0;
            p.leg_f = {side ? -18.0 : 8.0, 12};
            p.leg_b = {side ? -30.0 : 8.0, 18};
            p.arm_f = {side ? 70.0 : 60.0, 25};
            p.arm_b = {side ? 55.0 : 60.0, 25};
            p.cape_flow = 0.5;
            p.sy = 1.05;
            break;
        case 2:
            p.grounded = false;
            p.rise = -2;
            p.lean = side ? 6 : 0;
            p.leg_f = {side ? 50.0 : 25.0, -75};
            p.leg_b = {side ? 35.0 : 25.0, -70};
            p.arm_f = {side ? 125.0 : 120.0, 15};
            p.arm_b = {side ? 110.0 : 120.0, 15};
            p.eyes = Eyes::Happy;
            p.cape_flow = 0.8;
            break;
        default:
            p.grounded = false;
            p.rise = -0.5;
            p.lean = side ? 4 : 0;
            p.leg_f = {side ? 18.0 : 12.0, -12};
            p.leg_b = {side ? 5.0 : 12.0, -10};
            p.arm_f = {side ? 60.0 : 50.0, 10};
            p.arm_b = {side ? 40.0 : 50.0, 10};
            p.cape_flow = 0.4;
            p.sy = 1.03;
            break;
        }
        c.frames.push_back(p);
    }
    return c;
}

// Knocked about: dizzy eyes and flailing limbs, looped through a flight.
Clip hit()
{
    Clip c{"hit", 0.42, true, {}};
    // The arms flail against each other: as arm_f drops from 140 to 95, arm_b rises from 95 to
    // 150, and then both reverse.
    const double af[] = {140, 95, 165}, ab[] = {95, 150, 70};
    for (int i = 0; i < 3; ++i) {
        Pose p = base();
        p.grounded = false;
        p.rise = -1;
        p.lean = -10 + i * 4;
        p.head_tilt = -8;
        p.arm_f = {af[i], 30};
        p.arm_b = {ab[i], -20};
        // The legs swing past each other: leg_f goes 35, 15, -5 while leg_b goes -25, -10, 5.
        p.leg_f = {35.0 - i * 20, 25};
        p.leg_b = {-25.0 + i * 15, 20};
        p.eyes = Eyes::Cross;
        p.mouth = Mouth::Oh;
        p.brows = -1;
        p.cape_flow = 0.9;
        p.sparkle = 30 + i;
        c.frames.push_back(p);
    }
    return c;
}

// Wind up, swing, the blow at the middle, follow through, recover.
Clip strike()
{
    Clip c{"strike", 0.55, false, {}};
    struct K
    {
        // One row per frame. The pair a1, a2 becomes arm_f, and step drives both legs: 30 puts
        // leg_f at 30 and leg_b at -15.
        double lean, a1, a2, step;
        Mouth mouth;
    } keys[] = {{-10, -70, -45, -10, Mouth::Teeth},
                {4, 20, -40, 5, Mouth::Teeth},
                {16, 95, 5, 30, Mouth::Grin},
                {12, 105, 15, 30, Mouth::Grin},
                {4, 45, -20, 10, Mouth::Smirk}};
    // Counts the rows beside the range loop, for the cape and the sparkle.
    int i = 0;
    for (const K &k : keys) {
        Pose p = base();
        p.lean = k.lean;
        p.arm_f = {k.a1, k.a2};
        p.arm_b = {-20, -30};
        p.hand_f = Hand::Fist;
        p.hand_b = Hand::Fist;
        p.leg_f = {k.step, 0};
        p.leg_b = {-k.step * 0.5, 0};
        p.crouch = 1.5;
        p.eyes = Eyes::Angry;
        p.brows = 1;
        p.mouth = k.mouth;
        // No other clip sets this flag.
        p.wield = true;
        p.cape_flow = i >= 2 ? 0.5 : 0.1;
        // The increment must come after the cape test above; moved before it, the cape would lift
        // one frame early, ahead of the blow.
        p.sparkle = 40 + i++;
        c.frames.push_back(p);
    }
    return c;
}

// Gathers, then leaves the ground for the last three frames, like the hop. Here the arms take
// opposite signs in the air, about 118 against -122, so they spread to both sides.
Clip cheer()
{
    Clip c{"cheer", 0.5, false, {}};
    for (int i = 0; i < 4; ++i) {
        Pose p = base();
        p.sparkle = 50 + i;
        p.eyes = Eyes::Happy;
        p.mouth = i == 0 ? Mouth::Grin : Mouth::Open;
        switch (i) {
        case 0:
            p.crouch = 3;
            p.arm_f = {40, 40};
            p.arm_b = {35, 40};
            p.hand_f = p.hand_b = Hand::Fist;
            break;
        case 1:
            p.grounded = false;
            p.rise = -1;
            p.leg_f = {-8, 8};
            p.leg_b = {-15, 10};
            p.arm_f = {118, 22};
            p.arm_b = {-122, -22};
            p.hand_f = p.hand_b = Hand::Fist;
            p.cape_flow = 0.4;
            break;
        case 2:
            p.grounded = false;
            p.rise = -2;
            p.leg_f = {35, -55};
            p.leg_b = {20, -50};
            p.arm_f = {128, 18};
            p.arm_b = {-132, -18};
            p.hand_f = p.hand_b = Hand::Open;
            p.head_tilt = -8;
            p.cape_flow = 0.7;
            break;
        default:
            p.grounded = false;
            p.rise = -0.5;
            p.leg_f = {10, -10};
            p.leg_b = {4, -8};
            p.arm_f = {108, 25};
            p.arm_b = {-112, -25};
            p.hand_f = p.hand_b = Hand::Fist;
            p.cape_flow = 0.3;
            break;
        }
        c.frames.push_back(p);
    }
    return c;
}

Clip wave()
{
    Clip c{"wave", 0.8, true, {}};
    // Added to 70, these give 48, 66, 88, 66: a swing out and back that closes the loop smoothly.
    const double sway[] = {-22, -4, 18, -4};
    for (int i = 0; i < 4; ++i) {
        Pose p = base();
        p.arm_f = {100, 70 + sway[i]};
        p.hand_f = Hand::Open;
        p.arm_b = {-5, -10};
        p.lean = 2;
        // The remainder binds first, so the tilt alternates between -3 and 0.
        p.head_tilt = -3 + i % 2 * 3;
        p.mouth = i % 2 ? Mouth::Smile : Mouth::Grin;
        p.eyes = i == 2 ? Eyes::Happy : Eyes::Open;
        p.sparkle = 60 + i;
        c.frames.push_back(p);
    }
    return c;
}

// Two poses alternate and play twice per cycle; apart from the eyes, mouth and arms, which hold
// still, just the sparkle tells the repeats apart.
Clip laugh()
{
    Clip c{"laugh", 0.5, true, {}};
    for (int i = 0; i < 4; ++i) {
        Pose p = base();
        p.head_tilt = i % 2 ? -10 : -16;
        p.lean = i % 2 ? -2 : -5;
        p.crouch = i % 2 ? 1.2 : 0.4;
        p.shake = i % 2 ? 0.5 : -0.5;
        p.eyes = Eyes::Happy;
        p.mouth = Mouth::Open;
        p.arm_f = {25, 95};
        p.arm_b = {10, 70};
        p.sparkle = 70 + i;
        c.frames.push_back(p);
    }
    return c;
}

Clip fist()
{
    Clip c{"fist", 0.5, true, {}};
    for (int i = 0; i < 4; ++i) {
        Pose p = base();
        // Pumps between 100, 62 on even frames and 92, 40 on odd ones, so the fist shakes twice
        // per cycle.
        p.arm_f = {100 - (i % 2) * 8.0, 62 - (i % 2) * 22.0};
        p.hand_f = Hand::Fist;
        p.arm_b = {18, -75};
        p.hand_b = Hand::Fist;
        p.lean = 5;
        p.shake = i % 2 ? 0.4 : -0.4;
        p.brows = 1;
        p.eyes = Eyes::Angry;
        p.mouth = Mouth::Teeth;
        p.sparkle = 80 + i;
        c.frames.push_back(p);
    }
    return c;
}

Clip tongue()
{
    Clip c{"tongue", 0.4, true, {}};
    for (int i = 0; i < 2; ++i) {
        Pose p = base();
        p.lean = 8;
        p.head_tilt = 6;
        // Both arms take negative angles and move 8 further on the second frame: -38 to -46 here,
        // -52 to -60 for arm_b.
        p.arm_f = {-38 - i * 8.0, -18};
        p.arm_b = {-52 - i * 8.0, -18};
        p.hand_f = p.hand_b = Hand::Open;
        p.eyes = Eyes::Squint;
        p.mouth = Mouth::Tongue;
        p.shake = i ? 0.4 : -0.4;
        p.sparkle = 90 + i;
        c.frames.push_back(p);
    }
    return c;
}

Clip finger()
{
    Clip c{"finger", 0.6, true, {}};
    for (int i = 0; i < 2; ++i) {
        Pose p = base();
        p.lean = 5;
        p.arm_f = {98, 58 + i * 6.0};
        p.hand_f = Hand::Finger;
        p.arm_b = {15, -70};
        p.hand_b = Hand::Fist;
        p.eyes = Eyes::Squint;
        p.brows = 0.6;
        p.mouth = Mouth::Smirk;
        p.head_tilt = -4 + i * 2;
        p.sparkle = 100 + i;
        c.frames.push_back(p);
    }
    return c;
}

Clip scared()
{
    Clip c{"scared", 0.3, true, {}};
    for (int i = 0; i < 4; ++i) {
        Pose p = base();
        p.crouch = 2.5;
        p.lean = -8;
        p.head_tilt = -4;
        // The tremble is the shake alone, flipping sign each frame; the rest of the pose holds
        // still but for the sparkle.
        p.shake = (i % 2 ? 0.9 : -0.9);
        p.arm_f = {95, 72};
        p.arm_b = {-100, -70};
        p.hand_f = p.hand_b = Hand::Open;
        p.eyes = Eyes::Wide;
        p.mouth = Mouth::Oh;
        p.brows = -1;
        p.sparkle = 110 + i;
        c.frames.push_back(p);
    }
    return c;
}

} // namespace

// Builds all the clips anew on each call and returns them by value, so a caller should keep the
// result rather than call again per frame. A new builder takes effect once it is listed here.
std::vector<Clip> make_clips()
{
    return {idle(),   sit(false), sit(true), hop("hop_side", View::Side), hop("hop_back", View::Back),
            hop("hop_front", View::Front), hit(), strike(), cheer(), wave(), laugh(), fist(), tongue(), finger(),
            scared()};
}

} // namespace living_art
