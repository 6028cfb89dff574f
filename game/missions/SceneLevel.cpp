/*
 * Builds a scene in a private world, strips it down to what shapes the navigation mesh, then lets
 * it wake. The constructor does all the work in a fixed order: systems first, then objects, then
 * the stripping, then the scene-loaded notice. ready() reports the outcome.
 */
#include "game/missions/SceneLevel.h"

#include <vector>

#include "platform/core/GameObject.h"
#include "platform/core/Transform.h"
#include "platform/data/SceneLoader.h"
#include "platform/level/LevelPiece.h"
#include "platform/nav/NavMeshObstacle.h"
#include "platform/nav/NavSystem.h"
#include "platform/physics/PhysicsSystem.h"

namespace Orvane::Missions {

namespace {
// Depth first, parent before children, so f sees an object before anything below it.
template <class F>
void Walk(platform::GameObject& o, const F& f) {
    f(o);
    for (platform::Transform* c : o.transform().children()) Walk(c->gameObject(), f);
}
}  // namespace

SceneLevel::SceneLevel(const platform::SceneDocument& doc, platform::DataErrors& errors,
                       const std::function<void(platform::GameObject&)>& visit) {
    world_.MakeCurrent();
    platform::PhysicsSystem::AddTo(world_);  // the pieces' colliders have somewhere to go, as in the game
    nav_ = &world_.AddSystem<platform::NavSystem>();
    // The caller's list may already hold errors, so success is judged by whether it grew and not
    // by whether it is empty.
    const size_t before = errors.size();
    // The outer batch holds every component unwoken until the ones that are not level are dropped.
    world_.BeginLoadBatch();
    std::vector<platform::GameObject*> roots = platform::SceneLoader::Instantiate(world_, doc, errors);
    for (platform::GameObject* root : roots)
        Walk(*root, [&](platform::GameObject& o) {
            // Must come before the loop below, which drops components the visitor may want to
            // read.
            if (visit) visit(o);
            for (const auto& c : o.components())
                if (!dynamic_cast<platform::LevelPiece*>(c.get()) &&
                    !dynamic_cast<platform::NavMeshObstacle*>(c.get()))
                    world_.Destroy(*c);
        });
    world_.EndLoadBatch();
    // Leaves built_ false, so ready() answers false without asking the navigation system.
    if (errors.size() != before) return;
    world_.NotifySceneLoaded();
    built_ = true;
}

bool SceneLevel::ready() const { return built_ && nav_->ready(); }

}  // namespace Orvane::Missions
