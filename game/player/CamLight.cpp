/*
 * Collects the world's lights once at the start, then switches those on the street light layer by
 * distance every frame.
 */
#include "game/player/CamLight.h"

#include "platform/core/GameObject.h"
#include "platform/core/World.h"
#include "platform/data/Fields.h"
#include "platform/physics/Physics.h"
#include "platform/render/Light.h"

void CamLight::Start() {
    Lights.clear();
    for (platform::Light* l : world().FindObjectsOfType<platform::Light>()) Lights.emplace_back(l);
}

void CamLight::Update() {
    const int streetLayer = platform::Physics::NameToLayer("StreetLight");
    // A negative index means the layer name is unknown, so no light is touched.
    if (streetLayer < 0) return;
    const glm::vec3 here = transform().position();
    for (auto& ref : Lights) {
        platform::Light* l = ref.get();
        if (!l || l->gameObject().layer != streetLayer) continue;
        const bool near = glm::length(l->transform().position() - here) <= OccludeDist;
        // Sets the state only when it changes. A light exactly at OccludeDist stays on.
        if (l->enabled() != near) l->SetEnabled(near);
    }
}

void CamLight::Describe(platform::Fields& f) {
    f.Field("OccludeDist", OccludeDist, {.min = 0, .doc = "metres"});
}
