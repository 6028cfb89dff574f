#pragma once
// The engine's options, from the command line (CLI11), and the exit status every program of the
// engine shares. A program adds its own options on the same CLI11 app, so `--help` lists them all,
// and its own exit codes, which `--help` lists with the engine's.
#include <cstdint>
#include <functional>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace CLI {
class App;
}

namespace platform {

struct AppConfig {
    bool headless = false;               // no window: fixed frame time, as fast as the CPU allows
    std::optional<std::string> profile;  // profile folder; default $XDG_DATA_HOME/orvane
    std::optional<std::string> dataDir;  // data folder; default the built-in one
    std::string scene;                   // first scene by name (default: the loading scene)
    uint64_t seed = 1;
    int64_t frames = 0;              // stop after this many frames (0 = no limit)
    float frameTime = 1.0f / 30.0f;  // headless frame time, seconds, finite, [0.001, 1]
    std::string screenshot;          // PNG written after the last frame (window only)
    bool fullscreen = false;         // exclusive fullscreen at the window size
    bool borderless = false;         // a borderless window covering the desktop
    int width = 1280;
    int height = 720;
    // --fullscreen, --borderless, --size, --width or --height was given: this run's window is the
    // command line's, not the player's stored display settings.
    bool windowFromCommandLine = false;
    bool touch = false;  // show the on-screen controls
    std::string logLevel = "info";
    bool checkData = false;  // validate every file under data/ and exit
};

// The engine's exit codes. Programs add theirs in the gaps (the game: 3 and 4).
inline constexpr int kExitSuccess = 0;
inline constexpr int kExitStartFailed = 1;       // start-up failed, or --check-data found problems
inline constexpr int kExitBadArguments = 2;      // the command line was refused
inline constexpr int kExitScreenshotFailed = 5;  // --screenshot was given and no picture was written

struct ExitCodeInfo {
    int code;
    std::string meaning;  // one line for --help
};

// What a program adds to the engine's command line.
struct ProgramOptions {
    std::function<void(CLI::App&)> add;  // registers the program's own options
    std::vector<ExitCodeInfo> exitCodes;
};

// Parses argv into `config` (and the program's options). Returns an exit code to leave with (0
// after --help, kExitBadArguments for a refused command line), or -1 to go on. `--data` takes
// effect at once, so everything after the parse (the data check, the program's own checks, the
// app's start-up) reads the same data folder.
int ParseCommandLine(int argc, char** argv, AppConfig& config, const ProgramOptions& program = {});
// "1920x1080" into a window size of 320x240 to 7680x4320; false (nothing written) otherwise.
bool ParseWindowSize(std::string_view text, int& width, int& height);
// Sets up spdlog at the given level ("trace".."off"); false for an unknown level.
bool SetupLogging(const std::string& level);

}  // namespace platform
