// A live gangster out of the camera's view has an arrow at the screen edge pointing its way, through
// the gameplay controller's off-screen indicator; a dead one has none from the frame it dies.
#include <gtest/gtest.h>

#include <glm/glm.hpp>

#include "game/ai/TDKAI_Brain.h"
#include "game/gameplay/GameController.h"
#include "game/ui/OffScreenIndicator.h"
#include "platform/core/GameObject.h"
#include "platform/core/World.h"
#include "platform/data/SceneLoader.h"
#include "platform/render/Camera.h"
#include "tests/support/CommandoWorld.h"
#include "tests/support/GameplayStart.h"

namespace {

// Follows a gangster from his template to the arrow shown for him. Scene joins a game controller,
// its off-screen indicator and a camera; a spawned gangster must turn up among the indicator's
// targets after a few frames, and ComputeArrows then turns those targets into places and angles
// for the camera and screen size it is given. No window is needed, as the screen is just a size
// passed in.
constexpr float kFrame = 1.0f / 60.0f;
const glm::vec2 kScreen{1280, 720};

struct Scene {
    platform::World world;
    Orvane::OffScreenIndicator* arrows = nullptr;
    platform::Camera* camera = nullptr;

    Scene() {
        platform::DataErrors errors;
        testsupport::SetUpCommandoWorld(world, errors);
        testsupport::OpenGameplayStart(world, {});
        auto& gc = world.Create("controller").AddComponent<Orvane::GameController>();
        arrows = &world.Create("arrows").AddComponent<Orvane::OffScreenIndicator>();
        // The controller is the link between the gangsters and the indicator; without this
        // assignment the arrows under test would have no targets.
        gc.offScreenIndicator = platform::Ref<Orvane::OffScreenIndicator>(arrows);
        // At head height looking north (+z).
        platform::GameObject& eye = world.Create("camera");
        eye.tag = "MainCamera";
        eye.transform().SetPosition(glm::vec3(0, 1.6f, 0));
        camera = &eye.AddComponent<platform::Camera>();
    }
    // Gives null when the template cannot be built or has no brain, so callers assert before using
    // it. Load errors fail the test even when an object came out.
    TDKAI_Brain* Gangster(glm::vec3 at) {
        platform::DataErrors errors;
        world.BeginLoadBatch();
        platform::GameObject* o =
            platform::SceneLoader::InstantiateTemplate(world, "enemies/GangsterRifle", nullptr, errors);
        // Placed while the load batch is still open, so he already stands at his spot when it
        // closes.
        if (o) o->transform().SetPosition(at);
        world.EndLoadBatch();
        for (auto& e : errors) ADD_FAILURE() << e.ToString();
        return o ? o->GetComponent<TDKAI_Brain>() : nullptr;
    }
    void Frames(int n) {
        for (int i = 0; i < n; ++i) world.Frame(kFrame);
    }
};

TEST(EnemyArrows, AGangsterBehindTheCameraHasAnArrowAtTheBottomEdgeAndOneInViewHasNone) {
    Scene s;
    TDKAI_Brain* behind = s.Gangster(glm::vec3(0, 0, -15));
    TDKAI_Brain* ahead = s.Gangster(glm::vec3(0, 0, 15));
    // About 83 degrees to the right of the view but still in front of the camera, which tries the
    // side edge apart from the case behind.
    TDKAI_Brain* right = s.Gangster(glm::vec3(40, 0, 5));
    ASSERT_TRUE(behind && ahead && right);
    s.Frames(2);
    EXPECT_EQ(s.arrows->targets().size(), 3u) << "every live gangster is registered";
    // Being in view is judged here and not at registration: three targets go in and two arrows
    // come out.
    const auto arrows = s.arrows->ComputeArrows(*s.camera, kScreen, 1);
    ASSERT_EQ(arrows.size(), 2u) << "the one in view needs no arrow";
    for (const auto& a : arrows) {
        EXPECT_TRUE(a.position.x > 0 && a.position.x < kScreen.x && a.position.y > 0 &&
                    a.position.y < kScreen.y);
        EXPECT_EQ(a.style, 1) << "the enemies' style";
    }
    // Straight behind points down the screen, on the bottom band; off to the right points right.
    const auto& down = arrows[0].angle > 180 ? arrows[0] : arrows[1];
    const auto& side = arrows[0].angle > 180 ? arrows[1] : arrows[0];
    // Angles run counter-clockwise from the right of the screen, so 270 is straight down.
    EXPECT_NEAR(down.angle, 270, 10);
    // Screen y grows downwards: the bottom band begins at 576 of 720.
    EXPECT_GT(down.position.y, kScreen.y * 0.8f);
    // Pointing right lies where the angle wraps, so both sides of 0 are accepted: 10 and 350 pass,
    // 40 does not.
    EXPECT_TRUE(side.angle < 30 || side.angle > 330) << side.angle;
    EXPECT_GT(side.position.x, kScreen.x * 0.8f);
}

TEST(EnemyArrows, ADeadGangstersArrowGoesAtOnce) {
    Scene s;
    TDKAI_Brain* behind = s.Gangster(glm::vec3(0, 0, -15));
    ASSERT_NE(behind, nullptr);
    s.Frames(2);
    // The arrow has to be there first, or its absence afterwards would prove nothing.
    ASSERT_EQ(s.arrows->ComputeArrows(*s.camera, kScreen, 1).size(), 1u);
    // The message is sent directly and no frame follows before the checks, so the target must be
    // dropped while the death is being handled.
    behind->gameObject().SendMessage("Death");
    EXPECT_TRUE(s.arrows->targets().empty()) << "gone with the death, not with the body";
    EXPECT_TRUE(s.arrows->ComputeArrows(*s.camera, kScreen, 1).empty());
    // Ten more frames give anything that registers live gangsters frame by frame the chance to add
    // him back wrongly.
    s.Frames(10);
    EXPECT_TRUE(s.arrows->targets().empty()) << "and it does not come back while the body lies there";
}

}  // namespace
