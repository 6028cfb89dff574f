#include "BotObjectives.h"

#include <algorithm>
#include <cstdio>

#include <glm/geometric.hpp>

#include "game/ai/StaticEnemy.h"
#include "game/ai/StaticEnemyBullet.h"
#include "game/ai/TDKAI_Brain.h"
#include "game/common/Enum.h"
#include "game/gameplay/GameController.h"
#include "game/missions/BombPlantingPoint.h"
#include "game/missions/EnemyEscape.h"
#include "game/missions/HelicopterRemoter.h"
#include "game/missions/HostageRescue.h"
#include "game/missions/MissionHandler.h"
#include "game/missions/MissionRescueVehicle.h"
#include "game/missions/PlantedBombBehaviour.h"
#include "game/player/Health.h"
#include "game/player/PickUpItem.h"
#include "game/ui/GamePlayUI.h"
#include "game/weapons/ObjectHealth.h"
#include "platform/core/GameObject.h"
#include "platform/core/World.h"

namespace bot {

namespace {

constexpr int kRocketLauncher = static_cast<int>(Orvane::Enum::InventoryType::RPG);
constexpr int kLastFirearm = kRocketLauncher;  // item kinds 0..14 are the guns
constexpr float kCrateDetour = 25;             // metres a player goes out of his way for a crate

bool OnHand(const std::vector<int>& onHand, int kind) {
    return std::find(onHand.begin(), onHand.end(), kind) != onHand.end();
}

}  // namespace

const char* GoalName(GoalKind kind) {
    switch (kind) {
        case GoalKind::None:
            return "none";
        case GoalKind::Vehicle:
            return "vehicle";
        case GoalKind::Hostage:
            return "hostage";
        case GoalKind::Escapee:
            return "escapee";
        case GoalKind::BombSite:
            return "bomb site";
        case GoalKind::EnemyBomb:
            return "enemy bomb";
        case GoalKind::Crate:
            return "crate";
        case GoalKind::Marker:
            return "marker";
        case GoalKind::Arrow:
            return "arrow";
    }
    return "none";
}

std::vector<Foe> GatherFoes(platform::World& world) {
    std::vector<Foe> foes;
    for (TDKAI_Brain* brain : world.Enabled<TDKAI_Brain>())
        if (!brain->IsDead()) foes.push_back({&brain->gameObject(), false});
    for (Orvane::ObjectHealth* armour : world.Enabled<Orvane::ObjectHealth>()) {
        platform::GameObject& object = armour->gameObject();
        // A breakable barrel or car has hit points too; the enemies are tagged, and the boss's
        // helicopter is his.
        const bool hostile =
            object.CompareTag("Enemy") || object.GetComponent<Orvane::Mission::HelicopterRemoter>();
        if (!hostile || object.GetComponent<TDKAI_Brain>()) continue;
        Foe foe{&object, true};
        if (Hurtable(foe)) foes.push_back(foe);
    }
    return foes;
}

bool Hurtable(const Foe& foe) {
    if (!foe.object || !foe.object->activeInHierarchy()) return false;
    if (!foe.armoured) {
        auto* brain = foe.object->GetComponent<TDKAI_Brain>();
        return brain && !brain->IsDead();
    }
    auto* armour = foe.object->GetComponent<Orvane::ObjectHealth>();
    if (!armour || !armour->isAlive() || armour->godMode) return false;
    if (auto* escapee = foe.object->GetComponent<Orvane::Mission::EnemyEscape>();
        escapee && escapee->isDead())
        return false;
    return true;
}

bool WeaponHurts(const Foe& foe, int kind) {
    if (!foe.object || kind < 0) return false;
    if (!foe.armoured) return kind <= kLastFirearm;
    auto* armour = foe.object->GetComponent<Orvane::ObjectHealth>();
    return armour && armour->Accepts(static_cast<Orvane::Enum::InventoryType>(kind));
}

float HealthOf(const Foe& foe) {
    if (!foe.object) return 0;
    if (foe.armoured) {
        auto* armour = foe.object->GetComponent<Orvane::ObjectHealth>();
        return armour ? armour->health() : 0;
    }
    auto* health = foe.object->GetComponent<Health>();
    return health ? health->health : 0;
}

int WeaponFor(const Foe& foe, const std::vector<int>& onHand, int current, int primary) {
    if (WeaponHurts(foe, current)) {
        // Rockets are few and slow: a foot gangster gets the mission's own gun when it is on hand.
        if (!foe.armoured && current == kRocketLauncher && primary != current && OnHand(onHand, primary))
            return primary;
        return current;
    }
    if (WeaponHurts(foe, primary) && OnHand(onHand, primary)) return primary;
    for (int kind : onHand)
        if (WeaponHurts(foe, kind)) return kind;
    return -1;
}

bool CrateWorthIt(const std::vector<int>& contents, const Needs& needs) {
    for (int kind : contents) {
        if (needs.health && (kind == static_cast<int>(Orvane::Enum::InventoryType::Health) ||
                             kind == static_cast<int>(Orvane::Enum::InventoryType::Drinks) ||
                             kind == static_cast<int>(Orvane::Enum::InventoryType::Foods)))
            return true;
        // A gun's kind in a crate is its rounds (or the gun itself when it is not on hand yet).
        if (needs.ammo && kind <= kLastFirearm && OnHand(needs.onHand, kind)) return true;
        if (needs.wantsRockets && kind == kRocketLauncher) return true;
    }
    return false;
}

std::vector<platform::GameObject*> AimedBy(platform::World& world) {
    std::vector<platform::GameObject*> aimers;
    for (Orvane::StaticEnemy* gunman : world.Enabled<Orvane::StaticEnemy>())
        if (gunman->isAlive() && gunman->alertRing && gunman->alertRing->activeSelf())
            aimers.push_back(&gunman->gameObject());
    return aimers;
}

int CountdownShown() {
    const Orvane::GamePlayUI* hud = Orvane::GamePlayUI::Current();
    if (!hud || !hud->timerVisible()) return -1;
    // "mm : ss", as the widget reads.
    const std::string& text = hud->timerText();
    int minutes = 0, seconds = 0;
    if (std::sscanf(text.c_str(), "%d : %d", &minutes, &seconds) != 2) return -1;
    return minutes * 60 + seconds;
}

Incoming IncomingRocket(platform::World& world, const glm::vec3& chest, float margin, float horizon) {
    Incoming soonest;
    for (Orvane::StaticEnemyBullet* rocket : world.Enabled<Orvane::StaticEnemyBullet>()) {
        if (rocket->hit()) continue;
        const glm::vec3 at = rocket->transform().position();
        const glm::vec3 heading = rocket->transform().forward();
        const float speed = std::max(rocket->speed, 1e-3f);
        // Its nearest pass by the commando, along its straight flight.
        const float along = glm::dot(chest - at, heading);
        if (along <= 0) continue;
        const float seconds = along / speed;
        if (seconds > horizon) continue;
        if (glm::distance(at + heading * along, chest) > margin) continue;
        if (!soonest.coming || seconds < soonest.seconds) soonest = {true, at, heading, seconds};
    }
    return soonest;
}

const platform::Component* EnemyBombAt(platform::World& world) {
    for (auto* bomb : world.Enabled<Orvane::Bomb::PlantedBombBehaviour>())
        if (bomb->acceptsContact()) return bomb;
    return nullptr;
}

Goal ChooseGoal(platform::World& world, const glm::vec3& feet, const Needs& needs,
                const std::vector<Foe>& foes) {
    auto* controller = Orvane::GameController::Instance();
    auto* handler = controller ? controller->missionHandler.get() : nullptr;
    // The SUV that has parked for the commando wins the mission once he walks into it.
    if (handler && handler->rescueVehicle && handler->rescueVehicle->isCalled() &&
        handler->rescueVehicle->hasArrived())
        return {GoalKind::Vehicle, handler->rescueVehicle->transform().position()};

    // A hostage waiting for the commando, his countdown on the HUD and his arrow on the screen.
    Goal best;
    float nearest = 1e9f;
    for (auto* hostage : world.Enabled<Orvane::Mission::HostageRescue>()) {
        if (hostage->isRescue) continue;
        const float d = glm::distance(hostage->transform().position(), feet);
        if (d < nearest) nearest = d, best = {GoalKind::Hostage, hostage->transform().position()};
    }
    if (best.kind != GoalKind::None) return best;

    // The bomb site and the enemy bomb show their arrows; the marker stands on them but may go
    // before the commando is close enough for their triggers.
    if (const auto* bomb = EnemyBombAt(world)) return {GoalKind::EnemyBomb, bomb->transform().position()};
    for (auto* site : world.Enabled<Orvane::Bomb::BombPlantingPoint>())
        return {GoalKind::BombSite, site->transform().position()};

    // The escaping boss cannot be hurt before his last leg: he is kept in reach until then, and
    // followed on it when he is out of sight.
    for (auto* escapee : world.Enabled<Orvane::Mission::EnemyEscape>())
        if (!escapee->isDead() && !escapee->IsEscaped)
            return {GoalKind::Escapee, escapee->transform().position()};

    for (auto* crate : world.Enabled<Orvane::Inventory::PickUpItem>()) {
        const float d = glm::distance(crate->transform().position(), feet);
        if (d > kCrateDetour || d >= nearest) continue;
        std::vector<int> contents;
        for (auto kind : crate->pickUpItems) contents.push_back(static_cast<int>(kind));
        if (CrateWorthIt(contents, needs))
            nearest = d, best = {GoalKind::Crate, crate->transform().position()};
    }
    if (best.kind != GoalKind::None) return best;

    if (handler && handler->indicator && handler->indicator->activeInHierarchy())
        return {GoalKind::Marker, handler->indicator->transform().position()};

    for (const Foe& foe : foes) {
        const float d = glm::distance(foe.object->transform().position(), feet);
        if (d < nearest) nearest = d, best = {GoalKind::Arrow, foe.object->transform().position()};
    }
    return best;
}

}  // namespace bot
