#pragma once
// Four process-wide values of the level buttons. Only the level buttons write `currentLevelNumber`;
// nothing in the game reads these, they are kept for the menu data that names them.
struct Globals {
    static inline int currentLevelNumber = 1;
    static inline bool isFlashSelected = false;
    static inline int levelsFailedOnTrot = 0;
    static inline bool canShoot = false;
};
