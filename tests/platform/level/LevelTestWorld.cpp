/*
 * Sets up a world with physics and navigation and fills it from part lists, kit templates or a
 * filtered scene. The kit's types are registered before anything can load, and errors gathered
 * while loading become test failures. Time passes only in Run, which steps whole frames. Of the
 * helpers, only LoadScene sends the scene-loaded notice; after Place or PlaceTemplate a test sends
 * it or builds the nav mesh itself.
 */
#include "LevelTestWorld.h"

#include <gtest/gtest.h>

#include "platform/core/Math.h"
#include "platform/data/SceneLoader.h"
#include "platform/level/LevelPiece.h"
#include "platform/nav/NavSystem.h"
#include "platform/physics/PhysicsSystem.h"
#include "tests/support/LevelKit.h"

using namespace platform;

LevelTestWorld::LevelTestWorld() {
    testsupport::RegisterLevelKitTypes();
    world.MakeCurrent();
    PhysicsSystem::AddTo(world);
    nav = &world.AddSystem<NavSystem>();
}

// The body runs before the members are destroyed, so the scene is unloaded while the world still
// exists.
LevelTestWorld::~LevelTestWorld() { world.UnloadScene(); }

LevelPiece& LevelTestWorld::Place(std::vector<PiecePart> parts, glm::vec3 at, float yawDegrees, int layer) {
    GameObject& o = world.Create("piece");
    // Layer and pose come before AddComponent because the piece wakes as it is added and makes its
    // colliders and nav geometry from them.
    o.layer = layer;
    o.transform().SetPosition(at);
    o.transform().SetRotation(math::Euler(0, yawDegrees, 0));
    return o.AddComponent<LevelPiece>(std::move(parts));
}

GameObject* LevelTestWorld::PlaceTemplate(const std::string& name, glm::vec3 at, float yawDegrees) {
    DataErrors errors;
    // The pose is set before the pieces wake, as a scene file would, by building under a placed parent.
    GameObject& holder = world.Create("at " + name);
    holder.transform().SetPosition(at);
    holder.transform().SetRotation(math::Euler(0, yawDegrees, 0));
    world.BeginLoadBatch();
    GameObject* o = SceneLoader::InstantiateTemplate(world, name, &holder.transform(), errors);
    world.EndLoadBatch();
    // Errors are reported after the batch is closed, so a template that fails to load does not
    // leave it open.
    for (const DataError& e : errors) ADD_FAILURE() << e.ToString();
    return o;
}

std::vector<GameObject*> LevelTestWorld::LoadScene(const std::string& scene,
                                                   const std::function<bool(nlohmann::json&)>& keep) {
    SceneDocument doc;
    DataErrors errors;
    EXPECT_TRUE(SceneLoader::ParseScene(scene, doc, errors));
    nlohmann::json kept = nlohmann::json::array();
    for (nlohmann::json& o : doc.root["objects"])
        if (keep(o)) kept.push_back(std::move(o));
    // Accepted entries were moved out of the old array, leaving nulls in their places, so the
    // whole array has to be replaced.
    doc.root["objects"] = std::move(kept);
    std::vector<GameObject*> roots = SceneLoader::Instantiate(world, doc, errors);
    for (const DataError& e : errors) ADD_FAILURE() << e.ToString();
    world.NotifySceneLoaded();
    return roots;
}

void LevelTestWorld::Floor() {
    Place({BoxPart({0, -0.25f, 0}, {40, 0.5f, 40}, PartNav::Walkable, PartCollider::Solid)});
}

void LevelTestWorld::Run(float seconds, float frame) {
    // A part of a frame counts as a whole one, and zero seconds runs none. The frame length must
    // be above zero or the loop would not end.
    for (float t = 0; t < seconds; t += frame) world.Frame(frame);
}

PiecePart BoxPart(glm::vec3 position, glm::vec3 size, PartNav nav, PartCollider collider) {
    PiecePart p;
    p.shape = PartShape::Box;
    p.position = position;
    p.size = size;
    p.nav = nav;
    p.collider = collider;
    return p;
}
