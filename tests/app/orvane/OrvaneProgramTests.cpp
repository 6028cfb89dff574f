// The built `orvane` program, run as a player or a script runs it: what the command line refuses,
// which data folder --check-data reads, and the exit status that says how a run ended.
#include <gtest/gtest.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cerrno>
#include <csignal>

#include <fstream>
#include <string>
#include <vector>

#include "tests/support/TempDir.h"

namespace {

// A run that has not ended by then is taken to hang (a mission that never ends, a frozen clock). The
// bot plays mission 1 through in about 70 s of game time, several minutes in a loaded debug build.
constexpr unsigned kRunLimitSeconds = 400;

struct Result {
    int code = -1;       // the exit status, or -1 when the program did not exit by itself (or hung)
    std::string output;  // stdout and stderr together
};

// Runs orvane with `args` and a profile folder of its own, so no run reads or writes a real profile.
Result RunOrvane(std::vector<std::string> args) {
    testsupport::TempDir profile("orvane-program");
    args.insert(args.begin(), {ORVANE_BIN, "--profile", profile.path().string()});
    std::vector<char*> argv;
    for (std::string& a : args) argv.push_back(a.data());
    argv.push_back(nullptr);
    int fds[2];
    if (pipe(fds) != 0) return {};
    const pid_t child = fork();
    if (child < 0) return {};
    if (child == 0) {
        dup2(fds[1], STDOUT_FILENO);
        dup2(fds[1], STDERR_FILENO);
        close(fds[0]);
        close(fds[1]);
        alarm(kRunLimitSeconds);  // survives the exec: a hung run is ended by SIGALRM
        execv(argv[0], argv.data());
        _exit(127);
    }
    close(fds[1]);
    Result r;
    char buf[4096];
    for (ssize_t n; (n = read(fds[0], buf, sizeof buf)) != 0;) {
        if (n < 0 && errno == EINTR) continue;
        if (n < 0) break;
        r.output.append(buf, static_cast<size_t>(n));
    }
    close(fds[0]);
    int status = 0;
    while (waitpid(child, &status, 0) < 0 && errno == EINTR) {
    }
    r.code = WIFEXITED(status) ? WEXITSTATUS(status) : -1;
    if (WIFSIGNALED(status) && WTERMSIG(status) == SIGALRM)
        r.output += "\n(no exit after " + std::to_string(kRunLimitSeconds) + " s: ended by the test)";
    return r;
}

std::string Joined(const std::vector<std::string>& args) {
    std::string s;
    for (const auto& a : args) s += (s.empty() ? "" : " ") + a;
    return s;
}

struct RunCase {
    std::vector<std::string> args;
    int code;
    std::string says;  // a piece of what the program prints
};

void ExpectRuns(const std::vector<RunCase>& cases) {
    for (const RunCase& c : cases) {
        SCOPED_TRACE("orvane " + Joined(c.args));
        const Result r = RunOrvane(c.args);
        EXPECT_EQ(r.code, c.code) << r.output;
        EXPECT_NE(r.output.find(c.says), std::string::npos) << "expected \"" << c.says << "\" in:\n"
                                                            << r.output;
    }
}

const std::vector<std::string> kHeadless{"--headless", "--log-level", "warn"};

std::vector<std::string> Headless(std::vector<std::string> args) {
    args.insert(args.begin(), kHeadless.begin(), kHeadless.end());
    return args;
}

}  // namespace

// Assault has 20 missions and sniper 10: mission numbers past them once played another campaign's
// mission under this one's name, or a mission that never ends.
TEST(OrvaneCommandLine, AMissionNumberMustBeOneOfTheCampaignsMissions) {
    ExpectRuns({
        {Headless({"--campaign", "assault", "--mission", "21"}), 2, "assault campaign has missions 1 to 20"},
        {Headless({"--campaign", "assault", "--mission", "30"}), 2, "not 30"},
        {Headless({"--campaign", "sniper", "--mission", "11"}), 2, "sniper campaign has missions 1 to 10"},
        {Headless({"--campaign", "sniper", "--mission", "100"}), 2, "not 100"},
        {Headless({"--campaign", "sniper", "--mission", "0"}), 2, "--mission"},
        {Headless({"--mission", "3"}), 2, "--mission requires --campaign"},
        {Headless({"--campaign", "assault", "--mission", "20", "--frames", "1"}), 0, "mission 20 (assault)"},
        {Headless({"--campaign", "sniper", "--mission", "10", "--frames", "1"}), 0, "mission 10 (sniper)"},
    });
}

// A frame time of NaN passed the range check and froze game time for the whole run.
TEST(OrvaneCommandLine, AFrameTimeMustBeAPositiveFiniteNumberOfSeconds) {
    ExpectRuns({
        {Headless({"--frame-time", "nan", "--frames", "1"}), 2, "\"nan\" is not a finite number"},
        {Headless({"--frame-time", "-nan", "--frames", "1"}), 2, "not a finite number"},
        {Headless({"--frame-time", "inf", "--frames", "1"}), 2, "not a finite number"},
        {Headless({"--frame-time", "0", "--frames", "1"}), 2, "--frame-time"},
        {Headless({"--frame-time", "-0.5", "--frames", "1"}), 2, "--frame-time"},
        {Headless({"--frame-time", "soon", "--frames", "1"}), 2, "--frame-time"},
        {Headless({"--frame-time", "0.05", "--frames", "1"}), 0, ""},
    });
}

// --check-data once checked the built-in data folder whatever --data said.
TEST(OrvaneCommandLine, CheckDataChecksTheFolderThatDataNames) {
    testsupport::TempDir data("orvane-data");
    std::ofstream(data / "broken.json") << "{ not json";
    ExpectRuns({
        {{"--check-data", "--data", data.path().string()}, 1, "broken.json"},
        {{"--check-data", "--data", (data / "missing").string()}, 2, "--data"},
    });
}

TEST(OrvaneExitStatus, AMissionRunWithUntilEndSaysHowTheMissionEnded) {
    ExpectRuns({
        {Headless({"--campaign", "assault", "--mission", "1", "--until-end", "--frames", "3000"}), 0,
         "mission 1 (assault): completed"},
        // The bot cannot yet hold out against assault mission 18's rooftop snipers: the commando
        // falls in the first wave and the mission is lost.
        {Headless({"--campaign", "assault", "--mission", "18", "--until-end", "--frames", "6000"}), 3,
         "mission 18 (assault): failed"},
        {Headless({"--campaign", "assault", "--mission", "1", "--until-end", "--frames", "60"}), 4,
         "still running after 60 frames"},
        // Without --until-end the frames asked for were run, and that is a success.
        {Headless({"--campaign", "assault", "--mission", "1", "--frames", "60"}), 0, "still running"},
    });
}

TEST(OrvaneExitStatus, AScreenshotThatWasNotWrittenFailsTheRun) {
    testsupport::TempDir shots("orvane-shots");
    ExpectRuns({
        // With a display the window opens and the file cannot be written; without one the game runs
        // headless and has no picture to take. Either way there is no screenshot.
        {{"--log-level", "warn", "--width", "320", "--height", "240", "--frames", "2", "--screenshot",
          (shots / "no-such-folder" / "shot.png").string()},
         5,
         "no picture was written"},
        {Headless({"--frames", "2", "--screenshot", (shots / "shot.png").string()}), 2,
         "--headless excludes --screenshot"},
    });
}

TEST(OrvaneHelp, ListsTheEnginesAndTheGamesOptionsAndEveryExitCode) {
    const Result r = RunOrvane({"--help"});
    EXPECT_EQ(r.code, 0);
    for (const char* part : {"--headless", "--frame-time", "--screenshot", "--check-data", "--campaign",
                             "--mission", "--autoplay", "--until-end", "Exit status", "\n  0  success",
                             "\n  1  ", "\n  2  bad arguments", "\n  3  ", "\n  4  ", "\n  5  "})
        EXPECT_NE(r.output.find(part), std::string::npos) << part << " missing from:\n" << r.output;
}
