// Shots among 50 animated commando-like characters (movement capsule on the "Enemy" layer, animated
// body, Health, hit boxes, ragdoll standing by), fired by the commando itself (the Player template)
// through WeaponControl::ResolveShot, the code every shot of the game runs: the ray past the capsules
// into the hit boxes, the damage into Health, the blood effect, and the impact effect on the wall
// behind for the misses. Figures: the cost of one shot; the frame with 200 shots a second against the
// same frame without shots; and the frame of the same crowd without hit boxes, which is what the boxes
// themselves cost to keep on the pose. The first case still times a bare ray plus Hitmark::ApplyDamage,
// so the difference shows what the shot path adds around the ray (effects, the branches).
#include <benchmark/benchmark.h>

#include <cstdio>
#include <random>
#include <utility>
#include <vector>

#include "game/core/Generic.h"
#include "game/player/Health.h"
#include "game/player/HumanoidBody.h"
#include "game/player/RagdollManager.h"
#include "game/weapons/HitBoxes.h"
#include "game/weapons/Hitmark.h"
#include "game/weapons/WeaponControl.h"
#include "game/weapons/WeaponInfo.h"
#include "platform/anim/Animator.h"
#include "platform/core/GameObject.h"
#include "platform/core/World.h"
#include "platform/data/SceneLoader.h"
#include "platform/physics/BoxCollider.h"
#include "platform/physics/CharacterController.h"
#include "platform/physics/Physics.h"
#include "tests/support/CommandoWorld.h"

namespace {

constexpr float kFrame = 1.0f / 60.0f;
constexpr int kCharacters = 50;
constexpr float kShotsPerSecond = 200;

struct Crowd {
    platform::World world;
    std::vector<HitBoxes*> targets;
    WeaponControl* shooter = nullptr;
    std::mt19937 rng{1234};
    float shotsOwed = 0;
    int shots = 0;
    int hits = 0;

    explicit Crowd(bool withHitBoxes) {
        platform::DataErrors errors;
        testsupport::SetUpCommandoWorld(world, errors);
        // The game state every scene of the game has: without it, each frame's look-ups of it search the
        // whole scene, and the more effects the shots leave the longer they take.
        world.Create("Generic").AddComponent<Generic>();
        platform::GameObject& floor = world.Create("floor");
        floor.layer = platform::Physics::NameToLayer("Ground");
        floor.transform().SetPosition(glm::vec3(0, -0.5f, 0));
        floor.AddComponent<platform::BoxCollider>().SetSize(glm::vec3(200, 1, 200));
        // A wall behind the crowd takes the misses, as a level would.
        platform::GameObject& wall = world.Create("wall");
        wall.transform().SetPosition(glm::vec3(0, 2, 30));
        wall.AddComponent<platform::BoxCollider>().SetSize(glm::vec3(60, 4, 1));

        world.BeginLoadBatch();
        for (int i = 0; i < kCharacters; ++i) {
            platform::GameObject& c = world.Create("character");
            c.layer = platform::Physics::NameToLayer("Enemy");
            c.transform().SetPosition(glm::vec3((i % 10) * 3.0f - 13.5f, 0, 6.0f + (i / 10) * 4.0f));
            auto& capsule = c.AddComponent<platform::CharacterController>();
            capsule.SetRadius(0.3f);
            capsule.SetHeight(1.76f);
            capsule.SetCenter(glm::vec3(0, 0.9f, 0));
            c.AddComponent<platform::Animator>("Player");
            c.AddComponent<HumanoidBody>();
            // Kept alive: the figure is the steady cost of shots, not of ragdolls.
            c.AddComponent<Health>().health = 1e9f;
            if (withHitBoxes) targets.push_back(&c.AddComponent<HitBoxes>());
            c.AddComponent<RagdollManager>();
        }
        // The commando a metre behind the shooting line (its muzzle's reach), facing the crowd.
        platform::GameObject* commando =
            platform::SceneLoader::InstantiateTemplate(world, "Player", nullptr, errors);
        if (commando) {
            commando->transform().SetPosition(glm::vec3(0, 0, -6));
            shooter = commando->GetComponent<WeaponControl>();
        }
        world.EndLoadBatch();
        for (const auto& e : errors) std::fprintf(stderr, "%s\n", e.ToString().c_str());
        if (shooter) {
            shooter->tracers = false;          // a streak is drawing, not the shot
            shooter->allWeaponsOnHand = true;  // the rifle whatever the catalogue says is owned
        }
        // Not all in one pose: every other one aims.
        int i = 0;
        for (platform::Animator* a : world.FindObjectsOfType<platform::Animator>())
            a->SetBool("Aim", ++i % 2 == 0);
        for (int f = 0; f < 30; ++f) world.Frame(kFrame);
        if (shooter) shooter->SwitchWeapon(static_cast<int>(Orvane::Enum::InventoryType::AK47));
        if (WeaponInfo* info = shooter ? shooter->CurrentInfo() : nullptr) damage = info->Damage;
    }

    float damage = 25;  // the rifle's, for the bare ray

    // A random body part of a random character, a little off, from the shooting line.
    std::pair<glm::vec3, glm::vec3> NextShot() {
        std::uniform_int_distribution<size_t> who(0, targets.size() - 1);
        std::uniform_int_distribution<int> bone(0, static_cast<int>(platform::HumanBone::WeaponSocket) - 1);
        std::uniform_real_distribution<float> spread(-0.15f, 0.15f);
        const HitBoxes* target = targets[who(rng)];
        const platform::GameObject* box = target->Box(static_cast<platform::HumanBone>(bone(rng)));
        const glm::vec3 aim = box->transform().position() + glm::vec3(spread(rng), spread(rng), 0);
        const glm::vec3 from(0, 1.5f, -5);
        return {from, glm::normalize(aim - from)};
    }

    // One shot of the commando's rifle, as the game resolves it.
    void Shoot() {
        const auto [from, direction] = NextShot();
        ++shots;
        if (shooter && shooter->ResolveShot(from, direction).hitBox) ++hits;
    }

    // The bare ray and the damage, without the rest of the shot path.
    void BareRay() {
        const auto [from, direction] = NextShot();
        platform::RaycastHit hit;
        ++shots;
        if (!platform::Physics::Raycast(from, direction, hit, platform::Physics::kInfinity,
                                        HitBoxes::ShotLayers()))
            return;
        if (auto* mark = hit.gameObject()->GetComponent<Hitmark>()) {
            mark->ApplyDamage(damage);
            ++hits;
        }
    }

    void FrameWithShots() {
        shotsOwed += kShotsPerSecond * kFrame;
        for (; shotsOwed >= 1; shotsOwed -= 1) Shoot();
        world.Frame(kFrame);
    }
};

void BM_BareRayIntoHitBoxes(benchmark::State& state) {
    Crowd c(true);
    for (auto _ : state) c.BareRay();
    state.counters["hit %"] = 100.0 * c.hits / std::max(1, c.shots);
}
BENCHMARK(BM_BareRayIntoHitBoxes)->Unit(benchmark::kMicrosecond);

// The effects a shot spawns live a second; in a loop of shots without frames they would pile up and
// never be destroyed, so each batch of 200 shots (one second's worth) is followed by a second of
// untimed frames that clears them.
void BM_OneShotOfTheShotPath(benchmark::State& state) {
    Crowd c(true);
    if (!c.shooter) {
        state.SkipWithError("the Player template has no WeaponControl");
        return;
    }
    int batch = 0;
    for (auto _ : state) {
        c.Shoot();
        if (++batch == static_cast<int>(kShotsPerSecond)) {
            state.PauseTiming();
            for (int f = 0; f < 4; ++f) c.world.Frame(0.3f);
            batch = 0;
            state.ResumeTiming();
        }
    }
    state.counters["hit %"] = 100.0 * c.hits / std::max(1, c.shots);
}
BENCHMARK(BM_OneShotOfTheShotPath)->Unit(benchmark::kMicrosecond);

void BM_FrameWithoutShots(benchmark::State& state) {
    Crowd c(true);
    for (auto _ : state) c.world.Frame(kFrame);
    state.counters["characters"] = kCharacters;
}
BENCHMARK(BM_FrameWithoutShots)->Unit(benchmark::kMicrosecond);

void BM_FrameWith200ShotsASecond(benchmark::State& state) {
    Crowd c(true);
    if (!c.shooter) {
        state.SkipWithError("the Player template has no WeaponControl");
        return;
    }
    for (auto _ : state) c.FrameWithShots();
    state.counters["shots/frame"] = static_cast<double>(c.shots) / static_cast<double>(state.iterations());
    state.counters["hit %"] = 100.0 * c.hits / std::max(1, c.shots);
}
BENCHMARK(BM_FrameWith200ShotsASecond)->Unit(benchmark::kMicrosecond);

void BM_FrameWithoutHitBoxes(benchmark::State& state) {
    Crowd c(false);
    for (auto _ : state) c.world.Frame(kFrame);
    state.counters["characters"] = kCharacters;
}
BENCHMARK(BM_FrameWithoutHitBoxes)->Unit(benchmark::kMicrosecond);

}  // namespace

BENCHMARK_MAIN();
