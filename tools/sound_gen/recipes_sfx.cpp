// Sound effects: dice, pieces, powers, snakes and ladders, cards, coins, rewards,
// timers, matchmaking and the interface.
#include "recipes.h"

using namespace synth;

namespace {

// A hard, bright impact: a noise crack with a short resonant ping and a low thump.
Mono clack(Rng &rng, double ping_hz, double ping_tau, double crack_hz, double thump_hz)
{
    // The band-pass keeps only part of the burst's energy, so the crack is raised by 2.2 when the
    // parts are summed.
    const Mono crack = bandpass(noise(0.03, rng, [](double t) { return perc(t, 0.0005, 0.004); }), crack_hz, 1.8);
    // The buffer length follows the decay, so a longer ping is not cut short: a decay of 0.02 s
    // gets 0.12 s.
    const Mono ping = osc(ping_tau * 6, constant(ping_hz), Wave::Sine, [=](double t) { return 0.45 * perc(t, 0.0005, ping_tau); });
    // The ratio of 2.31 is not a whole number, so the overtone does not blend into a musical note,
    // and the impact sounds hard.
    const Mono ping2 = osc(ping_tau * 4, constant(ping_hz * 2.31), Wave::Sine, [=](double t) { return 0.2 * perc(t, 0.0005, ping_tau * 0.6); });
    // The thump starts 60% above its pitch and settles within a few hundredths of a second; at 110
    // Hz it begins at 176 Hz.
    const Mono thump = osc(0.06, [=](double t) { return thump_hz * (1.0 + 0.6 * std::exp(-t / 0.01)); }, Wave::Sine,
                           [](double t) { return 0.6 * perc(t, 0.001, 0.018); });
    return sum({scaled(crack, 2.2), ping, ping2, thump});
}

// A soft wooden knock.
Mono knock(Rng &rng, double hz, double tau, double gain = 1.0)
{
    // The body starts 15% sharp and settles within milliseconds, which is heard as the blow. The
    // overtone and the tick are derived from hz too, so that one argument moves the whole knock up
    // or down.
    const Mono body = osc(tau * 6, [=](double t) { return hz * (1.0 + 0.15 * std::exp(-t / 0.005)); }, Wave::Sine,
                          [=](double t) { return perc(t, 0.001, tau); });
    const Mono over = osc(tau * 4, constant(hz * 2.7), Wave::Sine, [=](double t) { return 0.25 * perc(t, 0.0008, tau * 0.4); });
    const Mono tick = bandpass(noise(0.02, rng, [](double t) { return perc(t, 0.0003, 0.003); }), hz * 3.0, 2.0);
    return scaled(sum({body, over, scaled(tick, 1.5)}), gain);
}

// Noise swept through a band-pass: whooshes, wind, hiss.
Mono whoosh(Rng &rng, double dur, const Fn &centre, double q, const Fn &amp)
{
    // amp shapes the noise first, and the moving band-pass then works on the shaped noise. Both
    // functions take seconds from the start of this sound, not from the start of the mix.
    return filter(noise(dur, rng, amp), Biquad::BP, centre, q);
}

// A coin or small bell: inharmonic partials with short decays.
Mono ding(double hz, double tau, double gain = 1.0)
{
    const double ratios[] = {1.0, 1.504, 2.25, 2.92, 3.63};
    const double amps[] = {1.0, 0.6, 0.45, 0.3, 0.2};
    // One buffer takes all the partials. Higher ones fade sooner: with tau at 0.18 s the first
    // decays over 0.18 s and the fifth over 0.06 s, so the bright edge goes first.
    Mono out(frames(tau * 6), 0.0f);
    for (int k = 0; k < 5; ++k) {
        const Mono p = osc(tau * 6, constant(hz * ratios[k]), Wave::Sine,
                           [=](double t) { return amps[k] * perc(t, 0.0008, tau / (1.0 + 0.5 * k)); });
        for (size_t i = 0; i < p.size(); ++i)
            out[i] += p[i];
    }
    // The five amplitudes add up to 2.55, so a factor of 0.4 keeps the sum close to 1 at a gain of
    // 1.
    return scaled(out, gain * 0.4);
}

// A warm brass-like note: saw through a low-pass that opens with the attack.
Mono brass(double hz, double dur, double gain = 1.0)
{
    // Vibrato of 0.4% fades in over the first third of a second, so short fanfare notes stay
    // almost steady and only held ones waver.
    const Mono saw = osc(dur + 0.3, [=](double t) { return hz * (1.0 + 0.004 * std::sin(2 * PI * 5.5 * t) * std::min(1.0, t * 3)); },
                         Wave::Saw, [=](double t) { return adsr(t, 0.03, 0.12, 0.75, 0.2, dur); });
    // The cutoff is a multiple of the pitch, between two and about six times hz, so low and high
    // notes keep the same colour.
    return scaled(filter(saw, Biquad::LP, [=](double t) { return hz * (2.0 + 4.0 * perc(t, 0.04, 0.25)); }, 0.9), gain);
}

// A sparkle: a few quick high bell blips.
void sparkle(Mix &mix, Rng &rng, double at, double dur, int count, double gain)
{
    // The blips go straight into the caller's mix, so this has to run before the reverb if they
    // are to share the room. Starts are spread over dur, but a blip rings 0.35 s, so the last one
    // can end later than at + dur. A count of zero adds nothing.
    for (int i = 0; i < count; ++i) {
        const double t = at + rng.uniform(0, dur);
        const double hz = midi(rng.integer(88, 100));
        mix.add(bell(hz, 0.35, 0.12, 1.2), t, gain * rng.uniform(0.4, 1.0), rng.uniform(-0.7, 0.7));
    }
}

// Semitone offsets of a major pentatonic scale within one octave; the caller adds 12 for each full
// round of five.
const double PENTA[] = {0, 2, 4, 7, 9};

// The variant itself only delays the dice by 4 ms a step. The difference between variants comes
// from the seed, which changes the number of hits, their spacing and their pitches.
Mix dice_roll(int v, Rng &rng)
{
    Mix mix;
    // Two dice, each bouncing a few times with shrinking gaps.
    for (int die = 0; die < 2; ++die) {
        double t = 0.01 + die * rng.uniform(0.015, 0.05) + v * 0.004;
        double gap = rng.uniform(0.08, 0.13);
        double gain = 1.0;
        const int hits = rng.integer(4, 7);
        const double pan = die == 0 ? -0.3 : 0.3;
        for (int h = 0; h < hits; ++h) {
            mix.add(clack(rng, rng.uniform(1900, 3100), rng.uniform(0.012, 0.02), rng.uniform(2800, 4800), rng.uniform(140, 220)), t, gain,
                    pan + rng.uniform(-0.15, 0.15));
            // Gap and gain are multiplied down at each hit, so the bounces quicken and fade
            // together. With a factor of 0.7, a gap of 0.1 s becomes 0.07 and then 0.049 s.
            t += gap * rng.uniform(0.8, 1.15);
            gap *= rng.uniform(0.62, 0.8);
            gain *= rng.uniform(0.6, 0.8);
        }
    }
    // the roll across the felt
    mix.add(whoosh(rng, 0.45, constant(1800), 0.8, [](double t) { return 0.08 * perc(t, 0.05, 0.15); }), 0.0);
    // Parts first, then the room, then the trim: the trim has to see the finished reverb tail. The
    // same order is kept wherever these recipes use both.
    mix.reverb(0.35, 0.5, 0.18, 0.3);
    mix.trim();
    return mix;
}

// The bounce scheme of dice_roll with softer, lower knocks, a fixed six hits a die and fixed pans.
// The variant argument is ignored, so variants differ through the seed alone.
Mix dice_roll_wood(int, Rng &rng)
{
    Mix mix;
    for (int die = 0; die < 2; ++die) {
        double t = 0.01 + die * 0.035;
        double gap = 0.12;
        double gain = 1.0;
        for (int h = 0; h < 6; ++h) {
            mix.add(knock(rng, rng.uniform(650, 1100), rng.uniform(0.02, 0.035)), t, gain, die == 0 ? -0.25 : 0.25);
            t += gap * rng.uniform(0.85, 1.1);
            gap *= 0.7;
            gain *= 0.7;
        }
    }
    mix.reverb(0.4, 0.4, 0.2, 0.3);
    mix.trim();
    return mix;
}

// The knock is placed at the very end of the slide, so slide sets both the length of the scrape
// and the moment of landing: 0.07 s for variant 0 and 0.11 s for variant 2.
Mix piece_move(int v, Rng &rng)
{
    Mix mix;
    const double slide = 0.07 + 0.02 * v;
    // The level is half a sine over the slide. Without the min, any time past slide would carry
    // the sine below zero.
    mix.add(whoosh(rng, slide, constant(1300 + 250 * v), 1.2, [=](double t) { return 0.25 * std::sin(PI * std::min(1.0, t / slide)); }), 0.0);
    mix.add(knock(rng, 520 + 70 * v, 0.03), slide, 1.0);
    mix.reverb(0.3, 0.5, 0.15, 0.2);
    mix.trim();
    return mix;
}

// Clack and knock start together and are heard as one heavy blow; higher variants raise the pitch
// of both. The noise that follows drifts to one side for even variants and the other for odd ones,
// reaching its limit of 0.8 after about 0.27 s.
Mix piece_capture(int v, Rng &rng)
{
    Mix mix;
    mix.add(clack(rng, 1500 + 150 * v, 0.03, 2500, 110), 0.0, 1.0);
    mix.add(knock(rng, 180 + 20 * v, 0.06), 0.0, 0.9);
    // the taken piece flying off
    mix.add_panned(whoosh(rng, 0.32, [](double t) { return 3200 * std::exp(-t * 5) + 500; }, 2.0,
                          [](double t) { return 0.6 * perc(t, 0.02, 0.12); }),
                   0.03, 1.0, [v](double t) { return (v % 2 ? -1 : 1) * std::min(0.8, t * 3); });
    // A muffled square tone falls from 520 Hz just after the blow, to suggest the piece dropping
    // away.
    mix.add(lowpass(osc(0.3, [](double t) { return 520 * std::exp(-t * 4.5); }, Wave::Square, [](double t) { return 0.15 * perc(t, 0.005, 0.09); }), 1800), 0.04);
    mix.reverb(0.4, 0.5, 0.2, 0.3);
    mix.trim();
    return mix;
}

Mix power_tornado(int, Rng &rng)
{
    Mix mix;
    const double dur = 1.6;
    // Silent at both ends and full at 0.8 s. The noise layers share this curve, so they rise and
    // fall as one gust.
    auto swell = [=](double t) { return std::sin(PI * std::min(1.0, t / dur)); };
    // The extra t inside the sine makes the wobble speed up, from 2 turns a second at the start to
    // 5.2 at 1.6 s, while the pan circles at a steady 1.6 turns a second.
    mix.add_panned(whoosh(rng, dur, [](double t) { return 700 + 450 * std::sin(2 * PI * (2.0 + t) * t) + 500 * t; }, 3.0,
                          [=](double t) { return swell(t); }),
                   0.0, 1.0, [](double t) { return 0.8 * std::sin(2 * PI * 1.6 * t); });
    mix.add(lowpass(noise(dur, rng, [=](double t) { return 0.6 * swell(t); }), 160), 0.0, 1.0);
    mix.add(whoosh(rng, dur, [](double t) { return 2400 + 1200 * std::sin(2 * PI * 3 * t); }, 6.0, [=](double t) { return 0.5 * swell(t); }), 0.0, 0.6, 0.3);
    mix.reverb(0.5, 0.4, 0.2, 0.4);
    // A fixed fade of 0.2 s closes the sound here, where most of the effects end with trim.
    mix.fade(0.01, 0.2);
    return mix;
}

// Pitch and level both peak halfway, at 3000 Hz after 0.35 s, while the pan runs from -0.9 to 0.9,
// so the gust seems to pass right by the listener.
Mix power_tornado_move(int, Rng &rng)
{
    Mix mix;
    const double dur = 0.7;
    mix.add_panned(whoosh(rng, dur, [=](double t) { return 500 + 2500 * std::sin(PI * t / dur); }, 2.5,
                          [=](double t) { return std::pow(std::sin(PI * t / dur), 2.0); }),
                   0.0, 1.0, [=](double t) { return -0.9 + 1.8 * t / dur; });
    mix.reverb(0.4, 0.4, 0.15, 0.3);
    mix.trim();
    return mix;
}

Mix power_speed(int v, Rng &rng)
{
    Mix mix;
    // The variant sets the number of zips: variant 0 plays one and variant 2 plays three.
    const int zips = v + 1;
    for (int z = 0; z < zips; ++z) {
        const double at = z * 0.14;
        const double dur = 0.26;
        // The pitch climbs by a constant ratio, from 280 to 1960 Hz, which the ear takes as an
        // even rise. A zip lasts 0.26 s but the next starts after 0.14 s, so they overlap on
        // alternating sides.
        mix.add(filter(osc(dur, [=](double t) { return 280 * std::pow(7.0, t / dur); }, Wave::Saw, [=](double t) { return 0.35 * adsr(t, 0.01, 0.05, 0.8, 0.08, dur - 0.08); }),
                       Biquad::LP, [=](double t) { return 900 + 5000 * t / dur; }, 1.2),
                at, 1.0, z % 2 ? 0.3 : -0.3);
        mix.add(whoosh(rng, dur, [=](double t) { return 1500 + 5000 * t / dur; }, 1.5, [=](double t) { return 0.5 * std::sin(PI * t / dur); }), at, 0.7);
    }
    mix.echo(0.09, 0.3, 0.25);
    mix.trim();
    return mix;
}

Mix power_shield(int, Rng &rng)
{
    Mix mix;
    const double notes[] = {72, 76, 79, 84};
    for (int i = 0; i < 4; ++i) {
        // The loop below makes the level swing between 0.5 and 1.0 seven times a second. The phase
        // counts from each bell's own start, so the four staggered bells shimmer out of step.
        Mono b = bell(midi(notes[i]), 1.3, 0.6, 1.5);
        for (size_t k = 0; k < b.size(); ++k)
            b[k] *= float(0.75 + 0.25 * std::sin(2 * PI * 7.0 * double(k) / SR));
        mix.add(b, i * 0.05, 0.6, -0.45 + 0.3 * i);
    }
    mix.add(osc(0.8, [](double t) { return 300 + 500 * t; }, Wave::Triangle, [](double t) { return 0.25 * std::sin(PI * std::min(1.0, t / 0.8)); }), 0.0);
    sparkle(mix, rng, 0.05, 0.6, 6, 0.25);
    mix.reverb(0.7, 0.3, 0.3, 0.8);
    mix.trim();
    return mix;
}

Mix power_reverse(int, Rng &rng)
{
    Mix mix;
    // a bell swelling backwards into a falling glide
    Mono swell = reversed(bell(midi(81), 0.55, 0.2, 2.0));
    mix.add(swell, 0.0, 0.8);
    // The glide falls one octave, from 880 to 440 Hz. It enters at 0.5 s, just as the reversed
    // bell reaches its loud end, so the swell seems to tip over into it.
    mix.add(osc(0.45, [](double t) { return 880 * std::pow(0.5, t / 0.45); }, Wave::Triangle, [](double t) { return 0.5 * perc(t, 0.01, 0.2); }), 0.5, 1.0);
    // Centre and pan are plain straight lines fitted to the 0.6 s length: 4000 down to 1000 Hz,
    // and 0.8 to -0.76. A longer noise needs new slopes, since the centre would reach zero at 0.8
    // s.
    mix.add_panned(whoosh(rng, 0.6, [](double t) { return 4000 - 5000 * t; }, 2.0, [](double t) { return 0.3 * std::sin(PI * t / 0.6); }), 0.1, 1.0,
                   [](double t) { return 0.8 - 2.6 * t; });
    mix.reverb(0.5, 0.4, 0.25, 0.5);
    mix.trim();
    return mix;
}

// Higher variants start three semitones higher and climb faster, with steps of 75, 65 and 55 ms
// for variants 0 to 2. The step stays positive only up to variant 7.
Mix ladder_climb(int v, Rng &rng)
{
    Mix mix;
    const int base = 62 + 3 * v;
    const int count = 7;
    for (int i = 0; i < count; ++i) {
        // After five notes the scale starts again an octave up, so the sixth and seventh notes are
        // base + 12 and base + 14.
        const double note = base + PENTA[i % 5] + 12 * (i / 5);
        mix.add(pluck(midi(note), 0.6, rng, 0.7, 0.995), i * (0.075 - 0.01 * v), 0.8 + 0.03 * i, -0.5 + i * 0.15);
    }
    // The closing bell takes the place of an eighth step, two octaves above the first note.
    mix.add(bell(midi(base + 24), 0.8, 0.3, 1.2), count * (0.075 - 0.01 * v), 0.35);
    mix.reverb(0.5, 0.4, 0.2, 0.5);
    mix.trim();
    return mix;
}

Mix snake_approach(int v, Rng &rng)
{
    Mix mix;
    const double dur = 1.1;
    // Three factors shape the hiss: a rise over 0.5 s, a flutter of 11 beats a second, and a fall
    // over the last 0.2 s that brings it to zero at the end of the buffer.
    mix.add_panned(highpass(noise(dur, rng, [=](double t) { return std::min(1.0, t / 0.5) * (0.6 + 0.4 * std::sin(2 * PI * 11 * t)) * std::min(1.0, (dur - t) / 0.2); }), 4200, 0.8),
                   0.0, 0.7, [](double t) { return -0.6 + 1.0 * t; });
    // Only variant 1 has the rattle. Its clicks come every 35 ms and grow from a gain of 0.2 at
    // 0.3 s to 0.8 at 0.6 s, so the snake seems to come closer.
    if (v == 1) {
        // a rattle
        for (double t = 0.3; t < dur - 0.1; t += 0.035)
            mix.add(bandpass(noise(0.02, rng, [](double x) { return perc(x, 0.001, 0.006); }), 3000, 2.0), t, 0.8 * std::min(1.0, (t - 0.2) / 0.4), 0.2);
    }
    mix.add(osc(dur, [](double t) { return 110 + 10 * std::sin(2 * PI * 0.7 * t); }, Wave::Triangle,
                [=](double t) { return 0.12 * std::sin(PI * std::min(1.0, t / dur)); }),
            0.0);
    mix.reverb(0.4, 0.5, 0.15, 0.3);
    return mix;
}

// Three layers in quick order: the snap at once, a square tone dropping from 1040 towards 140 Hz
// after 5 ms, and a hiss from 60 ms that outlasts both.
Mix snake_bite(int, Rng &rng)
{
    Mix mix;
    mix.add(bandpass(noise(0.04, rng, [](double t) { return perc(t, 0.0005, 0.008); }), 2500, 1.2), 0.0, 1.2);
    mix.add(osc(0.18, [](double t) { return 900 * std::exp(-t * 12) + 140; }, Wave::Square, [](double t) { return 0.3 * perc(t, 0.002, 0.05); }), 0.005, 1.0);
    mix.add(highpass(noise(0.4, rng, [](double t) { return 0.3 * perc(t, 0.02, 0.12); }), 5000), 0.06, 0.8);
    mix.reverb(0.3, 0.5, 0.15, 0.2);
    mix.trim();
    return mix;
}

Mix snake_slide(int, Rng &rng)
{
    Mix mix;
    const double dur = 0.95;
    // The whistle falls by a constant ratio to a fifth of its pitch, 1200 to 240 Hz, with a slight
    // wobble. The gate ends 0.15 s before the buffer does, which leaves exactly the room the
    // release needs.
    mix.add(osc(dur, [=](double t) { return 1200 * std::pow(0.2, t / dur) * (1.0 + 0.02 * std::sin(2 * PI * 6 * t)); }, Wave::Sine,
                [=](double t) { return 0.6 * adsr(t, 0.03, 0.1, 0.8, 0.15, dur - 0.15); }),
            0.0);
    mix.add(whoosh(rng, dur, [=](double t) { return 2500 - 1800 * t / dur; }, 1.5, [=](double t) { return 0.2 * std::sin(PI * t / dur); }), 0.0, 0.8);
    mix.reverb(0.5, 0.4, 0.2, 0.4);
    mix.trim();
    return mix;
}

Mix card_flip(int v, Rng &rng)
{
    Mix mix;
    const double dur = 0.04 + 0.01 * v;
    mix.add(bandpass(noise(dur, rng, [=](double t) { return std::sin(PI * std::min(1.0, t / dur)); }), 2600 + 400 * v, 1.3), 0.0, 1.0);
    // The low tap starts at 80% of the flap, 32 ms in for variant 0, so the two overlap and are
    // heard as one card turning.
    mix.add(osc(0.05, constant(210 + 30 * v), Wave::Sine, [](double t) { return 0.3 * perc(t, 0.001, 0.012); }), dur * 0.8, 1.0);
    mix.reverb(0.25, 0.5, 0.12, 0.15);
    mix.trim();
    return mix;
}

// The swish moves across from -0.4 to 0.4, and the tick of the landing comes at dur on the side
// where it stopped. Changing the pan's end point means changing the tick's pan as well.
Mix card_deal(int v, Rng &rng)
{
    Mix mix;
    const double dur = 0.11 + 0.03 * v;
    mix.add_panned(whoosh(rng, dur, [=](double t) { return 1500 + 3000 * t / dur; }, 1.2, [=](double t) { return std::sin(PI * t / dur); }), 0.0, 0.8,
                   [=](double t) { return -0.4 + 0.8 * t / dur; });
    mix.add(bandpass(noise(0.03, rng, [](double t) { return perc(t, 0.0005, 0.006); }), 1800, 1.5), dur, 1.0, 0.4);
    mix.reverb(0.25, 0.5, 0.12, 0.15);
    mix.trim();
    return mix;
}

Mix card_shuffle(int v, Rng &rng)
{
    Mix mix;
    const double dur = 0.6 + 0.15 * v;
    double t = 0;
    int i = 0;
    while (t < dur) {
        const double x = t / dur;
        // Clicks alternate between two sides, as from two halves of a deck; i serves that purpose
        // alone and is advanced inside the call. The level is highest halfway through.
        mix.add(bandpass(noise(0.012, rng, [](double u) { return perc(u, 0.0005, 0.003); }), rng.uniform(2500, 4500), 1.5), t, 0.6 + 0.4 * std::sin(PI * x),
                (i++ % 2 ? -0.2 : 0.2));
        // The gap shrinks from 28 ms to 12 ms as the shuffle runs, plus up to 6 ms at random. It
        // stays above zero, so the loop always ends.
        t += 0.028 - 0.016 * x + rng.uniform(0, 0.006);
    }
    mix.add(knock(rng, 300, 0.03, 0.6), dur + 0.05);
    mix.reverb(0.3, 0.5, 0.12, 0.2);
    mix.trim();
    return mix;
}

Mix coin_add(int v, Rng &rng)
{
    Mix mix;
    const double hz = 2100 + 180 * v;
    mix.add(bandpass(noise(0.01, rng, [](double t) { return perc(t, 0.0003, 0.002); }), 5000, 1.0), 0.0, 0.5);
    mix.add(ding(hz, 0.18), 0.0, 1.0, -0.1);
    // Odd variants add a coin 70 ms later, 19% higher and softer; even variants are a single coin.
    if (v % 2 == 1)
        mix.add(ding(hz * 1.19, 0.14), 0.07, 0.7, 0.15); // a second coin clinks on the first
    mix.reverb(0.35, 0.4, 0.15, 0.3);
    mix.trim();
    return mix;
}

Mix coin_payout(int v, Rng &rng)
{
    Mix mix;
    const int coins = 10 + 4 * v;
    const double span = 0.7 + 0.2 * v;
    for (int i = 0; i < coins; ++i) {
        // The exponent crowds the coins towards the start: the middle one falls at about 41% of
        // the span, not 50%, so the shower thins out. The random offset stops it from sounding
        // like a machine.
        const double t = span * std::pow(double(i) / coins, 1.3) + rng.uniform(0, 0.02);
        mix.add(ding(rng.uniform(1900, 3000), rng.uniform(0.1, 0.18)), t, rng.uniform(0.5, 1.0) * (1.0 - 0.4 * i / coins), rng.uniform(-0.6, 0.6));
    }
    mix.reverb(0.45, 0.4, 0.18, 0.4);
    mix.trim();
    return mix;
}

// Two short clacks 55 ms apart, the second higher and softer, are heard as one chip settling on
// another.
Mix coin_chip(int, Rng &rng)
{
    Mix mix;
    mix.add(clack(rng, 1700, 0.008, 3500, 300), 0.0, 1.0, -0.1);
    mix.add(clack(rng, 1950, 0.006, 4000, 320), 0.055, 0.6, 0.1);
    mix.reverb(0.25, 0.5, 0.12, 0.15);
    mix.trim();
    return mix;
}

// The variant picks one of three note patterns and also raises the root by two semitones, so
// variant 3 returns to the first pattern six semitones higher.
Mix reward_claim(int v, Rng &rng)
{
    Mix mix;
    const int root = 72 + 2 * v;
    const int steps[3][4] = {{0, 4, 7, 12}, {0, 7, 12, 16}, {0, 4, 9, 12}};
    for (int i = 0; i < 4; ++i)
        mix.add(bell(midi(root + steps[v % 3][i]), 0.9, 0.35, 1.6), i * 0.07, 0.7, -0.3 + 0.2 * i);
    mix.add(bell(midi(root + 24), 0.9, 0.4, 1.0), 0.3, 0.3);
    sparkle(mix, rng, 0.2, 0.5, 8, 0.25);
    mix.reverb(0.55, 0.35, 0.25, 0.6);
    mix.trim();
    return mix;
}

Mix lootbox_open(int v, Rng &rng)
{
    Mix mix;
    // the lid creaks
    mix.add(bandpass(osc(0.35, [](double t) { return 85 + 25 * std::sin(2 * PI * 9 * t); }, Wave::Saw, [](double t) { return 0.6 * std::sin(PI * t / 0.35); }), 900, 2.0),
            0.0, 0.8);
    // The knock falls at 0.33 s, just before the 0.35 s creak dies away, and marks the lid letting
    // go; the burst follows 30 ms later.
    mix.add(knock(rng, 240, 0.05), 0.33, 0.7);
    // and bursts open
    mix.add(whoosh(rng, 0.5, [](double t) { return 800 + 5000 * t; }, 1.0, [](double t) { return 0.5 * perc(t, 0.01, 0.15); }), 0.36, 0.8);
    const int root = 67 + 5 * v;
    // n sets pitch, delay and pan together, so the chord opens from low to high and from one side
    // to the other. The root starts at 0.38 s and the top note at 0.70 s.
    for (int n : {0, 4, 7, 12, 16})
        mix.add(bell(midi(root + n), 1.2, 0.45, 1.4), 0.38 + 0.02 * n, 0.35, (n - 8) / 12.0);
    sparkle(mix, rng, 0.4, 0.7, 12, 0.3);
    mix.reverb(0.6, 0.35, 0.25, 0.7);
    mix.trim();
    return mix;
}

Mix promotion(int v, Rng &)
{
    Mix mix;
    const int root = 60 + 2 * v;
    const double beat = 0.13;
    const int melody[] = {7, 12, 16, 19};
    // Only the first three melody notes are played as steps. The fourth, 19, is heard as the
    // loudest note of the chord below, so the tune ends inside that chord.
    for (int i = 0; i < 3; ++i)
        mix.add(brass(midi(root + melody[i]), beat * 0.8), i * beat, 0.5, -0.2 + 0.2 * i);
    for (int n : {0, 7, 12, 16, 19})
        mix.add(brass(midi(root + n), 0.7), 3 * beat, n == 19 ? 0.5 : 0.3, (n - 9) / 20.0);
    mix.add(bell(midi(root + 31), 1.0, 0.4, 1.2), 3 * beat, 0.25);
    mix.reverb(0.55, 0.35, 0.25, 0.7);
    mix.trim();
    return mix;
}

Mix win_sting(int v, Rng &rng)
{
    Mix mix;
    // Each variant moves the whole sting up by three semitones. The three short chords are 0.16 s
    // apart, and the long chord and the drum at 0.48 s fall on the next pulse.
    const int root = 60 + 3 * v;
    const int chords[3][3] = {{0, 4, 7}, {5, 9, 12}, {7, 11, 14}};
    for (int c = 0; c < 3; ++c)
        for (int n : chords[c])
            mix.add(brass(midi(root + n), 0.14), c * 0.16, 0.3, (n - 7) / 14.0);
    for (int n : {0, 4, 7, 12})
        mix.add(brass(midi(root + 12 + n), 0.55), 0.48, 0.3, (n - 6) / 12.0);
    mix.add(osc(0.6, [](double t) { return 70 * (1 + 0.5 * std::exp(-t * 30)); }, Wave::Sine, [](double t) { return 0.8 * perc(t, 0.003, 0.2); }), 0.48, 0.8);
    sparkle(mix, rng, 0.5, 0.4, 6, 0.2);
    mix.reverb(0.55, 0.35, 0.25, 0.7);
    mix.trim();
    return mix;
}

Mix reward_fanfare(int, Rng &rng)
{
    Mix mix;
    const int root = 62;
    const double b = 0.15;
    // da-da-da daaa, da-da daaaa
    const std::pair<int, double> tune[] = {{7, 0.5}, {7, 0.5}, {7, 0.5}, {12, 1.5}, {11, 0.5}, {12, 0.5}, {16, 3.0}};
    // After the loop t is the end of the tune: the lengths add up to 7 units of 0.15 s, or 1.05 s.
    // The parts below use t - b * 3.0 to find the start of the last note, 0.6 s here, so that 3.0
    // has to match the last length in tune.
    double t = 0;
    for (const auto &[n, len] : tune) {
        mix.add(brass(midi(root + n), b * len * 0.85), t, 0.55, 0.0);
        // A second voice five semitones lower follows the melody, softer and off to one side.
        mix.add(brass(midi(root + n - 5), b * len * 0.85), t, 0.25, -0.4);
        t += b * len;
    }
    for (int n : {0, 4, 7, 12})
        mix.add(brass(midi(root + n), 0.9), t - b * 3.0, 0.25, (n - 6) / 10.0);
    for (double at : {0.0, b * 1.5, b * 3.0})
        mix.add(osc(0.5, [](double x) { return 65 * (1 + 0.4 * std::exp(-x * 25)); }, Wave::Sine, [](double x) { return 0.7 * perc(x, 0.003, 0.18); }), at, 0.8);
    // The last drum stroke is longer than the ones before it and falls together with the held
    // chord.
    mix.add(osc(1.0, [](double x) { return 65 * (1 + 0.4 * std::exp(-x * 25)); }, Wave::Sine, [](double x) { return perc(x, 0.003, 0.35); }), t - b * 3.0, 0.9);
    sparkle(mix, rng, t - b * 3.0, 0.8, 14, 0.25);
    mix.reverb(0.6, 0.35, 0.25, 0.9);
    mix.trim();
    return mix;
}

// A crowd: voiced "aah"s gliding up, hand claps and a few whistles.
Mix victory_cheer(int v, Rng &rng)
{
    Mix mix;
    // Length, number of voices, number of claps and the whistle cycle at different rates, by 6, 4
    // and 3, so the first twelve variants all have different settings. They run from 1.6 to 2.0 s
    // with 18 to 30 voices.
    const double dur = 1.6 + 0.08 * (v % 6);
    const int voices = 18 + (v % 4) * 4;
    static const double formants[3][3] = {{800, 1150, 2900}, {400, 1700, 2600}, {600, 1000, 2400}};
    for (int i = 0; i < voices; ++i) {
        const double start = rng.uniform(0.0, 0.3);
        // The upper bound is the time left after start, so no voice outlasts the cheer. With dur
        // at least 1.6 and start at most 0.3, it stays above the lower bound of 0.7.
        const double len = rng.uniform(0.7, dur - start);
        const double f0 = rng.uniform(140, 380);
        const double rise = rng.uniform(1.1, 1.6);
        // The pitch glides up for 0.25 s and then holds: 200 Hz with a rise of 1.5 settles at 300
        // Hz. A small vibrato keeps the voices from sounding like plain oscillators.
        const Mono source = osc(len, [=](double t) { return f0 * (1.0 + (rise - 1.0) * std::min(1.0, t / 0.25)) * (1 + 0.02 * std::sin(2 * PI * 5.5 * t)); }, Wave::Saw,
                                [=](double t) { return adsr(t, 0.06, 0.2, 0.7, 0.3, len - 0.3); });
        const auto &f = formants[rng.integer(0, 2)];
        // Three band-passes at one row of formants turn the saw into a vowel; since rows are drawn
        // at random, the crowd mixes several vowels.
        Mono voice = sum({bandpass(source, f[0], 5.0), scaled(bandpass(source, f[1], 6.0), 0.6), scaled(bandpass(source, f[2], 8.0), 0.3)});
        mix.add(voice, start, 0.5, rng.uniform(-0.9, 0.9));
    }
    // the roar of the room under the voices
    mix.add(bandpass(noise(dur, rng, [=](double t) { return 0.4 * adsr(t, 0.1, 0.3, 0.7, 0.5, dur - 0.5); }), 1000, 0.5), 0.0, 0.6);
    const int claps = 25 + 5 * (v % 3);
    for (int i = 0; i < claps; ++i) {
        const double t = rng.uniform(0.1, dur - 0.1);
        const double hz = rng.uniform(900, 1800);
        // A clap is two bursts, as hands rarely meet all at once. The second reads its envelope 10
        // ms late, so its time is negative until then.
        Mono clap = sum({bandpass(noise(0.03, rng, [](double x) { return perc(x, 0.0005, 0.006); }), hz, 1.4),
                         bandpass(noise(0.05, rng, [](double x) { return 0.7 * perc(x - 0.01, 0.0005, 0.01); }), hz, 1.4)});
        mix.add(clap, t, rng.uniform(0.3, 0.7), rng.uniform(-0.9, 0.9));
    }
    // Every third variant has a whistle. It starts by 0.6 s and lasts 0.5 s, so it ends well
    // inside even the shortest cheer.
    if (v % 3 == 0) {
        const double at = rng.uniform(0.1, 0.6);
        mix.add(osc(0.5, [](double t) { return 1800 + 1400 * std::sin(PI * std::min(1.0, t / 0.35)); }, Wave::Sine, [](double t) { return 0.15 * adsr(t, 0.02, 0.1, 0.8, 0.1, 0.4); }), at, 1.0, 0.5);
    }
    mix.reverb(0.6, 0.4, 0.25, 0.6);
    mix.fade(0.005, 0.3);
    return mix;
}

Mix matchmaking_search(int, Rng &)
{
    Mix mix;
    mix.add(fm(1.3, 880, 2.0, [](double t) { return 0.8 * std::exp(-t * 4); }, [](double t) { return perc(t, 0.004, 0.35); }), 0.0, 0.6);
    mix.add(fm(1.0, 1320, 2.0, [](double t) { return 0.5 * std::exp(-t * 4); }, [](double t) { return perc(t, 0.004, 0.25); }), 0.0, 0.2);
    // The echo comes before the reverb, so the repeats get the room's sound too. The two tones,
    // 880 and 1320 Hz, stand a fifth apart.
    mix.echo(0.28, 0.45, 0.5);
    mix.reverb(0.6, 0.4, 0.25, 0.6);
    mix.trim();
    return mix;
}

Mix match_found(int, Rng &rng)
{
    Mix mix;
    mix.add(bell(midi(76), 1.0, 0.35, 1.6), 0.0, 0.7, -0.2);
    // The answer comes 0.12 s after the first bell and a fifth higher, and 88 joins it as the
    // first bell's octave.
    mix.add(bell(midi(83), 1.2, 0.5, 1.6), 0.12, 0.7, 0.2);
    mix.add(bell(midi(88), 1.2, 0.5, 1.0), 0.12, 0.25);
    sparkle(mix, rng, 0.12, 0.4, 6, 0.2);
    mix.reverb(0.55, 0.35, 0.25, 0.6);
    mix.trim();
    return mix;
}

// A high and a low knock 0.2 s apart, on opposite sides, make one tick-tock.
Mix time_warning(int, Rng &rng)
{
    Mix mix;
    mix.add(knock(rng, 1250, 0.025), 0.0, 1.0, -0.15);
    mix.add(knock(rng, 930, 0.025), 0.2, 0.9, 0.15);
    mix.reverb(0.3, 0.5, 0.12, 0.2);
    mix.trim();
    return mix;
}

Mix time_up(int, Rng &)
{
    Mix mix;
    const int notes[] = {81, 77, 74};
    for (int i = 0; i < 3; ++i) {
        // The first two notes are short and the third is held for 0.4 s, so the falling figure
        // sounds finished. The extra 0.1 s in the buffer holds the 0.08 s release.
        const double len = i == 2 ? 0.4 : 0.12;
        mix.add(lowpass(osc(len + 0.1, constant(midi(notes[i])), Wave::Square, [=](double t) { return 0.35 * adsr(t, 0.005, 0.05, 0.7, 0.08, len); }), 2500), i * 0.16);
    }
    mix.reverb(0.4, 0.4, 0.18, 0.4);
    mix.trim();
    return mix;
}

// Variant 0 is the slow brassy slide down; any other variant gets the four falling bells.
Mix timeout_lose(int v, Rng &)
{
    Mix mix;
    if (v == 0) {
        // the sad trombone
        const int notes[] = {67, 66, 65, 64};
        for (int i = 0; i < 4; ++i) {
            const double len = i == 3 ? 0.8 : 0.28;
            // Halving the frequency puts the written notes one octave lower.
            const double hz = midi(notes[i]) / 2;
            // Only the last note wavers, and the wobble grows over a third of a second, so the
            // note seems to sag.
            Mono s = osc(len + 0.25, [=](double t) { return hz * (1.0 + (i == 3 ? 0.025 * std::sin(2 * PI * 5 * t) * std::min(1.0, t * 3) : 0.0)); }, Wave::Saw,
                         [=](double t) { return 0.5 * adsr(t, 0.04, 0.1, 0.8, 0.2, len); });
            mix.add(filter(s, Biquad::LP, [=](double t) { return hz * (2.5 + 2.0 * perc(t, 0.05, 0.2)); }, 1.1), i * 0.3);
        }
    } else {
        const int notes[] = {72, 68, 65, 60};
        for (int i = 0; i < 4; ++i)
            mix.add(bell(midi(notes[i]), 1.0, i == 3 ? 0.6 : 0.3, 1.3), i * 0.18, 0.6, 0.2 - 0.12 * i);
    }
    mix.reverb(0.5, 0.4, 0.22, 0.6);
    mix.trim();
    return mix;
}

// A match lost: a slow minor fall on soft bells over a low hum.
Mix match_lose(int, Rng &)
{
    Mix mix;
    const int notes[] = {67, 63, 60, 55};
    for (int i = 0; i < 4; ++i)
        mix.add(bell(midi(notes[i]), 1.0, i == 3 ? 0.9 : 0.4, 1.1), i * 0.26, 0.55, 0.15 - 0.1 * i);
    // The gate of 1.0 s and the release of 0.5 s fill the 1.5 s buffer exactly; a longer release
    // would be cut off.
    mix.add(osc(1.5, [](double) { return 55.0; }, Wave::Sine, [](double t) { return 0.35 * adsr(t, 0.1, 0.2, 0.6, 0.5, 1.0); }), 0.0, 0.5);
    mix.reverb(0.55, 0.4, 0.22, 0.6);
    mix.trim();
    return mix;
}

Mix illegal_move(int, Rng &)
{
    Mix mix;
    // The buzz is played twice: each lasts 0.12 s and the second starts at 0.13 s, so a gap of 10
    // ms keeps them apart. The pitch sinks from 230 to 184 Hz each time.
    for (int i = 0; i < 2; ++i)
        mix.add(lowpass(osc(0.12, [](double t) { return 230 * (1 - 0.2 * t / 0.12); }, Wave::Square, [](double t) { return 0.5 * adsr(t, 0.003, 0.03, 0.6, 0.03, 0.08); }), 1200), i * 0.13);
    mix.reverb(0.3, 0.5, 0.12, 0.2);
    mix.trim();
    return mix;
}

Mix ui_tone(int v, Rng &)
{
    Mix mix;
    // Variant 0 gives the lower tone; every other variant gives the same higher one.
    const double hz = v == 0 ? 660 : 880;
    mix.add(fm(0.25, hz, 2.0, [](double t) { return 0.6 * std::exp(-t * 20); }, [](double t) { return perc(t, 0.003, 0.06); }), 0.0, 0.8);
    mix.reverb(0.3, 0.5, 0.15, 0.2);
    mix.trim();
    return mix;
}

// A short rising two-note blip: a message leaves.
Mix chat_sent(int, Rng &)
{
    Mix mix;
    mix.add(fm(0.09, 740, 1.5, [](double t) { return 0.4 * std::exp(-t * 30); }, [](double t) { return perc(t, 0.002, 0.05); }), 0.0, 0.7);
    // The second note enters at 0.07 s while the first, 0.09 s long, is still fading, so the two
    // join into one upward gesture.
    mix.add(fm(0.12, 988, 1.5, [](double t) { return 0.4 * std::exp(-t * 30); }, [](double t) { return perc(t, 0.002, 0.07); }), 0.07, 0.7);
    mix.reverb(0.25, 0.4, 0.1, 0.15);
    mix.trim();
    return mix;
}

// A soft falling two-note chime: a message arrives.
Mix chat_received(int, Rng &)
{
    Mix mix;
    mix.add(fm(0.16, 1175, 2.0, [](double t) { return 0.5 * std::exp(-t * 18); }, [](double t) { return perc(t, 0.003, 0.1); }), 0.0, 0.6);
    // Falling from 1175 to 880 Hz sets this apart from the rising chat_sent, and the longer decays
    // make it softer.
    mix.add(fm(0.22, 880, 2.0, [](double t) { return 0.5 * std::exp(-t * 18); }, [](double t) { return perc(t, 0.003, 0.14); }), 0.09, 0.6);
    mix.reverb(0.3, 0.5, 0.15, 0.2);
    mix.trim();
    return mix;
}

Mix power_roulette_spin(int, Rng &rng)
{
    Mix mix;
    const double dur = 2.2;
    double t = 0;
    int i = 0;
    while (t < dur) {
        const double x = t / dur;
        // Clicks alternate between 2300 and 2500 Hz and lose up to about a third of their level as
        // the wheel slows.
        mix.add(knock(rng, 2300 + (i++ % 2) * 200, 0.008, 0.7), t, 1.0 - 0.3 * x);
        // The gap grows with the square of the elapsed share: 35 ms at first, 85 ms halfway and
        // nearly 235 ms at the end. The constant part keeps t moving when x is zero; without it
        // the loop would never end.
        t += 0.035 + 0.2 * x * x;
    }
    mix.add(whoosh(rng, dur, constant(900), 1.0, [=](double u) { return 0.12 * (1.0 - u / dur); }), 0.0);
    mix.reverb(0.3, 0.5, 0.12, 0.2);
    mix.trim();
    return mix;
}

Mix power_roulette_tick(int, Rng &rng)
{
    Mix mix;
    mix.add(knock(rng, 2400, 0.009), 0.0);
    mix.reverb(0.25, 0.5, 0.1, 0.15);
    mix.trim();
    return mix;
}

Mix power_get(int, Rng &rng)
{
    Mix mix;
    // The glide climbs two octaves, from 400 to 1600 Hz, in 0.4 s, and the chord at 0.38 s catches
    // it just before it fades out.
    mix.add(osc(0.4, [](double t) { return 400 * std::pow(4.0, t / 0.4); }, Wave::Triangle, [](double t) { return 0.4 * std::sin(PI * t / 0.4); }), 0.0, 0.8);
    sparkle(mix, rng, 0.0, 0.4, 8, 0.25);
    for (int n : {0, 4, 7, 11, 14})
        mix.add(bell(midi(72 + n), 1.2, 0.5, 1.4), 0.38, 0.35, (n - 7) / 10.0);
    mix.reverb(0.6, 0.35, 0.25, 0.7);
    mix.trim();
    return mix;
}

// No reverb here, so the click stays dry and short enough to be repeated quickly.
Mix ui_click(int, Rng &rng)
{
    Mix mix;
    mix.add(osc(0.05, constant(1450), Wave::Sine, [](double t) { return perc(t, 0.0008, 0.008); }), 0.0, 0.8);
    mix.add(bandpass(noise(0.01, rng, [](double t) { return perc(t, 0.0002, 0.0015); }), 4000, 1.0), 0.0, 0.5);
    mix.trim();
    return mix;
}

Mix ui_tap(int, Rng &)
{
    Mix mix;
    // The pitch starts at 1235 Hz and drops towards 950 Hz within a few milliseconds, which gives
    // the tap its attack without any noise layer.
    mix.add(osc(0.04, [](double t) { return 950 * (1 + 0.3 * std::exp(-t / 0.003)); }, Wave::Sine, [](double t) { return perc(t, 0.0006, 0.006); }), 0.0);
    mix.trim();
    return mix;
}

// One long ding carries the sound, and ten blips scattered over the next half second supply the
// glitter.
Mix coin_shiny(int, Rng &rng)
{
    Mix mix;
    mix.add(ding(2500, 0.2), 0.0, 0.8);
    sparkle(mix, rng, 0.02, 0.5, 10, 0.35);
    mix.reverb(0.55, 0.35, 0.25, 0.5);
    mix.trim();
    return mix;
}

} // namespace

namespace recipes {

// Entries with one value keep Recipe's default peak of -3 dB; the others name a lower peak, so
// ui_click at -8 ends up 5 dB below dice_roll. Assigning a name twice would silently replace the
// earlier recipe.
void add_sfx(std::map<std::string, Recipe> &out)
{
    out["dice_roll"] = {dice_roll};
    out["dice_roll_wood"] = {dice_roll_wood};
    out["piece_move"] = {piece_move};
    out["piece_capture"] = {piece_capture};
    out["power_tornado"] = {power_tornado};
    out["power_tornado_move"] = {power_tornado_move};
    out["power_speed"] = {power_speed};
    out["power_shield"] = {power_shield};
    out["power_reverse"] = {power_reverse};
    out["ladder_climb"] = {ladder_climb};
    out["snake_approach"] = {snake_approach};
    out["snake_bite"] = {snake_bite};
    out["snake_slide"] = {snake_slide, -8.0};
    out["card_flip"] = {card_flip, -4.0};
    out["card_deal"] = {card_deal, -4.0};
    out["card_shuffle"] = {card_shuffle, -4.0};
    out["coin_add"] = {coin_add};
    out["coin_payout"] = {coin_payout};
    out["coin_chip"] = {coin_chip};
    out["reward_claim"] = {reward_claim};
    out["lootbox_open"] = {lootbox_open};
    out["promotion"] = {promotion};
    out["win_sting"] = {win_sting};
    out["reward_fanfare"] = {reward_fanfare};
    out["victory_cheer"] = {victory_cheer};
    out["matchmaking_search"] = {matchmaking_search, -5.0};
    out["match_found"] = {match_found};
    out["time_warning"] = {time_warning};
    out["time_up"] = {time_up, -7.0};
    out["timeout_lose"] = {timeout_lose, -5.0};
    out["match_lose"] = {match_lose, -5.0};
    out["illegal_move"] = {illegal_move, -7.0};
    out["ui_tone"] = {ui_tone, -6.0};
    out["chat_sent"] = {chat_sent, -6.0};
    out["chat_received"] = {chat_received, -6.0};
    out["power_roulette_spin"] = {power_roulette_spin};
    out["power_roulette_tick"] = {power_roulette_tick};
    out["power_get"] = {power_get};
    out["ui_click"] = {ui_click, -8.0};
    out["ui_tap"] = {ui_tap, -8.0};
    out["coin_shiny"] = {coin_shiny};
}

} // namespace recipes
