#pragma once
// Moves its object along the navigation mesh: the enemy brain, hostages, friends and vehicles set a
// destination and read the remaining distance and path state. The agent's settings are plain fields
// (as the data files give them) and may be changed at any time; the nav system applies them before
// the next move. Each frame the nav system moves the agent and writes the object's position (and
// facing, with updateRotation); moving the object by code warps the agent there instead.
#include <vector>

#include <glm/vec3.hpp>

#include "platform/core/Component.h"
#include "platform/nav/NavCrowd.h"

namespace platform {

class NavSystem;

class NavMeshAgent : public Component {
public:
    float speed = 3.5f;             // metres per second, >= 0
    float acceleration = 8.0f;      // metres per second squared, > 0
    float angularSpeed = 120.0f;    // degrees per second, >= 0: how fast the facing turns
    float stoppingDistance = 0.0f;  // metres, >= 0: stops this far along the path from the end
    float radius = 0.4f;            // metres, > 0
    float height = 1.8f;            // metres, > 0
    bool autoBraking = true;        // slow down to rest at the stopping distance
    bool updatePosition = true;     // the object follows the agent
    bool updateRotation = true;     // the object turns to face where the agent walks
    bool avoidance = true;          // steer round other agents
    int areaMask = -1;              // bit per area (1 Walkable, 2 Cover); -1 every area

    // False (no path) when the agent or the point is off the mesh. Plans at once.
    bool SetDestination(glm::vec3 point);
    void ResetPath();
    void Stop();
    void Resume();
    void SetStopped(bool stopped) { stopped ? Stop() : Resume(); }
    bool Warp(glm::vec3 point);

    bool isOnNavMesh() const;
    bool isStopped() const { return stopped_; }
    bool hasPath() const;
    bool pathPending() const;
    NavPathStatus pathStatus() const;
    float remainingDistance() const;  // metres along the path; 0 without one
    glm::vec3 destination() const;
    glm::vec3 velocity() const;
    glm::vec3 desiredVelocity() const;
    glm::vec3 nextPosition() const;  // the simulated position, which the object follows with updatePosition
    std::vector<glm::vec3> DebugPathLines() const;

    void OnEnable() override;
    void OnDisable() override;
    void OnDestroy() override;
    void Describe(Fields& f) override;

private:
    friend class NavSystem;
    NavAgentParams Params() const;
    void Place();       // joins the crowd at the object's position
    void Detach();      // leaves the crowd and forgets the path (disabled, or the mesh went away)
    void Suspend();     // leaves the crowd but keeps the destination for the next Place (a rebuild)
    void BeforeMove();  // applies changed settings; warps after a move by code
    void AfterMove();   // writes the object's pose
    NavCrowd* Crowd() const;

    NavSystem* system_ = nullptr;
    NavAgentId id_;
    NavAgentParams applied_;
    bool stopped_ = false;
    bool hasWritten_ = false;
    bool resumeDestination_ = false;  // a rebuild took the path; plan again to resumeTo_ once placed
    glm::vec3 resumeTo_{0.0f};
    glm::vec3 written_{0.0f};  // the position last written to (or read from) the object
};

}  // namespace platform
