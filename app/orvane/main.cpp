// orvane: the game. Parses the command line, registers every component type, then either checks
// the data folder or runs the game: in a window, or headless with a fixed frame time.
#include <cstdio>

#include <spdlog/spdlog.h>

#include "HeadlessBot.h"
#include "game/GameTypes.h"
#include "game/core/GameController.h"
#include "game/core/GameDataChecks.h"
#include "game/core/Generic.h"
#include "game/inventory/CatalogueChecks.h"
#include "game/missions/MissionHandler.h"
#include "game/ui/GamePlayUI.h"
#include "platform/app/App.h"
#include "platform/app/CommandLine.h"
#include "platform/app/DataChecker.h"
#include "platform/app/EngineSystems.h"
#include "platform/app/WindowBackend.h"
#include "platform/audio/AudioSystem.h"
#include "platform/core/TypeRegistry.h"

namespace {

// The campaign and mission from the command line go into the game state before "Gameplay" opens,
// as the mission selection screen does.
bool SelectMission(platform::App& app) {
    platform::World& world = app.world();
    if (!Generic::Instance()) world.Create("Generic").AddComponent<Generic>();
    Generic* generic = Generic::Instance();
    if (!generic) {
        spdlog::error("the game state could not be created");
        return false;
    }
    const auto& c = app.config();
    generic->gameData.gameType =
        c.campaign == "sniper" ? Orvane::Enum::GameType::Sniper : Orvane::Enum::GameType::Assualt;
    auto mission = generic->gameData.SelectedMission();
    mission.No = c.mission;
    generic->gameData.SetSelectedMission(mission);
    return true;
}

// Losing the window's focus during a mission opens the pause screen, as the pause button does, and
// silences the game until the window has the focus again.
void PauseWhenFocusIsLost(platform::App& app) {
    auto* window = dynamic_cast<platform::WindowBackend*>(&app.backend());
    if (!window) return;
    window->FocusChanged.Add(nullptr, "pause-on-focus-loss", [&app, wasPaused = false](bool focused) mutable {
        auto* audio = app.world().GetSystem<platform::AudioSystem>();
        if (!focused) {
            if (audio) {
                wasPaused = audio->paused();
                audio->SetPaused(true);
            }
            auto* controller = Orvane::GameController::Instance();
            if (controller && !controller->IsGameEnd && controller->gameplayUI)
                controller->gameplayUI->OnPausedButtonClick();
        } else if (audio) {
            audio->SetPaused(wasPaused);
        }
    });
}

}  // namespace

int main(int argc, char** argv) {
    platform::AppConfig config;
    if (int code = platform::ParseCommandLine(argc, argv, config); code >= 0) return code;
    if (!platform::SetupLogging(config.logLevel)) {
        std::fprintf(stderr, "unknown log level \"%s\"\n", config.logLevel.c_str());
        return 2;
    }
    RegisterGameTypes(platform::TypeRegistry::Get());  // the engine's types too
    if (config.checkData) {
        platform::RegisterEngineDataChecks();
        Orvane::Inventory::RegisterCatalogueChecks();
        Orvane::RegisterGameDataChecks();
        return platform::DataChecker::Run();
    }

    platform::App app(config);
    if (!app.Init()) return 1;
    PauseWhenFocusIsLost(app);

    std::string first = config.scene.empty() ? app.scenes().NameAt(0) : config.scene;
    HeadlessBot* bot = nullptr;
    if (!config.campaign.empty()) {
        if (!SelectMission(app)) return 1;
        first = "Gameplay";
        // Nobody can play a headless run, so the bot always does there.
        if (config.autoplay || app.headless()) {
            platform::GameObject& host = app.world().Create("HeadlessBot");
            app.world().DontDestroyOnLoad(host);
            bot = &host.AddComponent<HeadlessBot>();
        }
    }
    if (!app.scenes().LoadScene(first)) return 1;

    int code = app.Run([&] { return config.untilEnd && bot && bot->Finished(); });
    double seconds = app.world().time().time;
    if (bot) {
        if (bot->Finished())
            std::printf("mission %d (%s): %s after %.1f s of game time\n", config.mission,
                        config.campaign.c_str(), bot->Succeeded() ? "completed" : "failed", seconds);
        else
            std::printf("mission %d (%s): still running after %lld frames (%.1f s of game time)\n",
                        config.mission, config.campaign.c_str(), static_cast<long long>(app.framesRun()),
                        seconds);
    }
    app.Shutdown();
    spdlog::info("stopped after {} frames", app.framesRun());
    return code;
}
