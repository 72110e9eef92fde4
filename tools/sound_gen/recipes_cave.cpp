// The cave backdrop's ambience: two waterfalls and the room's tone (seamless loops),
// drips, the pool's ripple, the ground's shimmer and the crystal chimes.
#include "recipes.h"

using namespace synth;

namespace {

// Falling water: broadband noise, its body below and its spray above, breathing slowly.
Mix cave_fall(int variant, Rng &rng)
{
    const double loop = 8.0 + variant;
    const double body_hz = 700 + 180 * variant, spray_hz = 3200 + 500 * variant;
    Mix mix(loop + 1.0);
    for (int side = 0; side < 2; ++side) {
        const Mono raw = noise(loop + 1.0, rng, [=](double t) {
            return 0.8 + 0.12 * std::sin(2 * PI * t / loop * 3 + side) + 0.08 * std::sin(2 * PI * t / loop * 7);
        });
        const Mono body = lowpass(raw, body_hz, 0.6);
        const Mono spray = scaled(bandpass(raw, spray_hz, 0.7), 0.35);
        const Mono rumble = scaled(lowpass(raw, 160, 0.7), 1.6);
        mix.add(sum({body, spray, rumble}), 0.0, 0.8, side ? 0.35 : -0.35);
    }
    mix.reverb(0.7, 0.4, 0.3, 0.8);
    mix.fold_loop(loop);
    mix.remove_dc();
    return mix;
}

// The room: a low hollow rumble and the faintest hum, still enough to sit under everything.
Mix cave_room(int, Rng &rng)
{
    const double loop = 12.0;
    Mix mix(loop + 1.0);
    const Mono air = lowpass(noise(loop + 1.0, rng, [](double) { return 1.0; }), 220, 0.8);
    const Mono hum = osc(loop + 1.0, [](double t) { return 55.0 * (1 + 0.003 * std::sin(2 * PI * t / 6.0)); }, Wave::Sine,
                         [](double t) { return 0.06 * (0.8 + 0.2 * std::sin(2 * PI * t / 4.0)); });
    mix.add(air, 0.0, 1.0, -0.2);
    mix.add(lowpass(noise(loop + 1.0, rng, [](double) { return 1.0; }), 200, 0.8), 0.0, 1.0, 0.2);
    mix.add(hum, 0.0, 1.0);
    mix.reverb(0.85, 0.5, 0.35, 0.8);
    mix.fold_loop(loop);
    mix.remove_dc();
    return mix;
}

// A drop into water: the bubble's rising ring after a soft tick, in a big stone room.
Mix cave_drip(int variant, Rng &rng)
{
    const double base = 780 + 140 * variant;
    Mix mix;
    const Mono ring = osc(0.25, [=](double t) { return base * (1.0 + 1.2 * (1 - std::exp(-t / 0.035))); }, Wave::Sine,
                          [](double t) { return perc(t, 0.0015, 0.045); });
    const Mono tick = bandpass(noise(0.01, rng, [](double t) { return perc(t, 0.0002, 0.002); }), 4000, 1.5);
    mix.add(ring, 0.0, 0.9);
    mix.add(scaled(tick, 0.6), 0.0);
    mix.echo(0.19 + 0.03 * variant, 0.35, 0.25);
    mix.reverb(0.92, 0.3, 0.55, 2.0);
    mix.trim();
    return mix;
}

// The pool stirred: a watery swish with a few bubbles.
Mix cave_ripple(int, Rng &rng)
{
    Mix mix;
    mix.add(filter(noise(0.7, rng, [](double t) { return adsr(t, 0.06, 0.2, 0.4, 0.35, 0.25); }), Biquad::BP,
                   [](double t) { return 500 + 900 * std::exp(-t / 0.25); }, 1.2),
            0.0, 0.9);
    for (int i = 0; i < 5; ++i) {
        const double hz = rng.uniform(500, 1100);
        mix.add(osc(0.12, [=](double t) { return hz * (1 + 0.8 * (1 - std::exp(-t / 0.03))); }, Wave::Sine,
                    [](double t) { return 0.35 * perc(t, 0.002, 0.03); }),
                rng.uniform(0.02, 0.35), 1.0, rng.uniform(-0.5, 0.5));
    }
    mix.reverb(0.85, 0.35, 0.45, 1.5);
    mix.trim();
    return mix;
}

// The ground's light: soft glassy blips rising into the dark.
Mix cave_shimmer(int, Rng &rng)
{
    Mix mix;
    const double notes[] = {84, 88, 91, 96, 100};
    for (int i = 0; i < 7; ++i)
        mix.add(bell(midi(notes[rng.integer(0, 4)]), 1.2, 0.5, 1.2), i * 0.07 + rng.uniform(0, 0.03), 0.25, rng.uniform(-0.7, 0.7));
    mix.reverb(0.9, 0.4, 0.5, 1.8);
    mix.trim();
    return mix;
}

// A crystal struck in the cave: a bright bell chord with a long tail.
Mix cave_chime(int variant, Rng &rng)
{
    static const double chords[3][3] = {{76, 83, 88}, {74, 81, 86}, {79, 86, 91}};
    Mix mix;
    for (int i = 0; i < 3; ++i)
        mix.add(bell(midi(chords[variant % 3][i]), 3.0, 1.4, 1.8), i * 0.05, 0.4, (i - 1) * 0.4);
    mix.add(bell(midi(chords[variant % 3][2] + 12), 2.0, 0.8, 1.2), 0.12 + rng.uniform(0, 0.05), 0.15);
    mix.reverb(0.92, 0.3, 0.5, 2.5);
    mix.trim();
    return mix;
}

} // namespace

namespace recipes {

void add_cave(std::map<std::string, Recipe> &out)
{
    out["cave_fall"] = {cave_fall, -9.0};
    out["cave_room"] = {cave_room, -12.0};
    out["cave_drip"] = {cave_drip, -6.0};
    out["cave_ripple"] = {cave_ripple, -6.0};
    out["cave_shimmer"] = {cave_shimmer, -8.0};
    out["cave_chime"] = {cave_chime, -6.0};
}

} // namespace recipes
