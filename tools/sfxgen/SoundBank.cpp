#include "tools/sfxgen/SoundBank.h"

#include <algorithm>
#include <cmath>

#include "tools/sfxgen/MusicComposer.h"

namespace sfx {

namespace {

Buffer Make(double seconds) { return Buffer(static_cast<size_t>(Frames(seconds)), 0.0f); }
double T(size_t i) { return static_cast<double>(i) / kRate; }

// A gunshot: a bright crack of filtered noise, a low body thump and a room tail.
Buffer Gunshot(uint32_t seed, double length, double crackTau, double bodyHz, double bodyTau, double lowpassHz,
               double roomDecay, float roomWet, float bodyGain) {
    Buffer b = Make(length);
    Noise n(seed);
    Svf lp, hp;
    double phase = 0;
    for (size_t i = 0; i < b.size(); ++i) {
        const double t = T(i);
        const double cutoff = lowpassHz * (0.25 + 0.75 * std::exp(-t / 0.03));
        float crack = lp.Low(n.Next(), cutoff) * Hit(t, crackTau, 0.0005);
        crack = hp.High(crack, 120);
        const double hz = bodyHz * (1.0 + 1.5 * std::exp(-t / 0.012));
        phase += hz / kRate;
        const float body = Sine(phase) * Hit(t, bodyTau, 0.001) * bodyGain;
        b[i] = SoftClip(2.2f * (crack + body));
    }
    Reverb(b, 0.031, roomDecay, roomWet);
    Normalize(b, 0.95f);
    FadeEdges(b, 0.0, 0.05);
    return b;
}

// A metal click: a few inharmonic partials with a fast decay and a tick of noise.
void AddClick(Buffer& b, double at, double baseHz, float gain, uint32_t seed) {
    Noise n(seed);
    Svf bp;
    const double ratios[4] = {1.0, 2.31, 3.87, 5.13};
    for (size_t i = static_cast<size_t>(at * kRate); i < b.size(); ++i) {
        const double t = T(i) - at;
        if (t > 0.12) break;
        float s = 0;
        for (int k = 0; k < 4; ++k)
            s += Sine(baseHz * ratios[k] * t) * Hit(t, 0.018 / (1 + k * 0.5)) / (1 + k);
        s += bp.Band(n.Next(), 3500, 2.0) * Hit(t, 0.004);
        b[i] += s * gain;
    }
}

// One firearm's report. The crack (filtered noise) carries the calibre's sharpness, the body (a
// falling sine) its weight, the room and the echo its size; the action adds the mechanism's clatter.
struct ShotDef {
    uint32_t seed = 1;
    double length = 0.6;      // seconds
    double crackTau = 0.02;   // seconds the crack takes to fall by 1/e
    double lowpassHz = 8000;  // brightness of the crack
    double bodyHz = 120;      // pitch the thump falls to
    double bodyTau = 0.05;    // seconds
    float bodyGain = 1.0f;
    double subHz = 0;  // > 0 adds a deep boom under the thump (heavy calibres)
    double subTau = 0.15;
    double roomDecay = 0.5;  // seconds
    float roomWet = 0.3f;
    double echoDelay = 0;  // > 0: a distant wall answers after this many seconds
    float echoFeedback = 0.3f, echoMix = 0.4f;
    double actionAt = -1;  // seconds: the bolt or slide cycling, < 0 for none
    double actionHz = 900;
    float actionGain = 0.25f;
};

Buffer Shot(const ShotDef& d) {
    Buffer b = Make(d.length);
    Noise n(d.seed);
    Svf lp, hp, subLp;
    double phase = 0, subPhase = 0;
    for (size_t i = 0; i < b.size(); ++i) {
        const double t = T(i);
        const double cutoff = d.lowpassHz * (0.25 + 0.75 * std::exp(-t / 0.03));
        float crack = lp.Low(n.Next(), cutoff) * Hit(t, d.crackTau, 0.0005);
        crack = hp.High(crack, 120);
        phase += d.bodyHz * (1.0 + 1.5 * std::exp(-t / 0.012)) / kRate;
        float body = Sine(phase) * Hit(t, d.bodyTau, 0.001) * d.bodyGain;
        if (d.subHz > 0) {
            subPhase += d.subHz * (1.0 + 0.8 * std::exp(-t / 0.03)) / kRate;
            body += subLp.Low(Sine(subPhase), 200) * Hit(t, d.subTau, 0.002) * d.bodyGain;
        }
        b[i] = SoftClip(2.2f * (crack + body));
    }
    if (d.actionAt >= 0) {
        AddClick(b, d.actionAt, d.actionHz, d.actionGain, d.seed + 1);
        AddClick(b, d.actionAt + 0.035, d.actionHz * 1.3, d.actionGain * 0.7f, d.seed + 2);
    }
    Reverb(b, 0.031, d.roomDecay, d.roomWet);
    if (d.echoDelay > 0) Echo(b, d.echoDelay, d.echoFeedback, d.echoMix);
    Normalize(b, 0.95f);
    FadeEdges(b, 0.0, std::min(0.3, d.length * 0.2));
    return b;
}

// The fifteen firearms, by the item names the weapon templates use ("Shot" + name).
std::vector<SoundRecipe> ShotRecipes() {
    struct Named {
        const char* name;
        ShotDef def;
    };
    const Named shots[] = {
        // Handguns: a revolver's round boom, the pistol's dry crack.
        {"Revolver",
         {.seed = 501,
          .length = 0.8,
          .crackTau = 0.026,
          .lowpassHz = 6500,
          .bodyHz = 105,
          .bodyTau = 0.06,
          .bodyGain = 1.3f,
          .roomDecay = 0.6,
          .roomWet = 0.32f}},
        {"Pistol",
         {.seed = 502,
          .length = 0.45,
          .crackTau = 0.014,
          .lowpassHz = 8500,
          .bodyHz = 185,
          .bodyTau = 0.028,
          .bodyGain = 0.7f,
          .roomDecay = 0.35,
          .roomWet = 0.25f,
          .actionAt = 0.03,
          .actionHz = 1400,
          .actionGain = 0.12f}},
        // Submachine guns: short snaps with the bolt rattling in them, so a burst chatters.
        {"MP5",
         {.seed = 503,
          .length = 0.32,
          .crackTau = 0.01,
          .lowpassHz = 7000,
          .bodyHz = 210,
          .bodyTau = 0.02,
          .bodyGain = 0.6f,
          .roomDecay = 0.3,
          .roomWet = 0.22f,
          .actionAt = 0.012,
          .actionHz = 1100,
          .actionGain = 0.35f}},
        {"KrissVector",
         {.seed = 504,
          .length = 0.3,
          .crackTau = 0.009,
          .lowpassHz = 5600,
          .bodyHz = 165,
          .bodyTau = 0.022,
          .bodyGain = 0.75f,
          .roomDecay = 0.28,
          .roomWet = 0.2f,
          .actionAt = 0.01,
          .actionHz = 800,
          .actionGain = 0.4f}},
        // Rifles: longer cracks and heavier bodies.
        {"AK47",
         {.seed = 505,
          .length = 0.7,
          .crackTau = 0.028,
          .lowpassHz = 7500,
          .bodyHz = 100,
          .bodyTau = 0.055,
          .bodyGain = 1.15f,
          .roomDecay = 0.55,
          .roomWet = 0.3f}},
        {"M4",
         {.seed = 506,
          .length = 0.65,
          .crackTau = 0.022,
          .lowpassHz = 10000,
          .bodyHz = 125,
          .bodyTau = 0.045,
          .bodyGain = 1.0f,
          .roomDecay = 0.5,
          .roomWet = 0.28f}},
        {"Famas",
         {.seed = 507,
          .length = 0.6,
          .crackTau = 0.017,
          .lowpassHz = 11500,
          .bodyHz = 145,
          .bodyTau = 0.038,
          .bodyGain = 0.9f,
          .roomDecay = 0.45,
          .roomWet = 0.26f,
          .actionAt = 0.02,
          .actionHz = 1700,
          .actionGain = 0.15f}},
        {"AR",
         {.seed = 508,
          .length = 0.85,
          .crackTau = 0.032,
          .lowpassHz = 8500,
          .bodyHz = 95,
          .bodyTau = 0.065,
          .bodyGain = 1.25f,
          .roomDecay = 0.65,
          .roomWet = 0.32f}},
        // The machine gun: deep and thick.
        {"M249",
         {.seed = 509,
          .length = 0.75,
          .crackTau = 0.03,
          .lowpassHz = 6200,
          .bodyHz = 78,
          .bodyTau = 0.075,
          .bodyGain = 1.45f,
          .subHz = 48,
          .subTau = 0.09,
          .roomDecay = 0.6,
          .roomWet = 0.3f,
          .actionAt = 0.02,
          .actionHz = 600,
          .actionGain = 0.2f}},
        // Sniper rifles: a long crack and a tail that rolls off the buildings.
        {"AWP48",
         {.seed = 510,
          .length = 1.8,
          .crackTau = 0.02,
          .lowpassHz = 11000,
          .bodyHz = 95,
          .bodyTau = 0.07,
          .bodyGain = 1.2f,
          .roomDecay = 0.6,
          .roomWet = 0.2f,
          .echoDelay = 0.3,
          .echoFeedback = 0.35f,
          .echoMix = 0.5f}},
        {"AWP",
         {.seed = 511,
          .length = 2.0,
          .crackTau = 0.026,
          .lowpassHz = 10000,
          .bodyHz = 85,
          .bodyTau = 0.085,
          .bodyGain = 1.35f,
          .subHz = 55,
          .subTau = 0.12,
          .roomDecay = 0.7,
          .roomWet = 0.22f,
          .echoDelay = 0.36,
          .echoFeedback = 0.38f,
          .echoMix = 0.5f}},
        {"M107",
         {.seed = 512,
          .length = 2.8,
          .crackTau = 0.045,
          .lowpassHz = 9000,
          .bodyHz = 60,
          .bodyTau = 0.16,
          .bodyGain = 1.8f,
          .subHz = 38,
          .subTau = 0.3,
          .roomDecay = 1.2,
          .roomWet = 0.3f,
          .echoDelay = 0.45,
          .echoFeedback = 0.42f,
          .echoMix = 0.55f}},
        // Shotguns: a wide, dull blast; the pump racks, the semi-automatic clacks.
        {"Remington870",
         {.seed = 513,
          .length = 1.0,
          .crackTau = 0.06,
          .lowpassHz = 5000,
          .bodyHz = 80,
          .bodyTau = 0.1,
          .bodyGain = 1.4f,
          .roomDecay = 0.75,
          .roomWet = 0.35f,
          .actionAt = 0.55,
          .actionHz = 650,
          .actionGain = 0.3f}},
        {"BenelliM4",
         {.seed = 514,
          .length = 0.9,
          .crackTau = 0.05,
          .lowpassHz = 5600,
          .bodyHz = 88,
          .bodyTau = 0.09,
          .bodyGain = 1.3f,
          .roomDecay = 0.7,
          .roomWet = 0.33f,
          .actionAt = 0.04,
          .actionHz = 900,
          .actionGain = 0.2f}},
    };
    std::vector<SoundRecipe> out;
    for (const Named& s : shots) {
        const ShotDef def = s.def;
        out.push_back({std::string("Shot") + s.name, "weapon", false, [def] { return Shot(def); }});
    }
    return out;
}

Buffer Click() {
    Buffer b = Make(0.06);
    Noise n(7);
    Svf hp;
    for (size_t i = 0; i < b.size(); ++i) {
        const double t = T(i);
        b[i] = Sine(1800 * t) * Hit(t, 0.008) * 0.7f + hp.High(n.Next(), 3000) * Hit(t, 0.002) * 0.5f;
    }
    Normalize(b, 0.8f);
    return b;
}

Buffer PopUp() {
    Buffer b = Make(0.22);
    double phase = 0;
    for (size_t i = 0; i < b.size(); ++i) {
        const double t = T(i);
        const double hz = 520 + 900 * std::min(1.0, t / 0.09);
        phase += hz / kRate;
        b[i] = (Sine(phase) + 0.3f * Sine(2 * phase)) * Adsr(t, 0.005, 0.05, 0.6, 0.1, 0.1);
    }
    Normalize(b, 0.8f);
    return b;
}

// Two bright bell tones, the second a fourth higher: the sound of a coin.
Buffer Coins() {
    Buffer b = Make(0.6);
    const double notes[2] = {NoteHz(83), NoteHz(88)};
    const double starts[2] = {0.0, 0.07};
    for (int k = 0; k < 2; ++k) {
        for (size_t i = static_cast<size_t>(starts[k] * kRate); i < b.size(); ++i) {
            const double t = T(i) - starts[k];
            const double f = notes[k];
            const float env = Hit(t, k == 0 ? 0.06 : 0.22, 0.002);
            b[i] +=
                (Square(f * t, 0.5) * 0.35f + Sine(f * t) + 0.4f * Sine(2.76 * f * t) * Hit(t, 0.05)) * env;
        }
    }
    Svf lp;
    for (float& s : b) s = lp.Low(s, 9000);
    Normalize(b, 0.85f);
    return b;
}

Buffer ItemPick() {
    Buffer b = Make(0.42);
    const int notes[3] = {72, 76, 79};
    for (int k = 0; k < 3; ++k) {
        const double at = k * 0.07;
        const double f = NoteHz(notes[k]);
        for (size_t i = static_cast<size_t>(at * kRate); i < b.size(); ++i) {
            const double t = T(i) - at;
            b[i] += (Triangle(f * t) + 0.25f * Square(2 * f * t, 0.25)) * Hit(t, 0.09, 0.003) * 0.6f;
        }
    }
    Svf lp;
    for (float& s : b) s = lp.Low(s, 7000);
    Normalize(b, 0.85f);
    return b;
}

// A two-tone wail, two full cycles so it loops.
Buffer Siren() {
    const double cycle = 1.4;
    // One cycle of pre-roll settles the filter, so the kept part starts where its end leaves off.
    const size_t preroll = static_cast<size_t>(Frames(cycle));
    Buffer b = Make(3 * cycle);
    double phase = 0;
    Svf lp;
    for (size_t i = 0; i < b.size(); ++i) {
        const double t = T(i);
        const double sweep = 0.5 - 0.5 * std::cos(2 * kPi * t / cycle);
        const double hz = 640 + 700 * sweep;
        phase += hz / kRate;
        const float tone = Triangle(phase) * 0.7f + Square(phase, 0.5) * 0.15f;
        b[i] = SoftClip(1.5f * lp.Low(tone, 4000));
    }
    // Two whole sweeps of (640 + 350) Hz mean over 2.8 s is a whole number of waves (2772), so the
    // phase meets itself at the loop point and needs no fade.
    b.erase(b.begin(), b.begin() + static_cast<std::ptrdiff_t>(preroll));
    Normalize(b, 0.8f);
    return b;
}

// Folds the last `tail` frames of `b` over its start, fading one into the other, so noise that
// never repeats still loops without a seam.
void CrossfadeLoop(Buffer& b, size_t tail) {
    if (tail == 0 || tail * 2 > b.size()) return;
    const size_t body = b.size() - tail;
    for (size_t i = 0; i < tail; ++i) {
        const float k = static_cast<float>(i) / static_cast<float>(tail);
        b[i] = b[i] * k + b[body + i] * (1 - k);
    }
    b.resize(body);
}

// A gunship's rotor: the blades' beat (11 over the 2 s loop) on a low thump, a turbine whine whose
// waves fit the loop exactly, and rushing air.
Buffer RotorLoop() {
    const double length = 2.0, overlap = 0.25;
    Buffer b = Make(length + overlap);
    Noise n(707);
    Svf air, chop;
    const double beat = 5.5;  // blade passes per second
    for (size_t i = 0; i < b.size(); ++i) {
        const double t = T(i);
        const double since = std::fmod(t, 1.0 / beat);
        const float env = Hit(since, 0.05, 0.004);
        const float noise = n.Next();
        const float whump = chop.Low(noise, 420) * env * 2.2f + Sine(62 * since) * env * 0.9f;
        const float whine = Sine(1800 * t) * 0.05f + Sine(3600 * t) * 0.02f;
        const float rush = air.Low(noise, 900) * 0.35f;
        b[i] = SoftClip(whump + whine + rush);
    }
    CrossfadeLoop(b, static_cast<size_t>(Frames(overlap)));
    Normalize(b, 0.8f);
    return b;
}

// A van's engine at a steady idle-to-cruise: firing pulses (30 over the 2 s loop) on a low growl whose
// waves fit the loop, with some exhaust noise.
Buffer EngineLoop() {
    const double length = 2.0, overlap = 0.25;
    Buffer b = Make(length + overlap);
    Noise n(808);
    Svf growl, exhaust;
    for (size_t i = 0; i < b.size(); ++i) {
        const double t = T(i);
        const float pulse = 0.6f + 0.4f * Sine(15 * t);
        const float tone = Saw(45 * t) * 0.6f + Square(90 * t, 0.3) * 0.25f + Sine(22.5 * t) * 0.3f;
        const float body = growl.Low(tone, 380) * pulse;
        const float hiss = exhaust.Band(n.Next(), 700, 0.8) * 0.25f * pulse;
        b[i] = SoftClip(1.4f * (body + hiss));
    }
    CrossfadeLoop(b, static_cast<size_t>(Frames(overlap)));
    Normalize(b, 0.75f);
    return b;
}

// Radio chatter: a buzzy voice-like source through syllable envelopes and a telephone band.
Buffer PoliceTalk() {
    Buffer b = Make(2.0);
    Noise n(99), n2(5);
    Svf f1, f2, band, hp;
    double phase = 0;
    const double syllables[][2] = {{0.12, 0.18}, {0.33, 0.12}, {0.5, 0.22}, {0.8, 0.15},
                                   {1.05, 0.25}, {1.35, 0.1},  {1.5, 0.28}};
    for (size_t i = 0; i < b.size(); ++i) {
        const double t = T(i);
        float env = 0;
        double formant = 700;
        int idx = 0;
        for (auto& s : syllables) {
            if (t >= s[0] && t < s[0] + s[1]) {
                env = Adsr(t - s[0], 0.02, 0.03, 0.8, 0.04, s[1] - 0.04);
                formant = 500 + 180 * ((idx * 7) % 5);
            }
            ++idx;
        }
        const double pitch = 115 + 25 * std::sin(2 * kPi * 3.1 * t);
        phase += pitch / kRate;
        const float buzz = Saw(phase) + 0.3f * n.Next();
        float voice = f1.Band(buzz, formant, 4) + 0.7f * f2.Band(buzz, formant * 2.6, 5);
        voice *= env;
        // Squelch bursts at the key-up and key-down.
        const float squelch = (t < 0.06 || (t > 1.85 && t < 1.93)) ? n2.Next() * 0.35f : 0.0f;
        float s = band.Band(voice * 2 + squelch, 1400, 0.7);
        s = hp.High(s, 300);
        b[i] = SoftClip(3.0f * s);
    }
    Normalize(b, 0.8f);
    FadeEdges(b, 0.003, 0.02);
    return b;
}

Buffer RocketFire() {
    Buffer b = Make(1.4);
    Noise n(31);
    Svf lp, lp2;
    double phase = 0;
    for (size_t i = 0; i < b.size(); ++i) {
        const double t = T(i);
        const double cutoff = 300 + 3500 * std::exp(-t / 0.25);
        const float hiss = lp.Low(n.Next(), cutoff, 1.2) * Adsr(t, 0.01, 0.2, 0.5, 0.8, 0.5);
        phase += (70 + 60 * std::exp(-t / 0.05)) / kRate;
        const float thump = Sine(phase) * Hit(t, 0.12);
        b[i] = SoftClip(1.8f * (hiss + 0.9f * thump));
        b[i] = lp2.Low(b[i], 6000);
    }
    Reverb(b, 0.04, 0.8, 0.25f);
    Normalize(b, 0.95f);
    FadeEdges(b, 0.0, 0.1);
    return b;
}

// The launcher: the pop of the booster, then the rocket's hiss rushing away.
Buffer ShotRpg() {
    Buffer b = Make(1.7);
    Noise n(515);
    Svf lp, bp, lp2;
    double phase = 0;
    for (size_t i = 0; i < b.size(); ++i) {
        const double t = T(i);
        phase += (90 + 120 * std::exp(-t / 0.02)) / kRate;
        const float pop = Sine(phase) * Hit(t, 0.05, 0.001) + lp.Low(n.Next(), 3000) * Hit(t, 0.02, 0.0005);
        // The hiss swells as the motor lights and falls in pitch as it leaves.
        const double away = std::exp(-std::max(0.0, t - 0.12) / 0.5);
        const float hiss = bp.Band(n.Next(), 900 + 2600 * away, 0.8) *
                           Adsr(std::max(0.0, t - 0.06), 0.08, 0.2, 0.7, 0.8, 0.6) * float(0.4 + 0.6 * away);
        b[i] = SoftClip(1.8f * (pop * 1.2f + hiss * 1.4f));
        b[i] = lp2.Low(b[i], 7000);
    }
    Reverb(b, 0.045, 0.9, 0.28f);
    Normalize(b, 0.95f);
    FadeEdges(b, 0.0, 0.25);
    return b;
}

// A short, quiet bullet strike: a tick of filtered noise, a ring for hard surfaces, a thud for soft.
struct ImpactDef {
    uint32_t seed = 1;
    double length = 0.2;
    double noiseHz = 3000;  // band centre of the strike
    double noiseQ = 1.0;
    double noiseTau = 0.01;
    double ringHz = 0;  // > 0: a hard surface rings
    double ringTau = 0.05;
    float ringGain = 0;
    double thudHz = 0;  // > 0: a soft surface thuds
    double thudTau = 0.03;
    float thudGain = 0;
    double debrisAt = -1;  // seconds: bits falling after the strike, < 0 for none
    float debrisGain = 0;
};

Buffer Impact(const ImpactDef& d) {
    Buffer b = Make(d.length);
    Noise n(d.seed), grit(d.seed + 7);
    Svf bp, bp2;
    double thud = 0;
    const double ratios[3] = {1.0, 2.76, 5.4};
    for (size_t i = 0; i < b.size(); ++i) {
        const double t = T(i);
        float s = bp.Band(n.Next(), d.noiseHz, d.noiseQ) * Hit(t, d.noiseTau, 0.0005) * 1.5f;
        if (d.ringHz > 0)
            for (int k = 0; k < 3; ++k)
                s += Sine(d.ringHz * ratios[k] * t) * Hit(t, d.ringTau / (1 + k), 0.0005) * d.ringGain /
                     (1 + k);
        if (d.thudHz > 0) {
            thud += d.thudHz * (1 + std::exp(-t / 0.01)) / kRate;
            s += Sine(thud) * Hit(t, d.thudTau, 0.001) * d.thudGain;
        }
        if (d.debrisAt >= 0 && t > d.debrisAt) {
            const float speck = grit.Uniform01() > 0.996f ? grit.Next() : 0.0f;
            s += bp2.Band(speck, 4000, 1.5) * Hit(t - d.debrisAt, 0.05) * d.debrisGain;
        }
        b[i] = s;
    }
    Normalize(b, 0.6f);
    FadeEdges(b, 0.0, 0.03);
    return b;
}

std::vector<SoundRecipe> ImpactRecipes() {
    struct Named {
        const char* name;
        ImpactDef def;
    };
    const Named impacts[] = {
        {"ImpactMetal",
         {.seed = 601,
          .length = 0.3,
          .noiseHz = 4500,
          .noiseQ = 2,
          .noiseTau = 0.006,
          .ringHz = 1650,
          .ringTau = 0.09,
          .ringGain = 0.8f}},
        {"ImpactWood",
         {.seed = 602,
          .length = 0.2,
          .noiseHz = 1800,
          .noiseQ = 1.2,
          .noiseTau = 0.012,
          .thudHz = 240,
          .thudTau = 0.025,
          .thudGain = 0.7f,
          .debrisAt = 0.03,
          .debrisGain = 0.4f}},
        {"ImpactBrick",
         {.seed = 603,
          .length = 0.25,
          .noiseHz = 2600,
          .noiseQ = 0.9,
          .noiseTau = 0.01,
          .thudHz = 170,
          .thudTau = 0.02,
          .thudGain = 0.5f,
          .debrisAt = 0.02,
          .debrisGain = 0.9f}},
        {"ImpactWater",
         {.seed = 604,
          .length = 0.3,
          .noiseHz = 1200,
          .noiseQ = 0.7,
          .noiseTau = 0.05,
          .thudHz = 380,
          .thudTau = 0.02,
          .thudGain = 0.4f,
          .debrisAt = 0.05,
          .debrisGain = 0.6f}},
        {"ImpactGlass",
         {.seed = 605,
          .length = 0.45,
          .noiseHz = 6500,
          .noiseQ = 1.5,
          .noiseTau = 0.015,
          .ringHz = 3100,
          .ringTau = 0.06,
          .ringGain = 0.5f,
          .debrisAt = 0.04,
          .debrisGain = 1.2f}},
        {"ImpactDirt",
         {.seed = 606,
          .length = 0.2,
          .noiseHz = 900,
          .noiseQ = 0.8,
          .noiseTau = 0.015,
          .thudHz = 110,
          .thudTau = 0.03,
          .thudGain = 0.8f,
          .debrisAt = 0.02,
          .debrisGain = 0.5f}},
        {"ImpactMiss",
         {.seed = 607,
          .length = 0.2,
          .noiseHz = 2200,
          .noiseQ = 1.0,
          .noiseTau = 0.01,
          .thudHz = 150,
          .thudTau = 0.02,
          .thudGain = 0.5f}},
        {"ImpactFlesh",
         {.seed = 608,
          .length = 0.18,
          .noiseHz = 700,
          .noiseQ = 0.7,
          .noiseTau = 0.012,
          .thudHz = 95,
          .thudTau = 0.04,
          .thudGain = 1.0f}},
    };
    std::vector<SoundRecipe> out;
    for (const Named& s : impacts) {
        const ImpactDef def = s.def;
        out.push_back({s.name, "world", false, [def] { return Impact(def); }});
    }
    return out;
}

// A handgun magazine change: magazine out, in, and the slide let go.
Buffer ReloadPistol() {
    Buffer b = Make(0.6);
    AddClick(b, 0.02, 1300, 0.5f, 21);
    AddClick(b, 0.3, 1000, 0.9f, 22);
    AddClick(b, 0.46, 1500, 0.8f, 23);
    AddClick(b, 0.48, 900, 0.6f, 24);
    Reverb(b, 0.02, 0.2, 0.12f);
    Normalize(b, 0.9f);
    FadeEdges(b, 0.0, 0.03);
    return b;
}

// A rifle: magazine out with a scrape, a heavier seat, then the charging handle back and forward.
Buffer ReloadRifle() {
    Buffer b = Make(1.0);
    Noise n(25);
    Svf bp;
    AddClick(b, 0.03, 750, 0.6f, 26);
    for (size_t i = static_cast<size_t>(0.12 * kRate); i < static_cast<size_t>(0.3 * kRate); ++i) {
        const double t = T(i) - 0.12;
        b[i] += bp.Band(n.Next(), 1800 + 1200 * t, 1.5) * Adsr(t, 0.02, 0.05, 0.6, 0.05, 0.12) * 0.45f;
    }
    AddClick(b, 0.42, 600, 1.0f, 27);
    AddClick(b, 0.72, 1100, 0.7f, 28);
    AddClick(b, 0.84, 700, 0.9f, 29);
    AddClick(b, 0.86, 1300, 0.5f, 30);
    Reverb(b, 0.022, 0.25, 0.15f);
    Normalize(b, 0.9f);
    FadeEdges(b, 0.0, 0.03);
    return b;
}

Buffer Reload() {
    Buffer b = Make(0.75);
    Noise n(17);
    Svf bp;
    // Magazine out, a short slide, magazine in, the bolt.
    AddClick(b, 0.02, 900, 0.6f, 1);
    for (size_t i = static_cast<size_t>(0.15 * kRate); i < static_cast<size_t>(0.32 * kRate); ++i) {
        const double t = T(i) - 0.15;
        b[i] += bp.Band(n.Next(), 2200 + 1500 * t, 1.5) * Adsr(t, 0.02, 0.05, 0.6, 0.05, 0.12) * 0.5f;
    }
    AddClick(b, 0.36, 700, 0.9f, 2);
    AddClick(b, 0.58, 1200, 0.8f, 3);
    AddClick(b, 0.62, 800, 0.6f, 4);
    Reverb(b, 0.02, 0.25, 0.15f);
    Normalize(b, 0.9f);
    FadeEdges(b, 0.0, 0.03);
    return b;
}

// A dry fire: the trigger's light tick, then the hammer falling on nothing, no room behind it.
Buffer EmptyClick() {
    Buffer b = Make(0.16);
    AddClick(b, 0.0, 2400, 0.35f, 12);
    AddClick(b, 0.022, 1500, 1.0f, 11);
    Svf hp;
    for (float& s : b) s = hp.High(s, 400);
    Normalize(b, 0.8f);
    FadeEdges(b, 0.0, 0.02);
    return b;
}

Buffer Explosion() {
    Buffer b = Make(3.0);
    Noise n(23), n2(24);
    Svf lp, lp2, sub;
    double phase = 0;
    for (size_t i = 0; i < b.size(); ++i) {
        const double t = T(i);
        const double cutoff = 200 + 4000 * std::exp(-t / 0.12);
        const float blast = lp.Low(n.Next(), cutoff, 0.9) * Hit(t, 0.7, 0.002);
        const float rumble = sub.Low(n2.Next(), 90, 1.5) * Hit(t, 1.0, 0.02) * 3.0f;
        phase += (45 + 80 * std::exp(-t / 0.08)) / kRate;
        const float boom = Sine(phase) * Hit(t, 0.35, 0.002);
        const float crackle = (n2.Uniform01() > 0.9985f ? n.Next() : 0.0f) * Hit(t, 0.5);
        b[i] = SoftClip(2.5f * (blast + rumble + boom * 1.2f + crackle));
        b[i] = lp2.Low(b[i], 8000);
    }
    Reverb(b, 0.05, 1.5, 0.3f);
    Normalize(b, 0.97f);
    FadeEdges(b, 0.0, 0.4);
    return b;
}

Buffer Footstep() {
    Buffer b = Make(0.14);
    Noise n(41);
    Svf lp, bp;
    for (size_t i = 0; i < b.size(); ++i) {
        const double t = T(i);
        const float heel = lp.Low(n.Next(), 500, 1.0) * Hit(t, 0.02, 0.002);
        const float grit = bp.Band(n.Next(), 2500, 1.0) * Hit(t - 0.015, 0.015, 0.002) * 0.3f;
        b[i] = heel * 2.0f + grit + Sine(70 * t) * Hit(t, 0.015) * 0.5f;
    }
    Normalize(b, 0.7f);
    FadeEdges(b, 0.0, 0.02);
    return b;
}

Buffer HitImpact() {
    Buffer b = Make(0.22);
    Noise n(43);
    Svf lp;
    double phase = 0;
    for (size_t i = 0; i < b.size(); ++i) {
        const double t = T(i);
        phase += (110 + 140 * std::exp(-t / 0.02)) / kRate;
        const float thud = Sine(phase) * Hit(t, 0.05, 0.001);
        const float slap = lp.Low(n.Next(), 2500, 0.8) * Hit(t, 0.012, 0.0005);
        b[i] = SoftClip(2.0f * (thud + slap));
    }
    Normalize(b, 0.9f);
    FadeEdges(b, 0.0, 0.03);
    return b;
}

Buffer GrenadeBounce() {
    Buffer b = Make(0.35);
    const double ratios[5] = {1.0, 2.57, 4.1, 5.9, 7.3};
    Noise n(47);
    for (size_t i = 0; i < b.size(); ++i) {
        const double t = T(i);
        float s = 0;
        for (int k = 0; k < 5; ++k)
            s += Sine(620 * ratios[k] * t + k * 0.13) * Hit(t, 0.07 / (1 + 0.6 * k)) / (1 + k);
        s += n.Next() * Hit(t, 0.003) * 0.6f;
        b[i] = s;
    }
    Normalize(b, 0.85f);
    FadeEdges(b, 0.0, 0.03);
    return b;
}

Buffer BombBeep() {
    Buffer b = Make(0.16);
    for (size_t i = 0; i < b.size(); ++i) {
        const double t = T(i);
        b[i] = (Square(1000 * t, 0.5) * 0.4f + Sine(1000 * t) * 0.6f) * Adsr(t, 0.003, 0.01, 0.9, 0.02, 0.12);
    }
    Svf lp;
    for (float& s : b) s = lp.Low(s, 5000);
    Normalize(b, 0.8f);
    return b;
}

// The bomb's last seconds: higher and shorter than its beep, so the hurry is heard.
Buffer BombBeepFast() {
    Buffer b = Make(0.09);
    for (size_t i = 0; i < b.size(); ++i) {
        const double t = T(i);
        b[i] = (Square(1600 * t, 0.5) * 0.45f + Sine(1600 * t) * 0.55f) *
               Adsr(t, 0.002, 0.008, 0.9, 0.015, 0.06);
    }
    Svf lp;
    for (float& s : b) s = lp.Low(s, 6000);
    Normalize(b, 0.85f);
    return b;
}

// A key of the bomb's keypad: a short plastic tick with a faint tone.
Buffer BombKeyPress() {
    Buffer b = Make(0.05);
    Noise n(31);
    Svf hp;
    for (size_t i = 0; i < b.size(); ++i) {
        const double t = T(i);
        b[i] = hp.High(n.Next(), 2500) * Hit(t, 0.004) * 0.6f + Sine(2200 * t) * Hit(t, 0.012) * 0.4f;
    }
    Normalize(b, 0.6f);
    return b;
}

// A sparkling rise: a fast major arpeggio ending on a held chord.
Buffer LevelUp() {
    Buffer b = Make(1.6);
    const int notes[6] = {67, 71, 74, 79, 83, 86};
    for (int k = 0; k < 6; ++k) {
        const double at = k * 0.06;
        const double f = NoteHz(notes[k]);
        const double hold = k >= 3 ? 0.8 : 0.1;
        for (size_t i = static_cast<size_t>(at * kRate); i < b.size(); ++i) {
            const double t = T(i) - at;
            const float env = Adsr(t, 0.004, 0.08, 0.5, 0.5, hold);
            b[i] += (Triangle(f * t) + 0.3f * Sine(2 * f * t) + 0.15f * Square(f * t, 0.2)) * env * 0.5f;
        }
    }
    Reverb(b, 0.035, 1.2, 0.3f);
    Normalize(b, 0.85f);
    FadeEdges(b, 0.0, 0.2);
    return b;
}

// A man's voice: a glottal buzz (a saw with its pitch contour and a little jitter) through three
// vowel formants, with breath noise mixed in. `pitch` and `formants` are read at the fraction of the
// sound's length, so a cry can fall and a shout can open.
struct VoiceDef {
    uint32_t seed = 1;
    double length = 0.4;                                     // seconds
    double attack = 0.02, release = 0.1;                     // seconds
    double pitchFrom = 140, pitchPeak = 140, pitchTo = 100;  // Hz at the start, a third in and the end
    double f1 = 600, f2 = 1100, f3 = 2500;                   // vowel formants, Hz
    double f1End = 600, f2End = 1100;                        // where the vowel moves to by the end
    double breath = 0.25;                                    // share of noise in the source
    double rough = 0;       // depth of the growl (a fast wobble of the pitch)
    double onsetNoise = 0;  // seconds of an unvoiced "h" before the voice
};

Buffer Voice(const VoiceDef& d) {
    Buffer b = Make(d.length + d.onsetNoise);
    Noise n(d.seed), jitter(d.seed + 7);
    Svf v1, v2, v3, hp, h;
    double phase = 0, wobble = 0;
    for (size_t i = 0; i < b.size(); ++i) {
        const double t = T(i);
        float s = 0;
        if (t < d.onsetNoise) {
            s = h.Band(n.Next(), 1800, 0.8) * 0.6f * static_cast<float>(t / d.onsetNoise);
        } else {
            const double tv = t - d.onsetNoise;
            const double x = tv / d.length;
            const double pitch = x < 1.0 / 3 ? d.pitchFrom + (d.pitchPeak - d.pitchFrom) * x * 3
                                             : d.pitchPeak + (d.pitchTo - d.pitchPeak) * (x - 1.0 / 3) * 1.5;
            wobble += 31.0 / kRate;
            const double hz = pitch * (1 + d.rough * Sine(wobble) + 0.01 * jitter.Next());
            phase += hz / kRate;
            const float src =
                static_cast<float>(1 - d.breath) * Saw(phase) + static_cast<float>(d.breath) * n.Next();
            const double f1 = d.f1 + (d.f1End - d.f1) * x, f2 = d.f2 + (d.f2End - d.f2) * x;
            s = v1.Band(src, f1, 6) + 0.6f * v2.Band(src, f2, 8) + 0.3f * v3.Band(src, d.f3, 10);
            s *= Adsr(tv, d.attack, 0.05, 0.85, d.release, d.length - d.attack - d.release);
        }
        b[i] = SoftClip(2.5f * hp.High(s, 90));
    }
    Reverb(b, 0.027, 0.35, 0.15f);
    Normalize(b, 0.85f);
    FadeEdges(b, 0.002, 0.04);
    return b;
}

// The gangsters' voices: a short grunt when hit, a shout when they notice the commando, a falling cry
// when they die.
Buffer EnemyHurt() {
    VoiceDef d;
    d.seed = 61;
    d.length = 0.28;
    d.attack = 0.008;
    d.release = 0.12;
    d.pitchFrom = 150, d.pitchPeak = 135, d.pitchTo = 95;
    d.f1 = 620, d.f2 = 1150, d.f3 = 2400, d.f1End = 500, d.f2End = 1000;  // "uh"
    d.breath = 0.35;
    d.rough = 0.04;
    return Voice(d);
}

Buffer EnemyAlert() {
    VoiceDef d;
    d.seed = 62;
    d.length = 0.5;
    d.attack = 0.02;
    d.release = 0.15;
    d.pitchFrom = 165, d.pitchPeak = 215, d.pitchTo = 150;
    d.f1 = 560, d.f2 = 1800, d.f3 = 2600, d.f1End = 380, d.f2End = 2200;  // "hey"
    d.breath = 0.15;
    d.onsetNoise = 0.06;
    return Voice(d);
}

Buffer EnemyDeath() {
    VoiceDef d;
    d.seed = 63;
    d.length = 1.0;
    d.attack = 0.03;
    d.release = 0.45;
    d.pitchFrom = 185, d.pitchPeak = 170, d.pitchTo = 75;
    d.f1 = 760, d.f2 = 1250, d.f3 = 2600, d.f1End = 520, d.f2End = 950;  // "aah" sinking to "oh"
    d.breath = 0.3;
    d.rough = 0.08;
    return Voice(d);
}

}  // namespace

std::vector<SoundRecipe> SoundBank::All() {
    std::vector<SoundRecipe> all = {
        // The sound controller's table, by its member names.
        {"MainMenu", "music", true, [] { return MusicComposer::MenuLoop(); }},
        {"GamePlay", "music", true, [] { return MusicComposer::GameplayLoop(); }},
        {"PoliceAlert", "world", true, Siren},
        {"Click", "ui", false, Click},
        {"RocketFire", "weapon", false, RocketFire},
        {"ItemPick", "ui", false, ItemPick},
        {"PoliceTalk", "world", false, PoliceTalk},
        {"MissionFailed", "stinger", false, [] { return MusicComposer::FailureStinger(); }},
        {"MissionSuccess", "stinger", false, [] { return MusicComposer::SuccessStinger(); }},
        {"Coins", "ui", false, Coins},
        {"PopUp", "ui", false, PopUp},
        // Weapons and the world.
        {"Pistol", "weapon", false,
         [] { return Gunshot(101, 0.45, 0.018, 180, 0.03, 7000, 0.35, 0.25f, 0.8f); }},
        {"Rifle", "weapon", false, [] { return Gunshot(202, 0.6, 0.025, 120, 0.05, 9000, 0.5, 0.3f, 1.0f); }},
        {"Shotgun", "weapon", false,
         [] { return Gunshot(303, 0.9, 0.06, 85, 0.09, 5000, 0.7, 0.35f, 1.3f); }},
        {"Sniper", "weapon", false,
         [] {
             Buffer b = Gunshot(404, 0.6, 0.02, 95, 0.07, 11000, 0.6, 0.2f, 1.2f);
             b.resize(static_cast<size_t>(Frames(1.8)), 0.0f);
             Echo(b, 0.32, 0.35f, 0.5f);
             Normalize(b, 0.95f);
             FadeEdges(b, 0.0, 0.3);
             return b;
         }},
        {"Reload", "weapon", false, Reload},
        {"EmptyClick", "weapon", false, EmptyClick},
        {"Explosion", "world", false, Explosion},
        {"Footstep", "world", false, Footstep},
        {"Hit", "world", false, HitImpact},
        {"GrenadeBounce", "world", false, GrenadeBounce},
        {"BombBeep", "world", false, BombBeep},
        {"BombBeepFast", "world", false, BombBeepFast},
        {"BombKeyPress", "world", false, BombKeyPress},
        {"LevelUp", "stinger", false, LevelUp},
        {"EnemyHurt", "world", false, EnemyHurt},
        {"EnemyAlert", "world", false, EnemyAlert},
        {"EnemyDeath", "world", false, EnemyDeath},
        {"RotorLoop", "world", true, RotorLoop},
        {"EngineLoop", "world", true, EngineLoop},
    };
    for (auto& r : ShotRecipes()) all.push_back(std::move(r));
    all.push_back({"ShotRPG", "weapon", false, ShotRpg});
    all.push_back({"ReloadPistol", "weapon", false, ReloadPistol});
    all.push_back({"ReloadRifle", "weapon", false, ReloadRifle});
    for (auto& r : ImpactRecipes()) all.push_back(std::move(r));
    return all;
}

}  // namespace sfx
