#pragma once
// The agents walking on one navigation mesh, simulated together on DetourCrowd (steering, avoidance,
// separation). On top of the crowd it keeps what the game reads from an agent: a destination planned
// at once (so the remaining distance along the path is valid straight away), a stopping distance with
// braking, stop/resume, warp, a facing that turns at the agent's angular speed, and replans when the
// mesh changes. The nav system owns one per built mesh; agents are reached by NavAgentId handles.
#include <cstdint>
#include <memory>
#include <vector>

#include <glm/vec3.hpp>

#include "platform/core/SlotMap.h"
#include "platform/nav/NavAreas.h"
#include "platform/nav/NavMesh.h"

class dtCrowd;

namespace platform {

struct NavAgentParams {
    float radius = 0.4f;            // metres, > 0
    float height = 1.8f;            // metres, > 0
    float speed = 3.5f;             // metres per second, >= 0: top speed along the path
    float acceleration = 8.0f;      // metres per second squared, > 0
    float angularSpeed = 120.0f;    // degrees per second, >= 0: turn rate of the facing
    float stoppingDistance = 0.0f;  // metres, >= 0: the agent stops this far (along the path) from the end
    bool autoBraking = true;        // slow down so the agent comes to rest at the stopping distance
    bool avoidance = true;          // steer round other agents
    uint32_t areaMask = NavAreas::kAllAreas;
};

// An agent of a NavCrowd; reads as gone once the agent is removed or the crowd's mesh is rebuilt.
struct NavAgentTag;
using NavAgentId = SlotId<NavAgentTag>;

class NavCrowd {
public:
    // The crowd uses the mesh's current build; after the mesh is rebuilt make a new crowd (the old one
    // then refuses every call). It must not outlive the mesh.
    explicit NavCrowd(NavMesh& mesh, int maxAgents = 256, float maxAgentRadius = 2.0f);
    ~NavCrowd();
    NavCrowd(const NavCrowd&) = delete;
    NavCrowd& operator=(const NavCrowd&) = delete;

    bool ready() const;  // the mesh it was made for still exists

    // Places an agent at the nearest mesh point; an invalid id when nothing is within reach.
    NavAgentId AddAgent(glm::vec3 position, const NavAgentParams& params = {}, float yawDegrees = 0);
    void RemoveAgent(NavAgentId id);
    bool Contains(NavAgentId id) const;
    int agentCount() const;

    // Plans a path at once; false (and no path) when the point or the agent is off the mesh. A
    // destination within kReplanDistance of the current one keeps the current path.
    bool SetDestination(NavAgentId id, glm::vec3 destination);
    void ResetPath(NavAgentId id);
    void Stop(NavAgentId id);                      // brakes and holds, keeping the path
    void Resume(NavAgentId id);                    // carries on along the kept path
    bool Warp(NavAgentId id, glm::vec3 position);  // jumps there and replans towards the destination
    void SetParams(NavAgentId id, const NavAgentParams& params);
    const NavAgentParams& params(NavAgentId id) const;
    void SetYaw(NavAgentId id, float yawDegrees);

    bool hasPath(NavAgentId id) const;
    bool pathPending(NavAgentId id) const;
    bool isStopped(NavAgentId id) const;
    NavPathStatus pathStatus(NavAgentId id) const;
    glm::vec3 destination(NavAgentId id) const;
    // Metres along the path corridor to its end; 0 without a path.
    float remainingDistance(NavAgentId id) const;
    glm::vec3 position(NavAgentId id) const;  // the simulated position on the mesh
    glm::vec3 velocity(NavAgentId id) const;
    glm::vec3 desiredVelocity(NavAgentId id) const;
    float yaw(NavAgentId id) const;                              // degrees about +Y, 0 faces +Z
    std::vector<glm::vec3> PathCorners(NavAgentId id) const;     // from the agent to the end of its path
    std::vector<glm::vec3> DebugPathLines(NavAgentId id) const;  // the corners as line pairs

    // Moves every agent by dt seconds; dt <= 0 does nothing. Replans first if the mesh changed.
    void Update(float dt);

    uint64_t planCount() const { return planCount_; }  // paths planned since construction
    dtCrowd* detourCrowd() const { return crowd_.get(); }

    static constexpr float kReplanDistance = 0.2f;  // metres

private:
    struct Agent {
        int crowdIndex = -1;  // the agent's index in the DetourCrowd
        NavAgentParams params;
        bool hasDestination = false;
        bool stopped = false;
        glm::vec3 destination{0.0f};
        NavPathStatus status = NavPathStatus::Invalid;
        float yaw = 0;            // degrees
        float appliedSpeed = -1;  // the crowd's max speed as last set
        mutable uint64_t remainingStamp = 0;
        mutable float remaining = 0;
    };
    struct Deleter {
        void operator()(dtCrowd* p) const;
    };

    Agent* Find(NavAgentId id);
    const Agent* Find(NavAgentId id) const;
    bool Plan(int index, Agent& agent);
    float ExactRemaining(int index) const;
    float Remaining(int index, const Agent& agent) const;
    int FilterFor(uint32_t areaMask);
    void Apply(int index, Agent& agent, float maxSpeed);

    NavMesh& mesh_;
    uint32_t buildId_ = 0;
    uint32_t seenRevision_ = 0;
    std::unique_ptr<dtCrowd, Deleter> crowd_;
    SlotMap<Agent, NavAgentTag> agents_;
    std::vector<uint32_t> filterMasks_;  // crowd query filter i serves this area mask
    uint64_t planCount_ = 0;
    uint64_t stamp_ = 1;  // changes whenever positions or paths may have moved
};

}  // namespace platform
