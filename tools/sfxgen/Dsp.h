#pragma once
// The sound generator's building blocks: a seeded noise source, oscillators, envelopes, a
// state-variable filter, a small room reverb and buffer helpers. Everything is deterministic, so a
// build produces the same files byte for byte.
#include <cstdint>
#include <vector>

namespace sfx {

constexpr int kRate = 44100;  // frames per second of every generated file
constexpr double kPi = 3.14159265358979323846;

using Buffer = std::vector<float>;

inline int Frames(double seconds) { return static_cast<int>(seconds * kRate + 0.5); }
double NoteHz(int midiNote);  // 69 = A4 = 440 Hz

// Seeded white noise in [-1, 1].
class Noise {
public:
    explicit Noise(uint32_t seed) : state_(seed ? seed : 1) {}
    float Next();
    float Uniform01() { return 0.5f * (Next() + 1.0f); }

private:
    uint32_t state_;
};

// Band-limited enough for effects: phase in cycles (0..1).
float Sine(double phase);
float Saw(double phase);
float Square(double phase, double duty = 0.5);
float Triangle(double phase);

// Attack-decay-sustain-release level at time t of a note held for `hold` seconds.
float Adsr(double t, double attack, double decay, double sustain, double release, double hold);
// exp(-t / tau) with a short linear attack so nothing starts with a click.
float Hit(double t, double tau, double attack = 0.001);

// Chamberlin-style state-variable filter (TPT form, stable at any cutoff below Nyquist).
class Svf {
public:
    struct Out {
        float low, band, high;
    };
    Out Process(float in, double cutoffHz, double q);
    float Low(float in, double cutoffHz, double q = 0.707) { return Process(in, cutoffHz, q).low; }
    float Band(float in, double cutoffHz, double q = 1.0) { return Process(in, cutoffHz, q).band; }
    float High(float in, double cutoffHz, double q = 0.707) { return Process(in, cutoffHz, q).high; }

private:
    double ic1_ = 0, ic2_ = 0;
};

// Schroeder room: four combs into two all-passes. `wet` 0..1.
void Reverb(Buffer& b, double roomSeconds, double decay, float wet);
// The same, applied to a loop so the tail of the end rings into its start (seamless).
void ReverbLoop(Buffer& b, double roomSeconds, double decay, float wet);
// A single delayed repeat train (echo off distant walls).
void Echo(Buffer& b, double delaySeconds, float feedback, float mix);

void Normalize(Buffer& b, float peak);  // scales so the largest |sample| equals `peak`
void FadeEdges(Buffer& b, double inSeconds, double outSeconds);
float SoftClip(float x);
// Adds `src` into `dst` at `offset` frames, wrapping round the end when `wrap` is set.
void MixInto(Buffer& dst, const Buffer& src, int64_t offset, float gain, bool wrap);

}  // namespace sfx
