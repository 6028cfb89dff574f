#pragma once
// The game's own command-line options (which mission to start, who plays it, when to stop) and the
// exit codes a mission run ends with. main() registers them beside the engine's options on the one
// command line, checks the mission number against the game data once the data folder is known, and
// starts the mission; the determinism test starts its runs the same way.
#include <string>
#include <vector>

#include "game/services/GameClock.h"
#include "platform/app/CommandLine.h"

namespace CLI {
class App;
}
namespace platform {
class App;
}

// Exit codes of a run with --until-end, in the gaps the engine leaves (see platform/app/CommandLine.h).
inline constexpr int kExitMissionLost = 3;
inline constexpr int kExitMissionUnfinished = 4;  // --frames ran out before the mission ended

struct GameOptions {
    std::string campaign;    // "assault" or "sniper": start that campaign's mission at once
    int mission = 0;         // mission number within the campaign, 1..the campaign's count
    int lastMission = 0;     // --missions A-B: the run's last mission (B; `mission` is A), else 0
    bool autoplay = false;   // a bot plays (headless mission runs always have it)
    bool untilEnd = false;   // stop when the mission has ended
    int runs = 0;            // > 0: the bot plays seeds 1..runs, one process each, and a table is printed
    std::string screen;      // --screen: the menu screen the game opens on
    bool menuReady = false;  // print the cold-start marker (see MenuReadyMarker)
    bool analyticsReport = false;  // print a summary of the profile's analytics event log and stop

    void Register(CLI::App& cli);
    // Reads "A" or "A-B" (1 <= A <= B) into the run's first and last mission; false when it is neither.
    static bool ParseMissionRange(const std::string& text, int& first, int& last);
    // The clock of --clock-offset: the system clock moved by `hours`.
    static Orvane::GameClock::Source ClockOffsetBy(double hours);
    bool IsRun() const { return lastMission > 0; }
    // --autoplay without --campaign: the bot starts in the menu and picks the mission there.
    bool PlaysFromMenu() const { return autoplay && campaign.empty(); }
    // The menu bot and the mission bot for a game that starts in the menu. False (logged) when the
    // game state cannot be made.
    bool StartFromMenu(platform::App& app) const;
    static std::vector<platform::ExitCodeInfo> ExitCodes();
    // The mission number must be one of the campaign's missions, as the game data counts them.
    // Returns 0 when it is, else the exit code with `why` set: kExitBadArguments for a mission the
    // campaign does not have, kExitStartFailed when the game data cannot be read. Needs the data
    // folder set.
    int CheckMission(std::string& why) const;
    // Puts the campaign and mission into the game state, as the mission menu does, before
    // "Gameplay" opens; and the bot, which plays with --autoplay and in every headless run (nobody
    // else can). False (logged) when the game state cannot be made.
    bool StartMission(platform::App& app) const;
    // A run of missions: hosts the result-screen presser beside the bot. A profile that has not
    // reached the run's first mission is brought up to it, as if the missions before had been won,
    // so that each win of the run unlocks the next. False (logged) when there is no game state.
    bool StartRun(platform::App& app) const;
};
