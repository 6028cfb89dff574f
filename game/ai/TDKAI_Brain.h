#pragma once
// Placeholder until the enemy brain is built: an enemy that announces itself when it starts (the
// gameplay controller hands it to the running mission handler), can be alerted, keeps its patrol
// waypoints, and on its "Death" message reports the kill once and removes itself after a short delay.
#include "platform/core/Component.h"
#include "platform/core/Event.h"
#include "platform/core/Ref.h"
#include "platform/core/Transform.h"

class TDKAI_Brain : public platform::Component {
public:
    TDKAI_Brain();

    // An enemy started (the running mission counts it among those a kill alerts).
    static platform::Event<TDKAI_Brain*>& Spawned();
    // An enemy died; raised once per enemy.
    static platform::Event<TDKAI_Brain*>& Killed();

    void Start() override;
    void Describe(platform::Fields& f) override;

    // Turns the enemy on the player.
    void Alert() { isAlert_ = true; }
    bool isCalled() const { return isAlert_; }
    void SetWaypointIndex(int index) { wayPointIndex = index; }
    bool IsDead() const { return dead_; }

    platform::Ref<platform::Transform> waypoint;        // first patrol point; null: roam
    platform::Ref<platform::Transform> waypointParent;  // the wave's waypoint parent
    int wayPointIndex = 0;
    float removeDelay = 3;  // seconds from death to removal, >= 0

private:
    void Death();
    void OnHurt();

    bool isAlert_ = false;
    bool dead_ = false;
};
