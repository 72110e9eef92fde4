// The looping music tracks. Each renders a whole number of bars and folds its tail back
// onto its start, so the loop has no seam.
#include "recipes.h"

#include <vector>

using namespace synth;

namespace {

// A santur-like note: two slightly detuned hammered strings and the hammer's tick.
Mono santur(double hz, double dur, Rng &rng)
{
    // The second string is 0.25% sharp. At 440 Hz it sounds at 441.1 Hz, so the pair beats about
    // once a second; halving both keeps their sum near the level of one string.
    Mono a = pluck(hz, dur, rng, 0.85, 0.9975);
    Mono b = pluck(hz * 1.0025, dur, rng, 0.85, 0.9975);
    Mono tick = bandpass(noise(0.01, rng, [](double t) { return perc(t, 0.0002, 0.002); }), 3500, 1.0);
    return sum({scaled(a, 0.5), scaled(b, 0.5), scaled(tick, 0.3)});
}

// A soft pad note: detuned triangles through a gentle low-pass.
Mono pad(double hz, double gate, double attack, double release, double cutoff)
{
    // The release starts when the gate ends, so the buffer has to hold both. A 2 s gate with a 0.8
    // s release needs 2.8 s, and that tail overlaps the next chord.
    const double dur = gate + release;
    auto env = [=](double t) { return adsr(t, attack, 0.5, 0.85, release, gate); };
    // The copies lie 0.4% above and below the pitch, 251 and 249 Hz for a 250 Hz note, and beat
    // slowly against it.
    Mono out = sum({osc(dur, constant(hz), Wave::Triangle, env), osc(dur, constant(hz * 1.004), Wave::Triangle, env, 0.3),
                    osc(dur, constant(hz * 0.996), Wave::Triangle, env, 0.6)});
    return scaled(lowpass(out, cutoff), 0.3);
}

// An electric piano: FM with ratio 1 and a bell-like tine.
Mono rhodes(double hz, double dur)
{
    // The modulation index falls from 1.5 towards 0.2, so the note starts bright and mellows. The
    // extra 0.6 s leaves room for the 0.4 s release after dur.
    const Mono body = fm(dur + 0.6, hz, 1.0, [](double t) { return 1.3 * std::exp(-t * 3.0) + 0.2; },
                         [=](double t) { return adsr(t, 0.004, 1.2, 0.4, 0.4, dur); });
    // The tine has a fixed length of 0.6 s whatever dur is, so short and long notes share the same
    // attack.
    const Mono tine = fm(0.6, hz * 4.0, 3.5, [](double t) { return 0.8 * std::exp(-t * 10); }, [](double t) { return 0.12 * perc(t, 0.002, 0.08); });
    return sum({body, tine});
}

Mono upright_bass(double hz, double dur)
{
    const Mono fundamental = osc(dur + 0.1, constant(hz), Wave::Sine, [=](double t) { return adsr(t, 0.008, 0.25, 0.55, 0.08, dur); });
    const Mono second = osc(dur + 0.1, constant(hz * 2), Wave::Sine, [=](double t) { return 0.35 * adsr(t, 0.005, 0.12, 0.3, 0.06, dur); });
    return sum({fundamental, second});
}

// The pitch falls from 128 Hz towards 48 Hz and passes about 77 Hz after 29 ms; that quick drop is
// heard as the beater's hit.
Mono kick(double gain)
{
    return osc(0.35, [](double t) { return 48 + 80 * std::exp(-t * 35); }, Wave::Sine, [=](double t) { return gain * perc(t, 0.002, 0.12); });
}

// The low stroke: a tone falling from 115 towards 75 Hz is the body, and a 50 ms burst of dull
// noise is the hand on the skin.
Mono daf_dum(Rng &rng)
{
    return sum({osc(0.4, [](double t) { return 75 + 40 * std::exp(-t * 30); }, Wave::Sine, [](double t) { return perc(t, 0.002, 0.14); }),
                scaled(lowpass(noise(0.05, rng, [](double t) { return perc(t, 0.001, 0.01); }), 900), 0.4)});
}

// The high stroke is mostly noise around 2200 Hz, with a quiet 420 Hz tone to give it some pitch.
Mono daf_tak(Rng &rng)
{
    return sum({bandpass(noise(0.08, rng, [](double t) { return perc(t, 0.0005, 0.02); }), 2200, 1.5),
                osc(0.08, constant(420), Wave::Sine, [](double t) { return 0.25 * perc(t, 0.001, 0.015); })});
}

// Persian-flavoured: a santur tune in the Hijaz mode over a drone and a frame drum.
Mix music_game_bgm(int, Rng &rng)
{
    // At 0.5 s a beat, 16 bars of four beats make a loop of 32 s.
    const double beat = 0.5, eighth = beat / 2;
    const int bars = 16;
    const double loop = bars * 4 * beat;
    Mix mix(loop);
    const int scale[] = {0, 1, 4, 5, 7, 8, 10, 12};
    // Seven degrees make an octave, so degree 4 gives 62 + 7 = 69 and degree 7 wraps to 62 + 0 +
    // 12 = 74. Degrees must not be negative.
    auto note = [&](int degree) { return 62 + scale[degree % 7] + 12 * (degree / 7); };
    // (degree, eighths); eight bars
    const std::vector<std::vector<std::pair<int, int>>> tune = {
        {{4, 2}, {5, 1}, {4, 1}, {3, 2}, {2, 2}}, {{1, 2}, {2, 1}, {1, 1}, {0, 4}},
        {{2, 1}, {3, 1}, {4, 2}, {5, 2}, {6, 2}}, {{5, 1}, {4, 1}, {5, 2}, {4, 4}},
        {{7, 2}, {6, 1}, {5, 1}, {4, 2}, {5, 1}, {4, 1}}, {{3, 2}, {2, 1}, {3, 1}, {2, 2}, {1, 2}},
        {{2, 1}, {1, 1}, {2, 2}, {4, 2}, {3, 1}, {2, 1}}, {{1, 2}, {0, 6}},
    };
    for (int bar = 0; bar < bars; ++bar) {
        const double bar_t = bar * 4 * beat;
        const bool second_half = bar >= 8;
        double t = bar_t;
        // The eight bars are played twice. Time restarts from bar_t in each bar, so the lengths of
        // a bar have to add up to 8 eighths; fewer leave a gap and more run into the next bar.
        for (const auto &[degree, len] : tune[bar % 8]) {
            const double hz = midi(note(degree));
            // Strokes come every 0.125 s, so a note of two eighths gets four, the first one louder
            // to mark where the note begins. Single eighths stay plain even in the second half.
            if (second_half && len >= 2) {
                // santur tremolo on the long notes
                for (int k = 0; k < len * 2; ++k)
                    mix.add(santur(hz, 0.5, rng), t + k * eighth / 2, k == 0 ? 0.55 : 0.32, 0.15);
            } else {
                mix.add(santur(hz, 1.2, rng), t, 0.55, 0.15);
            }
            // Half the frequency is one octave down; it thickens the repeat of the tune from the
            // other side of the stereo field.
            if (second_half)
                mix.add(santur(hz / 2, 1.0, rng), t, 0.25, -0.3);
            t += len * eighth;
        }
        // the drone: D and A, hammered on beats one and three
        mix.add(santur(midi(38), 2.0, rng), bar_t, 0.45, -0.2);
        mix.add(santur(midi(45), 2.0, rng), bar_t + 2 * beat, 0.35, -0.2);
        // The pad lasts a whole bar plus a 0.8 s release, so neighbouring drones overlap and the
        // last one runs past the loop's end, where the fold picks it up.
        mix.add(pad(midi(50), 4 * beat, 0.4, 0.8, 700), bar_t, 0.35, 0.0);
        // the daf: dum . tak . dum tak tak .
        const int pattern[] = {1, 0, 2, 0, 1, 2, 2, 0};
        for (int e = 0; e < 8; ++e) {
            if (pattern[e] == 1)
                mix.add(daf_dum(rng), bar_t + e * eighth, 0.7, 0.05);
            else if (pattern[e] == 2)
                mix.add(daf_tak(rng), bar_t + e * eighth, e == 5 ? 0.25 : 0.35, -0.1);
        }
    }
    // Reverb has to come before the fold, so that its tail is also carried round to the start.
    // Reverb added after the fold would run past the seam and be missing from the opening.
    mix.reverb(0.55, 0.4, 0.22, 2.0);
    mix.fold_loop(loop);
    mix.remove_dc();
    return mix;
}

// Slow pads and a few bell notes.
Mix music_calm_ambient(int, Rng &rng)
{
    // Four chords of 4 s are played twice, which gives 32 s. The pads release for 2.5 s, so one
    // chord fades out under the next one's slow attack.
    const double chord_len = 4.0;
    const std::vector<std::vector<int>> chords = {{50, 57, 60, 64, 65}, {46, 53, 57, 62, 65}, {45, 53, 57, 60, 64}, {48, 55, 57, 62, 64}};
    const double loop = chord_len * 8;
    Mix mix(loop);
    for (int c = 0; c < 8; ++c) {
        const auto &chord = chords[c % 4];
        for (size_t n = 0; n < chord.size(); ++n)
            mix.add(pad(midi(chord[n]), chord_len, 1.6, 2.5, 1100), c * chord_len, n == 0 ? 0.5 : 0.35, -0.5 + 0.25 * double(n));
    }
    // The random index below runs from 0 to 5 to match these six notes; if a note is added or
    // removed, that bound has to change as well.
    const int penta[] = {74, 77, 79, 81, 84, 86};
    // Irregular steps keep the bells off any beat. They start no later than one second before the
    // end, and their 3 s length rings over the seam.
    for (double t = 1.0; t < loop - 1.0; t += rng.uniform(1.2, 2.6))
        mix.add(bell(midi(penta[rng.integer(0, 5)]), 3.0, 1.2, 1.0), t, 0.18, rng.uniform(-0.7, 0.7));
    mix.reverb(0.85, 0.3, 0.45, 4.0);
    mix.fold_loop(loop);
    mix.remove_dc();
    return mix;
}

// A breeze with wind chimes over a quiet drone.
Mix music_soft_ambient(int, Rng &rng)
{
    const double loop = 32.0;
    Mix mix(loop);
    // The centre stays between 180 and 1120 Hz: 650, plus or minus 350 and 120. The 8 s and 16 s
    // cycles divide the 32 s loop evenly, so they are back at their starting point at the seam.
    const Mono wind = filter(noise(loop, rng, [](double t) { return 0.25 * (0.6 + 0.4 * std::sin(2 * PI * t / 8.0)); }), Biquad::BP,
                             [](double t) { return 650 + 350 * std::sin(2 * PI * t / 16.0) + 120 * std::sin(2 * PI * t / 3.7); }, 1.2);
    // The pan moves on the same 16 s cycle as the main filter sweep, so the wind brightens as it
    // drifts to one side and darkens on the other.
    mix.add_panned(wind, 0.0, 0.8, [](double t) { return 0.5 * std::sin(2 * PI * t / 16.0); });
    const std::vector<std::vector<int>> chords = {{45, 57, 64, 69}, {42, 57, 61, 66}, {38, 57, 62, 66}, {40, 56, 59, 64}};
    for (int c = 0; c < 4; ++c)
        for (size_t n = 0; n < chords[c].size(); ++n)
            mix.add(pad(midi(chords[c][n]), 8.0, 2.5, 3.0, 900), c * 8.0, 0.3, -0.4 + 0.27 * double(n));
    const int chimes[] = {81, 83, 85, 88, 90, 93};
    for (double t = 0.5; t < loop - 1.0; t += rng.uniform(0.8, 3.0)) {
        // One to three chimes sound close together, like tubes knocked by the same gust. The gap
        // is drawn anew for each k, so the spacing within a cluster is uneven.
        const int cluster = rng.integer(1, 3);
        for (int k = 0; k < cluster; ++k)
            mix.add(bell(midi(chimes[rng.integer(0, 5)]), 3.0, 1.4, 0.8), t + k * rng.uniform(0.08, 0.2), 0.12, rng.uniform(-0.8, 0.8));
    }
    mix.reverb(0.85, 0.3, 0.45, 4.0);
    mix.fold_loop(loop);
    mix.remove_dc();
    return mix;
}

// Electric piano, walking bass and brushes, ii-V-I-VI in F, swung.
Mix music_lounge_jazz(int, Rng &rng)
{
    // 104 beats a minute give about 0.577 s a beat, and the 64 beats make a loop of about 36.9 s.
    const double beat = 60.0 / 104.0;
    const double swing = beat * 2.0 / 3.0; // the swung "and"
    const int bars = 16;
    const double loop = bars * 4 * beat;
    Mix mix(loop);
    const int roots[] = {43, 36, 41, 38}; // G C F D
    const std::vector<std::vector<int>> voicings = {{58, 62, 65, 69}, {58, 64, 67, 69}, {57, 60, 64, 67}, {60, 64, 66, 71}};
    // Semitones from root to third, in the order of roots: the first chord is minor and takes 3,
    // the others take 4. The arrays indexed by c have to be kept in step.
    const int thirds[] = {3, 4, 4, 4};
    for (int bar = 0; bar < bars; ++bar) {
        const int c = bar % 4;
        const double t0 = bar * 4 * beat;
        // comping: beat one, the "and" of two, and sometimes beat four
        const double hits[] = {0.0, beat + swing, 3 * beat};
        const double lens[] = {beat * 1.2, beat * 0.9, beat * 0.6};
        for (int h = 0; h < 3; ++h) {
            // Bars count from zero, so the hit on beat four sounds in odd bars only and the
            // comping alternates between two figures.
            if (h == 2 && bar % 2 == 0)
                continue;
            // Each higher voice enters 8 ms after the one below, so the fourth is 24 ms late and
            // the chord sounds rolled by a hand.
            for (size_t n = 0; n < voicings[c].size(); ++n)
                mix.add(rhodes(midi(voicings[c][n]), lens[h]), t0 + hits[h] + 0.008 * double(n), h == 0 ? 0.16 : 0.12, -0.35 + 0.2 * double(n));
        }
        // walking bass: root, third, fifth, and a step into the next root
        const int next_root = roots[(c + 1) % 4];
        // The fourth note lies a semitone from the next root, below it in even bars and above it
        // in odd ones. Bar 0 ends on 35 before C at 36; bar 1 ends on 42 before F at 41.
        const int walk[] = {roots[c], roots[c] + thirds[c], roots[c] + 7, next_root + ((bar % 2) ? 1 : -1)};
        for (int q = 0; q < 4; ++q)
            mix.add(upright_bass(midi(walk[q]), beat * 0.85), t0 + q * beat, 0.55, -0.05);
        // ride: ding, ding-da, ding, ding-da
        for (int q = 0; q < 4; ++q) {
            auto ride = [&](double at, double g) {
                Mono r = sum({highpass(noise(0.4, rng, [](double t) { return perc(t, 0.001, 0.12); }), 6000), scaled(osc(0.4, constant(3950), Wave::Sine, [](double t) { return perc(t, 0.001, 0.2); }), 0.15),
                              scaled(osc(0.4, constant(5320), Wave::Sine, [](double t) { return perc(t, 0.001, 0.15); }), 0.1)});
                mix.add(r, at, g, 0.45);
            };
            ride(t0 + q * beat, q % 2 ? 0.1 : 0.07);
            if (q % 2 == 1)
                ride(t0 + q * beat + swing, 0.05);
        }
        // brushes on two and four, a feathered kick on one and three
        for (int q : {1, 3})
            mix.add(bandpass(noise(0.18, rng, [](double t) { return perc(t, 0.01, 0.06); }), 2200, 0.8), t0 + q * beat, 0.25, -0.3);
        for (int q : {0, 2})
            mix.add(kick(0.25), t0 + q * beat, 1.0);
        // a few vibraphone notes over the tonic bars of the second half
        if (bar >= 8 && c == 2) {
            // c == 2 is the F chord, so this phrase is heard in bars 10 and 14, counted from zero.
            const int line[] = {76, 74, 72, 69};
            for (int k = 0; k < 4; ++k) {
                // The loop below swings the level between 0.6 and 1.0 five times a second, as a
                // vibraphone's motor does.
                Mono vib = bell(midi(line[k]), 1.2, 0.6, 0.9);
                for (size_t i = 0; i < vib.size(); ++i)
                    vib[i] *= float(0.8 + 0.2 * std::sin(2 * PI * 5.0 * double(i) / SR));
                // Even notes come slightly early: the third one falls at 1.9 beats instead of 2.
                mix.add(vib, t0 + k * beat * (k % 2 ? 1.0 : 0.95), 0.22, 0.3);
            }
        }
    }
    mix.reverb(0.6, 0.4, 0.25, 2.0);
    mix.fold_loop(loop);
    mix.remove_dc();
    return mix;
}

// Soft saw pads breathing with a four-on-the-floor kick, an echoing arpeggio.
Mix music_mellow_electro(int, Rng &rng)
{
    const double beat = 0.6;
    const int bars = 16;
    const double loop = bars * 4 * beat;
    Mix mix(loop);
    const std::vector<std::vector<int>> chords = {{57, 60, 64, 67}, {53, 57, 60, 64}, {48, 55, 60, 64}, {55, 59, 62, 64}};
    const int roots[] = {45, 41, 36, 43};
    // The arpeggio has its own mix so that the echo touches nothing else. It joins the main mix
    // before the reverb and the fold, so its repeats share the room and wrap round with the loop.
    Mix arp;
    for (int bar = 0; bar < bars; ++bar) {
        // A chord lasts two bars, so the four chords fill eight bars and are heard twice. The pad
        // is therefore started on even bars only, with a gate of eight beats.
        const int c = (bar / 2) % 4;
        const double t0 = bar * 4 * beat;
        if (bar % 2 == 0) {
            for (size_t n = 0; n < chords[c].size(); ++n) {
                const double hz = midi(chords[c][n]);
                const double gate = 8 * beat;
                Mono saws = sum({osc(gate + 1.0, constant(hz), Wave::Saw, [=](double t) { return adsr(t, 0.6, 1.0, 0.8, 1.0, gate); }),
                                 osc(gate + 1.0, constant(hz * 1.006), Wave::Saw, [=](double t) { return adsr(t, 0.6, 1.0, 0.8, 1.0, gate); }, 0.5)});
                // The sweep takes 4.8 s, which is exactly the eight beats of one chord, so each
                // pad opens and closes in the same way.
                saws = filter(saws, Biquad::LP, [](double t) { return 900 + 500 * std::sin(2 * PI * t / 4.8); }, 0.8);
                // the pad ducks under every kick
                for (size_t i = 0; i < saws.size(); ++i) {
                    // Pads start on a beat, so time within the pad is enough to find the kicks.
                    // The factor is 0.05 on the kick, about 0.08 after 0.12 s, and then nears 0.1.
                    const double in_beat = std::fmod(double(i) / SR, beat);
                    saws[i] *= float(0.1 * (1.0 - 0.5 * std::exp(-in_beat / 0.12)));
                }
                mix.add(saws, t0, 1.0, -0.5 + 0.33 * double(n));
            }
        }
        for (int q = 0; q < 4; ++q) {
            mix.add(kick(0.6), t0 + q * beat, 1.0);
            mix.add(highpass(noise(0.06, rng, [](double t) { return perc(t, 0.001, 0.015); }), 7000), t0 + q * beat + beat / 2, 0.12, 0.3);
            // bass on the off-beats
            mix.add(lowpass(osc(beat * 0.45, constant(midi(roots[c])), Wave::Triangle, [=](double t) { return adsr(t, 0.005, 0.1, 0.6, 0.05, beat * 0.38); }), 600), t0 + q * beat + beat / 2, 0.5);
        }
        if (bar >= 8) {
            for (int q : {1, 3})
                mix.add(bandpass(noise(0.15, rng, [](double t) { return perc(t, 0.002, 0.04); }), 1600, 0.9), t0 + q * beat, 0.25, -0.1);
        }
        if (bar >= 4) {
            // sixteenth arpeggio over the chord, an octave up
            for (int s = 0; s < 16; ++s) {
                // Stepping by three modulo four visits chord notes 0, 3, 2, 1, so the sixteen
                // steps run through the chord four times.
                const int n = chords[c][(s * 3) % 4] + 12;
                const Mono tone = filter(osc(0.25, constant(midi(n)), Wave::Square, [](double t) { return 0.2 * perc(t, 0.003, 0.07); }), Biquad::LP,
                                         [](double t) { return 800 + 3000 * std::exp(-t * 25); }, 1.0);
                arp.add(tone, t0 + s * beat / 4, bar < 8 ? 0.6 : 1.0, (s % 2) ? 0.35 : -0.35);
            }
        }
    }
    // The delay is 0.45 s, three sixteenths of 0.15 s, so the repeats land on the arpeggio's own
    // grid.
    arp.echo(beat * 0.75, 0.4, 0.45);
    mix.add_mix(arp, 0.0, 0.7);
    mix.reverb(0.6, 0.4, 0.22, 2.5);
    mix.fold_loop(loop);
    mix.remove_dc();
    return mix;
}

} // namespace

namespace recipes {

// The keys are the recipe names a manifest may use. The second value is the peak the finished mix
// is normalised to, so gains inside a recipe set the balance between its parts and not the
// loudness of the file.
void add_music(std::map<std::string, Recipe> &out)
{
    out["music_game_bgm"] = {music_game_bgm, -3.0};
    out["music_calm_ambient"] = {music_calm_ambient, -4.0};
    out["music_soft_ambient"] = {music_soft_ambient, -4.0};
    out["music_lounge_jazz"] = {music_lounge_jazz, -3.0};
    out["music_mellow_electro"] = {music_mellow_electro, -3.0};
}

} // namespace recipes
