#pragma once
// Four values of the level buttons, one set per world. Only the level buttons write
// `currentLevelNumber`; nothing in the game reads these, they are kept for the menu data that names them.
#include "platform/core/World.h"

struct Globals {
    int currentLevelNumber = 1;
    bool isFlashSelected = false;
    int levelsFailedOnTrot = 0;
    bool canShoot = false;

    // The current world's values.
    static Globals& Current() { return platform::CurrentState<Globals>(); }
};
