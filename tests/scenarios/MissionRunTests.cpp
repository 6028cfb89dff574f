// A run of missions on one profile, as `orvane --headless --autoplay --missions 1-3` plays it: the
// bot wins each mission, presses "next" on the success screen like a player, and the next mission
// loads through the loading screen. Afterwards the profile holds what the success screens paid and
// what the missions counted, by the game's own formulas over the mission records.
#include <gtest/gtest.h>

#include <sstream>
#include <string>
#include <utility>
#include <vector>

#include "app/orvane/GameOptions.h"
#include "app/orvane/SeedRuns.h"
#include "game/common/MissionBook.h"
#include "game/core/Generic.h"
#include "game/ui/MissionCompleted.h"
#include "platform/store/ProfileDir.h"
#include "platform/store/Store.h"
#include "tests/support/ChildProgram.h"
#include "tests/support/TempDir.h"

namespace {

// A debug build plays a mission at a few times its game time; three of them still going by then hang.
constexpr unsigned kRunLimitSeconds = 1200;
// Seeds of runs the bot has won from the first mission to the third. A seed does not replay a run of
// several missions exactly: the next mission's scene is parsed on a worker thread while the loading
// screen counts frames, so how many frames the loading takes varies. The next seed is tried when
// one loses; every run's store is checked all the same.
constexpr int kSeeds[] = {6, 9, 1, 2, 3, 4};

using Result = testsupport::ChildResult;

Result RunOrvane(const std::filesystem::path& profile, std::vector<std::string> args) {
    args.insert(args.begin(), {ORVANE_BIN, "--profile", profile.string(), "--log-level", "off"});
    return testsupport::RunChildProgram(std::move(args), kRunLimitSeconds);
}

// Each mission's pair of lines: the bot's read back as the seed table reads it, the mission's time
// from the mission line (the bot's clock runs on from the first mission).
std::vector<SeedRun> MissionsPlayed(const std::string& output) {
    std::vector<SeedRun> runs;
    std::istringstream in(output);
    double seconds = -1;
    for (std::string line; std::getline(in, line);) {
        int no = 0;
        char result[32] = {};
        if (std::sscanf(line.c_str(), "mission %d (assault): %31s after %lf s", &no, result, &seconds) != 3 &&
            line.rfind("mission ", 0) == 0)
            seconds = -1;
        SeedRun run;
        if (line.rfind("bot: ", 0) == 0 && ParseSeedRun(line, run) && seconds >= 0) {
            run.time = seconds;
            runs.push_back(run);
        }
    }
    return runs;
}

}  // namespace

TEST(MissionRun, AFreshProfileWinsMissionsOneToThreeAndKeepsWhatTheyPaidAndCounted) {
    // The records the success screens read: the game data's selected mission, renumbered by the
    // "next" button for each mission after the first.
    Generic game;
    ASSERT_TRUE(game.LoadGameData());
    bool wonAll = false;
    for (int seed : kSeeds) {
        SCOPED_TRACE("seed " + std::to_string(seed));
        testsupport::TempDir profile("orvane-run");
        const Result r = RunOrvane(
            profile.path(), {"--headless", "--autoplay", "--campaign", "assault", "--missions", "1-3",
                             "--seed", std::to_string(seed), "--frame-time", "0.05", "--frames", "30000"});
        const std::vector<SeedRun> played = MissionsPlayed(r.output);
        ASSERT_FALSE(played.empty()) << r.output;
        ASSERT_LE(played.size(), 3u) << r.output;
        int cash = 100, xp = 5, kills = 0, wonKills = 0, won = 0;  // a fresh profile's, then each mission's
        double playedSeconds = 0;
        for (size_t i = 0; i < played.size(); ++i) {
            kills += played[i].kills;
            playedSeconds += played[i].time;
            if (played[i].result != "completed") {
                EXPECT_EQ(i + 1, played.size()) << "a lost mission ends the run\n" << r.output;
                continue;
            }
            ++won;
            wonKills += played[i].kills;
            // Each mission pays what its record in the campaign's mission file says.
            const Orvane::MissionRecord mission =
                Orvane::MissionBook::Shared().Find(Orvane::Enum::GameType::Assualt, static_cast<int>(i) + 1);
            cash += mission.Cash + Orvane::GamePlay::MissionCompleted::Bonus(mission);
            xp += mission.Xp;
        }
        EXPECT_EQ(r.code, won == 3 ? 0 : 3) << r.output;
        EXPECT_NE(r.output.find("run of assault missions 1-3: " + std::to_string(won) + " won of " +
                                std::to_string(played.size()) + " played"),
                  std::string::npos)
            << r.output;

        auto opened = platform::Store::Open(platform::ProfileStorePath(profile.path()));
        ASSERT_TRUE(opened) << opened.error;
        const platform::Store& store = *opened.store;
        EXPECT_EQ(store.GetInt("GameCash", -1), cash);
        EXPECT_EQ(store.GetInt("GameXP", -1), xp);
        EXPECT_EQ(store.GetInt("UnlockedMission", -1), 1 + won);
        // A lost mission's kills count once its failure screen is up; the run may end sooner, when the
        // commando lies down with nothing to bring him back.
        EXPECT_GE(store.GetInt("EnemyKill", -1), wonKills);
        EXPECT_LE(store.GetInt("EnemyKill", -1), kills);
        // Survival time is counted in whole seconds as each mission ends, a moment before its screen.
        const int survived = store.GetInt("SurvivalTime", -1);
        EXPECT_GT(survived, 0);
        EXPECT_LE(survived, static_cast<int>(playedSeconds) + 1);
        if (won < 3) continue;
        EXPECT_EQ(store.GetInt("EnemyKill", -1), kills);
        EXPECT_EQ(r.output.find("mission 4 (assault)"), std::string::npos)
            << "the run stops after its last mission";
        EXPECT_GE(kills, 6 + 8 + 13) << "every gangster of the three missions fell";
        wonAll = true;
        break;
    }
    EXPECT_TRUE(wonAll) << "no seed won missions 1 to 3 in one run";
}

// Which missions a run covers, and what the command line refuses.
TEST(MissionRun, TheRangeReadsAsOneMissionOrFirstToLast) {
    struct Case {
        const char* text;
        bool ok;
        int first, last;
    };
    for (const Case c : {Case{"3", true, 3, 3},
                         {"1-5", true, 1, 5},
                         {"2-4", true, 2, 4},
                         {"4-4", true, 4, 4},
                         {"4-2", false, 0, 0},
                         {"0-2", false, 0, 0},
                         {"-2", false, 0, 0},
                         {"2-", false, 0, 0},
                         {"2--4", false, 0, 0},
                         {"a-b", false, 0, 0},
                         {"", false, 0, 0},
                         {"2-4x", false, 0, 0},
                         {"99999999999-1", false, 0, 0}}) {
        SCOPED_TRACE(c.text);
        int first = 0, last = 0;
        EXPECT_EQ(GameOptions::ParseMissionRange(c.text, first, last), c.ok);
        if (c.ok) {
            EXPECT_EQ(first, c.first);
            EXPECT_EQ(last, c.last);
        }
    }
    testsupport::TempDir profile("orvane-run");
    const Result both = RunOrvane(profile.path(), {"--headless", "--autoplay", "--campaign", "assault",
                                                   "--mission", "2", "--missions", "2-3"});
    EXPECT_EQ(both.code, 2) << "--mission and --missions exclude each other";
    const Result beyond = RunOrvane(
        profile.path(), {"--headless", "--autoplay", "--campaign", "assault", "--missions", "19-21"});
    EXPECT_EQ(beyond.code, 2) << "the assault campaign has 20 missions";
}
