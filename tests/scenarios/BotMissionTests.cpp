// The autoplay bot plays the campaigns' missions to a win as `orvane --headless --autoplay` runs
// them: each mission below is won with one of five seeds in a row from its first seed (1 unless the
// table says otherwise). The missions play side by side, each
// run in a child process of its own (a fresh world and profile), so the suite stays within minutes.
// The table names what each mission asks of the player besides its gangsters, so a loss reads as
// the objective the bot failed at.
#include <gtest/gtest.h>

#include <atomic>
#include <cstdio>
#include <ostream>
#include <string>
#include <thread>
#include <vector>

#include "app/orvane/SeedRuns.h"
#include "tests/support/ChildProgram.h"
#include "tests/support/TempDir.h"

namespace {

// A debug build plays a mission at a few times its game time; a run still going by then hangs.
constexpr unsigned kRunLimitSeconds = 500;
constexpr int kSeeds = 5;
constexpr unsigned kSideBySide = 4;

struct Mission {
    const char* campaign;
    int number;
    const char* asks;   // the objectives besides the foot gangsters' waves
    int firstSeed = 1;  // the seeds tried are this one and the next four
};

// The missions the bot wins so far, with what each asks of the player.
const Mission kMissions[] = {
    {"assault", 1, "two waves"},
    {"assault", 2, "two waves"},
    {"assault", 3, "three waves"},
    {"assault", 4, "three waves"},
    {"assault", 5, "three heavy waves", 6},
    {"assault", 6, "a bomb planted at its site"},
    {"assault", 8, "the enemy bomb defused"},
};

struct Outcome {
    int wonWith = 0;    // the seed that won, 0 for none
    std::string tried;  // each seed's statistics line
};

Outcome Play(const Mission& m) {
    Outcome outcome;
    for (int seed = m.firstSeed; seed < m.firstSeed + kSeeds && !outcome.wonWith; ++seed) {
        testsupport::TempDir profile("orvane-bot-mission");
        const testsupport::ChildResult r = testsupport::RunChildProgram(
            {ORVANE_BIN, "--profile", profile.path().string(), "--log-level", "off", "--headless",
             "--autoplay", "--campaign", m.campaign, "--mission", std::to_string(m.number), "--seed",
             std::to_string(seed), "--until-end", "--frame-time", "0.05", "--frames", "9000"},
            kRunLimitSeconds);
        SeedRun run;
        const bool played = ParseSeedRun(r.output, run);
        char line[160];
        std::snprintf(line, sizeof line, "  seed %d: %s after %.1f s, %d kills\n", seed,
                      played ? run.result.c_str() : "no statistics", run.time, run.kills);
        outcome.tried += line;
        if (played && run.result == "completed" && r.code == 0) outcome.wonWith = seed;
    }
    return outcome;
}

}  // namespace

TEST(BotMissions, EveryLaidOutMissionIsWonWithOneOfTheFirstSeeds) {
    constexpr size_t n = std::size(kMissions);
    std::vector<Outcome> outcomes(n);
    std::atomic<size_t> next{0};
    std::vector<std::thread> pool;
    for (unsigned i = 0; i < kSideBySide; ++i)
        pool.emplace_back([&] {
            for (size_t k; (k = next++) < n;) outcomes[k] = Play(kMissions[k]);
        });
    for (std::thread& t : pool) t.join();
    for (size_t k = 0; k < n; ++k) {
        const Mission& m = kMissions[k];
        EXPECT_GT(outcomes[k].wonWith, 0)
            << m.campaign << " mission " << m.number << " (" << m.asks << ") was lost with every seed:\n"
            << outcomes[k].tried;
    }
}

namespace {

// The missions with rooftop snipers and rocket gunners, each its own test so that ctest plays them
// side by side (`ctest -j`): the bot takes cover from their lines, peeks and shoots, hides before
// their counts run out, and steps out of a rocket's path.
const Mission kRooftopMissions[] = {
    {"assault", 7, "a sniper on the north roofs"},
    {"assault", 9, "a rocket gunner on the loading deck", 6},
    {"assault", 12, "a rocket gunner on the loading deck, four waves"},
    {"sniper", 1, "a lone sniper seen from a roof"},
    {"sniper", 2, "two snipers on the north roofs"},
    {"sniper", 3, "two snipers across the main street"},
    {"sniper", 5, "three snipers about the market, then a hostage"},
    {"sniper", 7, "snipers on the bank's decks, a bomb in the vault"},
    {"assault", 13, "a bomb planted in the bank's wall, the enemy bomb defused"},
    {"assault", 17, "a bomb at the hall, rocket gunners on the loading decks", 8},
    {"assault", 14, "two snipers on the market shops, then a hostage"},
    {"sniper", 4, "snipers and a rocket gunner about the docks"},
    {"sniper", 6, "snipers and a rocket gunner across the main street"},
};

// The test's name and its parameter, as they read in ctest's list.
void PrintTo(const Mission& m, std::ostream* os) { *os << m.campaign << " mission " << m.number; }

class BotRooftopMission : public testing::TestWithParam<Mission> {};

}  // namespace

TEST_P(BotRooftopMission, IsWonWithOneOfTheFirstSeeds) {
    const Mission& m = GetParam();
    const Outcome outcome = Play(m);
    EXPECT_GT(outcome.wonWith, 0) << m.campaign << " mission " << m.number << " (" << m.asks
                                  << ") was lost with every seed:\n"
                                  << outcome.tried;
}

INSTANTIATE_TEST_SUITE_P(Missions, BotRooftopMission, testing::ValuesIn(kRooftopMissions),
                         [](const testing::TestParamInfo<Mission>& param) {
                             return std::string(param.param.campaign) + std::to_string(param.param.number);
                         });
