#pragma once
// What the autoplay bot reads off the world each frame, the way a player reads it off the screen:
// who is to be fought (the foot gangsters, and the armoured ones: rooftop snipers and rocket gunners,
// gunners, gunships, the escaping boss once he can be hurt, his helicopter once it flies), which gun
// on hand hurts them, and, while nobody is to be fought, what the mission asks for next: the rescue
// vehicle once it has parked, a hostage waiting, the escaping boss to keep up with, a crate worth
// opening, the target marker, or else the nearest off-screen arrow. The lists walked are the world's
// enabled lists, so a frame's reading costs no search of the whole world.
#include <string>
#include <vector>

#include <glm/vec3.hpp>

namespace platform {
class Component;
class GameObject;
class World;
}  // namespace platform

namespace bot {

// One hostile thing awake in the world; valid for the frame it was gathered in.
struct Foe {
    platform::GameObject* object = nullptr;
    bool armoured = false;  // its hit points are an ObjectHealth: only some weapons hurt it
};

// The hostile things alive and awake now: every one shoots at the commando, hurtable or not.
std::vector<Foe> GatherFoes(platform::World& world);

// Whether `foe` still stands and can be hurt by bullets at all (the boss before his last leg cannot).
bool Hurtable(const Foe& foe);
// Whether a weapon of item kind `kind` can hurt `foe`.
bool WeaponHurts(const Foe& foe, int kind);
// The hit points `foe` has left; its bar on the screen.
float HealthOf(const Foe& foe);
// The gun to fight `foe` with, given the kinds on hand (lowest first), the one in hand and the
// mission's own gun: the one in hand when it hurts him; the mission's gun against foot gangsters
// when a rocket launcher is in hand; else the first on hand that hurts him. -1: none hurts him.
int WeaponFor(const Foe& foe, const std::vector<int>& onHand, int current, int primary);

// What the mission asks of the commando while nobody is to be fought.
enum class GoalKind { None, Vehicle, Hostage, EnemyBomb, BombSite, Escapee, Crate, Marker, Arrow };
const char* GoalName(GoalKind kind);

struct Goal {
    GoalKind kind = GoalKind::None;
    glm::vec3 at{0};
};

struct Needs {
    bool health = false;  // hurt: health in a crate is worth a detour
    bool ammo = false;    // short of rounds for the gun on hand
    std::vector<int> onHand;
    bool wantsRockets = false;  // a target only a rocket launcher hurts is about
};

// The goal for a commando standing at `feet`: the first of the vehicle that has arrived, a hostage
// not yet freed, the enemy bomb, the bomb site, the escaping boss (kept near while he cannot be hurt), a
// crate within reach worth opening, the marker, the nearest foe.
Goal ChooseGoal(platform::World& world, const glm::vec3& feet, const Needs& needs,
                const std::vector<Foe>& foes);

// The enemy bomb still counting down, when one is awake.
const platform::Component* EnemyBombAt(platform::World& world);

// The rooftop gunmen whose aim is on the commando now: the ring they put under his feet is up (and
// their red line runs to him), so a player knows who is about to fire even before he sees him.
std::vector<platform::GameObject*> AimedBy(platform::World& world);

// The whole seconds the HUD's countdown reads ("mm : ss"), or -1 while it is hidden.
int CountdownShown();

// A rocket in flight that will pass within `margin` metres of `chest` (a point 1 m above the
// commando's feet) in the next `horizon` seconds, when one does: the side to step to is across its
// path. Its flight is straight, so a player reads where it goes from its trail.
struct Incoming {
    bool coming = false;
    glm::vec3 from{0};           // where the rocket is now
    glm::vec3 heading{0, 0, 1};  // its direction of flight
    float seconds = 0;           // until it is nearest
};
Incoming IncomingRocket(platform::World& world, const glm::vec3& chest, float margin, float horizon);

// Whether a crate's contents are worth the "Use" key for a commando with these needs.
bool CrateWorthIt(const std::vector<int>& contents, const Needs& needs);

}  // namespace bot
