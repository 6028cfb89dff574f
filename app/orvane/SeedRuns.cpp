/*
 * Plays a mission under a series of seeds by starting this program again for each one, and gathers
 * the results from what the children print. PlaySeedRuns builds the shared arguments once, then
 * for each seed adds a seed and a new profile folder, lets RunChild run the child to its end and
 * has ParseSeedRun pick the figures out of the captured text. The runs go one after another, and
 * SeedRunTable formats the collected records at the end. The text passed between the processes is
 * the bot's statistics line, so its wording and the pattern in ParseSeedRun must stay in step.
 */
#include "SeedRuns.h"

#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <sstream>
#include <string_view>

#include "platform/app/CommandLine.h"

extern char** environ;

namespace {

// Options each run sets for itself; a value given on the command line (or after "=") goes too.
bool TakesOurPlace(std::string_view arg, bool& hasValue) {
    // For "--seed 5" the name matches exactly and hasValue tells the caller to skip the "5" as
    // well. For "--seed=5" the character at index 6 is "=", so the value goes with the argument
    // itself. A longer name such as "--seeds" matches neither test and is kept.
    for (std::string_view name : {"--runs", "--seed", "--profile"}) {
        if (arg == name) return hasValue = true;
        if (arg.size() > name.size() && arg.substr(0, name.size()) == name && arg[name.size()] == '=')
            return !(hasValue = false);
    }
    hasValue = false;
    return arg == "--until-end";
}

// Sorts its own copy, so the caller's order stays. The list must not be empty, since n = 0 would
// index before the start. Values 10, 20, 40, 50 give (20 + 40) / 2 = 30.
double Median(std::vector<double> values) {
    std::sort(values.begin(), values.end());
    const size_t n = values.size();
    return n % 2 ? values[n / 2] : (values[n / 2 - 1] + values[n / 2]) / 2;
}

// Runs the program with `args`; its standard output comes back in `out`. The exit status, or -1.
int RunChild(const std::vector<std::string>& args, std::string& out) {
    int fds[2];
    if (pipe(fds) != 0) return -1;
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    posix_spawn_file_actions_adddup2(&actions, fds[1], STDOUT_FILENO);
    posix_spawn_file_actions_addclose(&actions, fds[0]);
    posix_spawn_file_actions_addclose(&actions, fds[1]);
    std::vector<char*> argv;
    for (const std::string& a : args) argv.push_back(const_cast<char*>(a.c_str()));
    argv.push_back(nullptr);
    std::fflush(nullptr);
    pid_t child = 0;
    const int spawned = posix_spawn(&child, "/proc/self/exe", &actions, nullptr, argv.data(), environ);
    posix_spawn_file_actions_destroy(&actions);
    // The parent's write end has to go, or the read loop below would wait forever for an end of
    // file after the child has exited.
    close(fds[1]);
    if (spawned != 0) {
        close(fds[0]);
        return -1;
    }
    char buf[4096];
    // Reads to the end of the output before waiting for the child: a child that filled the pipe
    // would block in its write, and waitpid would then not return.
    for (ssize_t n; (n = read(fds[0], buf, sizeof buf)) != 0;) {
        if (n < 0 && errno == EINTR) continue;
        if (n < 0) break;
        out.append(buf, static_cast<size_t>(n));
    }
    close(fds[0]);
    int status = 0;
    while (waitpid(child, &status, 0) < 0 && errno == EINTR) {
    }
    // A child ended by a signal has no exit status and gives -1, the same as one that could not be
    // started.
    return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
}

}  // namespace

bool ParseSeedRun(const std::string& output, SeedRun& run) {
    std::istringstream in(output);
    bool found = false;
    for (std::string line; std::getline(in, line);) {
        if (line.rfind("bot: ", 0) != 0) continue;
        double lost = 0;
        char result[32] = {};
        // A match needs the seven conversions, so a cut-off line is not accepted. The health lost
        // is read just to get past it, and %31s leaves room for the terminator in the 32
        // characters.
        if (std::sscanf(
                line.c_str(),
                "bot: %d kills, %d shots fired, %lf%% hit, %lf health lost, %lf health left, %lf s of "
                "game time, %31s",
                &run.kills, &run.shots, &run.hitPercent, &lost, &run.healthLeft, &run.time, result) == 7) {
            run.result = result;
            found = true;
        }
    }
    return found;
}

std::string SeedRunTable(const std::vector<SeedRun>& runs) {
    std::string table = " seed  result      time (s)  health left  kills  shots  hit %\n";
    std::vector<double> times, health;
    char line[160];
    for (const SeedRun& r : runs) {
        std::snprintf(line, sizeof line, "%5d  %-10s  %8.1f  %11.0f  %5d  %5d  %5.0f\n", r.seed,
                      r.result.c_str(), r.time, r.healthLeft, r.kills, r.shots, r.hitPercent);
        table += line;
        if (r.result == "completed") {
            times.push_back(r.time);
            health.push_back(r.healthLeft);
        }
    }
    // With no won run there is nothing to take a median of, and Median must not get an empty list.
    if (times.empty())
        std::snprintf(line, sizeof line, "wins 0 of %zu, median time -, median health left -\n", runs.size());
    else
        std::snprintf(line, sizeof line, "wins %zu of %zu, median time %.1f s, median health left %.0f\n",
                      times.size(), runs.size(), Median(times), Median(health));
    return table + line;
}

int PlaySeedRuns(int argc, char** argv, int runs) {
    std::vector<std::string> base{argv[0]};
    bool hasFrames = false, hasLogLevel = false, hasValue = false;
    for (int i = 1; i < argc; ++i) {
        const std::string_view arg = argv[i];
        if (TakesOurPlace(arg, hasValue)) {
            if (hasValue) ++i;
            continue;
        }
        // The prefix test catches both "--frames 100" and "--frames=100", so a limit given by the
        // user replaces the default below.
        hasFrames = hasFrames || arg.rfind("--frames", 0) == 0;
        hasLogLevel = hasLogLevel || arg.rfind("--log-level", 0) == 0;
        base.emplace_back(arg);
    }
    base.insert(base.end(), {"--headless", "--autoplay", "--until-end"});
    // A run that never ends must not hold the table up: a quarter of an hour of play at 30 frames a
    // second.
    if (!hasFrames) base.insert(base.end(), {"--frames", "27000"});
    if (!hasLogLevel) base.insert(base.end(), {"--log-level", "error"});

    std::vector<SeedRun> played;
    int code = 0;
    for (int seed = 1; seed <= runs; ++seed) {
        std::error_code ec;
        std::string pattern = (std::filesystem::temp_directory_path(ec) / "orvane-run-XXXXXX").string();
        // mkdtemp writes the folder's real name over the X characters, so from here on pattern is
        // the path of the new profile.
        if (!mkdtemp(pattern.data())) {
            std::fprintf(stderr, "--runs: no temporary profile folder could be made\n");
            return platform::kExitStartFailed;
        }
        std::vector<std::string> args = base;
        args.insert(args.end(), {"--seed", std::to_string(seed), "--profile", pattern});
        std::string out;
        const int status = RunChild(args, out);
        std::filesystem::remove_all(pattern, ec);
        SeedRun run;
        run.seed = seed;
        // A seed that did not play keeps its row as "no run" and the remaining seeds still run;
        // the failure shows in the exit code. A lost mission does not count as a failure here.
        if (!ParseSeedRun(out, run)) {
            std::fprintf(stderr, "--runs: seed %d did not play (exit status %d)\n", seed, status);
            code = platform::kExitStartFailed;
        }
        std::printf("seed %d: %s after %.1f s\n", seed, run.result.c_str(), run.time);
        std::fflush(stdout);
        played.push_back(run);
    }
    std::printf("%s", SeedRunTable(played).c_str());
    return code;
}
