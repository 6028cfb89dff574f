// The gameplay scene's level: the district of kit pieces the missions play in. Every point a mission
// handler uses stands on open ground the commando and the gangsters can walk to, the commando's start
// looks onto cover it can walk up to and crouch behind, and cover is never far along the first mission.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <string>
#include <vector>

#include "LevelTestWorld.h"
#include "platform/core/Transform.h"
#include "platform/data/SceneLoader.h"
#include "platform/level/LevelPiece.h"
#include "platform/nav/NavSystem.h"
#include "platform/physics/Collider.h"
#include "platform/physics/Physics.h"

using namespace platform;

namespace {

// Only the mission points' places matter here: the handlers, the placed enemies and the objective
// objects (template instances) need the game's types, so the missions are built as bare transforms.
void StripComponents(nlohmann::json& o) {
    o.erase("components");
    o.erase("template");
    if (o.contains("children"))
        for (auto& c : o["children"]) StripComponents(c);
}

struct GameplayLevel : LevelTestWorld {
    GameplayLevel() {
        LoadScene("Gameplay", [](nlohmann::json& o) {
            if (o["id"] == "missions") StripComponents(o);
            return o["id"] == "district" || o["id"] == "missions";
        });
        world.Frame(1.0f / 30);
        if (GameObject* missions = world.FindById("missions"))
            for (Transform* mission : missions->transform().children()) Collect(*mission, 0);
    }
    // Every object under a mission handler is a point it uses: starts, markers, spawns, waypoints,
    // the vehicle's two ends and the places of its placed enemies.
    void Collect(Transform& t, int depth) {
        if (depth > 0) points.push_back(&t);
        for (Transform* c : t.children()) Collect(*c, depth + 1);
    }
    std::vector<LevelPiece*> Pieces(const std::string& name) {
        std::vector<LevelPiece*> out;
        for (LevelPiece* p : world.FindObjectsOfType<LevelPiece>())
            if (p->gameObject().name == name) out.push_back(p);
        return out;
    }
    const Transform& Start() { return world.FindById("mission01_start")->transform(); }

    std::vector<Transform*> points;
};

std::string Where(glm::vec3 p) {
    return "(" + std::to_string(p.x) + ", " + std::to_string(p.y) + ", " + std::to_string(p.z) + ")";
}

// The scene id of the piece a collider belongs to (its colliders are child objects of the piece).
std::string PieceOf(const Collider& c) {
    const Transform* t = &c.transform();
    while (t->parent() && !t->gameObject().GetComponent<LevelPiece>()) t = t->parent();
    return t->gameObject().id;
}

// Metres from a ground point to the footprint of a cover part, in the plane.
float DistanceToFootprint(glm::vec3 p, const LevelPiece& piece, const PiecePart& part) {
    const Transform& t = piece.transform();
    const glm::vec3 local = t.InverseTransformPoint(p) - part.position;
    const glm::vec2 half = glm::vec2(part.size.x, part.size.z) * 0.5f;
    const glm::vec2 out = glm::max(glm::abs(glm::vec2(local.x, local.z)) - half, glm::vec2(0));
    return glm::length(out * glm::vec2(t.lossyScale().x, t.lossyScale().z));
}

}  // namespace

TEST(GameplayLevel, EveryMissionPointIsOpenGroundReachableFromTheStart) {
    GameplayLevel level;
    ASSERT_TRUE(level.nav->ready());
    ASSERT_GT(level.points.size(), 500u);
    const glm::vec3 start = level.Start().position();
    int onGround = 0;
    for (Transform* t : level.points) {
        const glm::vec3 p = t->position();
        SCOPED_TRACE(t->gameObject().id + " at " + Where(p));
        // Room for a person standing there, or for the placed enemy hanging there.
        for (float up : {0.6f, 1.4f}) {
            const auto in = Physics::OverlapSphere(p + glm::vec3(0, up, 0), 0.45f);
            for (Collider* c : in) ADD_FAILURE() << "a piece stands on the point: " << PieceOf(*c);
        }
        if (p.y > 0.5f) continue;
        ++onGround;
        const auto hit = level.nav->SamplePosition(p, 0.5f);
        if (!hit) {
            ADD_FAILURE() << "off the navigation mesh";
            continue;
        }
        EXPECT_LT(glm::distance(glm::vec2(hit->position.x, hit->position.z), glm::vec2(p.x, p.z)), 0.2f);
        EXPECT_EQ(level.nav->CalculatePath(start, p).status, NavPathStatus::Complete);
    }
    EXPECT_GT(onGround, 400);
}

TEST(GameplayLevel, TheStartLooksOntoLowAndHighCoverItCanCrouchBehind) {
    GameplayLevel level;
    ASSERT_TRUE(level.nav->ready());
    const Transform& startPoint = level.Start();
    const glm::vec3 start = startPoint.position();
    const glm::vec3 ahead = startPoint.forward();
    const float cone = std::cos(glm::radians(40.0f));
    struct Kind {
        const char* name;
        int atLeast;
    };
    for (const Kind& kind : {Kind{"Low Cover Wall", 2}, Kind{"High Cover Wall", 1}}) {
        int inFront = 0;
        for (LevelPiece* wall : level.Pieces(kind.name)) {
            const Transform& t = wall->transform();
            const glm::vec3 to = t.position() - start;
            const float distance = glm::length(to);
            const glm::vec3 dir = to / distance;
            if (distance < 3 || distance > 15 || glm::dot(dir, ahead) < cone) continue;
            SCOPED_TRACE(wall->gameObject().id);
            // Its long side turns to the start, so walking up to it from there ends facing the wall.
            EXPECT_GT(std::abs(glm::dot(t.forward(), dir)), cone);
            const float side = glm::dot(t.forward(), start - t.position()) > 0 ? 0.8f : -0.8f;
            const glm::vec3 behind = t.TransformPoint({0, 0, side});
            const auto ground = level.nav->SamplePosition(behind, 0.3f);
            ASSERT_TRUE(ground.has_value());
            EXPECT_EQ(ground->area, NavAreas::kCover);
            const NavPath path = level.nav->CalculatePath(start, ground->position);
            ASSERT_EQ(path.status, NavPathStatus::Complete);
            EXPECT_LT(path.Length(), distance * 1.5f);
            // The commando's probe, held out at knee height from there, meets the wall on the Cover layer.
            RaycastHit hit;
            ASSERT_TRUE(Physics::Raycast(behind + glm::vec3(0, 0.5f, 0), -t.forward() * side, hit, 1.0f));
            EXPECT_EQ(Physics::LayerToName(hit.gameObject()->layer), "Cover");
            ++inFront;
        }
        EXPECT_GE(inFront, kind.atLeast) << kind.name;
    }
}

TEST(GameplayLevel, CoverIsNeverFarAlongTheFirstMissionsWay) {
    GameplayLevel level;
    ASSERT_TRUE(level.nav->ready());
    std::vector<std::pair<LevelPiece*, const PiecePart*>> cover;
    for (LevelPiece* piece : level.world.FindObjectsOfType<LevelPiece>())
        for (const PiecePart& part : piece->parts)
            if (part.nav == PartNav::Cover) cover.emplace_back(piece, &part);
    // From the start to each wave's marker in turn, as the commando is led through the first mission.
    std::vector<glm::vec3> stops{level.Start().position()};
    for (const char* marker : {"mission01_w0_point", "mission01_w1_point"})
        stops.push_back(level.world.FindById(marker)->transform().position());
    float worst = 0;
    glm::vec3 worstAt{0};
    for (size_t leg = 0; leg + 1 < stops.size(); ++leg) {
        const NavPath path = level.nav->CalculatePath(stops[leg], stops[leg + 1]);
        ASSERT_EQ(path.status, NavPathStatus::Complete);
        for (size_t i = 0; i + 1 < path.corners.size(); ++i) {
            const glm::vec3 a = path.corners[i], b = path.corners[i + 1];
            const int steps = std::max(1, static_cast<int>(glm::distance(a, b) / 0.5f));
            for (int s = 0; s <= steps; ++s) {
                const glm::vec3 p = glm::mix(a, b, static_cast<float>(s) / static_cast<float>(steps));
                float nearest = 1e9f;
                for (const auto& [piece, part] : cover)
                    nearest = std::min(nearest, DistanceToFootprint(p, *piece, *part));
                if (nearest > worst) {
                    worst = nearest;
                    worstAt = p;
                }
            }
        }
    }
    EXPECT_LE(worst, 5.0f) << "no cover near " << Where(worstAt);
}
