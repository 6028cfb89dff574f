/*
 * Each frame sets the local position to the spot captured in Awake plus fresh noise, so offsets
 * never pile up and other changes to that position are overwritten.
 */
#include "game/player/CameraShake.h"

#include <glm/gtc/noise.hpp>

#include "platform/core/GameObject.h"
#include "platform/core/World.h"
#include "platform/data/Fields.h"

float CameraShake::Noise::Next(float dt) {
    seed += glm::vec2(1, 1) * speed * dt;
    // glm's Perlin noise already spans -1..1, which is 2 × (noise in 0..1) - 1.
    return glm::perlin(seed);
}

void CameraShake::Awake() {
    initPos = transform().localPosition();
    platform::Random& r = world().random();
    // Both axes of a pair run at the same speed, so only their separate random seeds keep them
    // from moving in step along a diagonal.
    for (Noise* n : {&bigX_, &bigY_, &smallX_, &smallY_}) n->seed = glm::vec2(r.Value(), r.Value());
}

void CameraShake::Update() {
    const float dt = world().time().deltaTime;
    bigX_.speed = bigY_.speed = bigSpeed;
    smallX_.speed = smallY_.speed = smallSpeed;
    // With the default radii the offset per axis stays within 3 + 0.5 = 3.5 metres.
    const float bx = bigX_.Next(dt), by = bigY_.Next(dt), sx = smallX_.Next(dt), sy = smallY_.Next(dt);
    transform().SetLocalPosition(
        initPos + glm::vec3(bx * bigRadius + sx * smallRadius, by * bigRadius + sy * smallRadius, 0));
}

void CameraShake::Describe(platform::Fields& f) {
    f.Field("bigRadius", bigRadius, {.min = 0, .doc = "metres"});
    f.Field("bigSpeed", bigSpeed, {.min = 0});
    f.Field("smallRadius", smallRadius, {.min = 0, .doc = "metres"});
    f.Field("smallSpeed", smallSpeed, {.min = 0});
}
