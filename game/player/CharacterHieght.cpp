/*
 * Works out the wanted capsule from the Animator's curve values each frame and pushes only the
 * differences to the controller, doing nothing if either component is absent.
 */
#include "game/player/CharacterHieght.h"

#include <algorithm>

#include "platform/anim/Animator.h"
#include "platform/core/GameObject.h"
#include "platform/data/Fields.h"
#include "platform/physics/CharacterController.h"

void CharacterHieght::Awake() {
    anim = gameObject().GetComponent<platform::Animator>();
    ControllerC = gameObject().GetComponent<platform::CharacterController>();
}

void CharacterHieght::Update() {
    if (!anim || !ControllerC) return;
    platform::CharacterController& c = *ControllerC;
    glm::vec3 centre = ColliderCentre;
    float height = ColliderHieght;
    if (anim->GetFloat("ParkourState") > 0) {
        centre = glm::vec3(0, anim->GetFloat("ColY"), 0.06f);
        height = anim->GetFloat("ColH");
    }
    // A capsule cannot be shorter than its two end caps: with a radius of 0.3, a curve height of
    // 0.4 becomes 0.6.
    height = std::max(height, 2 * c.radius());
    // Reshaping rebuilds the capsule, so only a change is applied.
    if (c.center() != centre) c.SetCenter(centre);
    if (c.height() != height) c.SetHeight(height);
    // Read outside the parkour branch, so any value above 0 switches the capsule off, even partway
    // up a ramp.
    const bool on = anim->GetFloat("ColOff") <= 0;
    if (c.enabled() != on) c.SetEnabled(on);
}

void CharacterHieght::Describe(platform::Fields& f) {
    f.Field("ColliderCentre", ColliderCentre, {.doc = "metres, standing capsule centre"});
    f.Field("ColliderHieght", ColliderHieght, {.min = 0, .doc = "metres, standing capsule height"});
}
