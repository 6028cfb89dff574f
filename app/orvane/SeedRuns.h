#pragma once
// `--runs N`: the bot plays the chosen mission with seeds 1..N, each in a process of its own (a
// fresh world) with a fresh temporary profile, and a table of the runs is printed: per seed the
// result, the game time, the health left and the kills, then the wins and the medians.
#include <string>
#include <vector>

struct SeedRun {
    int seed = 0;
    std::string result = "no run";  // "completed", "failed", "running" or "no run"
    double time = 0;                // seconds of game time
    double healthLeft = 0;
    int kills = 0, shots = 0;
    double hitPercent = 0;
};

// Reads a run's printed lines (the mission line and the bot's statistics line) into `run`. False
// when the statistics line is missing.
bool ParseSeedRun(const std::string& output, SeedRun& run);

// The table, its last line "wins W of N, median time T s, median health left H" (medians over the
// won runs; "-" when none was won).
std::string SeedRunTable(const std::vector<SeedRun>& runs);

// Plays the runs by running this program again with the given arguments, less --runs, --seed,
// --profile and --until-end, plus each run's own. Returns the exit code: 0 when every run could be
// played (won or lost), else the start failure's.
int PlaySeedRuns(int argc, char** argv, int runs);
