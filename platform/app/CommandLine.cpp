#include "platform/app/CommandLine.h"

#include <spdlog/sinks/stdout_color_sinks.h>
#include <spdlog/spdlog.h>
#include <CLI/CLI.hpp>

namespace platform {

int ParseCommandLine(int argc, char** argv, AppConfig& c) {
    CLI::App cli{"Orvane Commando: a third-person action game."};
    cli.add_flag("--headless", c.headless, "Run without a window (tests, bots, benchmarks)");
    cli.add_option("--profile", c.profile, "Profile folder (saves and caches)");
    cli.add_option("--data", c.dataDir, "Data folder");
    cli.add_option("--scene", c.scene, "Open this scene first");
    cli.add_option("--campaign", c.campaign, "Start a mission of this campaign at once")
        ->check(CLI::IsMember({"assault", "sniper"}));
    cli.add_option("--mission", c.mission, "Mission number within the campaign")->check(CLI::Range(1, 100));
    cli.add_flag("--autoplay", c.autoplay, "Let a bot play");
    cli.add_option("--seed", c.seed, "Seed of the world's random numbers");
    cli.add_option("--frames", c.frames, "Stop after this many frames")->check(CLI::NonNegativeNumber);
    cli.add_flag("--until-end", c.untilEnd, "Stop when the mission has ended");
    cli.add_option("--frame-time", c.frameTime, "Seconds per frame when headless")
        ->check(CLI::Range(0.001f, 1.0f));
    cli.add_option("--screenshot", c.screenshot, "Write a PNG of the last frame");
    cli.add_flag("--fullscreen", c.fullscreen, "Borderless fullscreen window");
    cli.add_option("--width", c.width, "Window width")->check(CLI::Range(320, 7680));
    cli.add_option("--height", c.height, "Window height")->check(CLI::Range(240, 4320));
    cli.add_flag("--touch", c.touch, "Show the on-screen touch controls");
    cli.add_option("--log-level", c.logLevel, "trace, debug, info, warn, error, off")
        ->check(CLI::IsMember({"trace", "debug", "info", "warn", "error", "critical", "off"}));
    cli.add_flag("--check-data", c.checkData, "Validate every file under data/ and exit");
    try {
        cli.parse(argc, argv);
    } catch (const CLI::ParseError& e) {
        return cli.exit(e);
    }
    if (!c.campaign.empty() && c.mission == 0) c.mission = 1;
    return -1;
}

bool SetupLogging(const std::string& level) {
    auto lvl = spdlog::level::from_str(level);
    if (lvl == spdlog::level::off && level != "off") return false;
    auto logger = spdlog::stderr_color_mt("orvane");
    logger->set_pattern("[%T.%e] [%^%l%$] %v");
    spdlog::set_default_logger(logger);
    spdlog::set_level(lvl);
    return true;
}

}  // namespace platform
