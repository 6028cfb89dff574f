// The Yard's blasts on screen: the real game in a window (the DISPLAY given, or an Xvfb this test
// starts when there is none) loads the training yard, sets off a grenade on the ground in front of
// the camera and photographs it with game time frozen, so the flash and fire are in the picture.
// Where the blast projects, the picture must be lit orange and differ from the same view before it.
// The pictures stay in the build folder for people to look at.
#include <gtest/gtest.h>

#include <fcntl.h>
#include <sys/prctl.h>
#include <sys/wait.h>
#include <unistd.h>
#include <csignal>
#include <cstdlib>
#include <filesystem>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#define STB_IMAGE_STATIC
#define STB_IMAGE_IMPLEMENTATION
#include <stb_image.h>

#include "game/GameTypes.h"
#include "game/player/CameraRig.h"
#include "game/ui/FloatingHealthBar.h"
#include "game/weapons/ExplosiveItem.h"
#include "game/weapons/ObjectHealth.h"
#include "game/weapons/PlayerGrenade.h"
#include "platform/app/App.h"
#include "platform/core/GameObject.h"
#include "platform/core/TypeRegistry.h"
#include "platform/core/World.h"
#include "platform/data/SceneLoader.h"
#include "platform/render/Camera.h"
#include "platform/render/Renderer.h"
#include "tests/support/DisplayRequirement.h"
#include "tests/visual/VisualHarness.h"

namespace fs = std::filesystem;

namespace {

using visual::Difference;
using visual::Display;
using visual::GameWindow;
using visual::Picture;

// Pixels in a square of `half` pixels round `centre` that differ from `before` and that are fire
// coloured (red well above blue), as fractions of the pixels looked at.
constexpr double kSecondsIn = 0.3;

struct BlastPixels {
    float changed = 0;
    float fiery = 0;
};
BlastPixels Measure(const Picture& before, const Picture& after, glm::vec2 centre, int half) {
    int changed = 0, fiery = 0, total = 0;
    for (int dy = -half; dy <= half; dy += 3)
        for (int dx = -half; dx <= half; dx += 3, ++total) {
            const int x = int(centre.x) + dx, y = int(centre.y) + dy;
            const glm::ivec3 a = after.At(x, y);
            changed += Difference(a, before.At(x, y)) > 60;
            fiery += a.r > a.b + 70 && a.r > 150;
        }
    return {float(changed) / float(total), float(fiery) / float(total)};
}

}  // namespace

TEST(YardBlastVisual, AGrenadeBlastDrawsFireWhereItGoesOff) {
    if (!Display::Ensure()) ORVANE_SKIP_WITHOUT_DISPLAY("no display and no Xvfb");
    fs::path profile = fs::temp_directory_path() / ("orvane-visual-yard-" + std::to_string(::getpid()));
    fs::remove_all(profile);
    {
        GameWindow g(1280, 720, profile);
        if (!g.ok()) ORVANE_SKIP_WITHOUT_DISPLAY("no OpenGL 3.3 window could be opened");
        platform::World& world = g.app().world();
        ASSERT_TRUE(g.app().scenes().LoadScene("Yard"));
        ASSERT_TRUE(g.FramesUntil([&] { return g.app().scenes().activeScene() == "Yard"; }, 600));
        g.Frames(30);
        // Frozen from here: the blast's particles neither move nor age between the pictures.
        world.time().timeScale = 0;
        g.Frames(2);
        platform::Camera* camera = platform::Camera::Main(world);
        ASSERT_TRUE(camera);
        const platform::Transform& eye = camera->transform();
        glm::vec3 ahead = eye.forward();
        ahead.y = 0;
        ASSERT_GT(glm::length(ahead), 0.1f);
        const glm::vec3 spot =
            glm::vec3(eye.position().x, 0.1f, eye.position().z) + glm::normalize(ahead) * 14.0f;
        Picture before = g.Shoot("yard_before_blast");

        platform::DataErrors errors;
        platform::GameObject* grenade =
            platform::SceneLoader::InstantiateTemplate(world, "weapons/Grenade", nullptr, errors);
        ASSERT_TRUE(grenade);
        grenade->transform().SetPosition(spot);
        auto* fuse = grenade->GetComponent<PlayerGrenade>();
        ASSERT_TRUE(fuse);
        fuse->Detonate();
        // A few tenths of a second in, as a player sees it: the flash has swelled into fire.
        world.time().timeScale = 1;
        world.time().maximumDeltaTime = 1.0f / 30.0f;
        const double start = world.time().time;
        ASSERT_TRUE(g.FramesUntil([&] { return world.time().time - start >= kSecondsIn; }, 600));
        world.time().timeScale = 0;
        g.Frames(1);
        Picture blast = g.Shoot("yard_grenade_blast");
        const glm::vec3 at = camera->WorldToScreenPoint(spot + glm::vec3(0, 0.8f, 0), {blast.w, blast.h});
        ASSERT_GT(at.z, 0) << "the blast is in front of the camera";
        const BlastPixels p = Measure(before, blast, {at.x, at.y}, blast.h / 24);
        EXPECT_GT(p.changed, 0.5f) << "the blast hardly shows at " << at.x << ", " << at.y;
        EXPECT_GT(p.fiery, 0.25f) << "the blast is not fire coloured at " << at.x << ", " << at.y;
        world.time().timeScale = 1;
    }
    fs::remove_all(profile);
}

// A grenade beside the range's pair of fuel barrels, with the commando a dozen metres off: both
// barrels go up in the chain, the crate between them and the commando breaks, and the fire of the
// barrels' blasts is in the picture where they stood.
TEST(YardBlastVisual, AGrenadeSetsOffTheBarrelsInAChainThatShows) {
    if (!Display::Ensure()) ORVANE_SKIP_WITHOUT_DISPLAY("no display and no Xvfb");
    fs::path profile = fs::temp_directory_path() / ("orvane-visual-yard-chain-" + std::to_string(::getpid()));
    fs::remove_all(profile);
    {
        GameWindow g(1280, 720, profile);
        if (!g.ok()) ORVANE_SKIP_WITHOUT_DISPLAY("no OpenGL 3.3 window could be opened");
        platform::World& world = g.app().world();
        ASSERT_TRUE(g.app().scenes().LoadScene("Yard"));
        ASSERT_TRUE(g.FramesUntil([&] { return g.app().scenes().activeScene() == "Yard"; }, 600));
        world.time().maximumDeltaTime = 1.0f / 30.0f;
        platform::GameObject* player = world.FindWithTag("Player");
        auto* rig = world.FindObjectOfType<CameraRig>();
        platform::GameObject* first = world.FindById("rangeBarrel1");
        platform::GameObject* second = world.FindById("rangeBarrel3");
        platform::GameObject* crate = world.FindById("rangeCrate");
        ASSERT_TRUE(player && rig && first && second && crate);
        // The commando on the range's firing line, looking down the lanes at the barrels.
        player->transform().SetPosition({-13.5f, 0, -1});
        rig->transform().SetPosition({-13.5f, 0, -1});
        rig->SetLook(0, 4);
        g.Frames(40);
        world.time().timeScale = 0;
        g.Frames(2);
        Picture before = g.Shoot("yard_before_chain");
        platform::Camera* camera = platform::Camera::Main(world);
        ASSERT_TRUE(camera);

        // A shot crate shows its bar over it, filled to what it has left.
        auto* crateHealth = crate->GetComponent<Orvane::ObjectHealth>();
        crateHealth->TakeDamage(Orvane::Damage{.value = 20, .weapon = Orvane::Enum::InventoryType::Pistol});
        g.Frames(2);
        Picture bar = g.Shoot("yard_crate_bar");
        auto* floating = crate->GetComponent<Orvane::FloatingHealthBar>();
        ASSERT_TRUE(floating && floating->onScreen());
        const glm::vec3 top =
            camera->WorldToScreenPoint(crate->transform().position() + floating->offset, {bar.w, bar.h});
        int red = 0, looked = 0;
        for (int dx = -20; dx <= 20; dx += 2, ++looked) {
            const glm::ivec3 c = bar.At(int(top.x) + dx, int(top.y));
            red += c.r > 150 && c.g < 90 && c.b < 90;
        }
        EXPECT_GT(red * 3, looked) << "no red bar over the crate at " << top.x << ", " << top.y;

        auto& g2 = world.Create("grenade");
        g2.transform().SetPosition(first->transform().position() + glm::vec3(0.6f, 0.1f, -0.6f));
        auto& fuse = g2.AddComponent<PlayerGrenade>();
        world.time().timeScale = 1;
        g.Frames(2);  // a physics step sees the grenade's place
        fuse.Detonate();
        EXPECT_TRUE(first->GetComponent<Orvane::ExplosiveItem>()->exploded()) << "the grenade sets it off";
        EXPECT_TRUE(second->GetComponent<Orvane::ExplosiveItem>()->exploded()) << "and it its neighbour";
        EXPECT_FALSE(crate->GetComponent<Orvane::ObjectHealth>()->isAlive())
            << "the crate breaks in the blast";
        const double start = world.time().time;
        ASSERT_TRUE(g.FramesUntil([&] { return world.time().time - start >= kSecondsIn; }, 600));
        world.time().timeScale = 0;
        g.Frames(1);
        Picture chain = g.Shoot("yard_barrel_chain");
        for (platform::GameObject* barrel : {first, second}) {
            const glm::vec3 at = camera->WorldToScreenPoint(
                barrel->transform().position() + glm::vec3(0, 1.0f, 0), {chain.w, chain.h});
            ASSERT_GT(at.z, 0) << barrel->id << " is in front of the camera";
            const BlastPixels p = Measure(before, chain, {at.x, at.y}, chain.h / 30);
            EXPECT_GT(p.changed, 0.5f)
                << barrel->id << ": its blast hardly shows at " << at.x << ", " << at.y;
            EXPECT_GT(p.fiery, 0.2f) << barrel->id << ": no fire at " << at.x << ", " << at.y;
        }
        world.time().timeScale = 1;
    }
    fs::remove_all(profile);
}
