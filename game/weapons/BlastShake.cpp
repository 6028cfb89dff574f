#include "game/weapons/BlastShake.h"

#include <algorithm>
#include <cmath>

#include "platform/core/GameObject.h"
#include "platform/core/World.h"
#include "platform/render/Camera.h"

void BlastShake::Kick(platform::World& world, float metres) {
    if (metres <= 0) return;
    platform::Camera* camera = platform::Camera::Main(world);
    if (!camera) return;
    platform::GameObject& o = camera->gameObject();
    BlastShake* shake = o.GetComponent<BlastShake>();
    if (!shake) shake = &o.AddComponent<BlastShake>();
    shake->Add(metres);
}

void BlastShake::Add(float metres) {
    if (strength_ <= 0) {
        rest_ = transform().localPosition();
        phase_ = 0;
    }
    // A cap keeps a chain of barrels from throwing the view about.
    strength_ = std::min(strength_ + metres, 0.4f);
}

void BlastShake::LateUpdate() {
    if (strength_ <= 0) return;
    const float dt = world().time().deltaTime;
    phase_ += dt;
    strength_ *= std::exp(-dt * 8.0f);  // 1/s: gone in about half a second
    if (strength_ < 0.002f) {
        strength_ = 0;
        transform().SetLocalPosition(rest_);
        return;
    }
    // Three unrelated frequencies read as a jolt, not a sway.
    const glm::vec3 wobble(std::sin(phase_ * 71.0f), std::sin(phase_ * 53.0f + 1.3f),
                           std::sin(phase_ * 37.0f + 2.1f));
    transform().SetLocalPosition(rest_ + wobble * strength_);
}
