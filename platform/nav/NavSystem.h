#pragma once
// The world's navigation: collects static level geometry while a scene loads, builds (or reads from
// the cache) the navigation mesh once the scene has loaded, applies obstacle carving, and moves every
// NavMeshAgent each frame after Update (so destinations set in Update move agents the same frame).
// The app adds it with the folder for mesh caches (the profile folder):
//   world.AddSystem<platform::NavSystem>(profileDir);
// Level pieces call AddStaticGeometry from Awake; game code reaches the queries through
// world.GetSystem<NavSystem>().
#include <filesystem>
#include <memory>
#include <optional>
#include <span>
#include <string_view>
#include <vector>

#include <glm/vec3.hpp>

#include "platform/core/System.h"
#include "platform/nav/NavAreas.h"
#include "platform/nav/NavBuildSettings.h"
#include "platform/nav/NavGeometry.h"
#include "platform/nav/NavMesh.h"

namespace platform {

class NavCrowd;
class NavMeshAgent;
class NavMeshObstacle;

class NavSystem final : public System {
public:
    explicit NavSystem(std::filesystem::path cacheDir = {}, NavBuildSettings settings = {});
    ~NavSystem() override;

    // Three corners per triangle, in world space. The area is a name from NavAreas ("Walkable",
    // "Cover", "Not Walkable"); an unknown name is refused and logged. Geometry added after the scene
    // has loaded is built into the mesh at the next frame.
    bool AddStaticGeometry(std::span<const glm::vec3> triangles, std::string_view area = "Walkable");
    bool AddStaticBox(glm::vec3 centre, glm::vec3 halfExtents, float yawDegrees = 0,
                      std::string_view area = "Walkable");
    const NavGeometry& staticGeometry() const { return geometry_; }

    // Builds now from the registered geometry and places every enabled agent and obstacle.
    const NavBuildReport& Build();
    const NavBuildReport& lastBuild() const { return lastBuild_; }
    bool ready() const { return mesh_.ready(); }

    // Queries on the current mesh (nothing found before it is built).
    std::optional<NavMeshHit> SamplePosition(glm::vec3 point, float maxDistance,
                                             uint32_t areaMask = NavAreas::kAllAreas) const;
    NavMeshHit Raycast(glm::vec3 from, glm::vec3 to, uint32_t areaMask = NavAreas::kAllAreas) const;
    NavPath CalculatePath(glm::vec3 from, glm::vec3 to, uint32_t areaMask = NavAreas::kAllAreas) const;
    std::vector<glm::vec3> DebugMeshLines() const { return mesh_.DebugTriangleLines(); }

    NavMesh& mesh() { return mesh_; }
    NavCrowd* crowd() { return crowd_.get(); }

    void OnSceneLoaded() override;
    void OnSceneUnloading() override;
    void OnAnimate(float dt) override;

    // Called by the components as they are enabled and disabled.
    void Register(NavMeshAgent& agent);
    void Unregister(NavMeshAgent& agent);
    void Register(NavMeshObstacle& obstacle);
    void Unregister(NavMeshObstacle& obstacle);

private:
    std::filesystem::path cacheDir_;
    NavBuildSettings settings_;
    NavGeometry geometry_;
    uint64_t geometryRevision_ = 0;  // counts additions to geometry_
    uint64_t builtRevision_ = 0;     // geometryRevision_ when the mesh was last built
    bool sceneLoaded_ = false;
    NavBuildReport lastBuild_;
    NavMesh mesh_;
    std::unique_ptr<NavCrowd> crowd_;  // declared after the mesh: it must go first
    std::vector<NavMeshAgent*> agents_;
    std::vector<NavMeshObstacle*> obstacles_;
};

}  // namespace platform
