/*
 * Drives a waypoint marker that stands on the ground, faces the player and watches for arrival.
 * Enabling it drops it to the surface below; from then on each fixed step finds the player if
 * needed, measures the distance, turns the marker and refreshes the text. When arrival counts and
 * the distance falls below deActiveDistance, it tells the mission handler and switches itself off.
 */
#include "game/ui/Indicator.h"

#include <spdlog/spdlog.h>
#include <glm/glm.hpp>

#include "game/core/GameController.h"
#include "game/missions/MissionHandler.h"
#include "game/player/InputControl.h"
#include "platform/core/GameObject.h"
#include "platform/core/Math.h"
#include "platform/data/Fields.h"
#include "platform/physics/Physics.h"
#include "platform/ui/Text.h"

namespace Orvane {

namespace {
constexpr float kGroundProbe = 100;    // metres, how far below the marker the ground is looked for
constexpr float kMinDistance = 1e-6f;  // metres; closer than this the direction is meaningless
}  // namespace

void Indicator::Describe(platform::Fields& f) {
    f.Field("distanceText", distanceText);
    f.Field("IsDeActive", IsDeActive);
    f.Field("deActiveDistance", deActiveDistance, {.min = 0, .doc = "metres"});
    f.Field("player", player);
}

std::string Indicator::DistanceText(float metres) { return platform::math::PadNumber(metres, 2) + " m"; }

// Prefers the input control's object and falls back to mainPlayer. Neither may exist yet in Awake,
// so FixedUpdate asks again until one is found.
void Indicator::FindPlayer() {
    if (player) return;
    GameController* gc = GameController::Instance();
    if (!gc) return;
    if (gc->inputControl)
        player = gc->inputControl->gameObject().transformRef();
    else if (gc->mainPlayer)
        player = gc->mainPlayer->transformRef();
}

void Indicator::Awake() { FindPlayer(); }

void Indicator::OnEnable() {
    platform::Transform& t = transform();
    platform::RaycastHit hit;
    if (platform::Physics::Raycast(t.position(), -t.up(), hit, kGroundProbe, platform::kDefaultQueryLayers,
                                   platform::QueryTriggers::Ignore, &gameObject())) {
        // Only the height comes from the hit; a miss within 100 m leaves the marker where it was
        // put.
        glm::vec3 p = t.position();
        t.SetPosition({p.x, hit.point.y, p.z});
    }
}

void Indicator::FixedUpdate() {
    FindPlayer();
    if (!player) return;
    platform::Transform& t = transform();
    glm::vec3 toPlayer = player->position() - t.position();
    distance = glm::length(toPlayer);
    // Standing on the marker gives no direction to turn to, but it is still an arrival.
    if (distance >= kMinDistance)
        t.SetRotation(platform::math::LookRotation(toPlayer / distance, platform::math::kUp, t.rotation()));
    shownText_ = DistanceText(distance);
    if (distanceText) distanceText->SetText(shownText_);
    // The comparison is strict, so with a deActiveDistance of 0 no arrival is reported.
    if (IsDeActive && distance < deActiveDistance) {
        ++arrivals_;
        GameController* gc = GameController::Instance();
        if (gc && gc->missionHandler) gc->missionHandler->ReachedOnPoint();
        gameObject().SetActive(false);
    }
}

}  // namespace Orvane
