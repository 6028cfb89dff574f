// Camera::Main picks from the world's enabled cameras, which are in the order they were enabled; the
// answer must stay the one a search of the scene gives: the first "MainCamera" in hierarchy order,
// else the lowest depth, equal depths in hierarchy order, never an inactive or disabled camera.
#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "platform/core/World.h"
#include "platform/render/Camera.h"

using namespace platform;

namespace {

// The search Camera::Main stands for: the scene walked in hierarchy order.
Camera* SearchedMain(World& world) {
    Camera* best = nullptr;
    for (Camera* c : world.FindObjectsOfType<Camera>()) {
        if (!c->isActiveAndEnabled()) continue;
        if (c->gameObject().CompareTag("MainCamera")) return c;
        if (!best || c->depth < best->depth) best = c;
    }
    return best;
}

struct Rig {
    World world;
    GameObject& level = world.Create("level");
    GameObject& player = world.Create("player");
    GameObject& child = world.Create("child", &player.transform());
    Camera& a = level.AddComponent<Camera>();
    Camera& b = player.AddComponent<Camera>();
    Camera& c = child.AddComponent<Camera>();
};

TEST(MainCamera, MatchesTheSearchOfTheSceneWhateverTheOrderOfEnabling) {
    struct Case {
        const char* what;
        std::function<void(Rig&)> set;
        std::string expected;  // the object whose camera is main; empty for none
    };
    const std::vector<Case> cases = {
        {"equal depths: the first in the hierarchy, though enabled last",
         [](Rig& r) {
             r.a.SetEnabled(false);
             r.a.SetEnabled(true);
         },
         "level"},
        {"the lowest depth", [](Rig& r) { r.c.depth = -1; }, "child"},
        {"a tag beats a lower depth",
         [](Rig& r) {
             r.a.depth = -5;
             r.b.gameObject().tag = "MainCamera";
             r.b.depth = 3;
         },
         "player"},
        {"two tagged: the first in the hierarchy, though enabled last",
         [](Rig& r) {
             r.b.gameObject().tag = "MainCamera";
             r.c.gameObject().tag = "MainCamera";
             r.b.SetEnabled(false);
             r.b.SetEnabled(true);
         },
         "player"},
        {"siblings reordered: the one moved first", [](Rig& r) { r.player.transform().SetSiblingIndex(0); },
         "player"},
        {"an inactive parent hides its child's tagged camera",
         [](Rig& r) {
             r.c.gameObject().tag = "MainCamera";
             r.player.SetActive(false);
         },
         "level"},
        {"none enabled",
         [](Rig& r) {
             r.a.SetEnabled(false);
             r.b.SetEnabled(false);
             r.c.SetEnabled(false);
         },
         ""},
    };
    for (const Case& k : cases) {
        SCOPED_TRACE(k.what);
        Rig r;
        k.set(r);
        Camera* main = Camera::Main(r.world);
        EXPECT_EQ(main, SearchedMain(r.world));
        EXPECT_EQ(main ? main->gameObject().name : std::string(), k.expected);
    }
}

}  // namespace
