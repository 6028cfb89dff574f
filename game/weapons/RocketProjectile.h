#pragma once
// The rocket launcher's rocket: spawned at the muzzle (as the weapon's muzzle-flash object), it flies
// straight along its forward at `speed`, sweeping the distance of each frame so it never passes
// through a thin wall, and ignoring its shooter's colliders so it does not go off in the hands that
// fired it. It explodes on its first contact, or where it is when its `life` runs out: characters
// (Health), breakables (ObjectHealth, as an RPG hit) and cars (CarHealth) within `blastRadius` take
// damage / distance, each once, and every body in range is blown away. The shooter is not spared the
// blast: standing too close to the wall you fire at hurts.
#include <string>
#include <vector>

#include <glm/vec3.hpp>

#include "game/weapons/ShotProjectile.h"

class RocketProjectile : public ShotProjectile {
public:
    // The blast at `centre`, at once (also what a contact or the end of the flight sets off); returns
    // how many targets it hurt. Once per rocket: later calls do nothing.
    int Explode(const glm::vec3& centre);
    bool exploded() const { return exploded_; }

    void OnEnable() override;
    void Update() override;
    void Describe(platform::Fields& f) override;

    float speed = 40;                      // m/s along the rocket's forward, >= 0
    float life = 10;                       // seconds of flight before it goes off by itself, > 0
    float hitRadius = 0.12f;               // metres: the rocket's girth in the sweep, >= 0
    float blastRadius = 6;                 // metres, >= 0
    float damage = 400;                    // hit points at 1 m (damage / distance), the whole of it at 0 m
    float force = 150;                     // N·s of push at the centre, falling to 0 at the blast radius
    float upwardsModifier = 1;             // metres the push's origin sinks, so what it throws also lifts
    std::vector<std::string> castLayers;   // layers it can strike; none: the default layers
    std::vector<std::string> blastLayers;  // layers the blast reaches; none: the default layers
    std::string explosionEffect = "effects/Explosion";  // template created at the blast; "" for none
    float trailEvery = 0.03f;  // seconds between puffs of the smoke trail; 0: no trail

private:
    double launched_ = 0;  // game clock at launch
    float trailClock_ = 0;
    bool exploded_ = false;
};
