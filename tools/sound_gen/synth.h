/*
 * Generates sounds as plain buffers of 48 kHz samples and mixes them into a stereo pair.
 * Generators take a length in seconds and functions of time, evaluate those functions sample by
 * sample, and return a Mono buffer that the filters and shapers turn into a new one. Mix places
 * such buffers on a time line, growing as needed, and its effects then rewrite the two channels in
 * place. Samples are not clipped along the way, so levels may pass 1.0 until the peak is scaled.
 * Effects that lengthen the mix belong before folding or trimming, and peak scaling belongs last
 * because the other steps change the peak.
 */
#pragma once
// A small synthesiser for the packaged sounds: oscillators, envelopes, noise, filters,
// plucked strings, FM bells and a room reverb, all on 48 kHz float buffers.

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <functional>
#include <random>
#include <string>
#include <vector>

namespace synth {

constexpr int SR = 48000;
constexpr double PI = 3.14159265358979323846;
using Mono = std::vector<float>;
using Fn = std::function<double(double)>; // time in seconds -> value

// Equal-tempered pitch with A4 at 69: 69 gives 440 Hz, 81 gives 880 Hz. Fractions are allowed, so
// 69.5 is a quarter tone up.
inline double midi(double note) { return 440.0 * std::pow(2.0, (note - 69.0) / 12.0); }
// Rounds to the nearest sample, so 0.0001 s (4.8 samples) becomes 5. Negative times become 0,
// which keeps the conversion to size_t valid. Lengths and start positions both go through here, so
// they round alike.
inline size_t frames(double sec) { return size_t(std::max(0.0, sec) * SR + 0.5); }
inline Fn constant(double v) { return [v](double) { return v; }; }

// Seeded random source. Each draw advances the one generator, so sounds sharing an Rng depend on
// the order in which they are made; adding a draw early changes everything after it.
class Rng
{
public:
    explicit Rng(uint32_t seed) : _gen(seed) {}
    double uniform(double lo = 0.0, double hi = 1.0) { return std::uniform_real_distribution<double>(lo, hi)(_gen); }
    // Both ends are included, unlike uniform(), where hi is excluded.
    int integer(int lo, int hi) { return std::uniform_int_distribution<int>(lo, hi)(_gen); }
    double noise() { return uniform(-1.0, 1.0); }

private:
    std::mt19937 _gen;
};

// ---- envelopes

// Linear attack then exponential decay with time constant tau.
inline double perc(double t, double attack, double tau)
{
    if (t < 0)
        return 0;
    // With a zero attack this branch is never reached, so there is no division by zero and the
    // level starts at 1.
    if (t < attack)
        return t / attack;
    // Falls to about 37% after each tau and never quite reaches zero, so the buffer length decides
    // where the sound ends.
    return std::exp(-(t - attack) / tau);
}

// Attack, decay to sustain, release after `gate` seconds.
inline double adsr(double t, double a, double d, double s, double r, double gate)
{
    if (t < 0)
        return 0;
    // Level while the note is held. It is also used to find where the release starts, so a note
    // let go during its attack or decay falls from the level it had reached, without a jump.
    auto level_at = [&](double x) {
        if (x < a)
            return x / a;
        if (x < a + d)
            return 1.0 - (1.0 - s) * (x - a) / d;
        return s;
    };
    if (t < gate)
        return level_at(t);
    const double from = level_at(gate);
    const double u = (t - gate) / r;
    // The squared curve drops quickly and flattens out at zero. With a = 0.1, gate = 0.05 and r =
    // 0.2, the release starts at 0.5, and at t = 0.15 u is 0.5, giving 0.5 * 0.25 = 0.125.
    return u >= 1.0 ? 0.0 : from * (1.0 - u) * (1.0 - u);
}

// ---- oscillators

enum class Wave { Sine, Triangle, Saw, Square };

inline double poly_blep(double t, double dt)
{
    if (t < dt) {
        t /= dt;
        return t + t - t * t - 1.0;
    }
    if (t > 1.0 - dt) {
        t = (t - 1.0) / dt;
        return t * t + t + t + 1.0;
    }
    return 0.0;
}

// An oscillator whose frequency and amplitude follow functions of time.
inline Mono osc(double dur, const Fn &freq, Wave wave, const Fn &amp, double phase0 = 0.0)
{
    // phase0 is in cycles, not radians, and is wrapped only after the first sample, so pass a
    // value from 0 up to 1.
    Mono out(frames(dur));
    double phase = phase0;
    double tri = 0.0;
    for (size_t i = 0; i < out.size(); ++i) {
        const double t = double(i) / SR;
        // The floor of 1 Hz keeps dt positive, which poly_blep divides by.
        const double f = std::max(1.0, freq(t));
        const double dt = f / SR;
        double v = 0;
        switch (wave) {
        case Wave::Sine:
            v = std::sin(2 * PI * phase);
            break;
        case Wave::Saw:
            // The bare ramp jumps from 1 to -1 at the wrap. The correction brings both sides of
            // the jump to 0, so they meet.
            v = 2.0 * phase - 1.0 - poly_blep(phase, dt);
            break;
        case Wave::Square:
        case Wave::Triangle: {
            double sq = phase < 0.5 ? 1.0 : -1.0;
            sq += poly_blep(phase, dt);
            // The falling edge sits at half a cycle, so the phase is shifted by 0.5 to bring that
            // edge to the wrap poly_blep expects.
            sq -= poly_blep(std::fmod(phase + 0.5, 1.0), dt);
            if (wave == Wave::Square) {
                v = sq;
            } else {
                // Half a cycle lasts 0.5 / dt samples, each adding about 4 * dt, so the swing is
                // about 2 at any pitch. The leak drains the offset left by starting at 0.
                tri = dt * sq * 4.0 + (1.0 - dt) * tri; // leaky integration of the square
                v = tri;
            }
            break;
        }
        }
        out[i] = float(v * amp(t));
        // Phase is accumulated rather than computed from t, so a changing frequency bends the
        // pitch without a jump in the wave.
        phase += dt;
        phase -= std::floor(phase);
    }
    return out;
}

inline Mono noise(double dur, Rng &rng, const Fn &amp)
{
    Mono out(frames(dur));
    for (size_t i = 0; i < out.size(); ++i)
        out[i] = float(rng.noise() * amp(double(i) / SR));
    return out;
}

// Two-operator FM: a bell with ratio ~3.5, an electric piano with ratio 1.
inline Mono fm(double dur, double freq, double ratio, const Fn &index, const Fn &amp)
{
    Mono out(frames(dur));
    double pc = 0, pm = 0;
    for (size_t i = 0; i < out.size(); ++i) {
        const double t = double(i) / SR;
        // The modulator shifts the carrier's phase by index(t) radians; a larger index gives more
        // overtones, and zero leaves a pure sine.
        const double mod = std::sin(2 * PI * pm) * index(t);
        out[i] = float(std::sin(2 * PI * pc + mod) * amp(t));
        pc += freq / SR;
        pm += freq * ratio / SR;
        pc -= std::floor(pc);
        pm -= std::floor(pm);
    }
    return out;
}

inline Mono bell(double freq, double dur, double decay, double brightness = 2.0)
{
    // The index decays twice as fast as the loudness, so the strike is bright and the ring mellows
    // towards a sine.
    return fm(dur, freq, 3.5, [=](double t) { return brightness * std::exp(-t / (decay * 0.5)); },
              [=](double t) { return perc(t, 0.002, decay); });
}

// Karplus-Strong plucked string.
inline Mono pluck(double freq, double dur, Rng &rng, double brightness = 0.6, double sustain = 0.996)
{
    Mono out(frames(dur));
    // The loop length sets the pitch and is a whole number of samples: 440 Hz gives 109.09,
    // rounded to 109. High notes therefore land further from the requested pitch than low ones.
    const size_t period = std::max<size_t>(2, size_t(double(SR) / freq + 0.5));
    std::vector<double> line(period);
    double lp = 0;
    for (auto &s : line) {
        const double n = rng.noise();
        // One-pole lowpass on the starting noise. A brightness of 1 leaves the noise as it is, and
        // smaller values give a duller pluck.
        lp += brightness * (n - lp);
        s = lp;
    }
    size_t idx = 0;
    for (size_t i = 0; i < out.size(); ++i) {
        const size_t next = (idx + 1) % period;
        const double v = line[idx];
        // Averaging neighbours wears away high partials first, as on a real string, and sustain
        // sets the overall loss per pass. v was read beforehand because this overwrites the slot.
        line[idx] = sustain * 0.5 * (line[idx] + line[next]);
        out[i] = float(v);
        idx = next;
    }
    // a soft attack takes the click off the noise burst
    for (size_t i = 0; i < std::min<size_t>(out.size(), 48); ++i)
        out[i] *= float(i) / 48.0f;
    return out;
}

// ---- filters

struct Biquad
{
    // The defaults pass the input through unchanged until set() is called.
    double b0 = 1, b1 = 0, b2 = 0, a1 = 0, a2 = 0;
    double x1 = 0, x2 = 0, y1 = 0, y2 = 0;
    enum Type { LP, HP, BP };
    void set(Type type, double f, double q)
    {
        // The upper limit is 21600 Hz, below half the sample rate, so a sweep may overshoot
        // without breaking the filter.
        f = std::clamp(f, 10.0, SR * 0.45);
        const double w = 2 * PI * f / SR;
        const double alpha = std::sin(w) / (2 * q);
        const double c = std::cos(w);
        double a0 = 1 + alpha;
        switch (type) {
        case LP:
            b0 = (1 - c) / 2, b1 = 1 - c, b2 = (1 - c) / 2;
            break;
        case HP:
            b0 = (1 + c) / 2, b1 = -(1 + c), b2 = (1 + c) / 2;
            break;
        case BP:
            b0 = alpha, b1 = 0, b2 = -alpha;
            break;
        }
        a1 = -2 * c;
        a2 = 1 - alpha;
        // run() assumes a leading coefficient of 1, so all are divided by a0. The history x1..y2
        // is left alone, which lets set() be called in mid-sound.
        b0 /= a0, b1 /= a0, b2 /= a0, a1 /= a0, a2 /= a0;
    }
    double run(double x)
    {
        const double y = b0 * x + b1 * x1 + b2 * x2 - a1 * y1 - a2 * y2;
        x2 = x1, x1 = x, y2 = y1, y1 = y;
        return y;
    }
};

inline Mono filter(const Mono &in, Biquad::Type type, const Fn &freq, double q)
{
    Mono out(in.size());
    Biquad bq;
    for (size_t i = 0; i < in.size(); ++i) {
        // Coefficients are refreshed every 16 samples, 3000 times a second, to save trigonometry
        // during sweeps. Sample 0 qualifies, so the filter is set before its first use.
        if (i % 16 == 0)
            bq.set(type, freq(double(i) / SR), q);
        out[i] = float(bq.run(in[i]));
    }
    return out;
}
inline Mono lowpass(const Mono &in, double f, double q = 0.707) { return filter(in, Biquad::LP, constant(f), q); }
inline Mono highpass(const Mono &in, double f, double q = 0.707) { return filter(in, Biquad::HP, constant(f), q); }
inline Mono bandpass(const Mono &in, double f, double q) { return filter(in, Biquad::BP, constant(f), q); }

inline Mono scaled(Mono m, double g)
{
    for (auto &s : m)
        s = float(s * g);
    return m;
}

inline Mono reversed(Mono m)
{
    std::reverse(m.begin(), m.end());
    return m;
}

inline Mono sum(std::initializer_list<Mono> parts)
{
    // Parts all start at time 0, and the result is as long as the longest; an empty list gives an
    // empty buffer.
    size_t n = 0;
    for (const auto &p : parts)
        n = std::max(n, p.size());
    Mono out(n, 0.0f);
    for (const auto &p : parts)
        for (size_t i = 0; i < p.size(); ++i)
            out[i] += p[i];
    return out;
}

// Soft saturation, for warmth.
inline Mono saturate(Mono m, double drive)
{
    // Dividing by tanh(drive) keeps an input of 1 at 1, so more drive lifts quiet samples rather
    // than lowering the peak. drive must not be 0.
    const double norm = std::tanh(drive);
    for (auto &s : m)
        s = float(std::tanh(s * drive) / norm);
    return m;
}

// ---- a stereo mix

class Mix
{
public:
    // Both channels must keep the same length: size() looks only at l, and the loops index r by
    // it.
    std::vector<float> l, r;

    explicit Mix(double dur = 0) : l(frames(dur), 0.0f), r(frames(dur), 0.0f) {}
    size_t size() const { return l.size(); }
    double duration() const { return double(size()) / SR; }

    // Equal-power pan, -1 left .. 1 right.
    void add(const Mono &m, double at, double gain = 1.0, double pan = 0.0)
    {
        const size_t start = frames(at);
        if (start + m.size() > l.size()) {
            l.resize(start + m.size(), 0.0f);
            r.resize(start + m.size(), 0.0f);
        }
        const double angle = (std::clamp(pan, -1.0, 1.0) + 1.0) * PI / 4.0;
        // The factor sqrt(2) makes the centre unity gain: cos(45°) * 1.414 = 1. A hard-panned
        // sound therefore reaches 1.414 on its one side.
        const float gl = float(gain * std::cos(angle) * std::sqrt(2.0));
        const float gr = float(gain * std::sin(angle) * std::sqrt(2.0));
        for (size_t i = 0; i < m.size(); ++i) {
            l[start + i] += m[i] * gl;
            r[start + i] += m[i] * gr;
        }
    }

    // Moving pan: pan(t) over the sound's own time.
    void add_panned(const Mono &m, double at, double gain, const Fn &pan)
    {
        const size_t start = frames(at);
        if (start + m.size() > l.size()) {
            l.resize(start + m.size(), 0.0f);
            r.resize(start + m.size(), 0.0f);
        }
        for (size_t i = 0; i < m.size(); ++i) {
            const double angle = (std::clamp(pan(double(i) / SR), -1.0, 1.0) + 1.0) * PI / 4.0;
            l[start + i] += float(m[i] * gain * std::cos(angle) * std::sqrt(2.0));
            r[start + i] += float(m[i] * gain * std::sin(angle) * std::sqrt(2.0));
        }
    }

    void add_mix(const Mix &other, double at, double gain = 1.0)
    {
        const size_t start = frames(at);
        if (start + other.size() > l.size()) {
            l.resize(start + other.size(), 0.0f);
            r.resize(start + other.size(), 0.0f);
        }
        for (size_t i = 0; i < other.size(); ++i) {
            l[start + i] += float(other.l[i] * gain);
            r[start + i] += float(other.r[i] * gain);
        }
    }

    void pad_to(double dur)
    {
        if (frames(dur) > l.size()) {
            l.resize(frames(dur), 0.0f);
            r.resize(frames(dur), 0.0f);
        }
    }

    // Freeverb-style room: parallel damped combs then allpasses, per channel.
    void reverb(double room, double damp, double wet, double tail_sec = 1.0)
    {
        // The tail is added first, since the loops below write only within the existing length.
        pad_to(duration() + tail_sec);
        static const int combs[8] = {1116, 1188, 1277, 1356, 1422, 1491, 1557, 1617};
        static const int allpasses[4] = {556, 441, 341, 225};
        // The delay lengths are for 44.1 kHz and are stretched to keep their times: 1116 becomes
        // 1214 samples.
        const double scale = double(SR) / 44100.0;
        // room from 0 to 1 maps to 0.7..0.98. The feedback must stay below 1 or the combs would
        // grow instead of dying away.
        const double feedback = 0.7 + 0.28 * room;
        auto process = [&](std::vector<float> &ch, int spread) {
            std::vector<float> out(ch.size(), 0.0f);
            for (int c = 0; c < 8; ++c) {
                std::vector<double> buf(size_t((combs[c] + spread) * scale), 0.0);
                size_t idx = 0;
                double store = 0;
                for (size_t i = 0; i < ch.size(); ++i) {
                    const double y = buf[idx];
                    // Lowpass inside the feedback path, so highs fade faster on every pass; a
                    // higher damp gives a darker tail.
                    store = y * (1 - damp) + store * damp;
                    buf[idx] = ch[i] * 0.015 + store * feedback;
                    out[i] += float(y);
                    idx = (idx + 1) % buf.size();
                }
            }
            for (int a = 0; a < 4; ++a) {
                std::vector<double> buf(size_t((allpasses[a] + spread) * scale), 0.0);
                size_t idx = 0;
                for (size_t i = 0; i < out.size(); ++i) {
                    const double b = buf[idx];
                    const double x = out[i];
                    buf[idx] = x + b * 0.5;
                    out[i] = float(b - x);
                    idx = (idx + 1) % buf.size();
                }
            }
            for (size_t i = 0; i < ch.size(); ++i)
                ch[i] = float(ch[i] * (1.0 - wet * 0.5) + out[i] * wet);
        };
        process(l, 0);
        // Slightly longer delays on the right make the two tails differ, which gives the room its
        // width.
        process(r, 23);
    }

    // Feedback echo.
    void echo(double delay, double feedback, double wet)
    {
        const size_t d = frames(delay);
        // Leaves space for four repeats; later ones are cut off.
        pad_to(duration() + delay * 4);
        std::vector<float> el(l.size(), 0.0f), er(r.size(), 0.0f);
        for (size_t i = d; i < l.size(); ++i) {
            // Reading back from el itself produces the repeats. With feedback 0.5 and wet 0.4 they
            // come out at 0.4, 0.2, 0.1 and 0.05.
            el[i] = float((l[i - d] + el[i - d] * feedback));
            er[i] = float((r[i - d] + er[i - d] * feedback));
        }
        for (size_t i = 0; i < l.size(); ++i) {
            l[i] += float(er[i] * wet); // crossed, for width
            r[i] += float(el[i] * wet);
        }
    }

    // Folds everything past `loop_sec` back onto the start, so the file loops seamlessly.
    void fold_loop(double loop_sec)
    {
        const size_t n = frames(loop_sec);
        for (size_t i = n; i < l.size(); ++i) {
            // The modulo also wraps tails longer than one loop: with 96000 frames, frames 100000
            // and 196000 both land on 4000. Call this after reverb and echo so their tails are
            // included.
            l[i % n] += l[i];
            r[i % n] += r[i];
        }
        l.resize(n, 0.0f);
        r.resize(n, 0.0f);
    }

    void fade(double in_sec, double out_sec)
    {
        // Fades are limited to the length of the mix. On a short sound they may overlap, and both
        // gains then apply.
        const size_t fi = std::min(size(), frames(in_sec));
        const size_t fo = std::min(size(), frames(out_sec));
        for (size_t i = 0; i < fi; ++i) {
            l[i] *= float(i) / float(fi);
            r[i] *= float(i) / float(fi);
        }
        for (size_t i = 0; i < fo; ++i) {
            const size_t j = size() - 1 - i;
            l[j] *= float(i) / float(fo);
            r[j] *= float(i) / float(fo);
        }
    }

    // Drops trailing near-silence, keeping a short tail.
    void trim(double threshold = 1e-4)
    {
        size_t end = size();
        // Both channels must be quiet, so a sound left on one side alone is kept. The default
        // threshold is -80 dB relative to 1.0.
        while (end > 0 && std::abs(l[end - 1]) < threshold && std::abs(r[end - 1]) < threshold)
            --end;
        end = std::min(size(), end + frames(0.02));
        l.resize(end);
        r.resize(end);
    }

    void remove_dc()
    {
        for (auto *ch : {&l, &r}) {
            double x1 = 0, y1 = 0;
            for (auto &s : *ch) {
                // Highpass at about 4 Hz. A constant offset dies away with a time constant of 2000
                // samples, about 42 ms, while audible sound passes almost unchanged.
                const double y = s - x1 + 0.9995 * y1;
                x1 = s;
                y1 = y;
                s = float(y);
            }
        }
    }

    void normalise(double peak_db)
    {
        float peak = 0;
        for (size_t i = 0; i < size(); ++i)
            peak = std::max({peak, std::abs(l[i]), std::abs(r[i])});
        // A silent mix has no peak to scale from and is left as it is.
        if (peak <= 0)
            return;
        // One gain for both channels keeps the stereo balance. For -6 dB and a peak of 0.25, the
        // target is 0.501 and the gain about 2.0, so quiet mixes are raised too.
        const float g = float(std::pow(10.0, peak_db / 20.0) / peak);
        for (size_t i = 0; i < size(); ++i) {
            l[i] *= g;
            r[i] *= g;
        }
    }
};

} // namespace synth
