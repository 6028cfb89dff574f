// Cold start: the time from starting the game to an interactive main menu, the first frame that
// takes input with the menu shown (the game prints "menu-ready MS" then, with --menu-ready). Each
// run is a new process on the same profile (a returning player; one uncounted run first makes the
// profile), ended with SIGTERM once the marker is read. Prints min / median / max of the time seen
// from outside (fork to marker: loading the program and its libraries included) and of the game's
// own figure (main() to marker).
//   bench_coldstart [--runs N] [--headless] [--program PATH] [-- extra game arguments]
// Without a display (no DISPLAY) the runs are headless. Figures only; the target is 500 ms.
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <string>
#include <vector>

#include <CLI/CLI.hpp>

namespace {

using Clock = std::chrono::steady_clock;

struct Sample {
    double outside = 0;  // ms, fork to the marker line
    double inside = 0;   // ms, the game's own figure
    bool ok = false;
};

// One start of the game, read until its marker line; the game is then asked to stop.
Sample StartOnce(const std::vector<std::string>& args, double limitSeconds) {
    std::vector<char*> argv;
    std::vector<std::string> copy = args;
    for (std::string& a : copy) argv.push_back(a.data());
    argv.push_back(nullptr);
    int fds[2];
    if (pipe(fds) != 0) return {};
    std::fflush(nullptr);
    const Clock::time_point started = Clock::now();
    const pid_t child = fork();
    if (child < 0) return {};
    if (child == 0) {
        dup2(fds[1], STDOUT_FILENO);
        close(fds[0]);
        close(fds[1]);
        execv(argv[0], argv.data());
        _exit(127);
    }
    close(fds[1]);
    Sample s;
    std::string line;
    char c = 0;
    while (read(fds[0], &c, 1) == 1) {
        if (c != '\n') {
            line += c;
            continue;
        }
        if (line.rfind("menu-ready ", 0) == 0) {
            s.outside = std::chrono::duration<double, std::milli>(Clock::now() - started).count();
            s.inside = std::atof(line.c_str() + 11);
            s.ok = true;
            break;
        }
        line.clear();
        if (std::chrono::duration<double>(Clock::now() - started).count() > limitSeconds) break;
    }
    kill(child, SIGTERM);
    close(fds[0]);
    int status = 0;
    waitpid(child, &status, 0);
    return s;
}

void Report(const char* what, std::vector<double> v) {
    std::sort(v.begin(), v.end());
    const double median = v.size() % 2 ? v[v.size() / 2] : (v[v.size() / 2 - 1] + v[v.size() / 2]) / 2;
    std::printf("%-28s min %7.1f ms   median %7.1f ms   max %7.1f ms\n", what, v.front(), median, v.back());
}

}  // namespace

int main(int argc, char** argv) {
    int runs = 7;
    bool headless = std::getenv("DISPLAY") == nullptr;
    std::string program =
        (std::filesystem::canonical("/proc/self/exe").parent_path() / "../../bin/orvane").string();
    std::vector<std::string> extra;
    CLI::App cli{"Cold start to an interactive main menu"};
    cli.add_option("--runs", runs, "Counted runs")->check(CLI::Range(1, 100));
    cli.add_flag("--headless", headless, "Start the game headless (the default without a display)");
    cli.add_option("--program", program, "The game to start")->check(CLI::ExistingFile);
    cli.add_option("extra", extra, "More arguments for the game");
    CLI11_PARSE(cli, argc, argv);

    char pattern[] = "/tmp/orvane-coldstart-XXXXXX";
    if (!mkdtemp(pattern)) return 1;
    const std::string profile = pattern;
    std::vector<std::string> args{program, "--menu-ready", "--log-level", "warn", "--profile", profile};
    if (headless) args.push_back("--headless");
    args.insert(args.end(), extra.begin(), extra.end());

    std::printf("cold start of %s (%s), %d runs after one that makes the profile\n", program.c_str(),
                headless ? "headless" : "window", runs);
    std::vector<double> outside, inside;
    bool first = true;
    for (int i = 0; i <= runs; ++i) {
        const Sample s = StartOnce(args, 30);
        if (!s.ok) {
            std::fprintf(stderr, "run %d: no menu-ready line within 30 s\n", i);
            std::filesystem::remove_all(profile);
            return 1;
        }
        if (first) {
            first = false;
            std::printf("%-28s %7.1f ms\n", "first start (new profile)", s.outside);
            continue;
        }
        outside.push_back(s.outside);
        inside.push_back(s.inside);
    }
    Report("process start to menu", outside);
    Report("main() to menu", inside);
    std::printf("target: <= 500 ms\n");
    std::filesystem::remove_all(profile);
    return 0;
}
