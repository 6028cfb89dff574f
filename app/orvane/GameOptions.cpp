/*
 * Turns the command line into a started game in stages. Register binds the options to the fields
 * of GameOptions and ties together those that need or exclude each other; CheckMission then
 * compares the mission numbers with the campaign's count before anything is created. StartMission
 * and StartFromMenu put the game state and the bot hosts into the world, creating the state only
 * when no Generic exists yet. StartRun builds on a state that is already there, so it has to come
 * after StartMission.
 */
#include "GameOptions.h"

#include <spdlog/spdlog.h>

#include <CLI/CLI.hpp>

#include "HeadlessBot.h"
#include "MenuPresser.h"
#include "ResultScreenPresser.h"
#include "game/common/MissionBook.h"
#include "game/core/Generic.h"
#include "game/services/GameClock.h"
#include "game/ui/MainMenuController.h"
#include "platform/app/App.h"
#include "platform/app/SdlUIInput.h"
#include "platform/core/World.h"
#include "platform/data/DataError.h"
#include "platform/data/SceneLoader.h"
#include "platform/store/Prefs.h"

// The parser keeps references to these fields and lambdas that hold `this`, so the object must
// stay alive and at the same address until parsing is over.
void GameOptions::Register(CLI::App& cli) {
    // Only these two spellings get through, which is why the later code compares with "sniper"
    // alone and takes anything else as assault.
    auto* chosen = cli.add_option("--campaign", campaign, "Start a mission of this campaign at once")
                       ->check(CLI::IsMember({"assault", "sniper"}));
    auto* one = cli.add_option("--mission", mission, "Mission number within the campaign (default 1)")
                    ->check(CLI::PositiveNumber)
                    ->needs(chosen);
    auto* bot = cli.add_flag("--autoplay", autoplay,
                             "Let a bot play; without --campaign it starts in the main menu and picks the "
                             "newest assault mission there "
                             "with clicks, as a player does");
    cli.add_option_function<std::string>(
           "--missions",
           [this](const std::string& text) {
               int first = 0, last = 0;
               // ParseMissionRange leaves its outputs alone on failure, and the throw turns a bad
               // range into an ordinary parse error before either field is set.
               if (!ParseMissionRange(text, first, last))
                   throw CLI::ValidationError("--missions",
                                              "expected A or A-B with 1 <= A <= B, not \"" + text + "\"");
               mission = first;
               lastMission = last;
           },
           "Let the bot play missions A to B (\"A-B\", or \"A\") one after another on one profile, "
           "pressing \"next\" on each success screen; the run stops after the last win or the first "
           "loss (exit 3). A profile that has not reached A is brought up to it. Not with --mission")
        ->type_name("A-B")
        ->needs(chosen)
        ->needs(bot)
        ->excludes(one);
    cli.add_flag("--until-end", untilEnd, "Stop when the mission has ended (exit 3 if it was lost)");
    auto* seeds =
        cli.add_option("--runs", runs,
                       "Let the bot play the mission with seeds 1..N, each headless in a fresh world and "
                       "profile, and print a table of the results")
            ->check(CLI::PositiveNumber)
            ->needs(chosen);
    // Named by its string because no pointer to it was kept; the lookup works only once --missions
    // has been registered, so this line must stay below it.
    seeds->excludes("--missions");
    cli.add_option_function<std::string>(
           "--screen",
           [this](const std::string& name) {
               std::string why;
               // The screen is handed to the menu while the command line is still being parsed; an
               // unknown name stops the parse with the reason in `why`, and `screen` stays empty.
               if (!Orvane::MainMenuController::SetStartScreen(name, why))
                   throw CLI::ValidationError("--screen", why);
               screen = name;
           },
           "Open this main-menu screen at start: " + Orvane::MainMenuController::ScreenNameList())
        ->type_name("NAME")
        ->excludes(chosen);
    cli.add_flag("--analytics-report", analyticsReport,
                 "Print the analytics events of the profile (counts, first and last time) and stop");
    // Nothing is stored in GameOptions: the callback replaces the game clock's source directly.
    // The range is 87600 hours either way, about 3.2e17 nanoseconds, which still fits a 64-bit
    // tick count.
    cli.add_option_function<double>(
           "--clock-offset", [](double hours) { Orvane::GameClock::Set(ClockOffsetBy(hours)); },
           "Run the daily rewards' clock this many hours ahead of the system clock (negative: behind), "
           "to see the free spin and the daily bonus come due without waiting")
        ->type_name("HOURS")
        ->check(CLI::Range(-24.0 * 3650, 24.0 * 3650));
    cli.add_flag("--menu-ready", menuReady,
                 "Print \"menu-ready MS\" (milliseconds since start) once the main menu takes input");
    // Runs after the options have been read. A mission of 0 then means that neither --mission nor
    // --missions was given, since both refuse 0. Without a campaign it stays 0.
    cli.parse_complete_callback([this] {
        if (!campaign.empty() && mission == 0) mission = 1;
    });
}

Orvane::GameClock::Source GameOptions::ClockOffsetBy(double hours) {
    // Fractions of an hour count: 1.5 becomes 5400 seconds ahead, -0.5 becomes 1800 seconds
    // behind.
    const auto offset = std::chrono::duration_cast<std::chrono::system_clock::duration>(
        std::chrono::duration<double, std::ratio<3600>>(hours));
    // The system clock is read at each call and only the offset is fixed, so the shifted clock
    // keeps running.
    return [offset] { return std::chrono::system_clock::now() + offset; };
}

// Reads the first number, then expects either the end of the text or a dash and a second number
// that uses up the rest. "4" gives 4 and 4; "3-5" gives 3 and 5; "3-5x" and "3-" are refused.
// `first` and `last` are written only on success.
bool GameOptions::ParseMissionRange(const std::string& text, int& first, int& last) {
    int a = 0, b = 0;
    size_t used = 0;
    try {
        a = std::stoi(text, &used);
        if (used == text.size()) {
            b = a;
        } else {
            // `used` is where the first number stopped, and it is short of the end here, so the
            // index is valid: for "3-5" it is 1, the dash.
            if (text[used] != '-') return false;
            const std::string rest = text.substr(used + 1);
            size_t more = 0;
            // stoi would take a sign or leading blanks: "2- 4" and "2--4" are not ranges.
            if (rest.empty() || rest[0] < '0' || rest[0] > '9') return false;
            b = std::stoi(rest, &more);
            if (more != rest.size()) return false;
        }
    } catch (const std::exception&) {
        // stoi throws when it finds no digits and when the number does not fit an int; both count
        // as no range.
        return false;
    }
    // The first number gets its sign and blank check here, after stoi has accepted it: "+3" and "
    // 3" fail on their first character, "0" on a < 1, and "5-3" on b < a.
    if (text.empty() || text[0] < '0' || text[0] > '9' || a < 1 || b < a) return false;
    first = a;
    last = b;
    return true;
}

std::vector<platform::ExitCodeInfo> GameOptions::ExitCodes() {
    return {{kExitMissionLost, "--until-end: the mission was lost"},
            {kExitMissionUnfinished, "--until-end: --frames ran out before the mission ended"}};
}

namespace {
// The game state as the menu scene makes it (its template: the game data, the achievements, the
// advert manager). A scene's own copy is dropped as a duplicate once this one exists, so a bare
// Generic here would leave bot runs without achievements and without the notices' UI root.
void MakeGameState(platform::World& world) {
    platform::DataErrors errors;
    // Errors are logged only if the template fails; the start then goes on with a bare Generic
    // instead of stopping.
    if (platform::SceneLoader::InstantiateTemplate(world, "Generic", nullptr, errors)) return;
    for (const auto& e : errors) spdlog::error("  {}", e.ToString());
    world.Create("Generic").AddComponent<Generic>();
}
}  // namespace

int GameOptions::CheckMission(std::string& why) const {
    if (campaign.empty()) return 0;
    // The counts the mission menu offers: the assault count from the game data, the sniper count
    // from the menu. Missions past them are another campaign's, or none at all.
    Generic probe;
    // Read for the sniper campaign too, although its count is a constant, so unreadable game data
    // stops either campaign.
    if (!probe.LoadGameData()) {
        why = "the game data could not be read, so --mission cannot be checked";
        return platform::kExitStartFailed;
    }
    const bool sniper = campaign == "sniper";
    const int count = sniper ? Orvane::MainMenuController::kSniperMissions : probe.gameData.TotalMissions();
    // Outside a run `lastMission` is 0 and passes its test. With 10 missions, a run 8-12 fails on
    // 12, and the message names 12 because the end of a run is never below its start.
    if (mission >= 1 && mission <= count && lastMission <= count) return 0;
    why = std::string(IsRun() ? "--missions" : "--mission") + ": the " + campaign +
          " campaign has missions 1 to " + std::to_string(count) + ", not " +
          std::to_string(IsRun() ? lastMission : mission);
    return platform::kExitBadArguments;
}

bool GameOptions::StartMission(platform::App& app) const {
    platform::World& world = app.world();
    if (!Generic::Instance()) MakeGameState(world);
    Generic* generic = Generic::Instance();
    if (!generic) {
        spdlog::error("the game state could not be created");
        return false;
    }
    generic->gameData.gameType =
        campaign == "sniper" ? Orvane::Enum::GameType::Sniper : Orvane::Enum::GameType::Assualt;
    // `selected` is a copy, so unlocking it opens this mission for the start without changing the
    // book's own entry. The game type is set first because the lookup uses it.
    auto selected = Orvane::MissionBook::Shared().Find(generic->gameData.gameType, mission);
    selected.IsUnLocked = true;
    generic->gameData.SetSelectedMission(selected);
    if (autoplay || app.headless()) {
        platform::GameObject& host = world.Create("HeadlessBot");
        world.DontDestroyOnLoad(host);
        host.AddComponent<HeadlessBot>();
    }
    return true;
}

bool GameOptions::StartRun(platform::App& app) const {
    Generic* generic = Generic::Instance();
    if (!generic) {
        spdlog::error("a run of missions needs the game state");
        return false;
    }
    // Each win unlocks one mission more than the profile had (a replayed mission unlocks none), so a
    // run from mission A needs A unlocked for its "next" buttons to be offered.
    if (campaign == "sniper") {
        if (generic->gameData.SniperMission() < mission) {
            spdlog::info("run of missions: sniper missions up to {} unlocked for the run", mission);
            generic->gameData.SetSniperMission(mission - 1);
        }
    } else if (platform::Prefs::GetInt("UnlockedMission", 1) < mission) {
        // Progress is only ever raised: a fresh profile counts as 1, so a run from 4 writes 4,
        // while a profile already at 7 is left as it is.
        spdlog::info("run of missions: assault missions up to {} unlocked for the run", mission);
        platform::Prefs::SetInt("UnlockedMission", mission);
        generic->gameData.SetUnlockedMission();
    }
    platform::GameObject& host = app.world().Create("ResultScreenPresser");
    app.world().DontDestroyOnLoad(host);
    host.AddComponent<ResultScreenPresser>().Setup(campaign, mission, lastMission, app.uiInput());
    return true;
}

bool GameOptions::StartFromMenu(platform::App& app) const {
    platform::World& world = app.world();
    if (!Generic::Instance()) MakeGameState(world);
    if (!Generic::Instance()) {
        spdlog::error("the game state could not be created");
        return false;
    }
    platform::GameObject& menuBot = world.Create("MenuPresser");
    world.DontDestroyOnLoad(menuBot);
    // The campaign is fixed here because this start is for games where none was given.
    menuBot.AddComponent<MenuPresser>().Setup("assault", app.uiInput());
    platform::GameObject& host = world.Create("HeadlessBot");
    world.DontDestroyOnLoad(host);
    // Both bots are hosted from the start; HeadlessBot's Update returns at once while there is no
    // GameController, so until then only the menu bot can act.
    host.AddComponent<HeadlessBot>();
    return true;
}
