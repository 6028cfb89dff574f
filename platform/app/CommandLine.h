#pragma once
// The program's options, from the command line (CLI11). `--help` lists them.
#include <cstdint>
#include <optional>
#include <string>

namespace platform {

struct AppConfig {
    bool headless = false;               // no window: fixed frame time, as fast as the CPU allows
    std::optional<std::string> profile;  // profile folder; default $XDG_DATA_HOME/orvane
    std::optional<std::string> dataDir;  // data folder; default the built-in one
    std::string scene;                   // first scene by name (default: the loading scene)
    std::string campaign;                // "assault" or "sniper": start that campaign's mission at once
    int mission = 0;                     // mission number within the campaign, >= 1
    bool autoplay = false;               // a bot plays
    uint64_t seed = 1;
    int64_t frames = 0;              // stop after this many frames (0 = no limit)
    bool untilEnd = false;           // stop when the mission has ended
    float frameTime = 1.0f / 30.0f;  // headless frame time, seconds, (0, 1]
    std::string screenshot;          // PNG written after the last frame (window only)
    bool fullscreen = false;
    int width = 1280;
    int height = 720;
    bool touch = false;  // show the on-screen controls
    std::string logLevel = "info";
    bool checkData = false;  // validate every file under data/ and exit
};

// Parses argv into `config`. Returns an exit code to leave with (0 after --help), or -1 to go on.
int ParseCommandLine(int argc, char** argv, AppConfig& config);
// Sets up spdlog at the given level ("trace".."off"); false for an unknown level.
bool SetupLogging(const std::string& level);

}  // namespace platform
