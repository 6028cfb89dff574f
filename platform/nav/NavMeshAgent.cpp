/*
 * Ties a game object to its agent in the navigation crowd, which does the actual steering. Placing
 * the object creates the crowd agent and keeps its id; until that succeeds, and again after a
 * detach, the queries answer with neutral values. Around each crowd step, BeforeMove pushes
 * changed settings and outside moves into the crowd, and AfterMove copies the simulated pose back
 * to the transform. Both share the last known position, which tells a move by other code from the
 * agent's own.
 */
#include "platform/nav/NavMeshAgent.h"

#include <spdlog/spdlog.h>

#include <cmath>

#include <glm/geometric.hpp>
#include <glm/gtc/quaternion.hpp>

#include "platform/core/GameObject.h"
#include "platform/core/Transform.h"
#include "platform/core/World.h"
#include "platform/data/Fields.h"
#include "platform/nav/NavSystem.h"

namespace platform {

namespace {

// A position change smaller than this is our own write read back, not a move by code.
constexpr float kMovedByCode = 1e-3f;  // metres

// Heading in degrees about +Y, with +Z as zero: a forward of (1, 0, 0) gives atan2(1, 0) = 90. A
// forward pointing almost straight up or down has no usable heading and gives 0.
float YawOf(const glm::quat& rotation) {
    const glm::vec3 forward = rotation * glm::vec3(0, 0, 1);
    if (forward.x * forward.x + forward.z * forward.z < 1e-8f) return 0;
    return glm::degrees(std::atan2(forward.x, forward.z));
}

// Exact float comparison is enough because applied_ holds plain copies of the fields, not computed
// values.
bool SameParams(const NavAgentParams& a, const NavAgentParams& b) {
    return a.radius == b.radius && a.height == b.height && a.speed == b.speed &&
           a.acceleration == b.acceleration && a.angularSpeed == b.angularSpeed &&
           a.stoppingDistance == b.stoppingDistance && a.autoBraking == b.autoBraking &&
           a.avoidance == b.avoidance && a.areaMask == b.areaMask;
}

}  // namespace

NavCrowd* NavMeshAgent::Crowd() const { return system_ ? system_->crowd() : nullptr; }

NavAgentParams NavMeshAgent::Params() const {
    NavAgentParams p;
    p.radius = radius;
    p.height = height;
    p.speed = speed;
    p.acceleration = acceleration;
    p.angularSpeed = angularSpeed;
    p.stoppingDistance = stoppingDistance;
    p.autoBraking = autoBraking;
    p.avoidance = avoidance;
    // A mask of -1 becomes 0xFFFFFFFF here, so each area bit is set.
    p.areaMask = static_cast<uint32_t>(areaMask);
    return p;
}

void NavMeshAgent::OnEnable() {
    system_ = world().GetSystem<NavSystem>();
    if (!system_) {
        spdlog::warn("nav: \"{}\" has a navigation agent but the world has no navigation system",
                     gameObject().name);
        return;
    }
    system_->Register(*this);
    Place();
}

void NavMeshAgent::OnDisable() {
    // Must come before system_ is cleared: Detach reaches the crowd through it.
    Detach();
    if (system_) system_->Unregister(*this);
    system_ = nullptr;
}

void NavMeshAgent::OnDestroy() { OnDisable(); }

// Does nothing while an agent already exists, so callers may repeat it.
void NavMeshAgent::Place() {
    NavCrowd* crowd = Crowd();
    if (!crowd || !crowd->ready() || crowd->Contains(id_)) return;
    // A vehicle lifts its own parked obstacle just before it drives: the hole must be gone before the
    // agent looks for the ground under it.
    system_->mesh().Update();
    const Transform& t = transform();
    applied_ = Params();
    id_ = crowd->AddAgent(t.position(), applied_, YawOf(t.rotation()));
    // Recorded even when AddAgent failed, so BeforeMove waits until the object has moved before it
    // tries again.
    written_ = t.position();
    hasWritten_ = true;
    // Leaving here keeps resumeDestination_ set, so a later successful attempt still picks up the
    // remembered destination.
    if (!id_.valid()) return;
    // Stop called without an agent only sets the flag; this passes it on to the new one.
    if (stopped_) crowd->Stop(id_);
    if (resumeDestination_) {
        resumeDestination_ = false;
        crowd->SetDestination(id_, resumeTo_);
    }
}

void NavMeshAgent::Detach() {
    if (NavCrowd* crowd = Crowd(); crowd && crowd->Contains(id_)) crowd->RemoveAgent(id_);
    id_ = {};
    resumeDestination_ = false;
}

// Takes the agent out of the crowd but remembers where it was going, for Place to restore. Status
// and destination are read first because Detach clears the id, and the resume fields are set last
// because Detach resets the flag.
void NavMeshAgent::Suspend() {
    const bool had = isOnNavMesh() && Crowd()->pathStatus(id_) != NavPathStatus::Invalid;
    const glm::vec3 to = had ? Crowd()->destination(id_) : glm::vec3(0.0f);
    Detach();
    resumeDestination_ = had;
    resumeTo_ = to;
}

bool NavMeshAgent::isOnNavMesh() const {
    NavCrowd* crowd = Crowd();
    return crowd && crowd->Contains(id_);
}

bool NavMeshAgent::SetDestination(glm::vec3 point) {
    if (!isOnNavMesh()) {
        spdlog::debug("nav: \"{}\" cannot walk: it is not on a navigation mesh", gameObject().name);
        return false;
    }
    BeforeMove();  // settings changed this frame (stopping distance, mask) count for this plan
    return Crowd()->SetDestination(id_, point);
}

void NavMeshAgent::ResetPath() {
    if (isOnNavMesh()) Crowd()->ResetPath(id_);
}

void NavMeshAgent::Stop() {
    stopped_ = true;
    if (isOnNavMesh()) Crowd()->Stop(id_);
}

void NavMeshAgent::Resume() {
    stopped_ = false;
    if (isOnNavMesh()) Crowd()->Resume(id_);
}

bool NavMeshAgent::Warp(glm::vec3 point) {
    if (!isOnNavMesh()) {
        // Off the mesh (or before it exists): move the object; the agent joins where it stands.
        transform().SetPosition(point);
        // The object stays at the new point even if no agent could be created and the result is
        // false.
        Place();
        return isOnNavMesh();
    }
    if (!Crowd()->Warp(id_, point)) return false;
    // Uses the crowd's own position, which may differ from the requested point.
    if (updatePosition) transform().SetPosition(Crowd()->position(id_));
    // Without this, the next BeforeMove would take the jump for a move by code and warp again.
    written_ = transform().position();
    hasWritten_ = true;
    return true;
}

bool NavMeshAgent::hasPath() const { return isOnNavMesh() && Crowd()->hasPath(id_); }
bool NavMeshAgent::pathPending() const { return isOnNavMesh() && Crowd()->pathPending(id_); }
NavPathStatus NavMeshAgent::pathStatus() const {
    return isOnNavMesh() ? Crowd()->pathStatus(id_) : NavPathStatus::Invalid;
}
// Also 0 without an agent, so 0 alone does not prove arrival; check isOnNavMesh too.
float NavMeshAgent::remainingDistance() const {
    return isOnNavMesh() ? Crowd()->remainingDistance(id_) : 0.0f;
}
glm::vec3 NavMeshAgent::destination() const {
    return isOnNavMesh() ? Crowd()->destination(id_) : transform().position();
}
glm::vec3 NavMeshAgent::velocity() const { return isOnNavMesh() ? Crowd()->velocity(id_) : glm::vec3(0.0f); }
glm::vec3 NavMeshAgent::desiredVelocity() const {
    return isOnNavMesh() ? Crowd()->desiredVelocity(id_) : glm::vec3(0.0f);
}
glm::vec3 NavMeshAgent::nextPosition() const {
    return isOnNavMesh() ? Crowd()->position(id_) : transform().position();
}
std::vector<glm::vec3> NavMeshAgent::DebugPathLines() const {
    return isOnNavMesh() ? Crowd()->DebugPathLines(id_) : std::vector<glm::vec3>{};
}

void NavMeshAgent::BeforeMove() {
    NavCrowd* crowd = Crowd();
    if (!crowd) return;
    const Transform& t = transform();
    if (!crowd->Contains(id_)) {
        // Off the mesh: try again once the object has been moved somewhere else.
        if (!hasWritten_ || glm::distance(t.position(), written_) > kMovedByCode) Place();
        return;
    }
    const NavAgentParams p = Params();
    // Settings are plain fields that code may change at any time, so differences are found by
    // comparing with the last set sent.
    if (!SameParams(p, applied_)) {
        crowd->SetParams(id_, p);
        applied_ = p;
    }
    // A 5 mm shift by other code warps the agent; a 0.5 mm one is ignored, and AfterMove then puts
    // the crowd's position back.
    if (updatePosition && glm::distance(t.position(), written_) > kMovedByCode) {
        crowd->Warp(id_, t.position());
        written_ = t.position();
    }
    if (updateRotation) crowd->SetYaw(id_, YawOf(t.rotation()));
}

void NavMeshAgent::AfterMove() {
    NavCrowd* crowd = Crowd();
    if (!crowd || !crowd->Contains(id_)) return;
    Transform& t = transform();
    // Unchanged poses are not written, so a standing agent does not wake whatever follows the
    // transform's version (physics bodies, the renderer).
    if (updatePosition) {
        const glm::vec3 p = crowd->position(id_);
        if (p != t.position()) t.SetPosition(p);
        // Read back from the transform rather than copied from p, so the next comparison sees
        // exactly what the transform reports.
        written_ = t.position();
    }
    if (updateRotation) {
        const glm::quat q = glm::angleAxis(glm::radians(crowd->yaw(id_)), glm::vec3(0, 1, 0));
        // q and -q are the same rotation, hence the absolute value. The dot product is the cosine
        // of half the angle between them, so differences below roughly 0.05 degrees are not
        // written. q holds yaw only, so a write drops any pitch or roll.
        if (std::fabs(glm::dot(q, t.rotation())) < 1.0f - 1e-7f) t.SetRotation(q);
    }
}

// A new setting meant for the crowd must also be added to Params and SameParams, or changes to it
// never reach a live agent. updatePosition and updateRotation need neither, as the move steps read
// them directly.
void NavMeshAgent::Describe(Fields& f) {
    f.Field("speed", speed, {.min = 0, .doc = "metres per second"});
    f.Field("acceleration", acceleration, {.min = 0.01, .doc = "metres per second squared"});
    f.Field("angularSpeed", angularSpeed, {.min = 0, .doc = "degrees per second the facing turns"});
    f.Field("stoppingDistance", stoppingDistance, {.min = 0, .doc = "metres along the path from its end"});
    f.Field("radius", radius, {.min = 0.01, .doc = "metres"});
    f.Field("height", height, {.min = 0.01, .doc = "metres"});
    f.Field("autoBraking", autoBraking, {.doc = "slow down to rest at the stopping distance"});
    f.Field("updatePosition", updatePosition, {.doc = "the object follows the agent"});
    f.Field("updateRotation", updateRotation, {.doc = "the object faces where the agent walks"});
    f.Field("avoidance", avoidance, {.doc = "steer round other agents"});
    f.Field("areaMask", areaMask, {.doc = "bit per area: 1 Walkable, 2 Cover; -1 every area"});
}

}  // namespace platform
