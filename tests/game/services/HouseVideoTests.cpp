// The house video as the advert manager's provider: plays out on unscaled time while the game is
// frozen, pays only when watched to the end, closes (button or Escape) only after 5 s, keeps the
// game's input from the game while it shows. And the manager's template in a scene.
#include <gtest/gtest.h>

#include <vector>

#include "game/GameTypes.h"
#include "game/services/AdsManager.h"
#include "game/ui/HouseVideo.h"
#include "platform/audio/AudioSystem.h"
#include "platform/core/TypeRegistry.h"
#include "platform/core/World.h"
#include "platform/input/Input.h"
#include "platform/input/InputSystem.h"
#include "platform/ui/Button.h"
#include "platform/ui/UIInputSource.h"
#include "platform/ui/UISystem.h"

namespace {

constexpr float kFrame = 1.0f / 60.0f;

// Reads the game's fire button the way gameplay does, every frame.
class FireReader : public platform::Component {
public:
    int framesHeld = 0;
    void Update() override { framesHeld += platform::Input::GetButton("Fire1") ? 1 : 0; }
};

struct VideoWorld {
    platform::World world;
    AdsManager* ads = nullptr;
    HouseVideoProvider* provider = nullptr;
    platform::AudioSystem* audio = nullptr;
    platform::InputSystem* input = nullptr;
    platform::UISystem* ui = nullptr;
    platform::ScriptedUIInput uiInput;
    std::vector<RewardVideoResults> results;

    VideoWorld() {
        world.MakeCurrent();
        RegisterGameTypes(platform::TypeRegistry::Get());
        input = &world.AddSystem<platform::InputSystem>();
        ui = &world.AddSystem<platform::UISystem>();
        ui->SetScreenSize({1280, 720});
        ui->SetInputSource(&uiInput);
        audio = &world.AddSystem<platform::AudioSystem>(platform::AudioBackendKind::Null, "/nonexistent");
        ads = &world.Create("ads").AddComponent<AdsManager>();
        auto p = std::make_unique<HouseVideoProvider>(world);
        provider = p.get();
        ads->SetProvider(std::move(p));
        AdsManager::OnRewardedVideoCallBack().Add(
            nullptr, "results", [this](RewardVideoResults r, RewardType, int) { results.push_back(r); });
    }
    void Run(float seconds) {
        const int frames = static_cast<int>(seconds / kFrame + 0.5f);
        for (int i = 0; i < frames; ++i) world.Frame(kFrame);
    }
};

TEST(HouseVideo, PlayedToTheEndItCompletesOnceWithGameTimeFrozen) {
    VideoWorld w;
    ASSERT_TRUE(w.ads->HasRewardedVideo());
    w.ads->ShowRewardedVideo(RewardType::Cash, 100);
    ASSERT_NE(w.provider->video(), nullptr);
    EXPECT_TRUE(w.ads->showingVideo());
    EXPECT_EQ(w.world.time().timeScale, 0.0f);
    EXPECT_TRUE(w.audio->paused());
    const double gameTime = w.world.time().time;
    w.Run(7.0f);
    EXPECT_EQ(w.provider->video()->countdownText(), "Reward in 8 s");
    EXPECT_EQ(w.world.time().time, gameTime);  // no game time passes under the video
    w.Run(HouseVideo::kLength - 7.0f + 0.1f);
    EXPECT_EQ(w.results, std::vector<RewardVideoResults>{RewardVideoResults::Completed});
    EXPECT_FALSE(w.ads->showingVideo());
    EXPECT_EQ(w.provider->video(), nullptr);
    EXPECT_EQ(w.world.time().timeScale, 1.0f);
    EXPECT_FALSE(w.audio->paused());
    w.Run(1.0f);
    EXPECT_EQ(w.results.size(), 1u);
}

TEST(HouseVideo, ClosingEarlyIsSkippedAndTheCloseWaitsFiveSeconds) {
    VideoWorld w;
    w.world.time().timeScale = 0.0f;  // the revive screen had already frozen the game
    w.audio->SetPaused(true);
    w.ads->ShowRewardedVideo(RewardType::Gold, 3);
    HouseVideo* video = w.provider->video();
    ASSERT_NE(video, nullptr);
    w.Run(2.0f);
    // Neither the button, nor Escape, nor a call closes it yet.
    EXPECT_FALSE(video->closeButton()->IsInteractable());
    video->Close();
    w.uiInput.Cancel();
    w.Run(0.1f);
    EXPECT_TRUE(w.ads->showingVideo());
    w.Run(HouseVideo::kCloseAfter - 2.0f);
    EXPECT_TRUE(video->closeButton()->IsInteractable());
    EXPECT_TRUE(video->closeButton()->isSelected());  // the focus is on it for keys and pads
    w.uiInput.Cancel();
    w.Run(0.1f);
    EXPECT_EQ(w.results, std::vector<RewardVideoResults>{RewardVideoResults::Skipped});
    EXPECT_FALSE(w.ads->showingVideo());
    // Put back as it was, not to "running".
    EXPECT_EQ(w.world.time().timeScale, 0.0f);
    EXPECT_TRUE(w.audio->paused());
}

TEST(HouseVideo, TheCloseButtonSkipsToo) {
    VideoWorld w;
    w.ads->ShowRewardedVideo(RewardType::Coins, 3);
    w.Run(HouseVideo::kCloseAfter + 0.5f);
    ASSERT_NE(w.provider->video(), nullptr);
    w.uiInput.Submit();  // the selected close button
    w.Run(0.1f);
    EXPECT_EQ(w.results, std::vector<RewardVideoResults>{RewardVideoResults::Skipped});
}

TEST(HouseVideo, TheGameReadsNoInputWhileItShows) {
    VideoWorld w;
    auto& reader = w.world.Create("reader").AddComponent<FireReader>();
    w.input->input().PressButton("Fire1");
    w.Run(0.1f);
    ASSERT_GT(reader.framesHeld, 0);
    w.ads->ShowRewardedVideo(RewardType::Cash, 1);
    reader.framesHeld = 0;
    w.Run(HouseVideo::kLength - 1.0f);
    EXPECT_EQ(reader.framesHeld, 0);
    w.Run(2.0f);
    EXPECT_EQ(w.results, std::vector<RewardVideoResults>{RewardVideoResults::Completed});
    EXPECT_GT(reader.framesHeld, 0);  // the game has its input back
}

TEST(HouseVideo, RemovedFromOutsideItEndsAsSkippedAndUnfreezes) {
    VideoWorld w;
    w.ads->ShowRewardedVideo(RewardType::Cash, 1);
    w.world.Destroy(w.provider->video()->gameObject());
    w.Run(0.1f);
    EXPECT_EQ(w.results, std::vector<RewardVideoResults>{RewardVideoResults::Skipped});
    EXPECT_EQ(w.world.time().timeScale, 1.0f);
    EXPECT_FALSE(w.audio->paused());
}

}  // namespace
