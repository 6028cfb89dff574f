#pragma once
// The target-point marker that the mission handler moves to each wave's target and activates. It
// stands on the ground below where it was put, turns towards the player, shows the distance as
// "NN m" on its world-space text, and when arrival counts (IsDeActive) reports the point reached
// (Reached, which the gameplay controller passes to the running mission) once and hides itself.
#include "platform/core/Component.h"
#include "platform/core/Event.h"
#include "platform/core/Ref.h"

namespace platform {
class Text;
class Transform;
}  // namespace platform

namespace Orvane {

class Indicator : public platform::Component {
public:
    // The player reached a marker whose arrival counts.
    static platform::Event<>& Reached();

    void Awake() override;
    void OnEnable() override;
    void FixedUpdate() override;
    void Describe(platform::Fields& f) override;

    // "04 m", "124 m".
    static std::string DistanceText(float metres);

    platform::Ref<platform::Text> distanceText;  // a world-space text
    bool IsDeActive = false;                     // reaching the marker counts as arrival
    float deActiveDistance = 1;                  // metres, >= 0
    platform::Ref<platform::Transform> player;   // the player's position node; found when unset
    float distance = 0;                          // metres, as last measured

    const std::string& shownText() const { return shownText_; }
    int arrivals() const { return arrivals_; }  // times the point was reported reached

private:
    void FindPlayer();

    std::string shownText_;
    int arrivals_ = 0;
};

}  // namespace Orvane
