/*
 * Keeps one box-shaped hole in the navigation mesh in step with its object. Carve remembers the
 * centre, half size and yaw it cut with, and Follow compares the live pose with them and cuts
 * again once a difference passes its threshold. NavSystem calls Follow before it updates the mesh,
 * Carve after a build, and Forget when the mesh that id_ belongs to goes away.
 */
#include "platform/nav/NavMeshObstacle.h"

#include <spdlog/spdlog.h>

#include <cmath>

#include <glm/geometric.hpp>

#include "platform/core/GameObject.h"
#include "platform/core/Math.h"
#include "platform/core/Transform.h"
#include "platform/core/World.h"
#include "platform/data/Fields.h"
#include "platform/nav/NavSystem.h"

namespace platform {

namespace {

constexpr float kTurnThreshold = 1.0f;  // degrees of yaw that re-carve

// Heading around Y from the forward vector: +Z gives 0, +X gives 90. Looking almost straight up or
// down leaves no usable heading, so 0 is returned.
float YawOf(const Transform& t) {
    const glm::vec3 forward = t.forward();
    if (forward.x * forward.x + forward.z * forward.z < 1e-8f) return 0;
    return glm::degrees(std::atan2(forward.x, forward.z));
}

}  // namespace

void NavMeshObstacle::OnEnable() {
    system_ = world().GetSystem<NavSystem>();
    if (!system_) {
        spdlog::warn("nav: \"{}\" has a navigation obstacle but the world has no navigation system",
                     gameObject().name);
        return;
    }
    system_->Register(*this);
    Carve();
}

void NavMeshObstacle::OnDisable() {
    // Needs system_ to reach the mesh, so it runs before the pointer is cleared. A second call,
    // from OnDestroy, then finds nothing to do.
    Uncarve();
    if (system_) system_->Unregister(*this);
    system_ = nullptr;
}

void NavMeshObstacle::OnDestroy() { OnDisable(); }

void NavMeshObstacle::Carve() {
    // Recorded before the early return, so a switched-off flag is handled once and not again on
    // each Follow.
    carvedWith_ = carve;
    if (!system_ || !carve || id_ != kNoObstacle || !system_->ready()) return;
    const Transform& t = transform();
    carvedCentre_ = t.TransformPoint(center);
    // abs keeps the half size positive under mirrored scale: size (2, 1, 4) with scale (1, 1, -2)
    // gives (1, 0.5, 4).
    carvedHalf_ = glm::abs(size * t.lossyScale()) * 0.5f;
    carvedYaw_ = YawOf(t);
    id_ = system_->mesh().AddBoxObstacle(carvedCentre_, carvedHalf_, carvedYaw_);
}

void NavMeshObstacle::Uncarve() {
    if (system_ && id_ != kNoObstacle) system_->mesh().RemoveObstacle(id_);
    id_ = kNoObstacle;
}

void NavMeshObstacle::Follow() {
    if (carve != carvedWith_) {
        Uncarve();
        Carve();
        return;
    }
    if (id_ == kNoObstacle) return;
    const Transform& t = transform();
    const glm::vec3 half = glm::abs(size * t.lossyScale()) * 0.5f;
    // Distances are taken from the carved pose, not the last frame, so slow drift adds up: at 0.04
    // per frame and a threshold of 0.1, the third frame re-carves.
    if (glm::distance(t.TransformPoint(center), carvedCentre_) > moveThreshold ||
        std::fabs(math::DeltaAngle(carvedYaw_, YawOf(t))) > kTurnThreshold ||
        glm::distance(half, carvedHalf_) > 1e-3f) {
        Uncarve();
        Carve();
    }
}

void NavMeshObstacle::Describe(Fields& f) {
    f.Field("center", center, {.doc = "metres, box centre in the object's space"});
    f.Field("size", size, {.doc = "metres, box size in the object's space"});
    f.Field("carve", carve, {.doc = "cut the box out of the navigation mesh"});
    f.Field("moveThreshold", moveThreshold, {.min = 0, .doc = "metres moved before the hole is re-cut"});
}

}  // namespace platform
