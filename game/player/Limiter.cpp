/*
 * Once a frame, compares the body's facing with the camera's and gates firing in cover on the
 * result. Update sets the fire permission first, from the stored Turn, then measures anew; with no
 * camera Turn keeps its last value.
 */
#include "game/player/Limiter.h"

#include "game/player/AnimStates.h"
#include "game/player/GlobalVars.h"
#include "platform/core/GameObject.h"
#include "platform/core/Math.h"
#include "platform/core/World.h"

namespace math = platform::math;

void Limiter::Awake() {
    AnimST = gameObject().GetComponent<AnimStates>();
    if (auto* g = gameObject().GetComponent<GlobalVars>()) {
        cam = g->cam;
        Mcamera = g->Mcamera;
    }
}

void Limiter::Update() {
    if (!Mcamera)
        if (auto* g = gameObject().GetComponent<GlobalVars>()) Mcamera = g->Mcamera;
    if (AnimST) AnimST->allowFire = !AnimST->InCover || (-20 < Turn && Turn < 120);
    other.lookSpeed = 2;
    if (!Mcamera) return;
    const platform::Transform& c = Mcamera->transform();
    const glm::vec3 direction = c.right() + c.forward();
    const glm::quat current = transform().rotation();
    const glm::quat desired = math::YawOnly(math::LookRotation(direction, math::kUp, current));
    // Only used to ask whether the body is already turned that way; the body itself is not turned.
    const glm::quat turned = math::Slerp(current, desired, world().time().deltaTime * other.lookSpeed);
    // Also equal when deltaTime is 0, since the blend then stays at the current rotation, so Turn
    // reads 0.
    if (!math::Approximately(current, turned)) {
        const glm::vec3 fwd = transform().forward();
        cross = glm::cross(fwd, direction);
        Turn = math::Angle(fwd, direction);
        // Angle is unsigned; cross.y gives the side. Body and level camera both facing +Z:
        // direction (1,0,1), cross.y 1, Turn +45.
        if (cross.y < 0) Turn = -Turn;
    } else {
        Turn = 0;
    }
}
