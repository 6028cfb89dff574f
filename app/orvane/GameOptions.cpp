#include "GameOptions.h"

#include <spdlog/spdlog.h>

#include <CLI/CLI.hpp>

#include "HeadlessBot.h"
#include "game/core/Generic.h"
#include "game/ui/MainMenuSimple.h"
#include "platform/app/App.h"

void GameOptions::Register(CLI::App& cli) {
    auto* chosen = cli.add_option("--campaign", campaign, "Start a mission of this campaign at once")
                       ->check(CLI::IsMember({"assault", "sniper"}));
    cli.add_option("--mission", mission, "Mission number within the campaign (default 1)")
        ->check(CLI::PositiveNumber)
        ->needs(chosen);
    cli.add_flag("--autoplay", autoplay, "Let a bot play");
    cli.add_flag("--until-end", untilEnd, "Stop when the mission has ended (exit 3 if it was lost)");
    cli.add_option("--runs", runs,
                   "Let the bot play the mission with seeds 1..N, each headless in a fresh world and "
                   "profile, and print a table of the results")
        ->check(CLI::PositiveNumber)
        ->needs(chosen);
    cli.parse_complete_callback([this] {
        if (!campaign.empty() && mission == 0) mission = 1;
    });
}

std::vector<platform::ExitCodeInfo> GameOptions::ExitCodes() {
    return {{kExitMissionLost, "--until-end: the mission was lost"},
            {kExitMissionUnfinished, "--until-end: --frames ran out before the mission ended"}};
}

int GameOptions::CheckMission(std::string& why) const {
    if (campaign.empty()) return 0;
    // The counts the mission menu offers: the assault count from the game data, the sniper count
    // from the menu. Missions past them are another campaign's, or none at all.
    Generic probe;
    if (!probe.LoadGameData()) {
        why = "the game data could not be read, so --mission cannot be checked";
        return platform::kExitStartFailed;
    }
    const bool sniper = campaign == "sniper";
    const int count = sniper ? Orvane::MainMenuSimple{}.sniperMissionCount : probe.gameData.TotalMissions();
    if (mission >= 1 && mission <= count) return 0;
    why = "--mission: the " + campaign + " campaign has missions 1 to " + std::to_string(count) + ", not " +
          std::to_string(mission);
    return platform::kExitBadArguments;
}

bool GameOptions::StartMission(platform::App& app) const {
    platform::World& world = app.world();
    if (!Generic::Instance()) world.Create("Generic").AddComponent<Generic>();
    Generic* generic = Generic::Instance();
    if (!generic) {
        spdlog::error("the game state could not be created");
        return false;
    }
    generic->gameData.gameType =
        campaign == "sniper" ? Orvane::Enum::GameType::Sniper : Orvane::Enum::GameType::Assualt;
    auto selected = generic->gameData.SelectedMission();
    selected.No = mission;
    generic->gameData.SetSelectedMission(selected);
    if (autoplay || app.headless()) {
        platform::GameObject& host = world.Create("HeadlessBot");
        world.DontDestroyOnLoad(host);
        host.AddComponent<HeadlessBot>();
    }
    return true;
}
