#pragma once
// How the mission of the running gameplay scene stands, as a player sees it: over once the result
// screen is up. Read by --until-end and by the headless bot.

enum class MissionOutcome { Running, Completed, Failed };

// Running when no gameplay scene is open.
MissionOutcome CurrentMissionOutcome();
