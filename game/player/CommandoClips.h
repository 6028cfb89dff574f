#pragma once
// The commando's own clips, made in code with the engine's clip maker: cover idle and cover slide, the
// weapon poses (aim, fire, reload, throw, punch) with the curves and events the weapon code reads
// ("FireFree", "BZWep", "MagOut", "GrenadeAnimationEvent", "FistOn"...), the parkour moves with their
// capsule curves, taunt and drink. RegisterPlayerTypes adds them to the humanoid library before any
// controller loads; the clip names are what data/anim controllers refer to.

#include "platform/anim/ClipMaker.h"

namespace platform {
class ClipLibrary;
}

class CommandoClips : platform::ClipMaker {
public:
    static void AddAll(platform::ClipLibrary& library);

private:
    // Upper body holding a rifle or pistol; recoil in metres back along the aim, sway in degrees.
    static void HoldWeapon(platform::Pose& p, bool rifle, float recoil, float sway);
    static platform::AnimClip Aim(const char* name, bool rifle);
    static platform::AnimClip Fire(const char* name, bool rifle);
    static platform::AnimClip Reload(const char* name, bool rifle);
    static platform::AnimClip Throw();
    static platform::AnimClip Punch();
    // Seconds; rise, forward and drop in metres.
    static platform::AnimClip Parkour(const char* name, float duration, float rise, float forward,
                                      float drop);
    static platform::AnimClip Taunt();
    static platform::AnimClip Drink();
};
