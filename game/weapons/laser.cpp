#include "game/weapons/laser.h"

#include <algorithm>
#include <cmath>

#include "platform/core/GameObject.h"
#include "platform/core/Random.h"
#include "platform/core/World.h"
#include "platform/data/Fields.h"
#include "platform/physics/Collider.h"
#include "platform/physics/Physics.h"
#include "platform/render/LineRenderer.h"
#include "platform/render/ParticleSystem.h"

int laser::RoundHalfToEven(float value) {
    if (!std::isfinite(value)) return 0;
    // nearbyint rounds halves to even in the default rounding mode, unlike std::round.
    return static_cast<int>(std::nearbyint(static_cast<double>(value)));
}

void laser::Awake() {
    line_ = gameObject().GetComponent<platform::LineRenderer>();
    if (!line_) line_ = &gameObject().AddComponent<platform::LineRenderer>();
    line_->width = laserWidth;
    line_->useWorldSpace = true;
    offset = glm::vec3(0);
    if (!endEffect)
        for (platform::Transform* child : transform().children())
            if (child->gameObject().GetComponentInChildren<platform::ParticleSystem>(true)) {
                endEffect = &child->gameObject();
                break;
            }
}

bool laser::endEffectPlaying() const { return endEffect && endEffect->activeSelf(); }

void laser::StartEndEffect(const glm::vec3& at) {
    if (!endEffect) return;
    endEffect->transform().SetPosition(at);
    if (endEffect->activeSelf()) return;
    endEffect->SetActive(true);
    if (auto* p = endEffect->GetComponentInChildren<platform::ParticleSystem>()) p->Play();
}

void laser::StopEndEffect() {
    if (endEffect && endEffect->activeSelf()) endEffect->SetActive(false);
}

void laser::Update() {
    const glm::vec3 origin = transform().position();
    const glm::vec3 forward = transform().forward();
    // Every hit along the ray, nearest first, and the first of them that is solid: a trigger volume
    // on the way (a pick-up, a zone) does not stop the beam.
    std::vector<platform::RaycastHit> hits =
        platform::Physics::RaycastAll(origin, forward, maxLength, platform::kDefaultQueryLayers,
                                      platform::QueryTriggers::Collide, &gameObject());
    std::sort(hits.begin(), hits.end(), [](const platform::RaycastHit& a, const platform::RaycastHit& b) {
        return a.distance < b.distance;
    });
    const platform::RaycastHit* solid = nullptr;
    for (const platform::RaycastHit& h : hits)
        if (h.collider && !h.collider->isTrigger()) {
            solid = &h;
            break;
        }
    if (solid) {
        length = RoundHalfToEven(solid->distance) + 2;
        StartEndEffect(solid->point);
    } else {
        StopEndEffect();
        length = static_cast<int>(maxLength);
    }
    length = std::max(length, 1);

    // Each point lies along the beam, its two horizontal coordinates jittered; the beam keeps the
    // laser's own height along its line (plus `offset`), rather than dropping to the ground.
    platform::Random& random = world().random();
    position.assign(static_cast<size_t>(length), origin);
    for (int i = 1; i < length; ++i) {
        glm::vec3 p = origin + forward * static_cast<float>(i) + offset;
        p.x += random.Range(-noise, noise);
        p.z += random.Range(-noise, noise);
        position[static_cast<size_t>(i)] = p;
    }
    if (line_) {
        line_->width = laserWidth;
        line_->colour = color;
        line_->SetPositions(position);
    }
}

void laser::Describe(platform::Fields& f) {
    f.Field("laserWidth", laserWidth, {.min = 0, .aboveMin = true, .doc = "metres"});
    f.Field("noise", noise, {.min = 0, .doc = "metres of jitter per horizontal coordinate"});
    f.Field("maxLength", maxLength, {.min = 0, .max = 10000, .doc = "metres"});
    f.Field("color", color, {.doc = "sRGB with alpha"});
    f.Field("endEffect", endEffect,
            {.doc = "glows where the beam meets a surface; the first child with a "
                    "particle effect when unset"});
}
