/*
 * Turns argv into an AppConfig through CLI11 and sets up the default spdlog logger.
 * ParseCommandLine binds options directly to the config's fields, so an option that is not given
 * leaves its default in place. The program adds its own options before the parse, and values are
 * checked while it runs, so a bad value surfaces as a CLI11 exception that becomes an exit code.
 * SetupLogging is a separate step that the caller runs with the level's text.
 */
#include "platform/app/CommandLine.h"

#include <spdlog/fmt/fmt.h>
#include <spdlog/sinks/stdout_color_sinks.h>
#include <spdlog/spdlog.h>

#include <CLI/CLI.hpp>
#include <algorithm>
#include <charconv>
#include <cmath>

#include "platform/data/DataPaths.h"

namespace platform {

namespace {

// CLI::Range lets NaN through (every comparison with it is false), and a NaN frame time stops game
// time for good; so the value is read here and must be a real number inside the range.
CLI::Validator FiniteRange(double min, double max) {
    // CLI11 takes an empty string from a validator as acceptance and anything else as the error to
    // show. With the range 0.001 to 1, "0.5" returns empty, while "2", "abc" and "inf" each return
    // a message.
    return CLI::Validator(
        [min, max](std::string& text) -> std::string {
            double value = 0;
            if (!CLI::detail::lexical_cast(text, value)) return "\"" + text + "\" is not a number";
            if (!std::isfinite(value)) return "\"" + text + "\" is not a finite number";
            if (value < min || value > max) return fmt::format("\"{}\" is outside {} to {}", text, min, max);
            return {};
        },
        fmt::format("FLOAT in [{} - {}]", min, max));
}

// Takes the list by value because it is sorted here. The program's codes are appended after the
// engine's, so without the sort 3 and 4 would be listed after 5.
std::string ExitStatusText(std::vector<ExitCodeInfo> codes) {
    std::sort(codes.begin(), codes.end(), [](const auto& a, const auto& b) { return a.code < b.code; });
    std::string text = "Exit status (when several apply, the lowest code other than 0):\n";
    for (const ExitCodeInfo& c : codes) text += "  " + std::to_string(c.code) + "  " + c.meaning + "\n";
    return text;
}

}  // namespace

bool ParseWindowSize(std::string_view text, int& width, int& height) {
    const size_t x = text.find('x');
    if (x == std::string_view::npos) return false;
    int w = 0, h = 0;
    const char* end = text.data() + text.size();
    const auto a = std::from_chars(text.data(), text.data() + x, w);
    const auto b = std::from_chars(text.data() + x + 1, end, h);
    // Both numbers must use up their whole side of the 'x'. "1280x720p" fails because the second
    // parse stops at the 'p', and "x720" fails because there are no digits before the 'x'. A
    // number too large for int sets ec. A minus sign does parse, and the range test below refuses
    // it.
    if (a.ec != std::errc() || a.ptr != text.data() + x || b.ec != std::errc() || b.ptr != end) return false;
    if (w < 320 || w > 7680 || h < 240 || h > 4320) return false;
    // Written after both sides have passed, so a refused text leaves the caller's size as it was.
    width = w;
    height = h;
    return true;
}

int ParseCommandLine(int argc, char** argv, AppConfig& c, const ProgramOptions& program) {
    CLI::App cli{"Orvane Commando: a third-person action game."};
    // The option's handle is kept so that --screenshot can exclude it: giving both is a parse
    // error, as a headless run has no window to take a picture of.
    auto* headless = cli.add_flag("--headless", c.headless, "Run without a window (tests, bots, benchmarks)");
    cli.add_option("--profile", c.profile, "Profile folder (saves and caches)");
    cli.add_option("--data", c.dataDir, "Data folder")->check(CLI::ExistingDirectory);
    cli.add_option("--scene", c.scene, "Open this scene first");
    cli.add_option("--seed", c.seed, "Seed of the world's random numbers");
    cli.add_option("--frames", c.frames, "Stop after this many frames")->check(CLI::NonNegativeNumber);
    cli.add_option("--frame-time", c.frameTime, "Seconds per frame when headless")
        ->check(FiniteRange(0.001, 1.0));
    cli.add_option("--screenshot", c.screenshot, "Write a PNG of the last frame (needs a window)")
        ->excludes(headless);
    auto* fullscreen =
        cli.add_flag("--fullscreen", c.fullscreen, "Fullscreen at the window size (a display mode near it)");
    cli.add_flag("--borderless", c.borderless, "Borderless window covering the desktop")
        ->excludes(fullscreen);
    auto* width = cli.add_option("--width", c.width, "Window width")->check(CLI::Range(320, 7680));
    auto* height = cli.add_option("--height", c.height, "Window height")->check(CLI::Range(240, 4320));
    // Runs during the parse. The ValidationError it throws is a ParseError, so a bad size leaves
    // through the same catch as other bad arguments. It excludes --width and --height because all
    // three write the same two fields.
    cli.add_option_function<std::string>(
           "--size",
           [&c](const std::string& text) {
               if (!ParseWindowSize(text, c.width, c.height))
                   throw CLI::ValidationError(
                       "--size", "expected WxH between 320x240 and 7680x4320, not \"" + text + "\"");
           },
           "Window size, as --width and --height")
        ->type_name("WxH")
        ->excludes(width)
        ->excludes(height);
    cli.add_flag("--touch", c.touch, "Show the on-screen touch controls");
    cli.add_option("--log-level", c.logLevel, "trace, debug, info, warn, error, off")
        ->check(CLI::IsMember({"trace", "debug", "info", "warn", "error", "critical", "off"}));
    cli.add_flag("--check-data", c.checkData, "Validate every file under the data folder and exit");
    // Must come before the parse, which refuses options it does not know, and before --help is
    // answered.
    if (program.add) program.add(cli);

    std::vector<ExitCodeInfo> codes{
        {kExitSuccess, "success"},
        {kExitStartFailed, "start-up failed, or --check-data found problems"},
        {kExitBadArguments, "bad arguments"},
        {kExitScreenshotFailed, "--screenshot was given and no picture was written"},
    };
    // The program's codes have to be in the list before the footer is built, since the footer is
    // plain text made once.
    codes.insert(codes.end(), program.exitCodes.begin(), program.exitCodes.end());
    cli.footer(ExitStatusText(std::move(codes)));
    try {
        cli.parse(argc, argv);
    } catch (const CLI::ParseError& e) {
        // --help also arrives here as an exception. exit() prints the help or the error and
        // returns 0 for help; CLI11's various non-zero codes are folded into kExitBadArguments, so
        // they cannot clash with the exit codes listed above.
        return cli.exit(e) == 0 ? kExitSuccess : kExitBadArguments;
    }
    if (c.dataDir) DataPaths::SetRoot(*c.dataDir);
    // Counts the options given instead of comparing values, so "--width 1280" marks the window as
    // chosen even though 1280 is the default. count() throws for a name that was never registered,
    // so these names must match the options above.
    for (const char* name : {"--fullscreen", "--borderless", "--size", "--width", "--height"})
        if (cli.count(name) > 0) c.windowFromCommandLine = true;
    return -1;
}

bool SetupLogging(const std::string& level) {
    auto lvl = spdlog::level::from_str(level);
    // from_str answers "off" for a name it does not know, so "off" from any other text means an
    // unknown level. Nothing has been changed yet at this point.
    if (lvl == spdlog::level::off && level != "off") return false;
    // Logs go to stderr, which keeps them apart from the data check's report on stdout. spdlog
    // refuses a second logger of the same name, so this step belongs once in a process.
    auto logger = spdlog::stderr_color_mt("orvane");
    logger->set_pattern("[%T.%e] [%^%l%$] %v");
    spdlog::set_default_logger(logger);
    spdlog::set_level(lvl);
    return true;
}

}  // namespace platform
