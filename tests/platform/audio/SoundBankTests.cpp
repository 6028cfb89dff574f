// The generated sounds: every name the game plays exists, every file is audible without clipping,
// and the music loops are long enough and repeat without a seam.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <map>
#include <set>
#include <string>

#include "tools/sfxgen/SoundBank.h"

namespace {

// Each recipe in the bank is rendered once into a pair of recipe and samples, and the tests judge
// those samples as plain numbers: peak, RMS, length and step sizes. They all read through Bank(),
// so whichever test runs first pays for the rendering and the rest see the same read-only data. No
// audio device or file takes part.
struct Rendered {
    sfx::SoundRecipe recipe;
    sfx::Buffer samples;
};

const std::vector<Rendered>& Bank() {
    // A static local runs its initializer on the first call only, so make() runs once per recipe
    // however many tests ask.
    static const std::vector<Rendered> bank = [] {
        std::vector<Rendered> out;
        for (auto& r : sfx::SoundBank::All()) out.push_back({r, r.make()});
        return out;
    }();
    return bank;
}

}  // namespace

TEST(SoundBank, HasASoundForEveryNameTheGamePlays) {
    std::set<std::string> names;
    // insert() returns false in second when the name is already there, which is how a duplicate
    // shows up.
    for (const auto& r : Bank())
        EXPECT_TRUE(names.insert(r.recipe.name).second) << "twice: " << r.recipe.name;
    for (const char* needed :
         {"MainMenu",   "GamePlay",      "PoliceAlert",    "Click",    "RocketFire", "ItemPick",
          "PoliceTalk", "MissionFailed", "MissionSuccess", "Coins",    "PopUp",      "Pistol",
          "Rifle",      "Shotgun",       "Sniper",         "Reload",   "EmptyClick", "Explosion",
          "Footstep",   "Hit",           "GrenadeBounce",  "BombBeep", "LevelUp"})
        EXPECT_TRUE(names.count(needed)) << needed;
}

TEST(SoundBank, EverySoundIsAudibleFiniteAndUnclipped) {
    for (const auto& r : Bank()) {
        ASSERT_FALSE(r.samples.empty()) << r.recipe.name;
        float peak = 0;
        double energy = 0;
        bool finite = true;
        for (float s : r.samples) {
            // Tracked apart from the peak because std::max(peak, NaN) keeps the old peak, so a NaN
            // would slip through the range checks.
            finite = finite && std::isfinite(s);
            peak = std::max(peak, std::fabs(s));
            energy += double(s) * s;
        }
        const double rms = std::sqrt(energy / r.samples.size());
        EXPECT_TRUE(finite) << r.recipe.name;
        EXPECT_LE(peak, 1.0f) << r.recipe.name;
        EXPECT_GT(peak, 0.5f) << r.recipe.name;
        EXPECT_GT(rms, 0.02) << r.recipe.name << " is nearly silent";
    }
}

TEST(SoundBank, LoopsRepeatWithoutASeam) {
    int loops = 0;
    for (const auto& r : Bank()) {
        if (!r.recipe.loop) continue;
        ++loops;
        const auto& x = r.samples;
        const double seconds = double(x.size()) / sfx::kRate;
        if (r.recipe.category == "music") {
            EXPECT_GE(seconds, 16.0) << r.recipe.name;
            EXPECT_LE(seconds, 30.0) << r.recipe.name;
        }
        // The jump from the last sample to the first must look like any other step in the file.
        std::vector<float> steps;
        for (size_t i = 1; i < x.size(); ++i) steps.push_back(std::fabs(x[i] - x[i - 1]));
        // Only this one position ends up as in a sorted list, so the read below must use the same
        // index. With 100000 steps it is 99900, leaving 99 steps at or above it.
        std::nth_element(steps.begin(), steps.begin() + steps.size() * 999 / 1000, steps.end());
        const float typicalLoudStep = steps[steps.size() * 999 / 1000];
        EXPECT_LE(std::fabs(x.front() - x.back()), typicalLoudStep) << r.recipe.name;
    }
    // Without this the test would pass when no recipe is marked as a loop.
    EXPECT_GE(loops, 3);
}
