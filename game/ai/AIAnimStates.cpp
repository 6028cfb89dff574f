/*
 * Feeds an Animator from a brain: Start resolves both references, and Update sends the brain's
 * numbers through Finite and its flags unchanged.
 */
#include "game/ai/AIAnimStates.h"

#include <cmath>

#include "game/ai/TDKAI_Brain.h"
#include "platform/anim/Animator.h"
#include "platform/core/GameObject.h"
#include "platform/core/World.h"
#include "platform/data/Fields.h"

namespace {
// NaN and both infinities become 0; every other value passes as it is.
float Finite(float v) { return std::isfinite(v) ? v : 0.0f; }
}  // namespace

void AIAnimStates::Start() {
    if (!UserIP_Script) UserIP_Script = gameObject().GetComponentInParent<TDKAI_Brain>();
    anim = gameObject().GetComponent<platform::Animator>();
    // An animator on this object wins over one on a child. With neither, Update does nothing.
    if (!anim) anim = gameObject().GetComponentInChildren<platform::Animator>(true);
}

void AIAnimStates::Update() {
    TDKAI_Brain* b = UserIP_Script.get();
    if (!b || !anim) return;
    const float dt = world().time().deltaTime;
    anim->SetFloat("Speed", Finite(b->instantaneousSpeed));
    anim->SetFloat("Angle", Finite(b->Turn));
    // Paused: a damped value has no time to move.
    if (dt > 0) {
        // These two ease towards their value over kDamp, 0.1 s, while Speed and Angle above are
        // set at once.
        anim->SetFloat("Turn", Finite(b->Angle), kDamp, dt);
        anim->SetFloat("TurnY", Finite(b->AngleY), kDamp, dt);
    }
    anim->SetBool("Aim", b->aimMode);
    anim->SetBool("Fire", b->fireMode);
    anim->SetBool("Crouch", b->crouchMode);
    anim->SetBool("Rifle", b->GunIsRifle);
}

void AIAnimStates::Describe(platform::Fields& f) {
    f.Field("UserIP_Script", UserIP_Script, {.doc = "the enemy's brain; found in the parents when unset"});
}
