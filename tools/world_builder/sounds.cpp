// The sound effects and the music of the sample world. Nothing is recorded:
// every effect is synthesised from its layers in sounds.tsv, every track from
// its parts in music.tsv and music_parts.tsv, and the tracks are encoded to
// MP3 by the lame encoder.
//
// Effects are 16-bit mono WAV at 22050 Hz. Tracks are made at 44100 Hz (the
// phases play them at that rate), mono, as one seamless loop: what still rings
// at the loop's end sounds over its start, and the hall hears the loop's end
// before its start, so the start already carries the end's echo.
//
// Encoding is the slow part, so each track's WAV is hashed and the hash kept
// in .world-cache/music beside the game's files: a track whose WAV has not
// changed is not encoded again. The tracks that need it are encoded all at
// once, one lame process each.
#include <unistd.h>

#include <algorithm>
#include <atomic>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <initializer_list>
#include <iterator>
#include <map>
#include <numbers>
#include <string>
#include <thread>
#include <vector>

#include "tools/world_builder/builder.h"

namespace builder {

namespace {

// Effect samples per second. Millisecond lengths from sounds.tsv become samples as ms * rate /
// 1000, so 1500 ms gives 33075 samples.
const int kEffectRate = 22050;
const int kMusicRate = 44100;
// Every layer must end within this many ms. BuildEffects also sizes its working buffers once from
// it.
const int kEffectMaxMs = 1500;
// An effect whose layers all end before this is reported and not written.
const int kEffectMinMs = 50;
// Tracks are numbered 0 to 12. LoadTracks reports any number without a row in music.tsv.
const int kTrackCount = 13;
const double kTrackMinSeconds = 8.0;
const double kTrackMaxSeconds = 20.0;
// These options are passed to lame and also folded into each track's cache hash, so changing them
// makes every track encode again.
const char* const kLameOptions = "--quiet --noreplaygain -b 64 -m m --resample 44.1";

using Wave = std::vector<float>;

// --- the synthesis kit -------------------------------------------------------

// A sine table: the music draws millions of samples.
const int kSineSize = 4096;
// Holds one cycle plus one extra entry (sin 2π, about 0). Interpolation can then read entry i+1 at
// the last index without wrapping.
struct SineTable {
    float v[kSineSize + 1];
    SineTable() {
        for (int i = 0; i <= kSineSize; ++i)
            v[i] = static_cast<float>(std::sin(2.0 * std::numbers::pi * i / kSineSize));
    }
};
// Built once at start-up. Sine reads it interpolated; code that keeps its phase in [0, 1) with
// Advance indexes it directly.
const SineTable kSines;

// phase in cycles, any value.
inline float Sine(double phase) {
    // Only the fractional part matters, so negative phases work. For example, -0.25 becomes 0.75,
    // which reads entry 3072, the value -1.
    double f = phase - std::floor(phase);
    float x = static_cast<float>(f) * kSineSize;
    int i = static_cast<int>(x);
    // Float rounding of a fraction just below 1 can give x == 4096. Clamping keeps i + 1 within
    // the 4097 entries.
    if (i >= kSineSize) i = kSineSize - 1;
    float frac = x - static_cast<float>(i);
    return kSines.v[i] + (kSines.v[i + 1] - kSines.v[i]) * frac;
}

// A running phase in [0, 1); a step is below one cycle.
inline void Advance(double& phase, double step) {
    // One subtraction is enough only while the step stays below a cycle. The result stays in [0,
    // 1), which lets callers index kSines.v with phase * kSineSize.
    phase += step;
    if (phase >= 1.0) phase -= 1.0;
}

// White noise in [-1, 1).
inline float Noise(Random& r) { return static_cast<float>(r.Next() >> 8) * (2.0f / 16777216.0f) - 1.0f; }
// Treats r.Next() >> 8 as a 24-bit draw scaled into [lo, hi). A draw halfway up with lo 0.6 and hi
// 1.0 gives 0.8.
inline float Uniform(Random& r, float lo, float hi) {
    return lo + (hi - lo) * static_cast<float>(r.Next() >> 8) / 16777216.0f;
}
inline float LogUniform(Random& r, float lo, float hi) { return lo * std::pow(hi / lo, Uniform(r, 0.0f, 1.0f)); }

// A value gliding evenly in pitch from `from` to `to` over `frames` samples.
struct Glide {
    // value is the current frequency; ratio is the factor applied per sample.
    float value, ratio;
    // ratio = (to / from)^(1 / frames), so after frames calls value reaches to. For example, 200
    // to 400 Hz over 22050 frames gives a ratio of about 1.0000314. Zero frames is treated as one.
    Glide(float from, float to, size_t frames)
        : value(from), ratio(std::pow(to / from, 1.0f / static_cast<float>(std::max<size_t>(1, frames)))) {}
    // Returns the value before stepping, so the first sample is exactly `from`.
    float Next() {
        float v = value;
        value *= ratio;
        return v;
    }
};

// A swept filter is retuned every few samples: the sweep is slow beside them.
const int kRetune = 8;

// Smooth rise 0 -> 1 over x in [0, 1].
inline float Ease(float x) {
    // Below zero and above one are clamped, so callers can pass an unbounded x such as (t - delay)
    // / span and get 0 before the span and 1 after it.
    if (x <= 0.0f) return 0.0f;
    if (x >= 1.0f) return 1.0f;
    // Smoothstep: the slope is zero at both ends, so envelopes built from it start and stop
    // without a kink. Ease(0.5) is 0.5.
    return x * x * (3.0f - 2.0f * x);
}

// State-variable filter (trapezoidal): low, band and high pass at once, stable
// while its cutoff sweeps.
struct Svf {
    // ic1 and ic2 are the two integrator states carried between samples. a1 to a3 are the
    // coefficients derived from the cutoff. k = 1/q is the damping.
    float ic1 = 0, ic2 = 0, a1 = 0, a2 = 0, a3 = 0, k = 1;
    // Set changes only the coefficients, not ic1 and ic2. Sweeps can therefore retune every
    // kRetune samples without restarting the filter.
    void Set(float cutoff, float q, float rate) {
        // tan grows without bound as the cutoff nears half the rate, so the cutoff is held to at
        // most 0.45 of the rate: 9922.5 Hz at 22050.
        cutoff = std::clamp(cutoff, 10.0f, 0.45f * rate);
        // g is the prewarped integrator gain, so the cutoff lands on the requested frequency
        // despite the trapezoidal integration.
        float g = std::tan(std::numbers::pi_v<float> * cutoff / rate);
        k = 1.0f / q;
        a1 = 1.0f / (1.0f + g * (g + k));
        a2 = g * a1;
        a3 = g * a2;
    }
    // Returns the low pass; band and high through the pointers.
    float Run(float x, float* band = nullptr, float* high = nullptr) {
        // v3 is the input minus the low-pass state. v1 and v2 are this sample's band and low
        // outputs.
        float v3 = x - ic2;
        float v1 = a1 * ic1 + a2 * v3;
        float v2 = ic2 + a2 * ic1 + a3 * v3;
        // Each integrator's new state is twice its output minus its old state, as the trapezoidal
        // rule requires.
        ic1 = 2.0f * v1 - ic1;
        ic2 = 2.0f * v2 - ic2;
        if (band != nullptr) *band = v1;
        // The high pass is what remains of the input after the damped band and the low pass are
        // removed.
        if (high != nullptr) *high = x - k * v1 - v2;
        return v2;
    }
};

// y follows the input with a = 1 - exp(-2π fc / rate). At 6 Hz and 22050 Hz, a is about 0.00171,
// which makes it a slow wander source for pitch and loudness.
struct OnePole {
    float a = 1, y = 0;
    OnePole(float cutoff, float rate) { a = 1.0f - std::exp(-2.0f * std::numbers::pi_v<float> * cutoff / rate); }
    // Returns the updated y, so one call both filters and reads.
    float Run(float x) { return y += a * (x - y); }
};

// Band-limited sawtooth (polyBLEP): the source of voices and the conch.
struct Saw {
    // Kept in double so the phase does not drift over long notes.
    double phase = 0;
    float Next(float freq, float rate) {
        // dt is the phase step per sample. The polyBLEP corrections below act only within one dt
        // on either side of the wrap.
        float dt = freq / rate;
        phase += dt;
        if (phase >= 1.0) phase -= 1.0;
        float t = static_cast<float>(phase);
        float v = 2.0f * t - 1.0f;
        // Just after the wrap, x runs from 0 to 1. Subtracting 2x - x² - 1 rounds off the drop; at
        // x = 0 the output is 0, halfway down the jump.
        if (t < dt) {
            float x = t / dt;
            v -= x + x - x * x - 1.0f;
        } else if (t > 1.0f - dt) {
            float x = (t - 1.0f) / dt;
            v -= x * x + x + x + 1.0f;
        }
        return v;
    }
};

// tanh's shape without its cost: a drum's skin saturating.
inline float SoftClip(float x) {
    // At ±3 the curve below reaches exactly ±1 (3·36 / 108), so the output stays within [-1, 1].
    // Near zero it is close to x.
    x = std::clamp(x, -3.0f, 3.0f);
    return x * (27.0f + x * x) / (27.0f + 9.0f * x * x);
}

// The largest absolute sample, or 0 when n is 0.
float Peak(const float* w, size_t n) {
    float p = 0;
    for (size_t i = 0; i < n; ++i) p = std::max(p, std::fabs(w[i]));
    return p;
}

// A plucked string (Karplus-Strong, tuned by an all-pass): koto, shamisen,
// biwa, the bow string. position is where along the string it is plucked
// (small: thin and nasal); the pluck is bright up to `bright` Hz.
void Pluck(float* out, int frames, float rate, float freq, float t60, float bright, float position, float gain,
           Random& r) {
    // Example: 220 Hz at 44100 gives a period of 200.45 samples. The loop is n delay samples, plus
    // half a sample from the two-point average, plus the all-pass delay frac.
    float period = rate / freq;
    // The 0.6 margin keeps frac between about 0.1 and 1.1. That keeps the all-pass coefficient c
    // small. With a period of 200.45, n = 199.
    int n = std::max(2, static_cast<int>(period - 0.6f));
    float frac = period - 0.5f - static_cast<float>(n);
    // A first-order all-pass with c = (1 - frac) / (1 + frac) delays low frequencies by about frac
    // samples. With frac 0.95, c is about 0.026.
    float c = (1.0f - frac) / (1.0f + frac);
    std::vector<float> pluck(static_cast<size_t>(n)), line(static_cast<size_t>(n));
    OnePole lp(bright, rate);
    // The excitation is noise low-passed at `bright` Hz, so a lower `bright` gives a duller
    // attack.
    for (float& v : pluck) v = lp.Run(Noise(r));
    // Subtracting the excitation from itself p samples later cancels harmonics near multiples of
    // 1/position. With n 199 and position 0.13, p is 25.
    int p = std::max(1, static_cast<int>(static_cast<float>(n) * position));
    // The line's mean is removed. The loop passes a constant with gain g, so an offset would
    // otherwise fade only as slowly as the note.
    float mean = 0;
    for (int i = 0; i < n; ++i) {
        line[static_cast<size_t>(i)] = pluck[static_cast<size_t>(i)] - pluck[static_cast<size_t>((i + p) % n)];
        mean += line[static_cast<size_t>(i)];
    }
    mean /= static_cast<float>(n);
    for (float& v : line) v -= mean;
    float peak = Peak(line.data(), line.size());
    // Scales gain by the excitation's peak, so the first period peaks at the requested gain
    // whatever the noise drew.
    if (peak > 0) gain /= peak;
    // Per-pass loss so that freq * t60 passes fall to 0.001 (-60 dB). At 220 Hz with t60 2 s, g is
    // about 0.9844.
    float g = static_cast<float>(std::pow(0.001, 1.0 / (freq * t60)));
    float prev = 0, apx = 0, apy = 0;
    size_t idx = 0;
    // A 4 ms fade: 176 samples at 44100, 88 at 22050.
    int fade = static_cast<int>(0.004f * rate);
    for (int i = 0; i < frames; ++i) {
        float y = line[idx];
        // The last `fade` samples ramp down linearly, so a string still ringing when the frames
        // run out ends without a click.
        float tail = i >= frames - fade ? static_cast<float>(frames - i) / static_cast<float>(fade) : 1.0f;
        out[i] += y * gain * tail;
        // The two-point average damps the upper harmonics more on every pass, so they die before
        // the fundamental.
        float avg = 0.5f * (y + prev);
        prev = y;
        float ap = c * avg + apx - c * apy;
        apx = avg;
        apy = ap;
        // The line holds the filtered and damped sample for its next pass, one period later.
        line[idx] = g * ap;
        if (++idx == line.size()) idx = 0;
    }
}

// A drum stroke: the head rings at `from` Hz and settles to `to` Hz.
void DrumHit(float* out, int frames, float rate, float from, float to, float decay, float gain, Random& r) {
    frames = std::min(frames, static_cast<int>(decay * rate));  // silent (-60 dB) from there
    Svf thump;
    thump.Set(1200.0f, 0.7f, rate);
    double phase1 = 0, phase2 = 0;
    // d1 takes the head to -60 dB over `decay`. d2 takes the overtone at 1.6 times the pitch there
    // in 40% of that. dn fades the noise thump with a 12 ms time constant, and dp bends the pitch
    // with a 40 ms one.
    float d1 = std::exp(-6.9f / (decay * rate));
    float d2 = std::exp(-6.9f / (0.4f * decay * rate));
    float dn = std::exp(-1.0f / (0.012f * rate));
    float dp = std::exp(-1.0f / (0.04f * rate));
    float e1 = 1, e2 = 0.3f, en = 0.5f, bend = 1;
    for (int i = 0; i < frames; ++i) {
        // Pitch falls exponentially from `from` to `to`. With 95 to 62 Hz, after 40 ms it is 62 +
        // 33/e, about 74 Hz.
        float f = to + (from - to) * bend;
        Advance(phase1, f / rate);
        // The overtone's step is capped at 0.45 of a cycle. That keeps it under the Nyquist limit
        // and within what Advance can wrap.
        Advance(phase2, std::min(0.45, 1.6 * f / rate));
        // Both phases stay in [0, 1) through Advance, so the table is indexed directly without
        // interpolation.
        float v = e1 * kSines.v[static_cast<int>(phase1 * kSineSize)] +
                  e2 * kSines.v[static_cast<int>(phase2 * kSineSize)] + en * thump.Run(Noise(r));
        // The 1.4 drive into SoftClip flattens the loud start of each stroke.
        out[i] += gain * SoftClip(1.4f * v);
        e1 *= d1;
        e2 *= d2;
        en *= dn;
        bend *= dp;
    }
}

// Partials of a struck metal body: frequency, loudness, ring time (s).
struct Partial {
    // freq in Hz, amp as a linear gain, ring as seconds to -60 dB.
    float freq, amp, ring;
};

// Adds one exponentially decaying sine per partial. A partial at or above 0.45 of the rate is
// skipped, so it cannot alias.
void Partials(float* out, int frames, float rate, const std::vector<Partial>& partials, float gain) {
    for (const Partial& p : partials) {
        if (p.freq >= 0.45f * rate) continue;
        // The phase is never wrapped; Sine takes any phase.
        double phase = 0, step = p.freq / rate;
        // With ring 0.3 s at 44100, d = exp(-6.9 / 13230), and e falls to 0.001 of its start after
        // 13230 samples.
        float e = p.amp * gain, d = std::exp(-6.9f / (p.ring * rate));
        int n = std::min(frames, static_cast<int>(p.ring * rate));  // silent (-60 dB) from there
        for (int i = 0; i < n; ++i) {
            phase += step;
            out[i] += e * Sine(phase);
            e *= d;
        }
    }
}

// Formants of the vowels a, o, e, u, i (a man's voice).
const float kFormants[5][3] = {
    {730, 1090, 2440}, {570, 840, 2410}, {530, 1840, 2480}, {300, 870, 2240}, {270, 2290, 3010}};

// A voice crying a vowel, pitch gliding from -> to; rough adds the strain of
// a shout.
void Voice(float* out, int frames, float rate, float from, float to, int vowel, float rough, float gain, Random& r) {
    // Pitches starting above 300 Hz get formants 18% higher.
    float scale = from > 300.0f ? 1.18f : 1.0f;
    Svf f[3];
    const float amps[3] = {1.0f, 0.55f, 0.3f};
    for (int k = 0; k < 3; ++k) {
        float fc = kFormants[vowel][k] * scale;
        // Q is the centre over a bandwidth of 70, 100 or 130 Hz. For the first formant of "a", 730
        // / 70 gives a Q of about 10.4.
        f[k].Set(fc, fc / (70.0f + 30.0f * static_cast<float>(k)), rate);
    }
    Saw saw;
    OnePole wander(6.0f, rate);
    float len = static_cast<float>(frames) / rate;
    // Glides over the whole call, so the pitch reaches `to` on the last sample.
    Glide glide(from, to, static_cast<size_t>(std::max(1, frames)));
    for (int i = 0; i < frames; ++i) {
        float t = static_cast<float>(i) / rate, x = t / len;
        float pitch = glide.Next();
        // Pitch jitter has two sources. One is noise low-passed at 6 Hz, scaled by rough. The
        // other is a fixed 1.2% vibrato at 5.5 Hz, since the Sine phase is in cycles.
        pitch *= 1.0f + 0.03f * rough * wander.Run(Noise(r)) * 4.0f + 0.012f * Sine(5.5 * t);
        // rough also mixes raw noise into the sawtooth, 0.12 of it at rough 1.
        float src = saw.Next(pitch, rate) + 0.12f * rough * Noise(r);
        float v = 0;
        for (int k = 0; k < 3; ++k) {
            float band;
            // Only the band outputs are summed, weighted 1, 0.55 and 0.3, so the voice is the
            // sawtooth heard through three resonances.
            f[k].Run(src, &band);
            v += amps[k] * band;
        }
        // A 25 ms linear attack, full level to the halfway point, then a quarter cosine reaching
        // zero at the last frame.
        float env = std::min(1.0f, t / 0.025f) * (x < 0.5f ? 1.0f : std::cos(1.5707963f * (x - 0.5f) / 0.5f));
        out[i] += gain * env * v;
    }
}

// --- sound effects -----------------------------------------------------------

struct Layer {
    // One row of sounds.tsv. Each recipe reads from, to and count in its own way; gain is a
    // percent of full scale applied after the layer is normalised.
    int se = 0, at = 0, ms = 0, from = 0, to = 0, count = 0, gain = 0;
    std::string recipe;
};

const float kER = static_cast<float>(kEffectRate);

// Sample index to seconds at the effect rate: 11025 is 0.5 s.
float Time(size_t i) { return static_cast<float>(i) / kER; }

// A gliding tone with `count` harmonics at 1/h loudness (at least one). The 4 ms attack avoids a
// click, and exp(-4.6x) ends the layer at 1% (-40 dB).
void Tone(const Layer& l, Random&, Wave& w) {
    float len = Time(w.size());
    int harmonics = std::max(1, l.count);
    double phase = 0;
    Glide glide(static_cast<float>(l.from), static_cast<float>(l.to), w.size());
    for (size_t i = 0; i < w.size(); ++i) {
        float t = Time(i), x = t / len;
        phase += glide.Next() / kER;
        float v = 0;
        for (int h = 1; h <= harmonics; ++h) v += Sine(phase * h) / static_cast<float>(h);
        w[i] = v * std::min(1.0f, t / 0.004f) * std::exp(-4.6f * x);
    }
}

// `count` (clamped 0 to 2) picks one of three partial sets. A zero ratio ends a set. The longest
// partial rings for the layer's full length.
void Bell(const Layer& l, Random& r, Wave& w) {
    static const float kRatios[3][7] = {{1, 2.74f, 5.12f, 8.5f, 0, 0, 0},
                                        {0.5f, 1, 1.18f, 1.5f, 2.0f, 2.47f, 2.9f},
                                        {1, 2.32f, 3.86f, 5.72f, 0, 0, 0}};
    static const float kAmps[3][7] = {{1, 0.5f, 0.25f, 0.12f, 0, 0, 0},
                                      {0.7f, 1, 0.5f, 0.4f, 0.35f, 0.25f, 0.15f},
                                      {1, 0.7f, 0.5f, 0.3f, 0, 0, 0}};
    static const float kRings[3][7] = {{1, 0.6f, 0.35f, 0.2f, 0, 0, 0},
                                       {1, 0.85f, 0.6f, 0.5f, 0.4f, 0.3f, 0.25f},
                                       {1, 0.7f, 0.5f, 0.35f, 0, 0, 0}};
    int kind = std::clamp(l.count, 0, 2);
    // The ring time is the layer's length in seconds, so a partial with a ring factor of 1 reaches
    // -60 dB on its last sample.
    float ring = Time(w.size());
    std::vector<Partial> parts;
    for (int k = 0; k < 7 && kRatios[kind][k] > 0; ++k) {
        float f = l.from * kRatios[kind][k];
        // Each partial beside a twin a few Hz off: the slow beating of a bell.
        parts.push_back({f, kAmps[kind][k], ring * kRings[kind][k]});
        // With a 440 Hz fundamental the twin is at 441.5 Hz, beating 1.5 times a second. Higher
        // partials beat one more time per step up.
        parts.push_back({f + 1.5f + static_cast<float>(k), 0.5f * kAmps[kind][k], ring * kRings[kind][k]});
    }
    Partials(w.data(), static_cast<int>(w.size()), kER, parts, 1.0f);
    Svf hp;
    hp.Set(3000.0f, 0.7f, kER);
    // 3 ms of noise high-passed at 3 kHz, fading linearly: 66 samples at 22050.
    int strike = static_cast<int>(0.003f * kER);
    for (int i = 0; i < strike && i < static_cast<int>(w.size()); ++i) {
        float high;
        hp.Run(Noise(r), nullptr, &high);
        w[static_cast<size_t>(i)] += 0.6f * high * (1.0f - static_cast<float>(i) / static_cast<float>(strike));
    }
}

// Seven inharmonic partials. Each swells in over its `bloom` time, 20 ms plus 50 ms per step up,
// and rings 8% shorter than the one below.
void Gong(const Layer& l, Random& r, Wave& w) {
    static const float kRatios[7] = {1, 1.52f, 2.03f, 2.61f, 3.27f, 4.11f, 5.02f};
    static const float kAmps[7] = {1, 0.7f, 0.6f, 0.5f, 0.4f, 0.3f, 0.25f};
    float len = Time(w.size());
    for (int k = 0; k < 7; ++k) {
        double phase = 0;
        float bloom = 0.02f + 0.05f * static_cast<float>(k);
        float ring = len * (1.0f - 0.08f * static_cast<float>(k));
        for (size_t i = 0; i < w.size(); ++i) {
            float t = Time(i);
            // The gong sounds a little sharp when struck and sinks as it rings.
            phase += l.from * kRatios[k] * (1.0f + 0.02f * std::exp(-t / 0.3f)) / kER;
            // (1 - exp(-t/bloom)) is the swell-in. exp(-6.9 t/ring) reaches -60 dB at the
            // partial's ring time.
            w[i] += kAmps[k] * (1.0f - std::exp(-t / bloom)) * std::exp(-6.9f * t / ring) * Sine(phase);
        }
    }
    Svf lp;
    lp.Set(400.0f, 0.7f, kER);
    // Adds 30 ms of noise low-passed at 400 Hz, fading linearly, as the mallet's thud.
    for (size_t i = 0; i < w.size() && Time(i) < 0.03f; ++i) w[i] += 1.5f * lp.Run(Noise(r)) * (1.0f - Time(i) / 0.03f);
}

// Draws `count` random partials (at least one): frequencies log-uniform between from_hz and to_hz,
// loudness 0.3 to 1, ring 25 to 100% of the layer. A 4 ms high-passed click follows.
void Metal(const Layer& l, Random& r, Wave& w) {
    float len = Time(w.size());
    std::vector<Partial> parts;
    for (int k = 0; k < std::max(1, l.count); ++k)
        parts.push_back({LogUniform(r, static_cast<float>(l.from), static_cast<float>(l.to)), Uniform(r, 0.3f, 1.0f),
                         len * Uniform(r, 0.25f, 1.0f)});
    Partials(w.data(), static_cast<int>(w.size()), kER, parts, 1.0f);
    Svf hp;
    hp.Set(2500.0f, 0.7f, kER);
    for (size_t i = 0; i < w.size() && Time(i) < 0.004f; ++i) {
        float high;
        hp.Run(Noise(r), nullptr, &high);
        w[i] += 2.0f * high;
    }
}

// `count` is where the loudness peaks, as a percent of the layer clamped to 5-95%. Count 30 peaks
// at 30%. Band-passed noise glides its centre from from_hz to to_hz.
void Whoosh(const Layer& l, Random& r, Wave& w) {
    float len = Time(w.size());
    float peak = std::clamp(static_cast<float>(l.count) / 100.0f, 0.05f, 0.95f);
    Svf f;
    Glide centre(static_cast<float>(l.from), static_cast<float>(l.to), w.size());
    for (size_t i = 0; i < w.size(); ++i) {
        float x = Time(i) / len, fc = centre.Next();
        if (i % kRetune == 0) f.Set(fc, 1.2f, kER);
        float band;
        f.Run(Noise(r), &band);
        // A quarter sine up to the peak and a quarter cosine down to the end. Squared on the next
        // line, both ends start and finish with zero slope.
        float env = x < peak ? std::sin(1.5707963f * x / peak) : std::cos(1.5707963f * (x - peak) / (1.0f - peak));
        w[i] = band * env * env;
    }
}

// `count` picks the output: 0 low pass, 1 band pass (Q 1.5), anything else high pass. The cutoff
// glides from from_hz to to_hz.
void NoiseBurst(const Layer& l, Random& r, Wave& w) {
    float len = Time(w.size());
    Svf f;
    Glide cutoff(static_cast<float>(l.from), static_cast<float>(l.to), w.size());
    for (size_t i = 0; i < w.size(); ++i) {
        float t = Time(i), x = t / len, fc = cutoff.Next();
        if (i % kRetune == 0) f.Set(fc, l.count == 1 ? 1.5f : 0.7f, kER);
        float band, high;
        float low = f.Run(Noise(r), &band, &high);
        float v = l.count == 0 ? low : l.count == 1 ? band : high;
        // A 1 ms attack, then exp(-6.9x), which is -60 dB at the layer's end.
        w[i] = v * std::min(1.0f, t / 0.001f) * std::exp(-6.9f * x);
    }
}

// A sine falling from from_hz toward to_hz with a time constant of 15% of the layer. A 40 ms burst
// of low noise sits under it, and the sum goes through SoftClip.
void Boom(const Layer& l, Random& r, Wave& w) {
    float len = Time(w.size());
    Svf lp;
    lp.Set(300.0f, 0.7f, kER);
    double phase = 0;
    for (size_t i = 0; i < w.size(); ++i) {
        float t = Time(i);
        // For 120 falling to 40 Hz, at 15% of the layer the pitch is 40 + 80/e, about 69 Hz.
        float f = static_cast<float>(l.to) + static_cast<float>(l.from - l.to) * std::exp(-t / (0.15f * len));
        phase += f / kER;
        float v = Sine(phase) * std::exp(-6.9f * t / len) * std::min(1.0f, t / 0.002f);
        v += 0.6f * lp.Run(Noise(r)) * std::exp(-t / 0.04f) * 4.0f;
        w[i] = SoftClip(1.6f * v);
    }
}

// `count` strokes (at least one). A single stroke decays over the whole layer.
void Taiko(const Layer& l, Random& r, Wave& w) {
    int n = static_cast<int>(w.size());
    int hits = std::max(1, l.count);
    if (hits == 1) {
        DrumHit(w.data(), n, kER, static_cast<float>(l.from), static_cast<float>(l.to), Time(w.size()), 1.0f, r);
        return;
    }
    // A roll: strokes evenly spaced, growing louder.
    int spacing = n / hits;
    // Each stroke rings for at most 0.6 s and at most three spacings. For a 500 ms layer with four
    // hits, spacing is 2756 samples and decay 0.375 s.
    float decay = std::min(0.6f, 3.0f * static_cast<float>(spacing) / kER);
    for (int k = 0; k < hits; ++k) {
        int start = k * spacing;
        // Loudness rises from 0.35 on the first stroke to 1.0 on the last. Two or more hits reach
        // here, so hits - 1 is never zero.
        float gain = 0.35f + 0.65f * static_cast<float>(k) / static_cast<float>(hits - 1);
        DrumHit(w.data() + start, n - start, kER, static_cast<float>(l.from), static_cast<float>(l.to), decay, gain, r);
    }
}

// The string rings for the layer's length. to_hz is the brightness of the pluck, and 0.13 plucks
// near the end for a thin sound.
void PluckLayer(const Layer& l, Random& r, Wave& w) {
    Pluck(w.data(), static_cast<int>(w.size()), kER, static_cast<float>(l.from), Time(w.size()),
          static_cast<float>(l.to), 0.13f, 1.0f, r);
}

// `count` picks the vowel (0 a, 1 o, 2 e, 3 u, 4 i), sung with roughness 1.
void VoiceLayer(const Layer& l, Random& r, Wave& w) {
    Voice(w.data(), static_cast<int>(w.size()), kER, static_cast<float>(l.from), static_cast<float>(l.to),
          std::clamp(l.count, 0, 4), 1.0f, 1.0f, r);
}

// A sawtooth through three fixed resonances. from_hz is the low pitch at start and end, and to_hz
// the top of the whinny.
void Neigh(const Layer& l, Random& r, Wave& w) {
    float len = Time(w.size());
    Svf f[3];
    const float formants[3] = {900, 1600, 3100};
    for (int k = 0; k < 3; ++k) f[k].Set(formants[k], 5.0f, kER);
    Saw saw;
    float low = static_cast<float>(l.from), high = static_cast<float>(l.to);
    for (size_t i = 0; i < w.size(); ++i) {
        float t = Time(i), x = t / len, pitch;
        // Up to the top at once, a long shaking whinny sinking, then a snort.
        if (x < 0.15f)
            pitch = low + (high - low) * Ease(x / 0.15f);
        else if (x < 0.75f)
            pitch = high * (1.0f - 0.35f * (x - 0.15f) / 0.6f) * (1.0f + 0.12f * Sine(14.0 * t));
        else
            pitch = high * 0.65f + (low * 0.8f - high * 0.65f) * Ease((x - 0.75f) / 0.25f);
        // A quarter of raw noise mixed into the source gives breath.
        float src = saw.Next(pitch, kER) + 0.25f * Noise(r);
        float v = 0;
        for (int k = 0; k < 3; ++k) {
            float band;
            f[k].Run(src, &band);
            v += band / static_cast<float>(k + 1);
        }
        // A 30 ms attack, then full level until 80%, easing to silence at the end.
        float env = std::min(1.0f, t / 0.03f) * (x < 0.8f ? 1.0f : 1.0f - Ease((x - 0.8f) / 0.2f));
        w[i] = v * env;
    }
}

// `count` voices (at least one). Each starts up to 80 ms or 10% of the layer late, stops up to 10%
// early, and falls 15% from a pitch drawn between from_hz and to_hz.
void Crowd(const Layer& l, Random& r, Wave& w) {
    int n = static_cast<int>(w.size());
    int men = std::max(1, l.count);
    for (int k = 0; k < men; ++k) {
        int start = static_cast<int>(Uniform(r, 0.0f, std::min(0.08f * kER, 0.1f * static_cast<float>(n))));
        int end = n - static_cast<int>(Uniform(r, 0.0f, 0.1f * static_cast<float>(n)));
        float pitch = LogUniform(r, static_cast<float>(l.from), static_cast<float>(l.to));
        static const int kVowels[3] = {0, 1, 2};
        // Vowels are drawn only from a, o and e; roughness 1.5 strains every voice.
        Voice(w.data() + start, end - start, kER, pitch, pitch * 0.85f, kVowels[r.Below(3)], 1.5f, 1.0f, r);
    }
}

// from_hz is the band of each stroke's click. Beats fall in groups of three, for example beat 4
// starts at 0.36 + 0.085 = 0.445 s.
void Hooves(const Layer& l, Random& r, Wave& w) {
    int n = static_cast<int>(w.size());
    int beats = std::max(1, l.count);
    // A gallop: three strides close together, then a pause.
    const float kInGroup[3] = {0.0f, 0.085f, 0.17f};
    const float group = 0.36f;
    for (int b = 0; b < beats; ++b) {
        int start = static_cast<int>((static_cast<float>(b / 3) * group + kInGroup[b % 3]) * kER);
        // Stops once a beat would start within 100 ms of the end, so later beats in `count` are
        // dropped.
        if (start >= n - static_cast<int>(0.1f * kER)) break;
        float gain = Uniform(r, 0.6f, 1.0f);
        // A short low thump (120 to 70 Hz, 90 ms) under each click, varied in loudness by gain.
        DrumHit(w.data() + start, n - start, kER, 120.0f, 70.0f, 0.09f, 0.8f * gain, r);
        Svf clop;
        clop.Set(static_cast<float>(l.from), 3.0f, kER);
        // 60 ms of band-passed noise (Q 3), decaying with a 25 ms time constant.
        for (int i = 0; i < static_cast<int>(0.06f * kER) && start + i < n; ++i) {
            float band;
            clop.Run(Noise(r), &band);
            w[static_cast<size_t>(start + i)] += 2.0f * gain * band * std::exp(-static_cast<float>(i) / (0.025f * kER));
        }
    }
}

// `count` steps at random places. Each step is 80 ms of noise low-passed near from_hz (±30%) over
// a 90 Hz thud. The whole layer then fades in and out over 15% at each end.
void Feet(const Layer& l, Random& r, Wave& w) {
    int n = static_cast<int>(w.size());
    int steps = std::max(1, l.count);
    int stepLen = static_cast<int>(0.08f * kER);
    for (int s = 0; s < steps; ++s) {
        // The bound leaves room for a full step before the end. max(1, …) keeps it positive when
        // the layer is shorter than a step.
        int start = r.Below(std::max(1, n - stepLen));
        float gain = Uniform(r, 0.4f, 1.0f);
        Svf lp;
        lp.Set(static_cast<float>(l.from) * Uniform(r, 0.7f, 1.3f), 0.7f, kER);
        for (int i = 0; i < stepLen && start + i < n; ++i) {
            float t = static_cast<float>(i) / kER;
            w[static_cast<size_t>(start + i)] += gain * (lp.Run(Noise(r)) * 2.0f * std::exp(-t / 0.02f) +
                                                         0.3f * Sine(90.0 * t) * std::exp(-t / 0.03f));
        }
    }
    float len = Time(w.size());
    for (size_t i = 0; i < w.size(); ++i) {
        float x = Time(i) / len;
        // The two Eases reach 1 only between 15% and 85%, and are 0 at both ends.
        w[i] *= Ease(x / 0.15f) * Ease((1.0f - x) / 0.15f);
    }
}

// `count` tiny chimes (at least one), each a tone between from_hz and to_hz plus one at 2.76 times
// it, ringing 80 to 250 ms. Each starts early enough to ring out before the layer ends.
void Sparkle(const Layer& l, Random& r, Wave& w) {
    int n = static_cast<int>(w.size());
    for (int k = 0; k < std::max(1, l.count); ++k) {
        int start = r.Below(std::max(1, n - static_cast<int>(0.15f * kER)));
        float f = LogUniform(r, static_cast<float>(l.from), static_cast<float>(l.to));
        float ring = Uniform(r, 0.08f, 0.25f), gain = Uniform(r, 0.4f, 1.0f);
        Partials(w.data() + start, n - start, kER, {{f, gain, ring}, {f * 2.76f, 0.3f * gain, 0.5f * ring}}, 1.0f);
    }
}

// from_hz is the low-pass cutoff of the rumble. to_hz (at least 0.5 Hz) sets how fast its loudness
// sways.
void Rumble(const Layer& l, Random& r, Wave& w) {
    float len = Time(w.size());
    Svf lp;
    lp.Set(static_cast<float>(l.from), 0.9f, kER);
    OnePole sway(std::max(0.5f, static_cast<float>(l.to)), kER);
    float brown = 0;
    for (size_t i = 0; i < w.size(); ++i) {
        float x = Time(i) / len;
        // A leaky sum of noise: brown noise, heavy in the lows.
        brown = 0.98f * brown + 0.2f * Noise(r);
        // Loudness swings around 0.6 with slow noise, held to 0.1-1.2. The rumble then fades in
        // over 15% of the layer and out over its last 40%.
        float amp = std::clamp(0.6f + 12.0f * sway.Run(Noise(r)), 0.1f, 1.2f);
        w[i] = lp.Run(brown) * amp * Ease(x / 0.15f) * Ease((1.0f - x) / 0.4f);
    }
}

// `count` gusts (at least one). The gust strength g moves the band centre between from_hz and
// to_hz and sets the loudness.
void Wind(const Layer& l, Random& r, Wave& w) {
    float len = Time(w.size());
    Svf f1, f2;
    OnePole wander(1.5f, kER);
    int gusts = std::max(1, l.count);
    for (size_t i = 0; i < w.size(); ++i) {
        float x = Time(i) / len;
        // 0.5 - 0.5·Sine(gusts·x + 0.25) is 0 at x = 0 and peaks `gusts` times across the layer.
        // Slow noise roughens it, and the clamp keeps g in [0, 1].
        float g = std::clamp(0.5f - 0.5f * Sine(gusts * x + 0.25) + 6.0f * wander.Run(Noise(r)), 0.0f, 1.0f);
        float centre = static_cast<float>(l.from) + static_cast<float>(l.to - l.from) * g;
        if (i % kRetune == 0) {
            f1.Set(centre, 3.0f, kER);
            // A narrower second band at 1.5 times the centre, mixed at 0.4, gives the whistle.
            f2.Set(centre * 1.5f, 6.0f, kER);
        }
        float b1, b2, src = Noise(r);
        f1.Run(src, &b1);
        f2.Run(src, &b2);
        w[i] = (b1 + 0.4f * b2) * (0.3f + 0.7f * g) * Ease(x / 0.2f) * Ease((1.0f - x) / 0.2f);
    }
}

void Crackle(const Layer& l, Random& r, Wave& w) {
    float len = Time(w.size());
    Svf lp;
    lp.Set(static_cast<float>(l.from), 0.7f, kER);
    // `count` is the mean number of pops per second: 20 gives a chance of 20/22050 per sample.
    // Each pop decays with a 1.5 ms time constant.
    float chance = static_cast<float>(l.count) / kER, pop = 0;
    float popDecay = std::exp(-1.0f / (0.0015f * kER));
    for (size_t i = 0; i < w.size(); ++i) {
        float x = Time(i) / len;
        if (Uniform(r, 0.0f, 1.0f) < chance) pop = Uniform(r, 0.3f, 1.0f);
        // Low-passed noise below the pops keeps a bed of hiss between them.
        float v = 0.25f * lp.Run(Noise(r)) + pop * Noise(r);
        pop *= popDecay;
        w[i] = v * Ease(x / 0.1f) * Ease((1.0f - x) / 0.25f);
    }
}

// Noise whose low-pass cutoff glides from from_hz to to_hz, rising in 15 ms and decaying as
// exp(-4x). `count` bubbles follow.
void Splash(const Layer& l, Random& r, Wave& w) {
    int n = static_cast<int>(w.size());
    float len = Time(w.size());
    Svf lp;
    Glide cutoff(static_cast<float>(l.from), static_cast<float>(l.to), w.size());
    for (size_t i = 0; i < w.size(); ++i) {
        float t = Time(i), x = t / len, fc = cutoff.Next();
        if (i % kRetune == 0) lp.Set(fc, 0.7f, kER);
        w[i] = lp.Run(Noise(r)) * std::min(1.0f, t / 0.015f) * std::exp(-4.0f * x);
    }
    for (int b = 0; b < l.count; ++b) {
        // Each bubble starts between 20% and 85% of the layer, at 350 to 700 Hz.
        int start = static_cast<int>(Uniform(r, 0.2f, 0.85f) * static_cast<float>(n));
        float f = Uniform(r, 350.0f, 700.0f);
        double phase = 0;
        for (int i = 0; i < static_cast<int>(0.06f * kER) && start + i < n; ++i) {
            float t = static_cast<float>(i) / kER;
            // The pitch climbs 2.5 times over 40 ms, the chirp of a bubble, while it fades with a
            // 15 ms time constant.
            phase += f * (1.0f + 1.5f * t / 0.04f) / kER;
            w[static_cast<size_t>(start + i)] += 0.3f * Sine(phase) * std::exp(-t / 0.015f);
        }
    }
}

// from_hz is the centre pitch and to_hz the wobble depth. `count` is the main wobble's rate in Hz,
// with a slower 1.7 Hz wobble at 30% depth.
void Warble(const Layer& l, Random&, Wave& w) {
    float len = Time(w.size());
    double p1 = 0, p2 = 0;
    for (size_t i = 0; i < w.size(); ++i) {
        float t = Time(i), x = t / len;
        float f = static_cast<float>(l.from) + static_cast<float>(l.to) * Sine(l.count * t) +
                  0.3f * static_cast<float>(l.to) * Sine(1.7 * t);
        p1 += f / kER;
        // A second oscillator 0.7% above the first beats against it.
        p2 += f * 1.007f / kER;
        float v = Sine(p1) + 0.25f * Sine(3.0 * p1) + 0.7f * Sine(p2);
        w[i] = v * Ease(x / 0.2f) * Ease((1.0f - x) / 0.3f);
    }
}

// `count` (clamped 0 to 3) picks a chord, as ratios to a root gliding from from_hz to to_hz. Each
// note is played twice, 0.4% apart, with six 1/h harmonics.
void ChordLike(const Layer& l, Wave& w, bool swell) {
    static const std::vector<float> kChords[4] = {
        {1.0f, 1.5f, 2.0f}, {1.0f, 1.06f, 1.414f, 2.12f}, {1.0f, 1.26f, 1.5f, 2.0f}, {1.0f, 1.19f, 1.5f}};
    const std::vector<float>& chord = kChords[std::clamp(l.count, 0, 3)];
    float len = Time(w.size());
    for (float ratio : chord) {
        for (float detune : {1.0f, 1.004f}) {
            double phase = 0;
            Glide root(static_cast<float>(l.from), static_cast<float>(l.to), w.size());
            for (size_t i = 0; i < w.size(); ++i) {
                float t = Time(i), x = t / len;
                // For chord 0 over 220 Hz the notes are 220, 330 and 440 Hz, each with a twin at
                // 1.004 times it (220.88 Hz and so on).
                phase += ratio * detune * root.Next() / kER;
                float v = 0;
                for (int h = 1; h <= 6; ++h) v += Sine(phase * h) / static_cast<float>(h);
                float env = swell ? (x < 0.9f ? x * x / 0.81f : 1.0f - Ease((x - 0.9f) / 0.1f))
                                  : std::min(1.0f, t / 0.01f) * std::exp(-4.6f * x) * Ease((1.0f - x) / 0.05f);
                w[i] += v * env;
            }
        }
    }
}
// A struck chord: a 10 ms attack, decay to -40 dB, and an Ease-out over the last 5%.
void Chord(const Layer& l, Random&, Wave& w) { ChordLike(l, w, false); }
// A swell rising as x² to full at 90%, then easing out to the end.
void Swell(const Layer& l, Random&, Wave& w) { ChordLike(l, w, true); }

// A sawtooth through two band passes and a low pass, with breath noise. The pitch climbs from
// from_hz to to_hz over the first quarter.
void Conch(const Layer& l, Random& r, Wave& w) {
    float len = Time(w.size());
    Saw saw;
    Svf f1, f2, f3, breath;
    f1.Set(550.0f, 1.5f, kER);
    f2.Set(1150.0f, 2.0f, kER);
    f3.Set(2000.0f, 0.7f, kER);
    breath.Set(1200.0f, 1.0f, kER);
    for (size_t i = 0; i < w.size(); ++i) {
        float t = Time(i), x = t / len;
        float pitch = static_cast<float>(l.from) + static_cast<float>(l.to - l.from) * Ease(x / 0.25f);
        // Ease is 0 before x = 0.85, so the 5% sag applies only in the last 15%, under a 0.6%
        // vibrato at 5 Hz.
        pitch *= (1.0f - 0.05f * Ease((x - 0.85f) / 0.15f)) * (1.0f + 0.006f * Sine(5.0 * t));
        float src = saw.Next(pitch, kER);
        float b1, b2, nb;
        f1.Run(src, &b1);
        f2.Run(src, &b2);
        float low = f3.Run(src);
        breath.Run(Noise(r), &nb);
        // Eases in over 120 ms and out over the last 200 ms.
        w[i] = (b1 + 0.5f * b2 + 0.2f * low + 0.08f * nb) * Ease(t / 0.12f) * Ease((len - t) / 0.2f);
    }
}

using Recipe = void (*)(const Layer&, Random&, Wave&);
// Built once on first use. BuildEffects looks up each layer's recipe here, first to check the name
// and then to call it. Every recipe gets a zeroed buffer the length of its layer.
const std::map<std::string, Recipe>& Recipes() {
    static const std::map<std::string, Recipe> recipes = {
        {"tone", Tone},       {"bell", Bell},       {"gong", Gong},       {"metal", Metal},     {"whoosh", Whoosh},
        {"noise", NoiseBurst}, {"boom", Boom},       {"taiko", Taiko},     {"pluck", PluckLayer}, {"voice", VoiceLayer},
        {"neigh", Neigh},     {"crowd", Crowd},     {"hooves", Hooves},   {"feet", Feet},       {"sparkle", Sparkle},
        {"rumble", Rumble},   {"wind", Wind},       {"crackle", Crackle}, {"splash", Splash},   {"warble", Warble},
        {"chord", Chord},     {"swell", Swell},     {"conch", Conch}};
    return recipes;
}

// 59 numbers in all: 0 to 50 and 100 to 107.
bool IsEffectNumber(int se) { return (se >= 0 && se <= 50) || (se >= 100 && se <= 107); }

// Effect 7 gives "se/se007.wav".
std::string EffectName(int se) {
    char name[32];
    std::snprintf(name, sizeof name, "se/se%03d.wav", se);
    return name;
}

// Track 3 gives "music/music03.mp3".
std::string TrackName(int track) {
    char name[32];
    std::snprintf(name, sizeof name, "music/music%02d.mp3", track);
    return name;
}

// Little-endian, low byte first: 44100 as four bytes is 0x44, 0xAC, 0, 0.
void PutLe(std::vector<uint8_t>& b, uint32_t value, int bytes) {
    for (int i = 0; i < bytes; ++i) b.push_back(static_cast<uint8_t>(value >> (8 * i)));
}

// 16-bit mono PCM WAV of a wave in [-1, 1].
void MakeWav(const float* w, size_t frames, int rate, std::vector<uint8_t>& b) {
    // Writes the 44-byte header and then the samples, replacing whatever b held.
    b.clear();
    uint32_t data = static_cast<uint32_t>(frames * 2);
    b.reserve(44 + data);
    for (char c : std::string("RIFF")) b.push_back(static_cast<uint8_t>(c));
    // The RIFF size counts everything after its own eight bytes: 36 header bytes plus the data.
    PutLe(b, 36 + data, 4);
    for (char c : std::string("WAVEfmt ")) b.push_back(static_cast<uint8_t>(c));
    // A 16-byte fmt chunk: format, channels, rate, byte rate, block size, bits.
    PutLe(b, 16, 4);
    PutLe(b, 1, 2);  // PCM
    PutLe(b, 1, 2);  // mono
    PutLe(b, static_cast<uint32_t>(rate), 4);
    // Byte rate: two bytes per mono 16-bit frame, so 88200 at 44100.
    PutLe(b, static_cast<uint32_t>(rate * 2), 4);
    PutLe(b, 2, 2);
    PutLe(b, 16, 2);
    for (char c : std::string("data")) b.push_back(static_cast<uint8_t>(c));
    PutLe(b, data, 4);
    // Grows the buffer to its final size, so samples are written in place behind the header.
    b.resize(44 + data);
    uint8_t* p = b.data() + 44;
    for (size_t i = 0; i < frames; ++i) {
        // Clamps before scaling, so values past ±1 become ±32767 rather than wrapping.
        float x = std::clamp(w[i], -1.0f, 1.0f) * 32767.0f;
        // Rounds half away from zero before the cast truncates. Going through uint16_t makes >> 8
        // yield the high byte of the two's-complement value.
        uint16_t s = static_cast<uint16_t>(static_cast<int16_t>(x < 0 ? x - 0.5f : x + 0.5f));
        *p++ = static_cast<uint8_t>(s & 0xFF);
        *p++ = static_cast<uint8_t>(s >> 8);
    }
}

// Reads sounds.tsv, checks every layer, and writes every effect.
void BuildEffects(const Paths& paths) {
    // A row failing any check is reported and dropped, but its checks still all run, so every
    // fault of a row is reported. Accepted layers are grouped by effect in row order.
    Table t = LoadTable(paths, "sounds.tsv");
    std::map<int, std::vector<Layer>> effects;
    for (size_t row = 0; row < t.Rows(); ++row) {
        Layer l;
        l.se = t.Int(row, "se");
        l.at = t.Int(row, "at");
        l.recipe = t.Text(row, "recipe");
        l.ms = t.Int(row, "ms");
        l.from = t.Int(row, "from_hz");
        l.to = t.Int(row, "to_hz");
        l.count = t.Int(row, "count");
        l.gain = t.Int(row, "gain");
        // Names the row and effect in every message.
        std::string where = "sounds.tsv row " + std::to_string(row + 1) + " (se " + std::to_string(l.se) + ")";
        bool ok = true;
        auto check = [&](bool good, const std::string& what) {
            if (!good) {
                Violation(where + ": " + what);
                ok = false;
            }
        };
        check(IsEffectNumber(l.se), "the game loads effects 0-50 and 100-107 only");
        check(Recipes().count(l.recipe) != 0, "unknown recipe \"" + l.recipe + "\"");
        check(l.at >= 0 && l.ms >= 1 && l.at + l.ms <= kEffectMaxMs,
              "the layer must lie within the first " + std::to_string(kEffectMaxMs) + " ms");
        check(l.from >= 20 && l.from <= 10000, "from_hz must be 20-10000");
        check(l.to >= 0 && l.to <= 10000, "to_hz must be 0-10000");
        check(l.count >= 0 && l.count <= 100, "count must be 0-100");
        check(l.gain >= 1 && l.gain <= 100, "gain must be 1-100");
        // These recipes read to_hz as something other than a tone, or not at all.
        bool free = l.recipe == "bell" || l.recipe == "gong" || l.recipe == "hooves" || l.recipe == "feet" ||
                    l.recipe == "crackle" || l.recipe == "rumble" || l.recipe == "warble";
        // The other recipes read to_hz as a frequency, so it must be at least 20 Hz.
        check(free || l.to >= 20, "this recipe needs to_hz of 20 or more");
        // Applies while no row of this effect has yet been accepted. If the first row is rejected,
        // the next row must carry the "use" text.
        if (effects[l.se].empty()) check(!t.Text(row, "use").empty(), "an effect's first row says what it is for");
        if (ok) effects[l.se].push_back(l);
    }
    // Working space for every effect, sized once for the longest.
    Wave mix, w;
    std::vector<uint8_t> wav;
    // 33075 samples, the longest any effect can be, so these buffers are not grown per effect.
    mix.reserve(static_cast<size_t>(kEffectMaxMs) * kEffectRate / 1000);
    w.reserve(mix.capacity());
    // Walks every loadable number, so an effect with no layer is reported rather than silently
    // left out.
    for (int se = 0; se <= 107; ++se) {
        if (!IsEffectNumber(se)) continue;
        auto it = effects.find(se);
        if (it == effects.end() || it->second.empty()) {
            Violation("sounds.tsv: no layer for effect " + std::to_string(se) + " (" + EffectName(se) + ")");
            continue;
        }
        int ms = 0;
        // The effect lasts until the latest end of its layers.
        for (const Layer& l : it->second) ms = std::max(ms, l.at + l.ms);
        if (ms < kEffectMinMs) {
            Violation("sounds.tsv: effect " + std::to_string(se) + " lasts " + std::to_string(ms) + " ms, under " +
                      std::to_string(kEffectMinMs));
            continue;
        }
        // Samples for the effect's length: 1200 ms is 26460.
        mix.assign(static_cast<size_t>(ms) * kEffectRate / 1000, 0.0f);
        for (size_t k = 0; k < it->second.size(); ++k) {
            const Layer& l = it->second[k];
            // The seed depends only on the effect and the layer's place in it. Effect 5, layer 2
            // gets 1082, so the same tables always give the same bytes.
            Random r(static_cast<uint32_t>(1000 + se * 16 + static_cast<int>(k)));
            // Zeroed for each layer, since recipes that add into w rely on starting from silence.
            w.assign(static_cast<size_t>(l.ms) * kEffectRate / 1000, 0.0f);
            Recipes().at(l.recipe)(l, r, w);
            float peak = Peak(w.data(), w.size());
            // A layer that is silent or not finite is reported and left out. The rest of the
            // effect is still made.
            if (peak <= 0.0f || !std::isfinite(peak)) {
                Violation("sounds.tsv: a " + l.recipe + " layer of effect " + std::to_string(se) + " is silent");
                continue;
            }
            // Each layer ends with a short fade, so a ringing string cut at
            // the layer's end does not click.
            size_t fade = std::min(w.size(), static_cast<size_t>(0.004 * kEffectRate));
            // The last sample is multiplied by 0, the one before by 1/fade, and so on up to the
            // fade's start.
            for (size_t i = 0; i < fade; ++i) w[w.size() - 1 - i] *= static_cast<float>(i) / static_cast<float>(fade);
            // Each layer is normalised to its own peak and then set to its gain percent: gain 50
            // peaks at 0.5.
            float scale = static_cast<float>(l.gain) / 100.0f / peak;
            size_t at = static_cast<size_t>(l.at) * kEffectRate / 1000;
            // at + ms never exceeds the effect's length, so the bound only guards the rounding of
            // the two sample counts.
            for (size_t i = 0; i < w.size() && at + i < mix.size(); ++i) mix[at + i] += w[i] * scale;
        }
        float peak = Peak(mix.data(), mix.size());
        // Layers summing above 0.97 are scaled back to that peak.
        if (peak > 0.97f)
            for (float& v : mix) v *= 0.97f / peak;
        // A sound that is all attack and ring (a koto phrase, a bell) would be
        // heard far softer than a burst of noise of the same peak: lift it,
        // letting its attacks saturate a little.
        double sum = 0;
        // RMS over the whole effect, in double so long sums do not lose precision.
        for (float v : mix) sum += static_cast<double>(v) * v;
        float rms = static_cast<float>(std::sqrt(sum / static_cast<double>(mix.size())));
        // Below an RMS of 0.12 the effect is driven by up to 2 times, then soft-clipped and set to
        // peak 0.97. An RMS of 0.08 gets a drive of 1.5.
        if (rms > 0.0f && rms < 0.12f) {
            float drive = std::min(2.0f, 0.12f / rms);
            for (float& v : mix) v = SoftClip(drive * v);
            float lifted = Peak(mix.data(), mix.size());
            for (float& v : mix) v *= 0.97f / lifted;
        }
        MakeWav(mix.data(), mix.size(), kEffectRate, wav);
        WriteGameFile(paths, EffectName(se), wav.data(), wav.size());
    }
}

// --- music ---------------------------------------------------------------------

const std::map<std::string, std::vector<int>>& Scales() {
    // Each scale has five semitone offsets per octave; DegreeToSemitone counts on exactly five.
    static const std::map<std::string, std::vector<int>> scales = {
        {"yo", {0, 2, 5, 7, 9}}, {"in", {0, 1, 5, 7, 8}}, {"ryo", {0, 2, 4, 7, 9}}, {"minyo", {0, 3, 5, 7, 10}}};
    return scales;
}

// RenderTrack treats any name without its own branch (sho, drone) as a reed, so a new name here
// needs a branch there.
const char* const kInstruments[] = {"koto", "shamisen", "biwa", "shinobue", "shakuhachi", "sho", "drone", "drums"};

// start begins a note or stroke. hold extends the note before it by one step. A step with neither
// is silent.
struct Step {
    bool start = false;
    bool hold = false;
    // Several degrees form a chord, sounded together.
    std::vector<int> degrees;  // melodic
    char drum = 0;             // drums
};

// A pattern shorter than its track repeats; octave shifts the track's root by twelve semitones per
// step.
struct Part {
    std::string instrument;
    int octave = 0, gain = 0;
    std::vector<Step> steps;
};

// number stays -1 until music.tsv has a row for the track, which marks unused slots.
struct Track {
    int number = -1, bpm = 0, stepsPerBeat = 0, root = 0, reverb = 0;
    std::vector<int> scale;
    std::vector<Part> parts;
};

// "D3", "F#3", "Bb2" -> MIDI note (C4 = 60); -1 when it is not a note.
int ParseNote(const std::string& text) {
    // Pitch classes of A to G, with C at 0.
    static const int kPitch[7] = {9, 11, 0, 2, 4, 5, 7};  // A..G
    if (text.size() < 2 || text[0] < 'A' || text[0] > 'G') return -1;
    int pc = kPitch[text[0] - 'A'];
    size_t i = 1;
    // At most one accidental. "Cb4" gives 59 and "B#3" gives 60.
    if (text[i] == '#' || text[i] == 'b') {
        pc += text[i] == '#' ? 1 : -1;
        ++i;
    }
    // Exactly one octave digit must follow, and nothing after it.
    if (i + 1 != text.size() || text[i] < '0' || text[i] > '8') return -1;
    // "F#3" gives 12·4 + 6 = 54; C4 gives 60.
    return 12 * (text[i] - '0' + 1) + pc;
}

// Accepts only text that strtol consumes to its end, so "3x" fails. Empty text fails too, since
// strtol would return 0 for it.
bool ParseInt(const std::string& text, int* value) {
    char* end = nullptr;
    long v = std::strtol(text.c_str(), &end, 10);
    if (text.empty() || *end != '\0') return false;
    *value = static_cast<int>(v);
    return true;
}

int DegreeToSemitone(const std::vector<int>& scale, int degree) {
    // Floor division by five, which has to be written out for negative degrees. -1 is octave -1,
    // index 4; 7 is octave 1, index 2.
    int octave = degree >= 0 ? degree / 5 : -((-degree + 4) / 5);
    // In the yo scale, degree 7 gives 5 + 12 = 17 semitones and degree -1 gives 9 - 12 = -3.
    return scale[static_cast<size_t>(degree - 5 * octave)] + 12 * octave;
}

// Note 69 is 440 Hz and note 60 about 261.6 Hz.
float MidiHz(float note) { return 440.0f * std::pow(2.0f, (note - 69.0f) / 12.0f); }

const float kMR = static_cast<float>(kMusicRate);

// One cycle of a tone built from its harmonics, read with a running phase:
// the held notes of flutes and reeds cost one look-up a sample.
struct Timbre {
    float v[kSineSize + 1];
    // Harmonics are listed from the fundamental up: {1, 0.35, 0.1} sums the first three at those
    // weights.
    explicit Timbre(std::initializer_list<float> harmonics) {
        for (int i = 0; i <= kSineSize; ++i) {
            double x = static_cast<double>(i) / kSineSize, sum = 0;
            int h = 1;
            for (float a : harmonics) sum += a * std::sin(2.0 * std::numbers::pi * h++ * x);
            v[i] = static_cast<float>(sum);
        }
        // Peak 1, so that the instruments' loudness is set where they play.
        float peak = Peak(v, kSineSize + 1);
        for (float& x : v) x /= peak;
    }
    // phase in [0, 1).
    float At(double phase) const {
        // Expects phase in [0, 1), as Advance keeps it. The index is clamped in case rounding
        // reaches the last entry.
        float x = static_cast<float>(phase) * kSineSize;
        int i = std::min(static_cast<int>(x), kSineSize - 1);
        return v[i] + (v[i + 1] - v[i]) * (x - static_cast<float>(i));
    }
};

// Four fixed timbres built at start-up and shared by every note of their instrument.
const Timbre kShinobue{1.0f, 0.32f, 0.12f, 0.05f};
const Timbre kShakuhachi{1.0f, 0.16f, 0.09f, 0.03f};
const Timbre kSho{1.0f, 0.6f, 0.45f, 0.3f, 0.22f, 0.15f, 0.1f};
const Timbre kDrone{1.0f, 0.35f, 0.1f};

// Bamboo flutes: shinobue bright and clean, shakuhachi breathy, bending up
// into its notes.
void Flute(float* out, int frames, float freq, float seconds, float gain, bool shakuhachi, Random& r) {
    // The shakuhachi starts more slowly and releases longer. It scoops up from 4.5% flat over 120
    // ms, where the shinobue starts 1.7% flat over 50 ms.
    const float attack = shakuhachi ? 0.09f : 0.035f, release = shakuhachi ? 0.12f : 0.07f;
    const float scoop = shakuhachi ? 0.955f : 0.983f, scoopTime = shakuhachi ? 0.12f : 0.05f;
    const float vibDepth = shakuhachi ? 0.010f : 0.006f, vibRate = shakuhachi ? 4.6f : 5.6f;
    const float vibDelay = shakuhachi ? 0.35f : 0.2f;
    const Timbre& timbre = shakuhachi ? kShakuhachi : kShinobue;
    const float breathGain = shakuhachi ? 0.14f : 0.05f, chiffGain = shakuhachi ? 0.4f : 0.3f;
    Svf breath, chiff;
    // Breath is noise band-passed at twice the pitch; the chiff is a burst at four times it.
    breath.Set(freq * 2.0f, 1.2f, kMR);
    chiff.Set(freq * 4.0f, 0.8f, kMR);
    double phase = 0, vib = 0;
    for (int i = 0; i < frames; ++i) {
        float t = static_cast<float>(i) / kMR;
        Advance(vib, vibRate / kMR);
        // The scoop eases from `scoop` times the pitch up to the pitch over scoopTime.
        float f = freq * (1.0f + (scoop - 1.0f) * (1.0f - Ease(t / scoopTime)));
        // The vibrato waits vibDelay, then eases in over 0.3 s. vib stays in [0, 1) through
        // Advance, so it indexes the table directly.
        f *= 1.0f + vibDepth * Ease((t - vibDelay) / 0.3f) * kSines.v[static_cast<int>(vib * kSineSize)];
        Advance(phase, f / kMR);
        float band;
        breath.Run(Noise(r), &band);
        // While held, the note sags 10% over its first 4 s. After `seconds` it releases from 0.9
        // to silence over `release`, so callers give `frames` room past the note.
        float env = Ease(t / attack) * (t < seconds ? 1.0f - 0.1f * std::min(1.0f, t / 4.0f)
                                                    : 0.9f * (1.0f - Ease((t - seconds) / release)));
        float v = env * (timbre.At(phase) + breathGain * 4.0f * band);
        // A 30 ms noise chiff at the start of every note.
        if (t < 0.03f) v += chiffGain * chiff.Run(Noise(r)) * (1.0f - t / 0.03f);
        out[i] += gain * v;
    }
}

// Reed tones, swelling in and out: the sho's held chords and the low drone.
void Reed(float* out, int frames, float freq, float seconds, float gain, bool sho) {
    // The sho swells in and out over 0.5 s, the drone over 1.2 s.
    const Timbre& timbre = sho ? kSho : kDrone;
    float attack = sho ? 0.5f : 1.2f;
    double phase = 0, sway = 0;
    for (int i = 0; i < frames; ++i) {
        float t = static_cast<float>(i) / kMR;
        Advance(phase, freq / kMR);
        Advance(sway, 0.7 / kMR);
        // The swell-out begins at `seconds`. A 0.7 Hz sway moves the loudness by ±3%.
        float env = Ease(t / attack) * (1.0f - Ease((t - seconds) / attack)) *
                    (1.0f + 0.03f * kSines.v[static_cast<int>(sway * kSineSize)]);
        out[i] += gain * env * timbre.At(phase);
    }
}

// The plectrum's strike of shamisen and biwa on the skin or body.
void Bachi(float* out, int frames, float gain, Random& r) {
    // 60 ms at most: a 3 kHz noise snap decaying in 8 ms and a 180 Hz knock decaying in 40 ms.
    Svf snap;
    snap.Set(3000.0f, 1.0f, kMR);
    double phase = 0;
    for (int i = 0; i < frames && i < static_cast<int>(0.06f * kMR); ++i) {
        float t = static_cast<float>(i) / kMR;
        float band;
        snap.Run(Noise(r), &band);
        phase += 180.0f / kMR;
        out[i] += gain * (0.5f * band * std::exp(-t / 0.008f) + 0.35f * Sine(phase) * std::exp(-t / 0.04f));
    }
}

// One stroke per pattern letter. O and o are low heads, x a high head with a snap, k and c
// metallic partials. Any other letter is silent; LoadTracks reports it.
void DrumStroke(float* out, int frames, char drum, float gain, Random& r) {
    switch (drum) {
        case 'O':
            DrumHit(out, frames, kMR, 95.0f, 62.0f, 0.8f, gain, r);
            break;
        case 'o':
            DrumHit(out, frames, kMR, 90.0f, 62.0f, 0.6f, 0.55f * gain, r);
            break;
        case 'x': {
            DrumHit(out, frames, kMR, 300.0f, 250.0f, 0.12f, 0.45f * gain, r);
            Svf snap;
            snap.Set(1800.0f, 1.0f, kMR);
            for (int i = 0; i < frames && i < static_cast<int>(0.05f * kMR); ++i) {
                float band;
                snap.Run(Noise(r), &band);
                out[i] += 0.5f * gain * band * std::exp(-static_cast<float>(i) / (0.015f * kMR));
            }
            break;
        }
        case 'k':
            // The metallic strokes stop after 0.5 s and 0.1 s, well past where their partials
            // fade.
            Partials(out, std::min(frames, static_cast<int>(0.5f * kMR)), kMR,
                     {{1130, 1.0f, 0.3f}, {2790, 0.6f, 0.2f}, {4120, 0.45f, 0.15f}, {5980, 0.3f, 0.1f}}, 0.25f * gain);
            break;
        case 'c':
            Partials(out, std::min(frames, static_cast<int>(0.1f * kMR)), kMR,
                     {{1650, 1.0f, 0.05f}, {3120, 0.6f, 0.03f}},
                     0.5f * gain);
            break;
        default:
            break;
    }
}

// Hall echo: four damped combs and two all-passes.
class Hall {
public:
    // Brings the echo of ordinary music to about the loudness of the music
    // itself, so a track's reverb percent is its echo's share.
    static constexpr float kLevel = 2.8f;
    // Comb and all-pass lengths in samples, all different, so their echoes do not pile up on one
    // period. 1116 samples is about 25 ms at 44100.
    Hall() {
        const int combs[4] = {1116, 1188, 1277, 1356}, passes[2] = {556, 441};
        for (int k = 0; k < 4; ++k) comb_[k].assign(static_cast<size_t>(combs[k]), 0.0f);
        for (int k = 0; k < 2; ++k) pass_[k].assign(static_cast<size_t>(passes[k]), 0.0f);
    }
    // Returns only the echo; the caller mixes it with the dry music.
    float Run(float x) {
        float acc = 0;
        for (int k = 0; k < 4; ++k) {
            float y = comb_[k][ci_[k]];
            // Each comb damps its feedback through a one-pole blend, so highs fade faster than
            // lows in the echo.
            store_[k] = y * 0.7f + store_[k] * 0.3f;
            // Input enters at 0.05 with feedback 0.8, which is why kLevel lifts the output.
            comb_[k][ci_[k]] = x * 0.05f + store_[k] * 0.8f;
            if (++ci_[k] == comb_[k].size()) ci_[k] = 0;
            acc += y;
        }
        for (int k = 0; k < 2; ++k) {
            float b = pass_[k][pi_[k]];
            // The all-passes diffuse the comb echoes with gain 0.5, smearing them without
            // colouring the sound much.
            pass_[k][pi_[k]] = acc + b * 0.5f;
            if (++pi_[k] == pass_[k].size()) pi_[k] = 0;
            acc = b - acc;
        }
        return acc;
    }

private:
    std::vector<float> comb_[4], pass_[2];
    size_t ci_[4] = {}, pi_[2] = {};
    float store_[4] = {};
};

// The longest pattern sets the track's length. LoadTracks requires every other pattern to divide
// it.
size_t TrackSteps(const Track& t) {
    size_t steps = 0;
    for (const Part& p : t.parts) steps = std::max(steps, p.steps.size());
    return steps;
}

// At 90 bpm and two steps per beat, a step lasts 1/3 s.
double StepSeconds(const Track& t) { return 60.0 / (t.bpm * t.stepsPerBeat); }

// 220500 samples, room for the longest ring past the loop's end.
const size_t kTail = static_cast<size_t>(5 * kMusicRate);  // longer than any note rings

// 32 steps at 1/3 s is 10.67 s, which is 470400 frames.
size_t LoopFrames(const Track& track) {
    return static_cast<size_t>(std::lround(static_cast<double>(TrackSteps(track)) * StepSeconds(track) * kMusicRate));
}

// Renders a track's loop into the first LoopFrames of mix, which the caller
// sizes once for the longest loop and its tail.
void RenderTrack(const Track& track, Wave& mix) {
    // The longest pattern's length; shorter parts repeat to fill it.
    size_t steps = TrackSteps(track);
    double stepSeconds = StepSeconds(track);
    size_t loop = LoopFrames(track);
    // Clears the loop and its tail only. mix must hold at least loop + kTail samples.
    std::fill(mix.begin(), mix.begin() + static_cast<std::ptrdiff_t>(loop + kTail), 0.0f);
    // Each track has its own seed, so workers can render tracks in any order and get the same
    // samples. Track 2 gets 217377.
    Random r(static_cast<uint32_t>(7919 + track.number * 104729));
    // Counts four beats to the bar; the first step of each bar is accented.
    int barSteps = 4 * track.stepsPerBeat;
    for (const Part& part : track.parts) {
        const std::string& ins = part.instrument;
        float partGain = static_cast<float>(part.gain) / 100.0f;
        size_t len = part.steps.size();
        for (size_t s = 0; s < steps; ++s) {
            // Shorter patterns repeat, through s % len.
            const Step& step = part.steps[s % len];
            if (!step.start) continue;
            // Holds are counted inside this pass of the pattern, so a note never holds across the
            // pattern's wrap.
            size_t held = 1;
            while (s % len + held < len && part.steps[s % len + held].hold) ++held;
            // Three steps at 0.25 s give a note of 0.75 s.
            float seconds = static_cast<float>(static_cast<double>(held) * stepSeconds);
            // A player is never exactly on the beat nor exactly as loud.
            size_t at = static_cast<size_t>(std::lround(static_cast<double>(s) * stepSeconds * kMusicRate)) +
                        static_cast<size_t>(r.Below(ins == "drums" ? 80 : 180));
            // The first step of each bar plays at full loudness, the others at 80 to 95%.
            float accent = s % static_cast<size_t>(barSteps) == 0 ? 1.0f : Uniform(r, 0.8f, 0.95f);
            float gain = partGain * accent;
            // Each note starts at its step plus a small random delay of under 80 samples for drums
            // and under 180 for others (about 4 ms). room is what is left to the end of the tail.
            int room = static_cast<int>(loop + kTail - at);
            float* out = mix.data() + at;
            if (ins == "drums") {
                DrumStroke(out, room, step.drum, gain, r);
                continue;
            }
            // Chord notes share the part's loudness by square root: three notes play at 0.577
            // each.
            gain /= std::sqrt(static_cast<float>(step.degrees.size()));
            for (int degree : step.degrees) {
                // Root D3 (50), octave 1 and degree 2 of yo (5 semitones) give note 67, about 392
                // Hz.
                float freq = MidiHz(static_cast<float>(track.root + 12 * part.octave +
                                                       DegreeToSemitone(track.scale, degree)));
                if (ins == "koto") {
                    // Koto notes ring shorter as they rise: 2.2 s at 261 Hz and about 1.73 s an
                    // octave up, held to 0.8-3.5 s.
                    float t60 = std::clamp(2.2f * std::pow(261.0f / freq, 0.35f), 0.8f, 3.5f);
                    Pluck(out, std::min(room, static_cast<int>(t60 * kMR)), kMR, freq, t60,
                          std::min(9000.0f, freq * 10.0f), 0.25f, gain, r);
                } else if (ins == "shamisen") {
                    Pluck(out, std::min(room, static_cast<int>(0.9f * kMR)), kMR, freq, 0.9f, 12000.0f, 0.14f,
                          0.8f * gain, r);
                    Bachi(out, room, 0.5f * gain, r);
                } else if (ins == "biwa") {
                    Pluck(out, std::min(room, static_cast<int>(2.0f * kMR)), kMR, freq, 2.0f,
                          std::min(6000.0f, freq * 6.0f), 0.2f, gain, r);
                    Bachi(out, room, 0.3f * gain, r);
                } else if (ins == "shinobue" || ins == "shakuhachi") {
                    // 0.15 s past the held length covers the flute's release of at most 0.12 s.
                    int frames = std::min(room, static_cast<int>((seconds + 0.15f) * kMR));
                    Flute(out, frames, freq, seconds, 0.5f * gain, ins == "shakuhachi", r);
                } else {
                    bool sho = ins == "sho";
                    // Reeds get their swell time again past the held length, so the swell-out
                    // finishes.
                    int frames = std::min(room, static_cast<int>((seconds + (sho ? 0.5f : 1.2f)) * kMR));
                    Reed(out, frames, freq, seconds, (sho ? 0.35f : 0.5f) * gain, sho);
                }
            }
        }
    }
    // What rings past the loop's end sounds over its start.
    for (size_t i = loop; i < loop + kTail; ++i) mix[i - loop] += mix[i];
    // The echo of a loop heard over and over: the hall first hears the loop's
    // last second (longer than its echo lasts), so the start of the loop
    // carries the echo of its end.
    Hall hall;
    // Starting the hall on the loop's last second means its state at sample 0 matches the loop
    // played again.
    for (size_t i = loop - std::min(loop, static_cast<size_t>(kMusicRate)); i < loop; ++i) hall.Run(mix[i]);
    // A reverb of 30 sends the echo at 0.3 · 2.8 = 0.84.
    float amount = static_cast<float>(track.reverb) / 100.0f * Hall::kLevel;
    // mix[i] is read before it is added to, so the hall hears only the dry music.
    for (size_t i = 0; i < loop; ++i) mix[i] += amount * hall.Run(mix[i]);
    // Headroom for the encoder.
    float peak = Peak(mix.data(), loop);
    // The loop is scaled to peak 0.8; the tail is left as is, since only the loop is written out.
    if (peak > 0)
        for (size_t i = 0; i < loop; ++i) mix[i] *= 0.8f / peak;
}

// Returns all thirteen slots even when rows are bad. Slots without a row keep number -1, and
// callers judge the result by the violation count.
std::vector<Track> LoadTracks(const Paths& paths) {
    std::vector<Track> tracks(kTrackCount);
    Table t = LoadTable(paths, "music.tsv");
    for (size_t row = 0; row < t.Rows(); ++row) {
        std::string where = "music.tsv row " + std::to_string(row + 1);
        int number = t.Int(row, "track");
        if (number < 0 || number >= kTrackCount) {
            Violation(where + ": track " + std::to_string(number) + " is not one of the game's tracks 0-12");
            continue;
        }
        Track& tr = tracks[static_cast<size_t>(number)];
        // A duplicate is reported, and its later row overwrites the earlier one.
        if (tr.number >= 0) Violation(where + ": track " + std::to_string(number) + " appears twice");
        tr.number = number;
        tr.bpm = t.Int(row, "bpm");
        tr.stepsPerBeat = t.Int(row, "steps_per_beat");
        tr.reverb = t.Int(row, "reverb");
        // An unreadable root is -1 and fails the range check below.
        tr.root = ParseNote(t.Text(row, "root"));
        auto scale = Scales().find(t.Text(row, "scale"));
        if (tr.bpm < 30 || tr.bpm > 240) Violation(where + ": bpm must be 30-240");
        if (tr.stepsPerBeat < 1 || tr.stepsPerBeat > 4) Violation(where + ": steps_per_beat must be 1-4");
        if (tr.reverb < 0 || tr.reverb > 60) Violation(where + ": reverb must be 0-60");
        // MIDI 24 to 72, C1 to C5.
        if (tr.root < 24 || tr.root > 72) Violation(where + ": root must be a note from C1 to C5");
        if (scale == Scales().end())
            Violation(where + ": unknown scale \"" + t.Text(row, "scale") + "\"");
        else
            tr.scale = scale->second;
        if (t.Text(row, "use").empty()) Violation(where + ": say what the track is for");
    }
    Table p = LoadTable(paths, "music_parts.tsv");
    for (size_t row = 0; row < p.Rows(); ++row) {
        std::string where = "music_parts.tsv row " + std::to_string(row + 1);
        int number = p.Int(row, "track");
        // music.tsv must be read first, so parts know their track's root and scale.
        if (number < 0 || number >= kTrackCount || tracks[static_cast<size_t>(number)].number < 0) {
            Violation(where + ": track " + std::to_string(number) + " is not in music.tsv");
            continue;
        }
        Track& tr = tracks[static_cast<size_t>(number)];
        Part part;
        part.instrument = p.Text(row, "instrument");
        part.octave = p.Int(row, "octave");
        part.gain = p.Int(row, "gain");
        // The name must appear in kInstruments.
        bool known = std::find_if(std::begin(kInstruments), std::end(kInstruments), [&](const char* name) {
                         return part.instrument == name;
                     }) != std::end(kInstruments);
        if (!known) Violation(where + ": unknown instrument \"" + part.instrument + "\"");
        if (part.octave < -3 || part.octave > 3) Violation(where + ": octave must be -3 to 3");
        if (part.gain < 1 || part.gain > 100) Violation(where + ": gain must be 1-100");
        bool drums = part.instrument == "drums";
        std::string pattern = p.Text(row, "pattern");
        size_t pos = 0;
        bool sounding = false;
        // Tokens are separated by spaces. Empty tokens from double spaces and "|" bar marks are
        // skipped and take no step.
        while (pos < pattern.size()) {
            size_t end = pattern.find(' ', pos);
            if (end == std::string::npos) end = pattern.size();
            std::string token = pattern.substr(pos, end - pos);
            pos = end + 1;
            if (token.empty() || token == "|") continue;
            Step step;
            // A rest: the step is silent and ends any held note.
            if (token == "-") {
                sounding = false;
            } else if (token == ".") {
                // In a drum part "." is a silent step; in a melodic part it holds the sounding
                // note.
                if (!drums && !sounding) Violation(where + ": \".\" holds no note");
                step.hold = !drums;
            } else if (drums) {
                if (token.size() != 1 || std::string("Ooxkc").find(token[0]) == std::string::npos)
                    Violation(where + ": unknown drum stroke \"" + token + "\"");
                step.start = true;
                step.drum = token[0];
            } else {
                size_t from = 0;
                // Splits on '+': "0+2+4" gives degrees 0, 2 and 4. The <= lets a trailing '+'
                // yield an empty piece, which ParseInt rejects.
                while (from <= token.size()) {
                    size_t plus = token.find('+', from);
                    if (plus == std::string::npos) plus = token.size();
                    int degree = 0;
                    if (!ParseInt(token.substr(from, plus - from), &degree) || degree < -5 || degree > 14) {
                        Violation(where + ": \"" + token + "\" is not a scale step from -5 to 14");
                        break;
                    }
                    // The reach check needs the scale, so a track with an unknown scale skips it.
                    if (!tr.scale.empty()) {
                        int note = tr.root + 12 * part.octave + DegreeToSemitone(tr.scale, degree);
                        // MIDI 28 to 100, E1 to E7.
                        if (note < 28 || note > 100)
                            Violation(where + ": \"" + token + "\" is out of the instrument's reach");
                    }
                    step.degrees.push_back(degree);
                    from = plus + 1;
                }
                // A step with no degree read does not start a note, and the next "." then has
                // nothing to hold.
                step.start = !step.degrees.empty();
                sounding = step.start;
            }
            part.steps.push_back(step);
        }
        if (part.steps.empty())
            Violation(where + ": empty pattern");
        else
            tr.parts.push_back(part);
    }
    for (Track& tr : tracks) {
        if (tr.number < 0) continue;
        std::string where = "music track " + std::to_string(tr.number);
        // Counting here, after all parts are read, finds tracks whose rows all failed.
        size_t steps = TrackSteps(tr);
        if (steps == 0) {
            Violation(where + ": no parts in music_parts.tsv");
            continue;
        }
        for (const Part& part : tr.parts)
            if (steps % part.steps.size() != 0)
                Violation(where + ": a " + part.instrument + " pattern of " + std::to_string(part.steps.size()) +
                          " steps does not divide the track's " + std::to_string(steps));
        // StepSeconds is only used once bpm and steps_per_beat are past their lower bounds, so it
        // never divides by zero.
        if (tr.bpm >= 30 && tr.stepsPerBeat >= 1) {
            double seconds = static_cast<double>(steps) * StepSeconds(tr);
            // A 32-step track at 90 bpm, two steps per beat, lasts 10.67 s and passes.
            if (seconds < kTrackMinSeconds || seconds > kTrackMaxSeconds)
                Violation(where + ": the loop lasts " + std::to_string(seconds) + " s, not 8-20 s");
        }
    }
    // Every track number must have a row, since the game loads all thirteen.
    for (int n = 0; n < kTrackCount; ++n)
        if (tracks[static_cast<size_t>(n)].number < 0) Violation("music.tsv: no row for track " + std::to_string(n));
    return tracks;
}

// FNV-1a over 8-byte words (the tail byte by byte): only compared with itself.
uint64_t Fnv1a(const void* data, size_t size, uint64_t h = 14695981039346656037ull) {
    // The default h is the FNV offset basis. Passing one hash as h chains a second buffer onto it.
    const uint8_t* p = static_cast<const uint8_t*>(data);
    size_t i = 0;
    for (; i + 8 <= size; i += 8) {
        uint64_t word;
        std::memcpy(&word, p + i, 8);
        h = (h ^ word) * 1099511628211ull;
    }
    // The bytes left after the last whole word are mixed in one at a time.
    for (; i < size; ++i) h = (h ^ p[i]) * 1099511628211ull;
    return h;
}

// Returns the first line, or empty text when the file cannot be read, so a missing hash file never
// matches.
std::string ReadText(const std::string& path) {
    std::ifstream in(path);
    std::string text;
    std::getline(in, text);
    return text;
}

// False only when the file cannot be opened; an empty file reads as no bytes.
bool ReadBytes(const std::string& path, std::vector<uint8_t>* bytes) {
    std::ifstream in(path, std::ios::binary);
    if (!in) return false;
    bytes->assign(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
    return true;
}

// Searches each PATH entry for an executable lame, falling back to /usr/bin:/bin when PATH is
// unset. Empty entries are skipped rather than read as the current folder.
bool HaveLame() {
    const char* path = std::getenv("PATH");
    std::string dirs = path != nullptr ? path : "/usr/bin:/bin";
    size_t pos = 0;
    while (pos <= dirs.size()) {
        size_t colon = dirs.find(':', pos);
        if (colon == std::string::npos) colon = dirs.size();
        std::string dir = dirs.substr(pos, colon - pos);
        if (!dir.empty() && access((dir + "/lame").c_str(), X_OK) == 0) return true;
        pos = colon + 1;
    }
    return false;
}

std::string ShellQuote(const std::string& s) {
    std::string q = "'";
    // Each quote closes the string, adds an escaped quote and reopens it: it's becomes 'it'\''s'.
    for (char c : s) q += c == '\'' ? std::string("'\\''") : std::string(1, c);
    return q + "'";
}

// One track on its way to MP3.
struct Encoding {
    // wav, mp3 and hashFile are the track's files in the cache; hash is the new WAV's hash; error
    // holds a write failure for EncodeMusic to report.
    int track = 0;
    std::string wav, mp3, hashFile, hash, error;
    bool stale = false;  // its MP3 must be made (again)
    // Open between EncodeMusic's two loops, while lame runs.
    FILE* pipe = nullptr;
};

// The music being made: the tracks, what becomes of each, and the workers'
// shared count of tracks taken.
struct MusicWork {
    // paths, jobs and longest are set by PrepareMusic before any worker starts.
    const Paths* paths = nullptr;
    std::vector<Track> tracks;
    std::vector<Encoding> jobs;
    // The longest loop in frames, which sizes each worker's buffer once.
    size_t longest = 0;
    // Each worker takes the next unclaimed track index from this counter.
    std::atomic<size_t> next{0};

    // Renders tracks until none is left. A worker keeps its buffers from
    // track to track. A track whose WAV hashes as when its MP3 was made is
    // done; the others leave their WAV for the encoder. Runs on several
    // threads at once, so it reports through the jobs, not Violation.
    void Work() {
        // Sized for the longest loop plus its tail, as RenderTrack needs.
        Wave mix(longest + kTail);
        std::vector<uint8_t> wav;
        // next++ is an atomic fetch-add, so each index goes to exactly one worker. jobs[k] is then
        // written by that worker alone, with no lock.
        for (size_t k; (k = next++) < tracks.size();) {
            Encoding& e = jobs[k];
            RenderTrack(tracks[k], mix);
            // Only the loop goes into the WAV; the tail has already been folded onto its start.
            MakeWav(mix.data(), LoopFrames(tracks[k]), kMusicRate, wav);
            char hash[17];
            // Sixteen hex digits over the WAV bytes and the lame options together.
            std::snprintf(hash, sizeof hash, "%016llx",
                          static_cast<unsigned long long>(
                              Fnv1a(kLameOptions, std::strlen(kLameOptions), Fnv1a(wav.data(), wav.size()))));
            e.hash = hash;
            std::error_code ec;
            std::string shipped = paths->game + "/" + TrackName(e.track);
            // Skips encoding only when the hash matches and the shipped MP3 exists and is not
            // empty.
            if (ReadText(e.hashFile) == e.hash && std::filesystem::exists(shipped, ec) &&
                std::filesystem::file_size(shipped, ec) > 0)
                continue;
            e.stale = true;
            FILE* f = std::fopen(e.wav.c_str(), "wb");
            // The WAV goes to the cache for lame to read.
            if (f == nullptr || std::fwrite(wav.data(), 1, wav.size(), f) != wav.size() || std::fclose(f) != 0)
                e.error = "cannot write " + e.wav;
        }
    }
};

// Reads and checks the music tables; false when they have violations.
bool PrepareMusic(const Paths& paths, MusicWork& music) {
    // Must run before Work, since it fills in the tracks, jobs, paths and longest that the workers
    // read.
    int before = ViolationCount();
    music.paths = &paths;
    music.tracks = LoadTracks(paths);
    // Stops when LoadTracks reported anything, so no worker renders a track from bad tables.
    if (ViolationCount() > before) return false;
    const std::string cache = ".world-cache/music";
    MakeGameFolder(paths, cache);
    MakeGameFolder(paths, "music");
    music.jobs.resize(music.tracks.size());
    for (size_t k = 0; k < music.tracks.size(); ++k) {
        Encoding& e = music.jobs[k];
        char stem[16];
        // For example "music04".
        std::snprintf(stem, sizeof stem, "music%02d", music.tracks[k].number);
        e.track = music.tracks[k].number;
        e.hashFile = paths.game + "/" + cache + "/" + stem + ".hash";
        e.wav = paths.game + "/" + cache + "/" + stem + ".wav";
        e.mp3 = paths.game + "/" + cache + "/" + stem + ".mp3";
        music.longest = std::max(music.longest, LoopFrames(music.tracks[k]));
    }
    return true;
}

// Encodes the tracks whose WAV changed, every encoder at once.
void EncodeMusic(const Paths& paths, std::vector<Encoding>& jobs) {
    // lame is looked up once, and only when some track is stale, so an up-to-date cache builds
    // without lame installed.
    bool lameChecked = false;
    for (Encoding& e : jobs) {
        if (!e.stale) continue;
        if (!e.error.empty()) {
            Violation(e.error);
            continue;
        }
        if (!lameChecked) {
            lameChecked = true;
            if (!HaveLame()) {
                Violation("the music cannot be encoded: the MP3 encoder \"lame\" is not installed "
                          "(apt-get install lame)");
                std::error_code ec;
                // With no encoder, the cached WAVs are removed rather than left behind.
                for (const Encoding& left : jobs) std::filesystem::remove(left.wav, ec);
                return;
            }
        }
        std::string command =
            std::string("lame ") + kLameOptions + " " + ShellQuote(e.wav) + " " + ShellQuote(e.mp3) + " 2>&1";
        // The first loop starts every lame process without reading from any, so they encode side
        // by side.
        e.pipe = popen(command.c_str(), "r");
        if (e.pipe == nullptr) Violation("cannot start lame for " + TrackName(e.track));
    }
    // Every encoder runs at once; collect them in turn.
    for (Encoding& e : jobs) {
        if (e.pipe == nullptr) continue;
        std::string said;
        char buffer[256];
        // Output is read to the end before pclose. 2>&1 merges lame's errors into the pipe, so a
        // failure can be reported with what lame said.
        size_t got;
        while ((got = std::fread(buffer, 1, sizeof buffer, e.pipe)) > 0) said.append(buffer, got);
        int status = pclose(e.pipe);
        std::vector<uint8_t> mp3;
        // Failure is a non-zero exit, or an MP3 that cannot be read or is empty.
        if (status != 0 || !ReadBytes(e.mp3, &mp3) || mp3.empty()) {
            Violation("lame failed to encode " + TrackName(e.track) + ": " + said);
            continue;
        }
        WriteGameFile(paths, TrackName(e.track), mp3.data(), mp3.size());
        // The hash is written only after the MP3 has shipped, so a failed encode is tried again
        // next run.
        std::ofstream(e.hashFile) << e.hash << "\n";
        std::error_code ec;
        std::filesystem::remove(e.wav, ec);
        std::filesystem::remove(e.mp3, ec);
    }
}

}  // namespace

// Starts up to three extra workers, one fewer than the cores counted up to four. A count of 0 or 1
// starts none. The effects are built on this thread, which then joins the music work.
void BuildSounds(const Paths& paths) {
    // The tracks are independent (each has its own random numbers): they are
    // made on the other cores while this one makes the effects, then joins in.
    int before = ViolationCount();
    MusicWork music;
    std::vector<std::thread> workers;
    bool musicReady = PrepareMusic(paths, music);
    if (musicReady) {
        unsigned cores = std::clamp(std::thread::hardware_concurrency(), 1u, 4u);
        // Captures music by reference; the joins below end every worker before music goes out of
        // scope.
        for (unsigned c = 1; c < cores; ++c) workers.emplace_back([&music] { music.Work(); });
    }
    BuildEffects(paths);
    if (musicReady) {
        // This thread renders tracks too until none is left. The joins then make sure every job is
        // finished before encoding.
        music.Work();
        for (std::thread& w : workers) w.join();
        EncodeMusic(paths, music.jobs);
    }
    // Whatever the tables said, the game must find every file it loads: the
    // numbers it builds names from, and every sound and track of the asset
    // list. (A table already in error has said why files are missing.)
    if (ViolationCount() > before) return;
    // Every effect and track the game builds names for, plus each sound and music path in
    // assets.tsv. Backslashes become slashes, and the list is sorted and deduplicated so each file
    // is checked once.
    std::vector<std::string> names;
    for (int se = 0; se <= 107; ++se)
        if (IsEffectNumber(se)) names.push_back(EffectName(se));
    for (int track = 0; track < kTrackCount; ++track) names.push_back(TrackName(track));
    Table assets = LoadTable(paths, "assets.tsv");
    for (size_t row = 0; row < assets.Rows(); ++row) {
        const std::string& kind = assets.Text(row, "kind");
        if (kind != "sound" && kind != "music") continue;
        std::string name = assets.Text(row, "path");
        std::replace(name.begin(), name.end(), '\\', '/');
        names.push_back(name);
    }
    std::sort(names.begin(), names.end());
    names.erase(std::unique(names.begin(), names.end()), names.end());
    std::error_code ec;
    for (const std::string& name : names) {
        std::string path = paths.game + "/" + name;
        // A file of zero bytes counts as absent.
        if (!std::filesystem::exists(path, ec) || std::filesystem::file_size(path, ec) == 0)
            Violation(name + " is missing or empty");
    }
}

}  // namespace builder
