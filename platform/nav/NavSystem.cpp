/*
 * Owns the static geometry, the mesh built from it and the crowd that walks on it, and drives the
 * registered agents and obstacles. Accepted geometry raises geometryRevision_, and a difference
 * from builtRevision_ makes OnSceneLoaded or the next OnAnimate rebuild. A rebuild first releases
 * what agents, obstacles and the crowd hold in the old mesh, then carves and places them again on
 * the new one. Without a crowd, OnAnimate moves nothing.
 */
#include "platform/nav/NavSystem.h"

#include <spdlog/spdlog.h>

#include <algorithm>

#include "platform/nav/NavCrowd.h"
#include "platform/nav/NavMeshAgent.h"
#include "platform/nav/NavMeshObstacle.h"

namespace platform {

namespace {

constexpr int kMaxAgents = 512;

}  // namespace

NavSystem::NavSystem(std::filesystem::path cacheDir, NavBuildSettings settings)
    : cacheDir_(std::move(cacheDir)), settings_(settings) {}

// Components may outlive the system. Clearing their pointers first lets a later OnDisable of an
// obstacle skip the mesh and Unregister calls.
NavSystem::~NavSystem() {
    for (NavMeshAgent* a : agents_) a->system_ = nullptr;
    for (NavMeshObstacle* o : obstacles_) o->system_ = nullptr;
    crowd_.reset();
}

bool NavSystem::AddStaticGeometry(std::span<const glm::vec3> triangles, std::string_view area) {
    const std::optional<int> index = NavAreas::Find(area);
    if (!index) {
        spdlog::error("nav: static geometry names unknown area \"{}\" (known: Walkable, Cover, Not Walkable)",
                      area);
        return false;
    }
    if (!geometry_.AddTriangles(triangles, *index)) return false;
    // Counted only after the geometry was accepted, so a refused addition causes no rebuild.
    ++geometryRevision_;
    return true;
}

bool NavSystem::AddStaticBox(glm::vec3 centre, glm::vec3 halfExtents, float yawDegrees,
                             std::string_view area) {
    const std::optional<int> index = NavAreas::Find(area);
    if (!index) {
        spdlog::error("nav: static box names unknown area \"{}\" (known: Walkable, Cover, Not Walkable)",
                      area);
        return false;
    }
    if (!geometry_.AddBox(centre, halfExtents, yawDegrees, *index)) return false;
    ++geometryRevision_;
    return true;
}

const NavBuildReport& NavSystem::Build() {
    // Walking agents carry on towards their destinations on the new mesh.
    for (NavMeshAgent* a : agents_) a->Suspend();
    // Only the ids are dropped; removing each hole would be wasted work on a mesh about to be
    // replaced.
    for (NavMeshObstacle* o : obstacles_) o->Forget();
    crowd_.reset();
    // Set before the build can fail, so OnAnimate does not repeat a failed or empty build every
    // frame; it tries again once more geometry arrives.
    builtRevision_ = geometryRevision_;
    if (geometry_.empty()) {
        mesh_.Clear();
        lastBuild_ = NavBuildReport{};
        lastBuild_.error = "no static geometry";
        spdlog::debug("nav: scene has no static geometry; no navigation mesh");
        return lastBuild_;
    }
    lastBuild_ = mesh_.Build(geometry_, settings_, cacheDir_);
    if (!lastBuild_.ok) return lastBuild_;
    spdlog::info("nav: navigation mesh {} in {:.1f} ms ({} tiles, {} polygons)",
                 lastBuild_.fromCache ? "read from cache" : "built", lastBuild_.milliseconds,
                 lastBuild_.tiles, mesh_.polygonCount());
    crowd_ = std::make_unique<NavCrowd>(mesh_, kMaxAgents);
    // Holes are cut and the mesh updated before agents are placed, so agents join after the
    // carving pass.
    for (NavMeshObstacle* o : obstacles_) o->Carve();
    mesh_.Update();
    for (NavMeshAgent* a : agents_) a->Place();
    return lastBuild_;
}

std::optional<NavMeshHit> NavSystem::SamplePosition(glm::vec3 point, float maxDistance,
                                                    uint32_t areaMask) const {
    return mesh_.SamplePosition(point, maxDistance, areaMask);
}

NavMeshHit NavSystem::Raycast(glm::vec3 from, glm::vec3 to, uint32_t areaMask) const {
    return mesh_.Raycast(from, to, areaMask);
}

NavPath NavSystem::CalculatePath(glm::vec3 from, glm::vec3 to, uint32_t areaMask) const {
    return mesh_.CalculatePath(from, to, areaMask);
}

void NavSystem::OnSceneLoaded() {
    sceneLoaded_ = true;
    // A mesh that is not ready is built even when the revisions agree, as they do just after an
    // unload.
    if (!mesh_.ready() || geometryRevision_ != builtRevision_) Build();
}

void NavSystem::OnSceneUnloading() {
    sceneLoaded_ = false;
    for (NavMeshAgent* a : agents_) a->Detach();
    for (NavMeshObstacle* o : obstacles_) o->Forget();
    crowd_.reset();
    mesh_.Clear();
    geometry_.Clear();
    // Both counters move to the same new value, for example from 7 and 7 to 8 and 8, so clearing
    // the geometry does not count as a pending change.
    builtRevision_ = ++geometryRevision_;
    lastBuild_ = NavBuildReport{};
}

void NavSystem::OnAnimate(float dt) {
    // Level pieces that arrived after the scene loaded (spawned later) join the mesh now.
    if (sceneLoaded_ && geometryRevision_ != builtRevision_) Build();
    if (!crowd_) return;
    // The order matters: obstacles change the mesh, the mesh applies it, agents hand over settings
    // and warps, the crowd steps, and only then are poses written back.
    for (NavMeshObstacle* o : obstacles_) o->Follow();
    mesh_.Update();
    for (NavMeshAgent* a : agents_) a->BeforeMove();
    // With dt at 0 the crowd stands still, but changed settings and warps are still taken up.
    if (dt > 0) crowd_->Update(dt);
    for (NavMeshAgent* a : agents_) a->AfterMove();
}

void NavSystem::Register(NavMeshAgent& agent) {
    // The list holds plain pointers and at most one entry per agent, so registering twice does not
    // move an agent twice in a frame.
    if (std::find(agents_.begin(), agents_.end(), &agent) == agents_.end()) agents_.push_back(&agent);
}

void NavSystem::Unregister(NavMeshAgent& agent) { std::erase(agents_, &agent); }

void NavSystem::Register(NavMeshObstacle& obstacle) {
    if (std::find(obstacles_.begin(), obstacles_.end(), &obstacle) == obstacles_.end())
        obstacles_.push_back(&obstacle);
}

// Erasing an obstacle that is not listed does nothing, so repeated calls are harmless.
void NavSystem::Unregister(NavMeshObstacle& obstacle) { std::erase(obstacles_, &obstacle); }

}  // namespace platform
