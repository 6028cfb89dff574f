// A bomb-plant wave in a gameplay scene in miniature: the commando walks onto the bomb site, the
// planting close-up opens, he holds the plant control until the bomb is thrown, the wave's countdown
// stops and the next wave starts.
#include <gtest/gtest.h>

#include "MissionScene.h"
#include "game/core/GameSession.h"
#include "game/core/ScreenFader.h"
#include "game/inventory/Details.h"
#include "game/missions/BombPlantingController.h"
#include "game/missions/BombPlantingPoint.h"
#include "game/missions/PlantedBombBehaviour.h"
#include "game/player/CollisionDetector.h"
#include "platform/data/DataPaths.h"
#include "platform/data/SceneLoader.h"
#include "platform/input/Input.h"
#include "platform/input/InputBindings.h"
#include "platform/input/InputSystem.h"
#include "platform/physics/CapsuleCollider.h"
#include "platform/physics/Physics.h"
#include "platform/physics/PhysicsSystem.h"

using namespace missions_test;
using Orvane::Bomb::BombPlantingController;
using Orvane::Bomb::BombPlantingPoint;
using TS = GamePlayUI::TimerState;

namespace {

// The mission scene with what a bomb wave needs on top: physics for the contact, the player's
// bindings, the fader, the planting set and the site at the bomb wave's point, and one bomb.
struct BombWaveScene : MissionScene {
    BombPlantingController* ctl = nullptr;
    BombPlantingPoint* site = nullptr;
    platform::GameObject* commando = nullptr;

    explicit BombWaveScene(const MissionOptions& o, int bombWave) : MissionScene(o) {
        platform::DataErrors errors;
        platform::InputBindings bindings;
        EXPECT_TRUE(platform::InputBindings::Load((platform::DataPaths::Root() / "input.json").string(),
                                                  bindings, errors));
        world.AddSystem<platform::InputSystem>(std::move(bindings));
        platform::PhysicsSystem::AddTo(world);
        generic->ivDetail->getCurrentDetail(Orvane::Enum::InventoryType::Bomb)->amount = 1;

        commando = gc->mainPlayer.get();
        world.BeginLoadBatch();
        // The commando's contact volume, as data/templates/Player.json gives him.
        platform::GameObject& volume = world.Create("contactVolume", &commando->transform());
        volume.layer = platform::Physics::NameToLayer("Player");
        auto& capsule = volume.AddComponent<platform::CapsuleCollider>();
        capsule.SetRadius(0.45f);
        capsule.SetHeight(1.8f);
        capsule.SetCenter({0, 0.9f, 0});
        capsule.SetTrigger(true);
        volume.AddComponent<Orvane::Inventory::CollisionDetector>();
        world.Create("fader").AddComponent<Orvane::ScreenFader>();
        platform::GameObject* set =
            platform::SceneLoader::InstantiateTemplate(world, "missions/BombPlanting", nullptr, errors);
        platform::GameObject* point =
            platform::SceneLoader::InstantiateTemplate(world, "missions/BombSite", nullptr, errors);
        EXPECT_TRUE(set && point);
        ctl = set->GetComponent<BombPlantingController>();
        ctl->player = commando;
        ctl->playerCamera = gc->mainCamera;
        point->transform().SetPosition(PointOf(bombWave));
        site = point->GetComponent<BombPlantingPoint>();
        world.EndLoadBatch();
        point->SetActive(true);
        world.Frame(0.02f);
    }
};

TEST(BombWave, HoldingThePlantControlAtTheSiteStopsTheCountdownAndStartsTheNextWave) {
    BombWaveScene s({.waves = {{WaveType::BombPlant, 0}, {WaveType::Simple, 2}}}, 0);
    EXPECT_EQ(s.handler->currentWaveIndex(), 1) << "the bomb wave runs";
    EXPECT_TRUE(s.hud->timerVisible());
    EXPECT_TRUE(s.Enemies().empty());

    // He walks onto the site: his contact volume meets its trigger.
    s.commando->transform().SetPosition(PointOf(0) + glm::vec3(0, 0, -6));
    s.Run(0.2);
    for (int i = 0; i < 30; ++i) {
        s.commando->transform().SetPosition(PointOf(0) +
                                            glm::vec3(0, 0, -6.0f + 0.2f * static_cast<float>(i)));
        s.world.Frame(0.02f);
    }
    s.Run(1.4);  // the fade covers the screen and the close-up opens
    ASSERT_FALSE(s.commando->activeSelf()) << "the planting view did not open";
    EXPECT_EQ(s.hud->currentType(), GamePlayUI::Type::BombPlant);

    platform::Input::PressButton("Use");
    s.Run(5.2);
    platform::Input::ReleaseButton("Use");
    s.Run(0.8);  // the throw
    Orvane::Bomb::PlantedBombBehaviour* bomb = s.ctl->plantedBomb();
    ASSERT_NE(bomb, nullptr);
    EXPECT_TRUE(bomb->planted());
    EXPECT_EQ(s.hud->currentState(), TS::Stop) << "planting stops the wave's countdown";
    EXPECT_EQ(s.handler->currentWaveIndex(), 2) << "and the next wave started";
    s.Run(0.1);
    EXPECT_EQ(s.Enemies().size(), 2u);
    s.Run(2.5);
    EXPECT_TRUE(s.commando->activeSelf());
    EXPECT_EQ(s.hud->currentType(), GamePlayUI::Type::Player);
    EXPECT_FALSE(s.site->gameObject().activeSelf());

    s.Run(70);  // past the wave's 60 s: the stopped countdown fails nothing
    EXPECT_FALSE(s.gc->IsGameEnd);
}

TEST(BombWave, AnAlertedGangsterCloseByDoesNotStopThePlanting) {
    BombWaveScene s({.waves = {{WaveType::BombPlant, 0}, {WaveType::Simple, 1}}}, 0);
    platform::DataErrors errors;
    s.world.BeginLoadBatch();
    platform::GameObject* gangster =
        platform::SceneLoader::InstantiateTemplate(s.world, "Enemy", nullptr, errors);
    ASSERT_NE(gangster, nullptr);
    gangster->transform().SetPosition(PointOf(0) + glm::vec3(4, 0, 4));
    s.world.EndLoadBatch();
    s.Run(0.1);
    Orvane::GameSession::Current().alertEnemy = true;
    gangster->GetComponent<TDKAI_Brain>()->Alert();

    s.commando->transform().SetPosition(PointOf(0));
    s.Run(1.5);
    ASSERT_FALSE(s.commando->activeSelf());
    s.ctl->StartBombPlanting(true);
    s.Run(6);  // held through the plant and the throw, while the gangster looks for him
    ASSERT_NE(s.ctl->plantedBomb(), nullptr);
    s.Run(3);
    EXPECT_TRUE(s.commando->activeSelf());
    EXPECT_EQ(s.handler->currentWaveIndex(), 2);
    EXPECT_FALSE(s.gc->IsGameEnd);
}

}  // namespace
