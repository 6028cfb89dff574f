#pragma once
// Leaves one mark (a bullet hole) where its object starts, facing along the object's forward: impact
// effect templates carry one, and the weapon code spawns them at the hit point looking along the hit
// normal. The mark goes into the world's RenderSystem decals, so it stays after the effect object is
// destroyed. Headless (no RenderSystem) it leaves nothing.
#include <glm/glm.hpp>

#include "platform/core/Component.h"

namespace platform {

class DecalEmitter : public Component {
public:
    float size = 0.06f;            // metres across, > 0
    glm::vec4 colour{0, 0, 0, 1};  // sRGB with alpha
    float life = 10;               // seconds the mark stays, > 0
    float fade = 1.5f;             // seconds at the end of its life over which it fades, >= 0
    float offset = 0;              // metres along forward from the object's position

    // Lays the mark now; false without a RenderSystem.
    bool Emit();
    void Start() override { Emit(); }
    void Describe(Fields& f) override;
};

}  // namespace platform
