// orvane: the game. Parses the command line, registers every component type, then either checks
// the data folder or runs the game: in a window, or headless with a fixed frame time.
#include <cstdio>

#include <spdlog/spdlog.h>

#include "platform/app/App.h"
#include "platform/app/CommandLine.h"
#include "platform/app/DataChecker.h"
#include "platform/core/TypeRegistry.h"

int main(int argc, char** argv) {
    platform::AppConfig config;
    if (int code = platform::ParseCommandLine(argc, argv, config); code >= 0) return code;
    if (!platform::SetupLogging(config.logLevel)) {
        std::fprintf(stderr, "unknown log level \"%s\"\n", config.logLevel.c_str());
        return 2;
    }
    if (config.checkData) return platform::DataChecker::Run();

    platform::App app(config);
    if (!app.Init()) return 1;
    std::string first = config.scene.empty() ? app.scenes().NameAt(0) : config.scene;
    if (!app.scenes().LoadScene(first)) return 1;
    int code = app.Run();
    app.Shutdown();
    spdlog::info("stopped after {} frames", app.framesRun());
    return code;
}
