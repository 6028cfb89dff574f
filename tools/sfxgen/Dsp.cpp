/*
 * Generates and shapes float samples at kRate. Oscillators and envelopes are pure functions of
 * phase or time, while Noise and Svf carry state from one sample to the next, so a caller keeps
 * one instance per signal and feeds it in time order. The buffer functions work in place. Reverb
 * and ReverbLoop both pass their input through RunReverb, which returns only the wet signal, and
 * blend it with the dry one themselves.
 */
#include "tools/sfxgen/Dsp.h"

#include <algorithm>
#include <cmath>

namespace sfx {

// Dividing by 12.0 keeps the fraction, so each semitone gets its own pitch: note 81 is 12 above
// 69, one doubling, 880 Hz.
double NoteHz(int midiNote) { return 440.0 * std::pow(2.0, (midiNote - 69) / 12.0); }

// The shifts never turn a nonzero state into zero. A zero state would stay zero for good, which is
// why the constructor replaces a zero seed.
float Noise::Next() {
    state_ ^= state_ << 13;
    state_ ^= state_ >> 17;
    state_ ^= state_ << 5;
    return static_cast<float>(state_ / 2147483647.5 - 1.0);
}

float Sine(double phase) { return static_cast<float>(std::sin(2.0 * kPi * phase)); }
float Saw(double phase) { return static_cast<float>(2.0 * (phase - std::floor(phase)) - 1.0); }
float Square(double phase, double duty) { return (phase - std::floor(phase)) < duty ? 1.0f : -1.0f; }
float Triangle(double phase) {
    const double p = phase - std::floor(phase);
    return static_cast<float>(p < 0.5 ? 4.0 * p - 1.0 : 3.0 - 4.0 * p);
}

float Adsr(double t, double attack, double decay, double sustain, double release, double hold) {
    if (t < 0) return 0.0f;
    double level;
    if (t < attack)
        level = t / attack;
    else if (t < attack + decay)
        level = 1.0 - (1.0 - sustain) * (t - attack) / decay;
    else
        level = sustain;
    // Release falls from whatever level the note had reached at `hold`, even mid-attack. The inner
    // call passes hold + 1 as its hold, so it cannot enter this branch again. With sustain 0.6,
    // hold 0.2 and release 0.08, a settled note reads 0.3 at t = 0.24.
    if (t > hold) {
        const double held = Adsr(hold, attack, decay, sustain, release, hold + 1.0);
        level = held * std::max(0.0, 1.0 - (t - hold) / release);
    }
    return static_cast<float>(level);
}

float Hit(double t, double tau, double attack) {
    if (t < 0) return 0.0f;
    const double a = t < attack ? t / attack : 1.0;
    return static_cast<float>(a * std::exp(-t / tau));
}

Svf::Out Svf::Process(float in, double cutoffHz, double q) {
    // tan() runs off to infinity at half the sample rate, so the cutoff stops at 0.45 of kRate,
    // 19845 Hz.
    const double fc = std::clamp(cutoffHz, 10.0, kRate * 0.45);
    const double g = std::tan(kPi * fc / kRate);
    const double k = 1.0 / std::max(q, 0.05);
    const double a1 = 1.0 / (1.0 + g * (g + k));
    const double a2 = g * a1;
    const double a3 = g * a2;
    const double v3 = in - ic2_;
    const double v1 = a1 * ic1_ + a2 * v3;
    const double v2 = ic2_ + a2 * ic1_ + a3 * v3;
    ic1_ = 2 * v1 - ic1_;
    ic2_ = 2 * v2 - ic2_;
    const double low = v2, band = v1, high = in - k * v1 - v2;
    return {static_cast<float>(low), static_cast<float>(band), static_cast<float>(high)};
}

namespace {

struct Comb {
    std::vector<float> line;
    size_t i = 0;
    float feedback;
    float damp = 0.2f, store = 0;
    // Returns the sample written one line length ago. What is fed back first passes through
    // `store`, a one-pole low-pass, so highs die sooner than lows.
    float Process(float x) {
        float y = line[i];
        store = y * (1 - damp) + store * damp;
        line[i] = x + store * feedback;
        i = (i + 1) % line.size();
        return y;
    }
};

struct AllPass {
    std::vector<float> line;
    size_t i = 0;
    float Process(float x) {
        float b = line[i];
        float y = -x + b;
        line[i] = x + b * 0.5f;
        i = (i + 1) % line.size();
        return y;
    }
};

void RunReverb(const Buffer& in, Buffer& out, double room, double decay) {
    const double ratios[4] = {1.0, 1.137, 1.271, 1.39};
    std::vector<Comb> combs;
    for (double r : ratios) {
        Comb c;
        // The floor of 8 frames keeps the line from being empty, which would make the modulo in
        // Process divide by zero.
        c.line.assign(static_cast<size_t>(std::max(8.0, room * r * kRate)), 0.0f);
        // Feedback chosen so each comb falls by 60 dB in `decay` seconds.
        c.feedback = static_cast<float>(std::pow(0.001, room * r / decay));
        combs.push_back(std::move(c));
    }
    AllPass ap1{std::vector<float>(static_cast<size_t>(0.0051 * kRate), 0.0f)};
    AllPass ap2{std::vector<float>(static_cast<size_t>(0.0017 * kRate), 0.0f)};
    out.assign(in.size(), 0.0f);
    for (size_t n = 0; n < in.size(); ++n) {
        float s = 0;
        for (Comb& c : combs) s += c.Process(in[n]);
        out[n] = ap2.Process(ap1.Process(s * 0.25f));
    }
}

}  // namespace

void Reverb(Buffer& b, double roomSeconds, double decay, float wet) {
    Buffer padded = b;
    // The buffer grows by `decay` seconds, so the tail has room to ring out.
    padded.resize(b.size() + static_cast<size_t>(decay * kRate), 0.0f);
    Buffer out;
    RunReverb(padded, out, roomSeconds, decay);
    b.resize(padded.size(), 0.0f);
    for (size_t n = 0; n < b.size(); ++n) b[n] = b[n] * (1 - wet * 0.5f) + out[n] * wet;
}

void ReverbLoop(Buffer& b, double roomSeconds, double decay, float wet) {
    // Run the loop through the room several times and keep the last pass: by then the tail of the
    // end has wrapped into the start exactly as it will when the game loops the file.
    const size_t n = b.size();
    // The passes before the last cover at least `decay` seconds: a 0.5 s loop with a 1.2 s decay
    // gets 2 + 2 = 4 passes, 1.5 s of lead-in.
    const int passes = 2 + static_cast<int>(decay * kRate / std::max<size_t>(n, 1));
    Buffer in;
    in.reserve(n * passes);
    for (int p = 0; p < passes; ++p) in.insert(in.end(), b.begin(), b.end());
    Buffer out;
    RunReverb(in, out, roomSeconds, decay);
    for (size_t i = 0; i < n; ++i) b[i] = b[i] * (1 - wet * 0.5f) + out[(passes - 1) * n + i] * wet;
}

void Echo(Buffer& b, double delaySeconds, float feedback, float mix) {
    const size_t d = static_cast<size_t>(delaySeconds * kRate);
    if (d == 0) return;
    Buffer wet(b.size(), 0.0f);
    // Reading its own earlier output makes the repeats: feedback 0.35 gives levels 0.35, 0.1225
    // and so on. Repeats past the end of the buffer are dropped.
    for (size_t i = d; i < b.size(); ++i) wet[i] = (b[i - d] + wet[i - d]) * feedback;
    for (size_t i = 0; i < b.size(); ++i) b[i] += wet[i] * mix;
}

void Normalize(Buffer& b, float peak) {
    float m = 0;
    for (float s : b) m = std::max(m, std::fabs(s));
    if (m <= 0) return;
    const float g = peak / m;
    for (float& s : b) s *= g;
}

void FadeEdges(Buffer& b, double inSeconds, double outSeconds) {
    const size_t fi = std::min(b.size(), static_cast<size_t>(inSeconds * kRate));
    const size_t fo = std::min(b.size(), static_cast<size_t>(outSeconds * kRate));
    for (size_t i = 0; i < fi; ++i) b[i] *= static_cast<float>(i) / fi;
    for (size_t i = 0; i < fo; ++i) b[b.size() - 1 - i] *= static_cast<float>(i) / fo;
}

float SoftClip(float x) { return std::tanh(x); }

void MixInto(Buffer& dst, const Buffer& src, int64_t offset, float gain, bool wrap) {
    const int64_t n = static_cast<int64_t>(dst.size());
    if (n == 0) return;
    for (size_t i = 0; i < src.size(); ++i) {
        int64_t j = offset + static_cast<int64_t>(i);
        if (wrap) {
            j %= n;
            // The remainder keeps the sign of j: offset -3 in a 100-frame buffer gives -3, then
            // 97.
            if (j < 0) j += n;
        } else if (j < 0 || j >= n) {
            continue;
        }
        dst[static_cast<size_t>(j)] += src[i] * gain;
    }
}

}  // namespace sfx
