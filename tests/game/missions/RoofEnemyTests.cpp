// A gangster on a shop's roof, alerted while the commando stands in the street, comes down by the
// shop's stairs and closes in: the navigation mesh joins the roof to the street through the flight,
// never over the parapet or off the edge.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <string>

#include <glm/glm.hpp>

#include "game/GameTypes.h"
#include "game/ai/TDKAI_Brain.h"
#include "game/core/GameSession.h"
#include "game/missions/SceneLevel.h"
#include "platform/core/GameObject.h"
#include "platform/core/Math.h"
#include "platform/core/TypeRegistry.h"
#include "platform/core/World.h"
#include "platform/data/SceneLoader.h"
#include "platform/level/LevelPiece.h"
#include "platform/nav/NavMeshAgent.h"
#include "platform/nav/NavSystem.h"
#include "platform/physics/PhysicsSystem.h"

namespace {

constexpr float kFrame = 1.0f / 30.0f;
// The kit shop's flight behind it, in the shop's frame: x 2.5..4.5, z -9 (street) .. -4 (roof), 3 m up.
constexpr float kStairMinX = 2.5f, kStairMaxX = 4.5f, kStairMinZ = -9.0f, kStairMaxZ = -4.0f;
constexpr float kRoofTop = 3.0f;

struct ShopStreet {
    ShopStreet() {
        RegisterGameTypes(platform::TypeRegistry::Get());
        world.MakeCurrent();
        platform::PhysicsSystem::AddTo(world);
        nav = &world.AddSystem<platform::NavSystem>();
        Place("kit/FloorConcrete", {0, 0, 0}, {10, 1, 10});
        shop = Place("kit/Shop", {0, 0, 0});
        world.NotifySceneLoaded();
    }
    ~ShopStreet() { Orvane::GameSession::Current().mainPlayer.reset(); }

    platform::GameObject* Place(const std::string& name, glm::vec3 at, glm::vec3 scale = glm::vec3(1)) {
        platform::DataErrors errors;
        platform::GameObject& holder = world.Create("at " + name);
        holder.transform().SetPosition(at);
        holder.transform().SetLocalScale(scale);
        world.BeginLoadBatch();
        platform::GameObject* o =
            platform::SceneLoader::InstantiateTemplate(world, name, &holder.transform(), errors);
        world.EndLoadBatch();
        for (const auto& e : errors) ADD_FAILURE() << e.ToString();
        return o;
    }
    static bool OverTheStairs(glm::vec3 p) {
        return p.x > kStairMinX - 0.1f && p.x < kStairMaxX + 0.1f && p.z > kStairMinZ - 0.1f &&
               p.z < kStairMaxZ + 0.1f;
    }

    platform::World world;
    platform::NavSystem* nav = nullptr;
    platform::GameObject* shop = nullptr;
};

// Whether the path, walked at 0.25 m steps, is halfway down the flight of `shop` somewhere. The height
// walked is the mesh's under the path: a long straight leg from the flight's top to a corner far off
// in the street crosses the flight well above the treads.
bool GoesDownTheStairs(const platform::NavPath& path, const platform::Transform& shop,
                       const platform::NavSystem& nav) {
    for (size_t i = 0; i + 1 < path.corners.size(); ++i) {
        const glm::vec3 a = path.corners[i], b = path.corners[i + 1];
        const int steps = std::max(1, static_cast<int>(glm::distance(a, b) / 0.25f));
        for (int k = 0; k <= steps; ++k) {
            const glm::vec3 at = glm::mix(a, b, static_cast<float>(k) / static_cast<float>(steps));
            if (!ShopStreet::OverTheStairs(shop.InverseTransformPoint(at))) continue;
            const auto under = nav.SamplePosition(at, 1.5f);
            if (!under) continue;
            const glm::vec3 p = shop.InverseTransformPoint(under->position);
            if (ShopStreet::OverTheStairs(p) && p.y > 1.0f && p.y < 2.0f) return true;
        }
    }
    return false;
}

}  // namespace

TEST(RoofEnemy, TheNavPathFromTheRoofToTheStreetGoesDownTheStairs) {
    ShopStreet s;
    ASSERT_TRUE(s.nav->ready());
    const auto roof = s.nav->SamplePosition({-2, kRoofTop, 0}, 0.5f);
    ASSERT_TRUE(roof) << "the roof is not on the navigation mesh";
    EXPECT_NEAR(roof->position.y, kRoofTop, 0.2f);
    const glm::vec3 street{0, 0, 16};
    const platform::NavPath path = s.nav->CalculatePath(roof->position, street);
    ASSERT_EQ(path.status, platform::NavPathStatus::Complete);
    // Walked at 0.25 m steps, the way never drops faster than the flight does (3 m over 5) nor leaves
    // the mesh beneath it, and it is halfway down while over the flight.
    const bool midFlight = s.shop && GoesDownTheStairs(path, s.shop->transform(), *s.nav);
    for (size_t i = 0; i + 1 < path.corners.size(); ++i) {
        const glm::vec3 a = path.corners[i], b = path.corners[i + 1];
        const float run = glm::length(glm::vec2(b.x - a.x, b.z - a.z));
        SCOPED_TRACE("leg " + std::to_string(i));
        EXPECT_LE(std::abs(b.y - a.y), 0.75f * run + 0.45f) << "a drop off an edge";
        const int steps = std::max(1, static_cast<int>(glm::distance(a, b) / 0.25f));
        for (int k = 0; k <= steps; ++k) {
            const glm::vec3 p = glm::mix(a, b, static_cast<float>(k) / static_cast<float>(steps));
            const auto under = s.nav->SamplePosition(p, 0.6f);
            EXPECT_TRUE(under.has_value())
                << "through the air at (" << p.x << ", " << p.y << ", " << p.z << ")";
        }
    }
    EXPECT_TRUE(midFlight) << "the path does not take the stairs";
}

// In the city as the game loads it: from the middle of every shop's roof a gangster can walk to the
// depot yard's start, and its way leads down that shop's own stairs.
TEST(RoofEnemy, EveryShopRoofInTheCityLeadsDownItsStairsToTheStreet) {
    RegisterGameTypes(platform::TypeRegistry::Get());
    platform::SceneDocument doc;
    platform::DataErrors errors;
    ASSERT_TRUE(platform::SceneLoader::ParseScene("Gameplay", doc, errors));
    Orvane::Missions::SceneLevel level(doc, errors);
    ASSERT_TRUE(level.ready());
    platform::GameObject* start = level.world().FindById("mission01_start");
    ASSERT_NE(start, nullptr);
    int shops = 0;
    for (platform::LevelPiece* piece : level.world().FindObjectsOfType<platform::LevelPiece>()) {
        const std::string& kind = piece->gameObject().name;
        if (kind != "Shop" && kind != "Concrete Shop") continue;
        ++shops;
        const platform::Transform& shop = piece->transform();
        SCOPED_TRACE(piece->gameObject().id);
        const auto roof = level.nav().SamplePosition(shop.TransformPoint({-2, kRoofTop, 0}), 0.5f);
        ASSERT_TRUE(roof) << "the roof is not on the navigation mesh";
        const platform::NavPath path =
            level.nav().CalculatePath(roof->position, start->transform().position());
        EXPECT_EQ(path.status, platform::NavPathStatus::Complete);
        EXPECT_TRUE(GoesDownTheStairs(path, shop, level.nav()));
    }
    EXPECT_GE(shops, 20);
}

TEST(RoofEnemy, AnAlertedEnemyOnTheRoofComesDownTheStairsToThePlayer) {
    ShopStreet s;
    ASSERT_TRUE(s.nav->ready());
    platform::GameObject& player = s.world.Create("player");
    player.transform().SetPosition({0, 0, 20});
    Orvane::GameSession::Current().mainPlayer = &player;
    Orvane::GameSession::Current().alertEnemy = false;  // it has not been shot at: it closes in unfiring

    platform::GameObject& enemy = s.world.Create("enemy");
    enemy.transform().SetPosition({-2, kRoofTop, 0});
    enemy.AddComponent<platform::NavMeshAgent>();
    TDKAI_Brain& brain = enemy.AddComponent<TDKAI_Brain>();
    s.world.Frame(kFrame);
    brain.Alert();

    bool tookTheStairs = false;
    float highest = 0, worstDrop = 0;
    glm::vec3 last = enemy.transform().position();
    const float limit = 40;  // seconds: about 35 m of path at a walk
    float t = 0;
    for (; t < limit; t += kFrame) {
        s.world.Frame(kFrame);
        const glm::vec3 at = enemy.transform().position();
        highest = std::max(highest, at.y);
        worstDrop = std::max(worstDrop, last.y - at.y);
        if (ShopStreet::OverTheStairs(at) && at.y > 0.5f && at.y < 2.5f) tookTheStairs = true;
        last = at;
        if (at.y < 0.3f && glm::distance(at, player.transform().position()) <= brain.DistanceToTarget + 0.5f)
            break;
    }
    const glm::vec3 at = enemy.transform().position();
    EXPECT_LT(t, limit) << "still at (" << at.x << ", " << at.y << ", " << at.z << ") after " << limit
                        << " s";
    EXPECT_LT(at.y, 0.3f) << "not down in the street";
    EXPECT_LE(glm::distance(at, player.transform().position()), brain.DistanceToTarget + 0.5f);
    EXPECT_TRUE(tookTheStairs) << "it never was on the flight";
    EXPECT_LT(worstDrop, 0.5f) << "it fell rather than walked";
    EXPECT_GT(highest, kRoofTop - 0.3f);
}
