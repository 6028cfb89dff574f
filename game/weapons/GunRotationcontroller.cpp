/*
 * Turns the object by speed times deltaTime, whatever the frame rate: at 60 degrees per second a
 * 0.02 s frame adds 1.2 degrees.
 */
#include "game/weapons/GunRotationcontroller.h"

#include "platform/core/Math.h"
#include "platform/core/World.h"
#include "platform/data/Fields.h"

void GunRotationcontroller::Update() {
    transform().Rotate(platform::math::kUp, speed * world().time().deltaTime, platform::Space::Self);
}

void GunRotationcontroller::Describe(platform::Fields& f) {
    f.Field("speed", speed, {.min = -3600, .max = 3600, .doc = "degrees per second"});
}
