// orvane: the game. Parses the command line, registers every component type, then either checks
// the data folder or runs the game: in a window, or headless with a fixed frame time. The exit
// status says how the run ended (see --help).
#include <algorithm>
#include <chrono>
#include <cstdio>
#include <thread>

#include <spawn.h>
#include <sys/wait.h>

extern char** environ;

#include <spdlog/spdlog.h>

#include "GameOptions.h"
#include "HeadlessBot.h"
#include "MissionOutcome.h"
#include "ResultScreenPresser.h"
#include "SeedRuns.h"
#include "SettingsAtStart.h"
#include "game/GameTypes.h"
#include "game/common/MissionBook.h"
#include "game/core/GameDataChecks.h"
#include "game/core/Generic.h"
#include "game/gameplay/GameController.h"
#include "game/inventory/CatalogueChecks.h"
#include "game/meta/AchievementsData.h"
#include "game/missions/MissionHandler.h"
#include "game/missions/MissionPointChecks.h"
#include "game/services/AdsManager.h"
#include "game/services/AnalyticsLog.h"
#include "game/services/LinkOpener.h"
#include "game/services/MoreGameData.h"
#include "game/store/CrateModels.h"
#include "game/ui/DailyBonusData.h"
#include "game/ui/DailySpinData.h"
#include "game/ui/GamePlayUI.h"
#include "game/ui/MainMenuController.h"
#include "platform/app/App.h"
#include "platform/app/CommandLine.h"
#include "platform/app/DataChecker.h"
#include "platform/app/EngineSystems.h"
#include "platform/app/WindowBackend.h"
#include "platform/audio/AudioSystem.h"
#include "platform/core/TypeRegistry.h"
#include "platform/store/ProfileDir.h"

namespace {

// Losing the window's focus during a mission opens the pause screen, as the pause button does, and
// silences the game until the window has the focus again.
void PauseWhenFocusIsLost(platform::App& app) {
    // A headless run has another backend, so the cast gives null and no handler is added.
    auto* window = dynamic_cast<platform::WindowBackend*>(&app.backend());
    if (!window) return;
    // wasPaused holds the sound's state from before the focus was lost. If the sound was already
    // paused then, it stays paused when the focus returns; if it was playing, it resumes.
    window->FocusChanged.Add(nullptr, "pause-on-focus-loss", [&app, wasPaused = false](bool focused) mutable {
        auto* audio = app.world().GetSystem<platform::AudioSystem>();
        if (!focused) {
            if (audio) {
                wasPaused = audio->paused();
                audio->SetPaused(true);
            }
            // The pause screen opens just for a mission still in progress; elsewhere losing the
            // focus only silences the sound. Getting the focus back does not close the pause
            // screen.
            auto* controller = Orvane::GameController::Instance();
            if (controller && !controller->IsGameEnd && controller->gameplayUI)
                controller->gameplayUI->OnPausedButtonClick();
        } else if (audio) {
            audio->SetPaused(wasPaused);
        }
    });
}

// Hands a checked web address to the desktop's opener as one argument, without a shell.
bool OpenInDesktop(const std::string& url) {
    const char* argv[] = {"xdg-open", url.c_str(), nullptr};
    pid_t child = 0;
    // posix_spawnp looks the program up in PATH and returns an error number instead of setting
    // errno. The cast is needed for its signature; it does not change the strings.
    if (posix_spawnp(&child, "xdg-open", nullptr, nullptr, const_cast<char* const*>(argv), environ) != 0) {
        spdlog::warn("could not start the desktop's opener for a link");
        return false;
    }
    // Reaped on its own: the opener returns at once and the game does not wait for it.
    std::thread([child] { waitpid(child, nullptr, 0); }).detach();
    return true;
}

// The lowest exit code other than 0 wins, as --help says.
int Worst(int a, int b) { return a == 0 ? b : b == 0 ? a : std::min(a, b); }

}  // namespace

// The modes that need no game world come first: the data check, the seed runs and the analytics
// report return before the App is constructed. After that the order is Init, the hooks and
// settings, the choice of mission, the first scene, the frame loop, the printed result and
// Shutdown.
int main(int argc, char** argv) {
    // Taken before anything else, so that the menu-ready time includes parsing the command line
    // and starting up.
    const auto started = std::chrono::steady_clock::now();
    platform::AppConfig config;
    GameOptions game;
    const platform::ProgramOptions program{[&game](CLI::App& cli) { game.Register(cli); },
                                           GameOptions::ExitCodes()};
    // A code of 0 or more means the program ends here with that status; a negative one means it
    // goes on.
    if (int code = platform::ParseCommandLine(argc, argv, config, program); code >= 0) return code;
    if (!platform::SetupLogging(config.logLevel)) {
        std::fprintf(stderr, "unknown log level \"%s\"\n", config.logLevel.c_str());
        return platform::kExitBadArguments;
    }
    RegisterGameTypes(platform::TypeRegistry::Get());  // the engine's types too
    // Pairs data file names with the functions that check them. A new data file needs its own
    // entry here to be checked by the game's rules, and the result of Run becomes the exit status.
    if (config.checkData) {
        platform::RegisterEngineDataChecks();
        platform::DataChecker::Register("catalogue.json", Orvane::Inventory::CheckCatalogueFile);
        platform::DataChecker::Register("gamedata.json", Orvane::CheckGameDataFile);
        platform::DataChecker::Register("missions.json", Orvane::MissionBook::CheckFile);
        platform::DataChecker::Register("achievements.json",
                                        Orvane::Achievements::AchievementsData::CheckFile);
        platform::DataChecker::Register("dailyspin.json", Orvane::DailySpinData::CheckFile);
        platform::DataChecker::Register("dailybonus.json", Orvane::DailyBonusData::CheckFile);
        platform::DataChecker::Register("crates.json", Orvane::Crates::CrateModels::CheckFile);
        platform::DataChecker::Register("moregames.xml", Orvane::MoreGameData::CheckFile);
        platform::DataChecker::RegisterSceneCheck("scenes/", Orvane::Missions::CheckMissionPoints);
        return platform::DataChecker::Run();
    }
    // A code other than 0 refuses the mission and why holds the reason. The pointer to --help is
    // added just for bad arguments, where it can be of use.
    if (std::string why; int code = game.CheckMission(why)) {
        std::fprintf(stderr, "%s\n%s", why.c_str(),
                     code == platform::kExitBadArguments ? "Run with --help for more information.\n" : "");
        return code;
    }
    // This process only starts the children and prints their table. They get the same arguments
    // without --runs, so they pass this line and play.
    if (game.runs > 0) return PlaySeedRuns(argc, argv, game.runs);
    if (game.analyticsReport) {
        const auto folder = platform::ProfileDir(
            config.profile ? std::optional<std::filesystem::path>(*config.profile) : std::nullopt);
        std::fputs(Orvane::AnalyticsLog::Report(Orvane::AnalyticsLog::Summarise(folder)).c_str(), stdout);
        return 0;
    }

    platform::App app(config);
    if (!app.Init()) return platform::kExitStartFailed;
    PauseWhenFocusIsLost(app);
    ApplyPlayerSettings(app);
    if (game.menuReady) app.world().AddSystem<MenuReadyMarker>(started);

    // The scene from the command line, or else the first in the list; choosing a campaign below
    // replaces it with the gameplay scene.
    std::string first = config.scene.empty() ? app.scenes().NameAt(0) : config.scene;
    if (game.PlaysFromMenu() && !game.StartFromMenu(app)) return platform::kExitStartFailed;
    if (!app.headless()) Orvane::LinkOpener::SetLauncher(OpenInDesktop);
    if (!app.headless()) AdsManager::SetPlayerPresent(app.world(), true);
    Orvane::MainMenuController::SetQuitLink([&app] { app.RequestQuit(0); });
    if (!game.campaign.empty()) {
        // The mission is set up before LoadScene is called below, and a run of missions is started
        // on top of that first mission.
        if (!game.StartMission(app)) return platform::kExitStartFailed;
        if (game.IsRun() && !game.StartRun(app)) return platform::kExitStartFailed;
        first = "Gameplay";
    }
    if (!app.scenes().LoadScene(first)) return platform::kExitStartFailed;

    // Looks the bot up afresh on each call, so no pointer is kept from one frame to the next.
    // Without a bot the answer is false.
    auto botDown = [&app] {
        const HeadlessBot* bot = HeadlessBot::Find(app.world());
        return bot && bot->Down();
    };
    auto* run = game.IsRun() ? app.world().FindObjectOfType<ResultScreenPresser>() : nullptr;
    if (run) {
        // The run decides for itself when it is over, so a single mission's outcome does not stop
        // the loop. It can also end earlier, for example at the frame limit.
        int code = app.Run([run] { return run->Done(); });
        std::printf("%s\n", run->SummaryLine().c_str());
        // The run counts as lost just when it is done and its last played mission was not won. If
        // missions 1 and 2 of 1-3 were won and the frames then ran out, the code is the one for
        // unfinished. The empty test has to come before back().
        if (!run->AllWon())
            code = Worst(code, run->Done() && !run->played().empty() && !run->played().back().won
                                   ? kExitMissionLost
                                   : kExitMissionUnfinished);
        // The presser belongs to the world, so the summary and the results are read from it before
        // Shutdown.
        app.Shutdown();
        spdlog::info("stopped after {} frames", app.framesRun());
        return code;
    }
    // Without --until-end this condition stays false, and a finished mission does not stop the
    // program.
    int code = app.Run(
        [&] { return game.untilEnd && (CurrentMissionOutcome() != MissionOutcome::Running || botDown()); });
    // A bot that is down counts as a failed mission even while the game still reports it as
    // running, in line with the stop condition above.
    const MissionOutcome outcome = botDown() ? MissionOutcome::Failed : CurrentMissionOutcome();
    double seconds = app.world().time().time;
    // Here the player's path through the menu chose the mission, so its number comes from the game
    // data, with 0 when that is not there. Unlike the campaign case below, a mission still running
    // prints no line of its own.
    if (game.PlaysFromMenu()) {
        const Generic* generic = Generic::Instance();
        const int no = generic ? generic->gameData.SelectedMission().No : 0;
        if (outcome != MissionOutcome::Running)
            std::printf("mission %d (assault, from the menu): %s after %.1f s of game time\n", no,
                        outcome == MissionOutcome::Completed ? "completed" : "failed", seconds);
        if (const auto* bot = app.world().FindObjectOfType<HeadlessBot>())
            std::printf("%s\n", bot->StatsLine().c_str());
    }
    if (!game.campaign.empty()) {
        if (outcome != MissionOutcome::Running)
            std::printf("mission %d (%s): %s after %.1f s of game time\n", game.mission,
                        game.campaign.c_str(), outcome == MissionOutcome::Completed ? "completed" : "failed",
                        seconds);
        else
            std::printf("mission %d (%s): still running after %lld frames (%.1f s of game time)\n",
                        game.mission, game.campaign.c_str(), static_cast<long long>(app.framesRun()),
                        seconds);
        // With --runs the parent process reads this line back through ParseSeedRun, so a change of
        // its wording needs the same change there.
        if (const auto* bot = app.world().FindObjectOfType<HeadlessBot>())
            std::printf("%s\n", bot->StatsLine().c_str());
    }
    // A lost mission affects the exit status just with --until-end; in other runs the code from
    // Run stands.
    if (game.untilEnd && outcome == MissionOutcome::Failed) code = Worst(code, kExitMissionLost);
    // A run stopped from outside (window closed, SIGINT) did not run out of frames.
    if (game.untilEnd && outcome == MissionOutcome::Running && app.frameLimitReached())
        code = Worst(code, kExitMissionUnfinished);
    app.Shutdown();
    spdlog::info("stopped after {} frames", app.framesRun());
    return code;
}
