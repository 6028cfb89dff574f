#pragma once
// A box that carves a hole in the navigation mesh while it is enabled: a parked vehicle, a crate moved
// into a doorway. Moving or turning the object re-carves once it has moved more than moveThreshold.
// Only carving obstacles are supported; with carve off the box does nothing.
#include <glm/vec3.hpp>

#include "platform/core/Component.h"
#include "platform/nav/NavMesh.h"

namespace platform {

class NavSystem;

class NavMeshObstacle : public Component {
public:
    glm::vec3 center{0.0f};  // metres, in the object's space
    glm::vec3 size{1.0f};    // metres, > 0, in the object's space (scaled with it)
    bool carve = true;
    float moveThreshold = 0.1f;  // metres, >= 0: smaller moves keep the carved hole

    bool carving() const { return id_ != kNoObstacle; }

    void OnEnable() override;
    void OnDisable() override;
    void OnDestroy() override;
    void Describe(Fields& f) override;

private:
    friend class NavSystem;
    void Carve();
    void Uncarve();
    void Follow();                        // re-carves after the object moved or turned
    void Forget() { id_ = kNoObstacle; }  // the mesh that held the hole is gone

    NavSystem* system_ = nullptr;
    NavObstacleId id_ = kNoObstacle;
    glm::vec3 carvedCentre_{0.0f};
    glm::vec3 carvedHalf_{0.0f};
    float carvedYaw_ = 0;
    bool carvedWith_ = false;  // the carve flag when the hole was last made
};

}  // namespace platform
