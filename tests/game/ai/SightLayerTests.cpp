// The gangster's sight sphere lives on its own layer, which meets only the player's: it still notices
// the commando walking in and out exactly as before, while the city, other gangsters and their spheres
// around it form no pairs at all (on the player's layer each of those was a pair every step).
#include <gtest/gtest.h>

#include <glm/glm.hpp>

#include "game/ai/AISight.h"
#include "platform/core/GameObject.h"
#include "platform/core/World.h"
#include "platform/data/SceneLoader.h"
#include "platform/physics/BoxCollider.h"
#include "platform/physics/Physics.h"
#include "platform/physics/PhysicsSystem.h"
#include "platform/physics/SphereCollider.h"
#include "tests/support/CommandoWorld.h"

namespace {

constexpr float kFrame = 1.0f / 60.0f;

struct Street {
    platform::World world;
    Street() {
        platform::DataErrors errors;
        testsupport::SetUpCommandoWorld(world, errors);
        Box("floor", "Ground", glm::vec3(0, -0.5f, 0), glm::vec3(100, 1, 100));
    }
    void Box(const char* name, const char* layer, glm::vec3 at, glm::vec3 size) {
        platform::GameObject& o = world.Create(name);
        o.layer = platform::Physics::NameToLayer(layer);
        o.transform().SetPosition(at);
        o.AddComponent<platform::BoxCollider>().SetSize(size);
    }
    platform::GameObject* Spawn(const char* templateName, glm::vec3 at) {
        platform::DataErrors errors;
        world.BeginLoadBatch();
        platform::GameObject* o =
            platform::SceneLoader::InstantiateTemplate(world, templateName, nullptr, errors);
        if (o) o->transform().SetPosition(at);
        world.EndLoadBatch();
        for (auto& e : errors) ADD_FAILURE() << templateName << ": " << e.ToString();
        return o;
    }
};

}  // namespace

TEST(SightLayer, TheSphereReportsTheCommandoAndNothingElse) {
    Street s;
    // A building (Default), a low wall (Cover), a ladder (Parkour) and a second gangster well inside
    // the 25 m sphere; the commando starts outside it.
    s.Box("building", "Default", glm::vec3(6, 4, 0), glm::vec3(4, 8, 4));
    s.Box("wall", "Cover", glm::vec3(-3, 0.5f, 2), glm::vec3(3, 1, 0.3f));
    s.Box("ladder", "Parkour", glm::vec3(0, 2, -4), glm::vec3(0.6f, 4, 0.2f));
    platform::GameObject* gangster = s.Spawn("Enemy", glm::vec3(0));
    platform::GameObject* other = s.Spawn("Enemy", glm::vec3(3, 0, 3));
    platform::GameObject* commando = s.Spawn("Player", glm::vec3(0, 0, 40));
    ASSERT_TRUE(gangster && other && commando);
    auto* sight = gangster->GetComponentInChildren<AISight>();
    ASSERT_NE(sight, nullptr);
    auto* sphere = sight->gameObject().GetComponent<platform::SphereCollider>();
    ASSERT_NE(sphere, nullptr);
    EXPECT_EQ(sight->gameObject().layer, platform::Physics::NameToLayer("Sight"));
    auto* physics = s.world.GetSystem<platform::PhysicsSystem>();
    ASSERT_NE(physics, nullptr);

    // Every report the sphere takes part in, by the other side's object.
    int others = 0, commandoReports = 0;
    auto frames = [&](int n) {
        for (int i = 0; i < n; ++i) {
            s.world.Frame(kFrame);
            for (const platform::TriggerEvent& e : physics->physics().triggerEvents()) {
                const platform::ColliderId id = sphere->id();
                if (e.a != id && e.b != id) continue;
                platform::Collider* c = physics->ColliderOf(e.a == id ? e.b : e.a);
                // The commando's own parts (its contact volume) are the commando too.
                bool ofCommando = false;
                for (platform::Transform* at = c ? &c->transform() : nullptr; at; at = at->parent())
                    ofCommando = ofCommando || &at->gameObject() == commando;
                if (ofCommando)
                    ++commandoReports;
                else
                    ++others;
            }
        }
    };
    frames(10);
    EXPECT_EQ(commandoReports, 0);
    EXPECT_FALSE(sight->playerInSight);

    commando->transform().SetPosition(glm::vec3(0, 0, 10));  // walks in
    frames(10);
    EXPECT_GT(commandoReports, 0);
    EXPECT_TRUE(sight->playerInSight);
    EXPECT_TRUE(sight->Alerted);

    commando->transform().SetPosition(glm::vec3(0, 0, 40));  // and out again
    frames(10);
    EXPECT_FALSE(sight->playerInSight);
    EXPECT_FALSE(sight->Alerted);
    EXPECT_EQ(others, 0) << "the city and the other gangster form no pair with the sphere";
}
