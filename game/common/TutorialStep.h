#pragma once
// The player actions a tutorial step waits for. The HUD, the mission handler and the player report
// them; the tutorial (GameTutorial::StepType) advances on them.
#include "platform/data/EnumTable.h"

namespace Orvane {

enum class TutorialStep { None = 0, Controls = 1, Zoom = 2, Aim = 3, Fire = 4, Next = 5 };

}  // namespace Orvane

ORVANE_ENUM_NAMES(Orvane::TutorialStep, "GameTutorial.StepType",
                  {{"None", 0}, {"Controls", 1}, {"Zoom", 2}, {"Aim", 3}, {"Fire", 4}, {"Next", 5}});
