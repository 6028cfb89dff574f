/*
 * Makes three hand clips from one pose function. Hold, Type and Throw each turn clip time, running
 * from 0 to 1, into a tap and a throw amount through a key curve, and Bake samples OnBomb with
 * them. All three curves start at zero, so the clips share their first pose.
 */
#include "game/missions/BombClips.h"

#include <glm/glm.hpp>

#include "platform/anim/ClipLibrary.h"
#include "platform/anim/IKSolver.h"

namespace Orvane::Bomb {

using platform::AnimClip;
using platform::Pose;
using H = platform::HumanBone;

namespace {
// Root space, metres: where the bomb sits in the hands (the close-up's bomb model is placed there).
const glm::vec3 kBombAt{0.0f, 1.12f, 0.42f};
// Also the length of the typing clip, so its events at 0.25 and 0.75 fall 0.2 and 0.6 seconds in.
constexpr float kTypeCycle = 0.8f;  // seconds per two key presses
}  // namespace

// The torso is bent before the hands are placed, since the arms hang from it and a later bend
// would carry them off the bomb. At a full throw the chest goes from 6 to -8 degrees and the head
// from 18 to 4.
void BombClips::OnBomb(Pose& p, float tap, float throwing) {
    StandForHands(p);
    p[H::Spine] = Euler(10.0f + 6.0f * throwing);
    p[H::Chest] = Euler(6.0f - 14.0f * throwing);
    p[H::Neck] = Euler(14.0f - 10.0f * throwing);
    p[H::Head] = Euler(18.0f - 14.0f * throwing);
    const glm::vec3 lift{0.0f, 0.25f * throwing, 0.35f * throwing};
    PlaceHand(p, H::LeftHand, kBombAt + glm::vec3(-0.07f, -0.06f, 0.0f) + lift, {-0.5f, 0.8f, 0.0f});
    const glm::vec3 up = kBombAt + glm::vec3(0.05f, 0.12f, -0.02f);
    const glm::vec3 down = kBombAt + glm::vec3(0.05f, 0.05f, 0.0f);
    PlaceHand(p, H::RightHand, glm::mix(up, down, tap) + lift, {0.5f, 0.8f, 0.0f});
    platform::IKSolver::SetModelRotation(p, H::LeftHand, Euler(-70.0f, 10.0f), 1.0f);
    platform::IKSolver::SetModelRotation(p, H::RightHand, Euler(-100.0f, -10.0f), 1.0f);
}

AnimClip BombClips::Hold() {
    AnimClip clip;
    clip.name = "bomb_hold";
    clip.duration = 1.6f;
    clip.loop = true;
    // A tenth of a tap lowers the right hand by about 7 mm of its 7 cm travel, a slight idle
    // movement.
    Bake(clip, 8, [](float t, Pose& p) {
        OnBomb(p, 0.1f * Keys({{0.0f, 0.0f}, {0.5f, 1.0f}, {1.0f, 0.0f}}, t), 0);
    });
    return clip;
}

AnimClip BombClips::Type() {
    AnimClip clip;
    clip.name = "bomb_type";
    clip.duration = kTypeCycle;
    clip.loop = true;
    // One key press at the bottom of each tap.
    clip.events = {{"BombButtonPress", 0.25f}, {"BombButtonPress", 0.75f}};
    Bake(clip, 16, [](float t, Pose& p) {
        const float tap = Keys({{0.0f, 0.0f}, {0.25f, 1.0f}, {0.5f, 0.0f}, {0.75f, 1.0f}, {1.0f, 0.0f}}, t);
        OnBomb(p, tap, 0);
    });
    return clip;
}

AnimClip BombClips::Throw() {
    AnimClip clip;
    clip.name = "bomb_throw";
    clip.duration = 0.6f;
    clip.loop = false;
    Bake(clip, 12, [](float t, Pose& p) {
        // The throw peaks 0.3 seconds in and ends at 0.6 of its reach, as this clip does not loop
        // back.
        OnBomb(p, 0, Keys({{0.0f, 0.0f}, {0.5f, 1.0f}, {1.0f, 0.6f}}, t));
    });
    return clip;
}

void BombClips::AddAll(platform::ClipLibrary& library) {
    library.Add(Hold());
    library.Add(Type());
    library.Add(Throw());
}

}  // namespace Orvane::Bomb
