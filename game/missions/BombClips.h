#pragma once
// The clips of the planting close-up's hands, made in code like the commando's own: holding the bomb
// at chest height, typing on its keypad (each key press an animation event "BombButtonPress") and
// the throw. RegisterMissionsTypes adds them to the humanoid library; data/anim/BombHands uses them.
#include "platform/anim/ClipMaker.h"

namespace platform {
class ClipLibrary;
}

namespace Orvane::Bomb {

class BombClips : platform::ClipMaker {
public:
    static void AddAll(platform::ClipLibrary& library);

private:
    static platform::AnimClip Hold();
    static platform::AnimClip Type();
    static platform::AnimClip Throw();
    // Both hands on the bomb; `tap` 0..1 presses the right hand's finger down onto the keypad.
    static void OnBomb(platform::Pose& p, float tap, float throwing);
};

}  // namespace Orvane::Bomb
