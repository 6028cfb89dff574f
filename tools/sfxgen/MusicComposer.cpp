/*
 * Renders four pieces of music from note numbers and beat positions. Each instrument function
 * returns one finished note in its own buffer, and Timeline::Add turns a beat into a frame and
 * sums the note into the mix. The two loops use a wrapping timeline and ReverbLoop, which keep the
 * length exact. The two stingers use a plain timeline and Reverb, which lengthens the result, and
 * then fade the end. Levels are set by Normalize after the reverb, because the reverb changes the
 * peak.
 */
#include "tools/sfxgen/MusicComposer.h"

#include <algorithm>
#include <cmath>
#include <vector>

namespace sfx {

namespace {

double T(size_t i) { return static_cast<double>(i) / kRate; }

// Instruments: each renders one note into its own buffer, which is then laid on the timeline.
Buffer Bass(double hz, double hold, float velocity) {
    Buffer b(static_cast<size_t>(Frames(hold + 0.15)), 0.0f);
    Svf lp;
    for (size_t i = 0; i < b.size(); ++i) {
        const double t = T(i);
        const float env = Adsr(t, 0.004, 0.12, 0.6, 0.08, hold);
        const float osc = Saw(hz * t) * 0.6f + Square(hz * 0.5 * t, 0.5) * 0.4f;
        // The cutoff jumps to about 1560 Hz within the first millisecond and sinks back towards
        // 180 Hz, which gives each note its bite.
        b[i] = lp.Low(osc, 180 + 1400 * Hit(t, 0.06), 1.4) * env * velocity;
    }
    return b;
}

Buffer Pad(const std::vector<int>& notes, double hold, float velocity) {
    Buffer b(static_cast<size_t>(Frames(hold + 1.2)), 0.0f);
    Svf lp;
    // Three slightly mistuned saws per note beat against each other: at 440 Hz they run at about
    // 438.7, 440 and 441.8 Hz.
    const double detune[3] = {0.997, 1.0, 1.004};
    for (size_t i = 0; i < b.size(); ++i) {
        const double t = T(i);
        float s = 0;
        for (int n : notes)
            for (double d : detune) s += Saw(NoteHz(n) * d * t + d);
        // The 0.6 s attack means a short note never reaches full level: held for 0.205 s, it peaks
        // near 0.34 and releases from there.
        const float env = Adsr(t, 0.6, 0.4, 0.8, 1.0, hold);
        // Dividing by the number of saws keeps the level independent of the chord's size. `notes`
        // must not be empty, or this is 0 / 0.
        b[i] = lp.Low(s / (3.0f * notes.size()), 900 + 500 * std::sin(t * 0.7), 0.8) * env * velocity;
    }
    return b;
}

Buffer Pluck(double hz, float velocity, double tau) {
    // After five time constants the envelope is below 1 %, so the note can stop there without a
    // fade.
    Buffer b(static_cast<size_t>(Frames(tau * 5)), 0.0f);
    Svf lp;
    for (size_t i = 0; i < b.size(); ++i) {
        const double t = T(i);
        const float osc = Triangle(hz * t) * 0.7f + Saw(hz * t) * 0.3f;
        b[i] = lp.Low(osc, 600 + 5000 * Hit(t, tau * 0.4), 0.9) * Hit(t, tau, 0.002) * velocity;
    }
    return b;
}

Buffer Bell(double hz, float velocity) {
    Buffer b(static_cast<size_t>(Frames(2.5)), 0.0f);
    for (size_t i = 0; i < b.size(); ++i) {
        const double t = T(i);
        b[i] = (Sine(hz * t) + 0.35f * Sine(2.0 * hz * t) * Hit(t, 0.4) +
                0.15f * Sine(3.01 * hz * t) * Hit(t, 0.15)) *
               Hit(t, 0.7, 0.003) * velocity;
    }
    return b;
}

Buffer Kick(float velocity) {
    Buffer b(static_cast<size_t>(Frames(0.4)), 0.0f);
    double phase = 0;
    for (size_t i = 0; i < b.size(); ++i) {
        const double t = T(i);
        // The pitch falls from 158 Hz towards 48 Hz, so the phase is summed frame by frame.
        // Multiplying a changing frequency by t would bend the pitch wrongly.
        phase += (48 + 110 * std::exp(-t / 0.03)) / kRate;
        b[i] = SoftClip(1.6f * Sine(phase) * Hit(t, 0.16, 0.001)) * velocity;
    }
    return b;
}

Buffer Snare(float velocity, uint32_t seed) {
    Buffer b(static_cast<size_t>(Frames(0.3)), 0.0f);
    Noise n(seed);
    Svf bp;
    for (size_t i = 0; i < b.size(); ++i) {
        const double t = T(i);
        const float noise = bp.Band(n.Next(), 2500, 0.6) * Hit(t, 0.06, 0.001);
        const float tone = Sine(185 * t) * Hit(t, 0.03, 0.001);
        b[i] = (noise * 1.4f + tone * 0.6f) * velocity;
    }
    return b;
}

Buffer Hat(float velocity, uint32_t seed, double tau) {
    Buffer b(static_cast<size_t>(Frames(tau * 6)), 0.0f);
    Noise n(seed);
    Svf hp;
    for (size_t i = 0; i < b.size(); ++i) {
        const double t = T(i);
        b[i] = hp.High(n.Next(), 7500, 0.8) * Hit(t, tau, 0.0005) * velocity;
    }
    return b;
}

Buffer Tom(double hz, float velocity) {
    Buffer b(static_cast<size_t>(Frames(0.5)), 0.0f);
    double phase = 0;
    for (size_t i = 0; i < b.size(); ++i) {
        const double t = T(i);
        phase += hz * (1 + 0.6 * std::exp(-t / 0.04)) / kRate;
        b[i] = Sine(phase) * Hit(t, 0.18, 0.001) * velocity;
    }
    return b;
}

struct Timeline {
    Buffer mix;
    double beat;  // seconds per beat
    bool wrap;    // a loop: what runs past the end sounds at the start
    Timeline(int beats, double bpm, bool loop)
        : mix(static_cast<size_t>(Frames(beats * 60.0 / bpm)), 0.0f), beat(60.0 / bpm), wrap(loop) {}
    // The frame is computed from the absolute beat, so rounding errors do not add up along the
    // piece. At 80 bpm, beat 0.5 is 16537.5 frames and lands on 16538.
    void Add(const Buffer& note, double atBeat, float gain = 1.0f) {
        MixInto(mix, note, static_cast<int64_t>(std::llround(atBeat * beat * kRate)), gain, wrap);
    }
};

}  // namespace

Buffer MusicComposer::GameplayLoop() {
    constexpr int kBars = 12;
    Timeline tl(kBars * 4, 120, true);
    // Chord roots per bar (MIDI), D minor: Dm Dm Bb C | Dm Dm Bb A | Gm Bb C A.
    const int roots[kBars] = {38, 38, 34, 36, 38, 38, 34, 33, 31, 34, 36, 33};
    const bool minor[kBars] = {true, true, false, false, true, true, false, false, true, false, false, false};
    // One generator serves the whole loop, so hat loudness varies from hit to hit yet is the same
    // on every run.
    Noise humanise(77);
    for (int bar = 0; bar < kBars; ++bar) {
        const double b0 = bar * 4.0;
        const int root = roots[bar];
        // Driving eighth-note bass, accent on the beat, an octave jump on the last eighth.
        for (int e = 0; e < 8; ++e) {
            const int note = e == 7 ? root + 12 : root;
            tl.Add(Bass(NoteHz(note), 0.2, e % 2 == 0 ? 0.9f : 0.65f), b0 + e * 0.5);
        }
        // Sustained chord underneath.
        const int third = root + (minor[bar] ? 3 : 4) + 12;
        // Bar 0 gives 50, 53, 57, 62. The 1.8 s hold plus the 1 s release outlasts the 2 s bar, so
        // chords overlap, and the last one wraps into the first bar.
        tl.Add(Pad({root + 12, third, root + 19, root + 24}, 3.6 * tl.beat, 0.9f), b0, 0.5f);
        // Staccato sixteenth pulses from the second phrase on: the tension rises.
        if (bar >= 4) {
            // `third` already includes an octave, so it needs 12 more where the root needs 24. Bar
            // 4 plays 62, 69, 65, 69 on every beat.
            const int pattern[4] = {root + 24, root + 31, third + 12, root + 31};
            for (int s = 0; s < 16; ++s)
                tl.Add(Pluck(NoteHz(pattern[s % 4]), s % 4 == 0 ? 0.55f : 0.35f, 0.07), b0 + s * 0.25, 0.5f);
        }
        // Drums: kick on 1, the and of 2 and 3; snare on 2 and 4; eighth hats, a tom fill to close.
        for (double k : {0.0, 1.5, 2.0}) tl.Add(Kick(1.0f), b0 + k);
        // In the last bar the toms start on beat 3 and take the place of the second snare.
        if (bar == kBars - 1) {
            tl.Add(Snare(0.8f, 5), b0 + 1);
            const double fill[4] = {2.0, 2.5, 3.0, 3.5};
            const double hz[4] = {180, 150, 120, 95};
            for (int f = 0; f < 4; ++f) tl.Add(Tom(hz[f], 0.9f), b0 + fill[f]);
        } else {
            tl.Add(Snare(0.8f, 5 + bar), b0 + 1);
            tl.Add(Snare(0.85f, 9 + bar), b0 + 3);
        }
        // Every hat has its own noise seed, 100 to 195 over the loop, so no two share the same
        // grain. Off-beat hats decay faster.
        for (int h = 0; h < 8; ++h)
            tl.Add(Hat(0.25f + 0.1f * humanise.Uniform01(), 100 + bar * 8 + h, h % 2 ? 0.02 : 0.035),
                   b0 + h * 0.5);
    }
    ReverbLoop(tl.mix, 0.029, 1.1, 0.18f);
    // Clipping works on each sample alone, so it leaves the loop's seam intact. It also changes
    // the peak, so Normalize must follow it.
    for (float& s : tl.mix) s = SoftClip(1.3f * s);
    Normalize(tl.mix, 0.7f);
    return tl.mix;
}

Buffer MusicComposer::MenuLoop() {
    constexpr int kBars = 8;
    Timeline tl(kBars * 4, 80, true);
    // Am F C G, twice; the second time the arpeggio climbs higher.
    const std::vector<std::vector<int>> chords = {{57, 60, 64}, {53, 57, 60}, {48, 52, 55}, {55, 59, 62}};
    for (int bar = 0; bar < kBars; ++bar) {
        const double b0 = bar * 4.0;
        const std::vector<int>& c = chords[bar % 4];
        tl.Add(Pad(c, 3.8 * tl.beat, 1.0f), b0, 0.6f);
        tl.Add(Bass(NoteHz(c[0] - 12), 3.6 * tl.beat, 0.6f), b0, 0.6f);
        // The lift reaches only the fourth and seventh steps of the arpeggio: over the first chord
        // they rise from 72 to 84 in the second half.
        const int lift = bar >= 4 ? 12 : 0;
        const int arp[8] = {c[0] + 12, c[1] + 12, c[2] + 12,        c[1] + 12 + lift,
                            c[0] + 24, c[2] + 12, c[1] + 12 + lift, c[2] + 12};
        for (int e = 0; e < 8; ++e) tl.Add(Bell(NoteHz(arp[e]), e == 0 ? 0.5f : 0.32f), b0 + e * 0.5, 0.5f);
        if (bar % 2 == 1) tl.Add(Hat(0.12f, 300 + bar, 0.06), b0 + 3.5);
    }
    ReverbLoop(tl.mix, 0.041, 2.6, 0.4f);
    Normalize(tl.mix, 0.6f);
    return tl.mix;
}

Buffer MusicComposer::SuccessStinger() {
    Timeline tl(12, 132, false);
    // Growing the mix after construction suits only a timeline that does not wrap: with wrap set,
    // the buffer's size is the loop length.
    tl.mix.resize(tl.mix.size() + static_cast<size_t>(Frames(1.5)), 0.0f);
    const int melody[5] = {60, 64, 67, 72, 76};
    const double at[5] = {0, 0.5, 1.0, 1.5, 2.0};
    for (int k = 0; k < 5; ++k) {
        const bool last = k == 4;
        tl.Add(Pad({melody[k], melody[k] + 12}, (last ? 3.0 : 0.45) * tl.beat, 1.0f), at[k], 1.2f);
        tl.Add(Pluck(NoteHz(melody[k] + 12), 0.6f, 0.15), at[k], 0.7f);
    }
    // The full chord enters on beat 2 together with the last melody note, the kick and the bell.
    tl.Add(Pad({48, 55, 60, 64, 67}, 5.0 * tl.beat, 1.0f), 2.0, 1.0f);
    tl.Add(Kick(0.8f), 2.0);
    tl.Add(Bell(NoteHz(84), 0.5f), 2.0);
    Buffer b = tl.mix;
    Reverb(b, 0.037, 1.8, 0.35f);
    Normalize(b, 0.8f);
    FadeEdges(b, 0.0, 0.8);
    return b;
}

Buffer MusicComposer::FailureStinger() {
    Timeline tl(9, 70, false);
    const int melody[4] = {67, 65, 63, 62};
    // Four falling notes, one per beat, each doubled an octave below. The last is held for 3.5
    // beats over the closing chord.
    for (int k = 0; k < 4; ++k)
        tl.Add(Pad({melody[k], melody[k] - 12}, (k == 3 ? 3.5 : 0.9) * tl.beat, 1.0f), k * 1.0, 1.0f);
    tl.Add(Bass(NoteHz(38), 5.0 * tl.beat, 0.8f), 0.0, 0.8f);
    tl.Add(Pad({50, 53, 57}, 4.0 * tl.beat, 1.0f), 3.0, 0.9f);
    tl.Add(Tom(70, 0.9f), 3.0);
    Buffer b = tl.mix;
    Reverb(b, 0.043, 2.4, 0.4f);
    Normalize(b, 0.8f);
    // The fade comes last and covers the final second of the lengthened buffer, so what is left of
    // the reverb tail ends at exactly zero.
    FadeEdges(b, 0.0, 1.0);
    return b;
}

}  // namespace sfx
