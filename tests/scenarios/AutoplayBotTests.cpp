// The autoplay bot plays assault missions through the game's own input, as `orvane --headless
// --autoplay` runs it: with these seeds it wins, its statistics line adds up, and `--runs` plays one
// seed after another in fresh worlds and tabulates them. The seeds are runs the bot wins (a seed is
// a run: the same seed gives the same world frame by frame, see DeterminismTests.cpp).
#include <gtest/gtest.h>

#include <string>
#include <utility>
#include <vector>

#include "app/orvane/SeedRuns.h"
#include "tests/support/ChildProgram.h"
#include "tests/support/TempDir.h"

namespace {

// A debug build plays a mission at a few times its game time; a run still going by then hangs.
constexpr unsigned kRunLimitSeconds = 400;

using Result = testsupport::ChildResult;

Result RunOrvane(std::vector<std::string> args) {
    testsupport::TempDir profile("orvane-bot");
    args.insert(args.begin(), {ORVANE_BIN, "--profile", profile.path().string(), "--log-level", "off"});
    return testsupport::RunChildProgram(std::move(args), kRunLimitSeconds);
}

struct Win {
    int mission;
    int seed;
    int enemies;  // the mission's enemy count, as its waves list them
};

}  // namespace

TEST(AutoplayBot, WinsAssaultMissionsWithTheseSeedsAndItsFiguresAddUp) {
    for (const Win w : {Win{1, 1, 6}, Win{2, 1, 8}, Win{3, 1, 13}, Win{4, 1, 17}}) {
        SCOPED_TRACE("assault mission " + std::to_string(w.mission) + ", seed " + std::to_string(w.seed));
        const Result r = RunOrvane({"--headless", "--autoplay", "--campaign", "assault", "--mission",
                                    std::to_string(w.mission), "--seed", std::to_string(w.seed),
                                    "--until-end", "--frame-time", "0.05", "--frames", "8000"});
        EXPECT_EQ(r.code, 0) << r.output;
        EXPECT_NE(r.output.find("mission " + std::to_string(w.mission) + " (assault): completed after"),
                  std::string::npos)
            << r.output;
        SeedRun run;
        ASSERT_TRUE(ParseSeedRun(r.output, run)) << r.output;
        EXPECT_EQ(run.result, "completed");
        // Every gangster of the mission fell to the bot's own shots.
        EXPECT_GE(run.kills, w.enemies);
        EXPECT_GE(run.shots, run.kills);
        EXPECT_GT(run.hitPercent, 0);
        EXPECT_LE(run.hitPercent, 100);
        EXPECT_GT(run.healthLeft, 0) << "a won run ends standing";
        EXPECT_GT(run.time, 10) << "the opening alone takes seconds";
    }
}

TEST(AutoplayBot, TheSameSeedPlaysTheSameRunAndAnotherSeedAnother) {
    auto play = [](int seed) {
        return RunOrvane({"--headless", "--autoplay", "--campaign", "assault", "--mission", "1", "--seed",
                          std::to_string(seed), "--until-end", "--frame-time", "0.05", "--frames", "8000"})
            .output;
    };
    const std::string first = play(2);
    EXPECT_EQ(first, play(2));
    EXPECT_NE(first, play(3)) << "the seed draws the bot's reactions and aim";
}

// The table of `--runs`: every seed once, in order, each in its own profile (a run that stops after
// a few frames is still running), then the wins and the medians over the won runs.
TEST(AutoplayBot, RunsPlaysEverySeedInAFreshProcessAndTabulatesThem) {
    const Result r = RunOrvane({"--headless", "--campaign", "assault", "--mission", "1", "--runs", "2",
                                "--frames", "30", "--seed", "99", "--until-end"});
    EXPECT_EQ(r.code, 0) << r.output;
    EXPECT_NE(r.output.find("seed 1: running"), std::string::npos) << r.output;
    EXPECT_NE(r.output.find("seed 2: running"), std::string::npos) << r.output;
    EXPECT_EQ(r.output.find("seed 3"), std::string::npos) << r.output;
    EXPECT_NE(r.output.find("wins 0 of 2, median time -, median health left -"), std::string::npos)
        << r.output;

    const std::vector<SeedRun> runs = {
        {.seed = 1, .result = "completed", .time = 80, .healthLeft = 50, .kills = 6},
        {.seed = 2, .result = "failed", .time = 30, .healthLeft = -10, .kills = 2},
        {.seed = 3, .result = "completed", .time = 100, .healthLeft = 90, .kills = 6},
        {.seed = 4, .result = "completed", .time = 90, .healthLeft = 10, .kills = 6},
    };
    const std::string table = SeedRunTable(runs);
    EXPECT_NE(table.find("wins 3 of 4, median time 90.0 s, median health left 50"), std::string::npos)
        << table;
    EXPECT_NE(table.find("    2  failed"), std::string::npos) << table;
}

TEST(AutoplayBot, TheStatisticsLineIsReadBackAsPrinted) {
    SeedRun run;
    ASSERT_TRUE(
        ParseSeedRun("mission 1 (assault): completed after 80.0 s of game time\n"
                     "bot: 6 kills, 40 shots fired, 55% hit, 120 health lost, 180 health left, 80.0 s of "
                     "game time, completed\n",
                     run));
    EXPECT_EQ(run.kills, 6);
    EXPECT_EQ(run.shots, 40);
    EXPECT_DOUBLE_EQ(run.hitPercent, 55);
    EXPECT_DOUBLE_EQ(run.healthLeft, 180);
    EXPECT_DOUBLE_EQ(run.time, 80);
    EXPECT_EQ(run.result, "completed");
    SeedRun none;
    EXPECT_FALSE(ParseSeedRun("mission 1 (assault): still running after 30 frames\n", none));
    EXPECT_EQ(none.result, "no run");
}
