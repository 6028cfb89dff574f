// The Yard test level: it loads from kit templates only, its navigation mesh takes an agent from the
// gate up the ramp onto the platform, and its cover walls mark the ground beside them as Cover.
#include <gtest/gtest.h>

#include <algorithm>

#include "LevelTestWorld.h"
#include "platform/core/Transform.h"
#include "platform/data/SceneLoader.h"
#include "platform/level/LevelPiece.h"
#include "platform/nav/NavMeshAgent.h"
#include "platform/nav/NavSystem.h"
#include "tests/support/LevelKit.h"

using namespace platform;

namespace {

struct Yard : LevelTestWorld {
    Yard() { roots = LoadScene("Yard", testsupport::IsLevelEntry); }
    GameObject* Piece(const char* id) { return world.FindById(id); }
    std::vector<GameObject*> roots;
};

bool Inside(glm::vec3 p, glm::vec3 min, glm::vec3 max) {
    return p.x >= min.x && p.x <= max.x && p.y >= min.y && p.y <= max.y && p.z >= min.z && p.z <= max.z;
}

}  // namespace

TEST(Yard, ItsGeometryIsBuiltFromKitTemplatesOnly) {
    SceneDocument doc;
    DataErrors errors;
    ASSERT_TRUE(SceneLoader::ParseScene("Yard", doc, errors));
    size_t pieces = 0;
    for (const auto& o : doc.root["objects"]) {
        if (!o.contains("template")) {
            // Nothing but the sun and the camera is written into the level by hand.
            ASSERT_TRUE(o.contains("components")) << o;
            for (const auto& c : o["components"])
                EXPECT_TRUE(c["type"] == "Light" || c["type"] == "Camera") << c;
            continue;
        }
        if (testsupport::IsLevelEntry(o)) ++pieces;
    }
    EXPECT_GT(pieces, 100u);
    // Every piece of level geometry the scene builds belongs to one of those kit entries.
    Yard yard;
    size_t built = 0;
    for (LevelPiece* piece : yard.world.FindObjectsOfType<LevelPiece>()) {
        Transform* root = &piece->transform();
        while (root->parent()) root = root->parent();
        EXPECT_NE(std::find(yard.roots.begin(), yard.roots.end(), &root->gameObject()), yard.roots.end());
        ++built;
    }
    EXPECT_GE(built, pieces);
}

TEST(Yard, AgentWalksFromTheGateUpTheRampOntoThePlatform) {
    Yard yard;
    ASSERT_TRUE(yard.nav->ready());
    GameObject* ramp = yard.Piece("ramp");
    GameObject* platform = yard.Piece("platform");
    GameObject* gate = yard.Piece("gate");
    ASSERT_TRUE(ramp && platform && gate);
    const glm::vec3 start = gate->transform().TransformPoint({0, 0, 3});  // just inside the open gate
    const glm::vec3 top = platform->transform().TransformPoint({0, 3, 0});

    const NavPath path = yard.nav->CalculatePath(start, top);
    EXPECT_EQ(path.status, NavPathStatus::Complete);

    GameObject& walker = yard.world.Create("walker");
    walker.transform().SetPosition(start);
    NavMeshAgent& agent = walker.AddComponent<NavMeshAgent>();
    yard.world.Frame(1.0f / 30);
    ASSERT_TRUE(agent.SetDestination(top));
    // The ramp's footprint, half way up: the agent must pass through it to reach the top.
    const glm::vec3 rampMin = ramp->transform().TransformPoint({-1.5f, 0.8f, -4});
    const glm::vec3 rampMax = ramp->transform().TransformPoint({1.5f, 2.2f, 4});
    bool onRamp = false;
    for (int frame = 0; frame < 30 * 60 && glm::distance(walker.transform().position(), top) > 0.5f;
         ++frame) {
        yard.world.Frame(1.0f / 30);
        onRamp |=
            Inside(walker.transform().position(), glm::min(rampMin, rampMax), glm::max(rampMin, rampMax));
    }
    EXPECT_LT(glm::distance(walker.transform().position(), top), 0.5f);
    EXPECT_TRUE(onRamp) << "the way up from the gate is the ramp";
}

TEST(Yard, StairsAndRampBothReachThePlatformTop) {
    Yard yard;
    ASSERT_TRUE(yard.nav->ready());
    const glm::vec3 top = yard.Piece("platform")->transform().TransformPoint({0, 3, 0});
    struct Case {
        const char* piece;
        glm::vec3 foot;  // in the piece's frame: a metre before its lowest edge
    };
    for (const Case& c : {Case{"ramp", {0, 0, -5}}, Case{"stairs", {0, 0, -3.5f}}}) {
        SCOPED_TRACE(c.piece);
        const glm::vec3 from = yard.Piece(c.piece)->transform().TransformPoint(c.foot);
        const NavPath path = yard.nav->CalculatePath(from, top);
        ASSERT_EQ(path.status, NavPathStatus::Complete);
        // Straight up its own flight: no longer than going round by the other one would be.
        EXPECT_LT(path.Length(), glm::distance(from, top) * 1.3f);
    }
}

TEST(Yard, CoverWallsMarkTheGroundOnBothSidesAsCover) {
    Yard yard;
    ASSERT_TRUE(yard.nav->ready());
    int walls = 0;
    for (GameObject* o : yard.roots) {
        if (o->name != "Low Cover Wall" && o->name != "High Cover Wall") continue;
        ++walls;
        for (float side : {-0.8f, 0.8f}) {
            SCOPED_TRACE(testing::Message() << o->id << " side " << side);
            auto hit = yard.nav->SamplePosition(o->transform().TransformPoint({0, 0, side}), 0.3f);
            ASSERT_TRUE(hit.has_value());
            EXPECT_EQ(hit->area, NavAreas::kCover);
        }
    }
    EXPECT_GE(walls, 6);
}

TEST(Yard, NoGroundOnTopOfObstaclesOrBesideStackedOnes) {
    Yard yard;
    ASSERT_TRUE(yard.nav->ready());
    int checked = 0;
    for (LevelPiece* piece : yard.world.FindObjectsOfType<LevelPiece>()) {
        const Transform& t = piece->transform();
        for (const PiecePart& p : piece->parts) {
            if (p.nav != PartNav::NotWalkable && p.nav != PartNav::Cover) continue;
            SCOPED_TRACE(testing::Message()
                         << piece->gameObject().name << " at " << t.position().x << ", " << t.position().z);
            // Only solids an agent could not climb onto: anything taller than a step.
            if (p.size.y * t.lossyScale().y > 0.5f) {
                const glm::vec3 top = t.TransformPoint(p.position + glm::vec3(0, p.size.y * 0.5f, 0));
                EXPECT_FALSE(yard.nav->SamplePosition(top, 0.3f).has_value());
                ++checked;
            }
            // A piece standing on another has its cover band in the air or on the lower one's roof.
            if (p.nav == PartNav::Cover && t.position().y > 0.5f) {
                const float out = p.size.z * 0.5f + piece->coverDepth * 0.5f;
                for (float side : {-out, out}) {
                    const glm::vec3 band =
                        t.TransformPoint(p.position + glm::vec3(0, -p.size.y * 0.5f, side));
                    EXPECT_FALSE(yard.nav->SamplePosition(band, 0.3f).has_value());
                }
            }
        }
    }
    EXPECT_GT(checked, 50);
}

TEST(Yard, CoverIsNeverFarAlongTheWayFromTheGateToTheWarehouse) {
    Yard yard;
    ASSERT_TRUE(yard.nav->ready());
    std::vector<glm::vec2> cover;
    for (LevelPiece* piece : yard.world.FindObjectsOfType<LevelPiece>())
        for (const PiecePart& p : piece->parts)
            if (p.nav == PartNav::Cover) {
                const glm::vec3 c = piece->transform().TransformPoint(p.position);
                cover.emplace_back(c.x, c.z);
            }
    const glm::vec3 gate = yard.Piece("gate")->transform().TransformPoint({0, 0, 2});
    const glm::vec3 door = yard.Piece("warehouse")->transform().TransformPoint({0, 0, -9});
    const NavPath path = yard.nav->CalculatePath(gate, door);
    ASSERT_EQ(path.status, NavPathStatus::Complete);
    // Cover every 5-10 m: wherever the player is on the way, some cover is at most 5 m off.
    float worst = 0;
    for (size_t i = 0; i + 1 < path.corners.size(); ++i) {
        const glm::vec3 a = path.corners[i], b = path.corners[i + 1];
        const int steps = std::max(1, static_cast<int>(glm::distance(a, b) / 0.5f));
        for (int s = 0; s <= steps; ++s) {
            const glm::vec3 p = glm::mix(a, b, static_cast<float>(s) / static_cast<float>(steps));
            float nearest = 1e9f;
            for (const glm::vec2& c : cover)
                nearest = std::min(nearest, glm::distance(glm::vec2(p.x, p.z), c));
            worst = std::max(worst, nearest);
        }
    }
    EXPECT_LE(worst, 5.0f);
}
