// What a gangster leaves behind: after its removal delay a killed gangster drops one pick-up crate of
// its items (none when its drop is held back or it carries nothing), and the commando walking into the
// crate takes the items into the catalogue once, while enemies and props touching it take nothing.
#include <gtest/gtest.h>

#include <utility>
#include <vector>

#include <glm/glm.hpp>

#include "game/ai/TDKAI_Brain.h"
#include "game/common/Enum.h"
#include "game/core/Generic.h"
#include "game/core/SoundController.h"
#include "game/inventory/Details.h"
#include "game/inventory/InventoryDetail.h"
#include "game/inventory/InventorySystem.h"
#include "game/player/PickUpItem.h"
#include "platform/core/GameObject.h"
#include "platform/core/World.h"
#include "platform/data/SceneLoader.h"
#include "platform/physics/BoxCollider.h"
#include "platform/physics/Collider.h"
#include "platform/physics/Physics.h"
#include "platform/physics/Rigidbody.h"
#include "tests/game/ai/GangsterStreet.h"
#include "tests/support/CommandoWorld.h"
#include "tests/support/GameplayStart.h"

namespace {

using Orvane::Enum::InventoryType;
using Orvane::Inventory::PickUpItem;

// A street with the game's types, physics, the kept game state and its catalogue (from
// data/catalogue.json on an in-memory profile).
struct Street : testsupport::GangsterStreet {
    Generic* generic = nullptr;

    Street() : GangsterStreet(100) { generic = &testsupport::OpenGameplayStart(world, {}); }
    std::vector<PickUpItem*> Crates() {
        std::vector<PickUpItem*> out;
        for (PickUpItem* p : world.FindObjectsOfType<PickUpItem>()) out.push_back(p);
        return out;
    }
    float Count(InventoryType type) { return generic->ivDetail->getCurrentDetail(type)->amount; }
};

TEST(EnemyLoot, AKilledGangsterDropsOneCrateOfItsItemsAfterItsRemovalDelay) {
    for (const char* name : {"enemies/GangsterRifle", "enemies/GangsterPistol", "enemies/GangsterShotgun"}) {
        SCOPED_TRACE(name);
        Street s;
        platform::GameObject* g = s.Spawn(name, glm::vec3(3, 0, -2));
        ASSERT_NE(g, nullptr);
        auto* brain = g->GetComponent<TDKAI_Brain>();
        ASSERT_FALSE(brain->items.empty()) << "the template gives it something to drop";
        const std::vector<InventoryType> items = brain->items;
        s.Seconds(0.5f);
        g->SendMessage("Death");
        s.Seconds(brain->removeDelay - 0.5f);
        EXPECT_TRUE(s.Crates().empty()) << "dropped before the body went";
        s.Seconds(1.0f);
        const std::vector<PickUpItem*> crates = s.Crates();
        ASSERT_EQ(crates.size(), 1u);
        EXPECT_EQ(crates[0]->pickUpItems, items);
        EXPECT_TRUE(crates[0]->gameObject().activeInHierarchy());
        EXPECT_NE(crates[0]->modelType, PickUpItem::ModelType::None) << "one of the three looks";
        const glm::vec3 at = crates[0]->transform().position();
        EXPECT_NEAR(at.x, 3, 0.5f);
        EXPECT_NEAR(at.z, -2, 0.5f);
        EXPECT_NEAR(at.y, 0, 0.05f) << "stands on the ground";
        s.Seconds(3);
        EXPECT_EQ(s.Crates().size(), 1u) << "one crate per death";
    }
}

TEST(EnemyLoot, NoCrateWhenTheDropIsHeldBackOrThereIsNothingToDrop) {
    struct Case {
        bool isAvailable;
        std::vector<InventoryType> items;
    };
    for (const Case& c : {Case{true, {InventoryType::Grenade}}, Case{false, {}}}) {
        SCOPED_TRACE(c.isAvailable);
        Street s;
        platform::GameObject* g = s.Spawn("enemies/GangsterRifle");
        ASSERT_NE(g, nullptr);
        auto* brain = g->GetComponent<TDKAI_Brain>();
        brain->IsAvailable = c.isAvailable;
        brain->items = c.items;
        s.Seconds(0.2f);
        g->SendMessage("Death");
        s.Seconds(brain->removeDelay + 1);
        EXPECT_TRUE(s.Crates().empty());
        EXPECT_EQ(s.world.FindObjectOfType<TDKAI_Brain>(), nullptr) << "the enemy is still removed";
    }
}

TEST(EnemyLoot, TheCommandoWalkingIntoTheCrateTakesItsItemsOnceWithThePickUpSound) {
    Street s;
    platform::GameObject* soundObject = s.Spawn("ui/SoundController");
    ASSERT_NE(soundObject, nullptr);
    auto* sound = soundObject->GetComponent<Orvane::SoundController>();
    platform::GameObject* commando = s.Spawn("Player", glm::vec3(0, 0, 10));
    platform::GameObject* crateObject = s.Spawn("pickups/PickUpItem", glm::vec3(0, 0, 0));
    ASSERT_NE(commando, nullptr);
    ASSERT_NE(crateObject, nullptr);
    auto* crate = crateObject->GetComponent<PickUpItem>();
    crate->SetPickUpItem({InventoryType::Grenade, InventoryType::Health, InventoryType::Grenade},
                         PickUpItem::ModelType::Bag);
    const float grenadePick = s.generic->ivDetail->getCurrentDetail(InventoryType::Grenade)->pickAmount;
    const float healthPick = s.generic->ivDetail->getCurrentDetail(InventoryType::Health)->pickAmount;
    ASSERT_GT(grenadePick, 0);
    const float grenades = s.Count(InventoryType::Grenade), packs = s.Count(InventoryType::Health);
    s.Seconds(0.5f);
    EXPECT_FLOAT_EQ(s.Count(InventoryType::Grenade), grenades) << "taken from 10 m away";
    const int soundsBefore = sound->soundRequests();

    // In, out and in again: the capsule and its hit boxes all touch it, and it gives once.
    for (float z : {0.0f, 6.0f, 0.0f}) {
        commando->transform().SetPosition(glm::vec3(0, 0, z));
        s.Seconds(0.5f);
    }
    EXPECT_FLOAT_EQ(s.Count(InventoryType::Grenade), grenades + 2 * grenadePick);
    EXPECT_FLOAT_EQ(s.Count(InventoryType::Health), packs + healthPick);
    EXPECT_TRUE(s.generic->ivDetail->getCurrentDetail(InventoryType::Grenade)->picked);
    EXPECT_EQ(sound->soundRequests(), soundsBefore + 1);
    EXPECT_TRUE(s.Crates().empty()) << "the crate goes once taken";
}

// With the gameplay inventory listening, the crate's items go through its pick event (which credits
// the catalogue, flies the icon and refreshes the entries), each once, and not a second time straight.
TEST(EnemyLoot, WithTheInventoryListeningTheItemsGoThroughItsPickEvent) {
    Street s;
    platform::GameObject* commando = s.Spawn("Player", glm::vec3(0, 0, 10));
    platform::GameObject* crateObject = s.Spawn("pickups/PickUpItem", glm::vec3(0, 0, 0));
    ASSERT_TRUE(commando && crateObject);
    crateObject->GetComponent<PickUpItem>()->SetPickUpItem({InventoryType::Grenade, InventoryType::Health},
                                                           PickUpItem::ModelType::Bag);
    std::vector<std::pair<InventoryType, float>> picks;
    platform::GameObject& listener = s.world.Create("inventory");
    Orvane::Inventory::InventorySystem::ItemPick().Add(
        &listener, "record",
        [&picks](InventoryType type, float amount) { picks.emplace_back(type, amount); });
    const float grenades = s.Count(InventoryType::Grenade);
    s.Seconds(0.5f);
    commando->transform().SetPosition(glm::vec3(0, 0, 0));
    s.Seconds(0.5f);
    const float grenadePick = s.generic->ivDetail->getCurrentDetail(InventoryType::Grenade)->pickAmount;
    const float healthPick = s.generic->ivDetail->getCurrentDetail(InventoryType::Health)->pickAmount;
    const std::vector<std::pair<InventoryType, float>> expected{{InventoryType::Grenade, grenadePick},
                                                                {InventoryType::Health, healthPick}};
    EXPECT_EQ(picks, expected);
    EXPECT_FLOAT_EQ(s.Count(InventoryType::Grenade), grenades) << "credited besides the event";
}

// The commando's contact volume reaching the crate twice in the same physics step, before it is gone.
TEST(EnemyLoot, TwoContactsOfTheCommandoInOneStepGiveOnce) {
    Street s;
    platform::GameObject* commando = s.Spawn("Player", glm::vec3(0, 0, 10));
    platform::GameObject* crateObject = s.Spawn("pickups/PickUpItem", glm::vec3(0, 0, 0));
    ASSERT_TRUE(commando && crateObject);
    auto* crate = crateObject->GetComponent<PickUpItem>();
    crate->SetPickUpItem({InventoryType::Health}, PickUpItem::ModelType::Box);
    s.Seconds(0.1f);
    const float packs = s.Count(InventoryType::Health);
    crate->OnPlayerContact(true);
    crate->OnPlayerContact(true);
    s.Seconds(0.1f);
    EXPECT_FLOAT_EQ(s.Count(InventoryType::Health),
                    packs + s.generic->ivDetail->getCurrentDetail(InventoryType::Health)->pickAmount);
    s.Seconds(1.0f);  // the crate goes a second after it is emptied
    EXPECT_TRUE(s.Crates().empty());
}

TEST(EnemyLoot, EnemiesAndPropsTouchingTheCrateTakeNothing) {
    Street s;
    platform::GameObject* crateObject = s.Spawn("pickups/PickUpItem", glm::vec3(0, 0, 0));
    ASSERT_NE(crateObject, nullptr);
    crateObject->GetComponent<PickUpItem>()->SetPickUpItem({InventoryType::Grenade},
                                                           PickUpItem::ModelType::None);
    const float grenades = s.Count(InventoryType::Grenade);
    // A gangster (capsule, hit boxes, its sight sphere on the Player layer) standing on it.
    platform::GameObject* gangster = s.Spawn("enemies/GangsterRifle", glm::vec3(0.2f, 0, 0));
    ASSERT_NE(gangster, nullptr);
    // A prop tagged as the player but without the commando's controls, pushed through it.
    platform::GameObject& prop = s.world.Create("prop");
    prop.tag = "Player";
    prop.layer = platform::Physics::NameToLayer("Player");
    prop.transform().SetPosition(glm::vec3(0, 0.5f, 4));
    prop.AddComponent<platform::BoxCollider>().SetSize(glm::vec3(0.5f));
    prop.AddComponent<platform::Rigidbody>().SetKinematic(true);
    s.Seconds(0.3f);
    prop.transform().SetPosition(glm::vec3(0, 0.5f, 0));
    s.Seconds(1);
    EXPECT_FLOAT_EQ(s.Count(InventoryType::Grenade), grenades);
    ASSERT_EQ(s.Crates().size(), 1u);
    EXPECT_EQ(s.Crates()[0]->pickUpItems, std::vector<InventoryType>{InventoryType::Grenade});
}

}  // namespace
