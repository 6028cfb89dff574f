// The game on screen: runs the real engine and data in a window (the DISPLAY given, or an Xvfb this
// test starts when there is none) and photographs the loading screen, the menu, the HUD in on-foot
// play with a message and the countdown running, and the pop-up box, at 1280×720 and 1920×1080;
// and the commando standing, running, aiming over the right shoulder and in cover over the left.
// Each picture must not be blank, and the pixels where the HUD's texts (or the commando's body) are
// drawn must differ from what is around them. The pictures stay in the build folder for people to
// look at.
#include <gtest/gtest.h>

#include <fcntl.h>
#include <sys/prctl.h>
#include <sys/wait.h>
#include <unistd.h>
#include <csignal>
#include <cstdlib>
#include <filesystem>
#include <string>
#include <thread>
#include <vector>

#define STB_IMAGE_STATIC
#define STB_IMAGE_IMPLEMENTATION
#include <stb_image.h>

#include "game/GameTypes.h"
#include "game/core/Generic.h"
#include "game/gameplay/GameController.h"
#include "game/player/AnimStates.h"
#include "game/player/CamReposition.h"
#include "game/player/CameraRig.h"
#include "game/player/CoverSystemControl.h"
#include "game/player/HumanoidBody.h"
#include "game/ui/GameBox.h"
#include "game/ui/GamePlayUI.h"
#include "game/ui/MissionSelection.h"
#include "game/ui/OffScreenIndicator.h"
#include "platform/anim/Animator.h"
#include "platform/app/App.h"
#include "platform/app/EngineSystems.h"
#include "platform/app/WindowBackend.h"
#include "platform/core/TypeRegistry.h"
#include "platform/data/SceneLoader.h"
#include "platform/input/Cursor.h"
#include "platform/input/InputSystem.h"
#include "platform/input/ScriptedInput.h"
#include "platform/render/Camera.h"
#include "platform/render/MeshRenderer.h"
#include "platform/render/Renderer.h"
#include "platform/ui/Button.h"
#include "platform/ui/Canvas.h"
#include "platform/ui/RectTransform.h"
#include "platform/ui/Text.h"
#include "tests/support/DisplayRequirement.h"
#include "tests/visual/VisualHarness.h"

namespace fs = std::filesystem;

namespace {

using visual::Difference;
using visual::Display;
using visual::GameWindow;
using visual::Picture;

// At least a few percent of the pixels inside the widget's rectangle stand out from `background`.
void ExpectDrawn(const Picture& p, const platform::UIRect& r, glm::ivec3 background,
                 const std::string& what) {
    ASSERT_FALSE(r.empty()) << what << " has no rectangle";
    int differ = 0, total = 0;
    for (int y = static_cast<int>(r.y); y < static_cast<int>(r.yMax()); y += 2)
        for (int x = static_cast<int>(r.x); x < static_cast<int>(r.xMax()); x += 2) {
            ++total;
            differ += Difference(p.At(x, y), background) > 60 ? 1 : 0;
        }
    EXPECT_GT(differ * 100, total * 3) << what << ": " << differ << " of " << total << " pixels differ";
}

void ExpectNotBlank(const Picture& p, const std::string& what) {
    EXPECT_GT(p.w, 0) << what;
    EXPECT_GT(p.Variety(), 12u) << what << " looks blank";
}

struct Resolution {
    int w, h;
};

class VisualTest : public ::testing::TestWithParam<Resolution> {};

TEST_P(VisualTest, LoadingMenuHudAndPopUpAreOnScreen) {
    if (!Display::Ensure()) ORVANE_SKIP_WITHOUT_DISPLAY("no display and no Xvfb");
    Resolution res = GetParam();
    fs::path profile = fs::temp_directory_path() /
                       ("orvane-visual-" + std::to_string(::getpid()) + "-" + std::to_string(res.w));
    fs::remove_all(profile);
    {
        GameWindow g(res.w, res.h, profile);
        if (!g.ok()) ORVANE_SKIP_WITHOUT_DISPLAY("no OpenGL 3.3 window could be opened");
        std::string tag = std::to_string(res.w) + "x" + std::to_string(res.h);
        auto& scenes = g.app().scenes();

        ASSERT_TRUE(scenes.LoadScene("Loading"));
        Picture loading = g.Shoot("loading_" + tag);
        ExpectNotBlank(loading, "loading screen");
        glm::ivec3 loadBg = loading.At(loading.w / 20, loading.h - loading.h / 20);
        ExpectDrawn(loading, g.ScreenRect("loadTitle"), loadBg, "loading title");
        ExpectDrawn(loading, g.ScreenRect("loadPercent"), loadBg, "loading percentage");

        ASSERT_TRUE(g.FramesUntil([&] { return scenes.activeScene() == "MainMenu"; }, 600));
        g.Frames(60);  // the title slides in
        // The first start of a run offers the promotion; a player closes it to see the menu.
        auto press = [&](const char* id) {
            platform::GameObject* button = g.app().world().FindById(id);
            ASSERT_TRUE(button && button->GetComponent<platform::Button>()) << id;
            button->GetComponent<platform::Button>()->onClick.Invoke();
            g.Frames(20);
        };
        press("promoClose");
        Picture menu = g.Shoot("menu_" + tag);
        ExpectNotBlank(menu, "menu");
        glm::ivec3 menuBg = menu.At(menu.w / 20, menu.h - menu.h / 4);
        ExpectDrawn(menu, g.ScreenRect("menuTitle"), menu.At(menu.w / 20, menu.h / 10), "game title");
        ExpectDrawn(menu, g.ScreenRect("menuPlay"), menuBg, "play button");
        ExpectDrawn(menu, g.ScreenRect("cashText"), menu.At(menu.w / 2, menu.h / 40), "cash balance");

        // Play goes the way a player goes: the inventory, the mission list, then the loading panel.
        press("menuPlay");
        press("invPlay");
        ASSERT_TRUE(Orvane::MissionSelection::Instance() && Orvane::MissionSelection::Instance()->playButton);
        Orvane::MissionSelection::Instance()->playButton->GetComponent<platform::Button>()->onClick.Invoke();
        ASSERT_TRUE(g.FramesUntil([&] { return scenes.activeScene() == "Gameplay"; }, 600));
        Generic* generic = Generic::Instance();
        ASSERT_TRUE(generic) << "the game state came with the first scene and was kept";
        EXPECT_EQ(generic->gameData.SelectedMission().No, 1);
        g.Frames(20);
        auto* gc = Orvane::GameController::Instance();
        ASSERT_TRUE(gc && gc->gameplayUI && gc->gameBox);
        Orvane::GamePlayUI& hud = *gc->gameplayUI;
        hud.ActiveUI(Orvane::GamePlayUI::Type::Player);
        hud.StartTimer(95);
        hud.ShowMessage("Hostage", "Rescue civilian before time out..", true);
        // Two objectives out of view: one far to the right, one behind the camera.
        platform::Camera* camera = platform::Camera::Main(g.app().world());
        if (!camera) camera = &g.app().world().FindById("camera")->AddComponent<platform::Camera>();
        ASSERT_TRUE(gc->offScreenIndicator);
        const platform::Transform& eye = camera->transform();
        for (glm::vec3 offset : {eye.right() * 60.0f + eye.forward() * 10.0f, -eye.forward() * 25.0f}) {
            auto& target = g.app().world().Create("objective");
            target.transform().SetPosition(eye.position() + offset);
            gc->offScreenIndicator->AddIndicator(target.transformRef(), 1);
        }
        g.Frames(30);
        Picture play = g.Shoot("hud_" + tag);
        ExpectNotBlank(play, "HUD");
        glm::ivec3 sky = play.At(play.w / 2, play.h / 2);
        ExpectDrawn(play, g.ScreenRect("killCounterCount"), sky, "kill counter");
        ExpectDrawn(play, g.ScreenRect("timerText"), sky, "countdown");
        ExpectDrawn(play, g.ScreenRect("msgTitle"), sky, "message title");
        ExpectDrawn(play, g.ScreenRect("msgText"), sky, "message text");
        ExpectDrawn(play, g.ScreenRect("pauseButton"), sky, "pause button");
        EXPECT_EQ(hud.timerText().substr(0, 4), "01 :") << "the countdown runs";
        auto arrows = gc->offScreenIndicator->ComputeArrows(*camera, {float(play.w), float(play.h)},
                                                            float(play.h) / 720.0f);
        ASSERT_EQ(arrows.size(), 2u);
        for (const auto& a : arrows) {
            float half = 10.0f * float(play.h) / 720.0f;
            ExpectDrawn(play, {a.position.x - half, a.position.y - half, 2 * half, 2 * half}, sky,
                        "edge arrow");
        }

        gc->gameBox->Show({"", "Bomb", "Plant the bomb at the marked point before the time runs out.",
                           "Plant", "Later", ""});
        g.Frames(5);
        Picture box = g.Shoot("popup_" + tag);
        ExpectNotBlank(box, "pop-up box");
        glm::ivec3 panel =
            box.At(static_cast<int>(g.ScreenRect("boxPanel").center().x),
                   static_cast<int>(g.ScreenRect("boxPanel").y + g.ScreenRect("boxPanel").h * 0.62f));
        ExpectDrawn(box, g.ScreenRect("boxTitle"), panel, "pop-up title");
        ExpectDrawn(box, g.ScreenRect("boxPositive"), panel, "positive button");
        ExpectDrawn(box, g.ScreenRect("boxTopText"),
                    box.At(static_cast<int>(g.ScreenRect("boxTop").x + 4),
                           static_cast<int>(g.ScreenRect("boxTop").center().y)),
                    "pop-up top bar");
    }
    fs::remove_all(profile);
}

// The commando in the gameplay scene, photographed as a player sees it: standing, running, aiming
// over the right shoulder, and crouched in cover with the camera over the left shoulder. In each
// picture the body must be drawn where its chest projects (the same frame with the body hidden
// differs there), and the camera must sit over the expected shoulder (the body left of the middle
// of the screen with the camera over the right shoulder, right of it over the left).
TEST(CommandoVisual, StandingRunningAimingAndInCoverOverEachShoulder) {
    if (!Display::Ensure()) ORVANE_SKIP_WITHOUT_DISPLAY("no display and no Xvfb");
    fs::path profile = fs::temp_directory_path() / ("orvane-visual-commando-" + std::to_string(::getpid()));
    fs::remove_all(profile);
    {
        GameWindow g(1280, 720, profile);
        if (!g.ok()) ORVANE_SKIP_WITHOUT_DISPLAY("no OpenGL 3.3 window could be opened");
        platform::World& world = g.app().world();
        // The scripted input below counts frames, and a window's frame lasts as long as the machine
        // takes: on a busy one a few long frames of a sideways push carry the commando past the end
        // of the cover wall. Each frame gives at most the game time of a 30 fps one.
        world.time().maximumDeltaTime = 1.0f / 30.0f;
        ASSERT_TRUE(g.app().scenes().LoadScene("Gameplay"));
        ASSERT_TRUE(g.FramesUntil([&] { return g.app().scenes().activeScene() == "Gameplay"; }, 600));
        platform::GameObject* player = world.FindWithTag("Player");
        CameraRig* rig = world.FindObjectOfType<CameraRig>();
        ASSERT_TRUE(player && rig);
        auto* reposition = rig->gameObject().GetComponent<CamReposition>();
        ASSERT_TRUE(reposition);
        // Past the mission's opening flight, as a player is a few seconds in.
        g.Frames(5);
        ASSERT_TRUE(g.FramesUntil([&] { return !reposition->IsCompleted; }, 900));
        if (auto* gc = Orvane::GameController::Instance())
            gc->gameplayUI->ActiveUI(Orvane::GamePlayUI::Type::Player);
        auto* input = world.GetSystem<platform::InputSystem>();
        ASSERT_TRUE(input);
        auto play = [&](std::shared_ptr<platform::ScriptedInput> s) {
            input->input().SetScript(std::move(s));
        };

        // The body is drawn where its chest projects, and sits on the side away from the camera. Game
        // time stands still over both pictures and the projection: frames run on real time here, and
        // on a busy machine one frame can move the body or the camera a long way.
        auto check = [&](const std::string& name, float side) {
            struct Freeze {
                platform::World& w;
                float was;
                ~Freeze() { w.time().timeScale = was; }
            } freeze{world, world.time().timeScale};
            world.time().timeScale = 0;
            g.Frames(1);
            Picture shot = g.Shoot("commando_" + name);
            ExpectNotBlank(shot, name);
            platform::Camera* camera = platform::Camera::Main(world);
            ASSERT_TRUE(camera) << name;
            auto* body = player->GetComponent<HumanoidBody>();
            ASSERT_TRUE(body && body->Part(platform::HumanBone::Chest)) << name;
            const glm::vec3 chest = body->Part(platform::HumanBone::Chest)->transform().position();
            const glm::vec3 at = camera->WorldToScreenPoint(chest, {shot.w, shot.h});
            ASSERT_GT(at.z, 0) << name << ": the chest is in front of the camera";
            const float x = at.x, y = at.y;
            EXPECT_EQ(x < shot.w * 0.5f, side < 0) << name << ": chest at x " << x;
            auto parts = player->GetComponentsInChildren<platform::MeshRenderer>();
            for (auto* r : parts) r->SetEnabled(false);
            Picture hidden = g.Shoot("commando_" + name + "_hidden");
            for (auto* r : parts) r->SetEnabled(true);
            // Both pictures are of one frozen frame, so anything the body does not cover is the same in
            // both; a small difference is enough, since the dark shirt can be close to the colour of a
            // container wall behind it.
            int differ = 0, total = 0;
            for (int dy = -12; dy <= 12; dy += 3)
                for (int dx = -12; dx <= 12; dx += 3, ++total)
                    differ += Difference(shot.At(int(x) + dx, int(y) + dy),
                                         hidden.At(int(x) + dx, int(y) + dy)) > 8;
            EXPECT_GT(differ * 2, total) << name << ": the body is not drawn at its chest (" << differ << "/"
                                         << total << " around " << x << ", " << y << ")";
        };

        g.Frames(30);
        check("standing", -1);

        auto run = std::make_shared<platform::ScriptedInput>();
        run->Axis(0, "Vertical", 1);
        play(run);
        g.Frames(60);
        EXPECT_TRUE(player->GetComponent<platform::Animator>()->GetCurrentStateInfo(0).IsName("Locomotion"));
        check("running", -1);

        auto aim = std::make_shared<platform::ScriptedInput>();
        aim->Axis(0, "Vertical", 0).Hold(0, "Fire1", 400);
        play(aim);
        g.Frames(60);
        EXPECT_TRUE(player->GetComponent<AnimStates>()->Aiming);
        check("aiming_right_shoulder", -1);

        // A low cover wall just ahead of the commando, facing it; stand still there and look left.
        play(std::make_shared<platform::ScriptedInput>());
        g.Frames(30);
        platform::DataErrors errors;
        platform::GameObject* wall =
            platform::SceneLoader::InstantiateTemplate(world, "kit/CoverLow", nullptr, errors);
        ASSERT_TRUE(wall);
        const platform::Transform& body = player->transform();
        wall->transform().SetPosition(body.position() + body.forward() * 0.65f);
        wall->transform().SetRotation(body.rotation());
        auto* cover = player->GetComponent<CoverSystemControl>();
        ASSERT_TRUE(g.FramesUntil([&] { return cover->Cover; }, 120));
        auto left = std::make_shared<platform::ScriptedInput>();
        left->Axis(0, "Horizontal", -1).Axis(8, "Horizontal", 0);
        play(left);
        g.Frames(90);
        EXPECT_TRUE(cover->Cover);
        EXPECT_EQ(rig->shoulder, CameraRig::Shoulder::Left);
        check("cover_left_shoulder", 1);

        // In play the mouse is held by the window for looking (while the window has the focus, which
        // other test windows on the same screen may hold); Escape pauses and frees it for the pause
        // screen, and Escape again goes back to play and to mouse look.
        auto* gc = Orvane::GameController::Instance();
        ASSERT_TRUE(gc && gc->gameplayUI);
        auto* window = dynamic_cast<platform::WindowBackend*>(&g.app().backend());
        ASSERT_TRUE(window);
        g.Frames(2);
        EXPECT_TRUE(rig->MouseLooks());
        EXPECT_EQ(platform::Cursor::captured(), window->focused()) << "the mouse looks in on-foot play";
        auto escape = std::make_shared<platform::ScriptedInput>();
        escape->Tap(0, "Cancel").Tap(10, "Cancel");
        play(escape);
        g.Frames(4);
        EXPECT_EQ(gc->gameplayUI->currentType(), Orvane::GamePlayUI::Type::GamePaused);
        EXPECT_FALSE(rig->MouseLooks());
        EXPECT_FALSE(platform::Cursor::captured()) << "the pause screen gets the pointer";
        g.Frames(10);
        EXPECT_EQ(gc->gameplayUI->currentType(), Orvane::GamePlayUI::Type::Player);
        EXPECT_EQ(platform::Cursor::captured(), window->focused());
    }
    fs::remove_all(profile);
}

INSTANTIATE_TEST_SUITE_P(Front, VisualTest, ::testing::Values(Resolution{1280, 720}, Resolution{1920, 1080}),
                         [](const ::testing::TestParamInfo<Resolution>& p) {
                             return std::to_string(p.param.w) + "x" + std::to_string(p.param.h);
                         });

}  // namespace
