// The advert manager's rewarded videos: one result per shown video, paid once, nothing when no video
// is loaded; game time and audio suspended while a video shows; one manager for the whole run.
#include <gtest/gtest.h>

#include <memory>
#include <vector>

#include "game/GameTypes.h"
#include "game/services/AdsManager.h"
#include "game/services/AdvertProvider.h"
#include "platform/audio/AudioSystem.h"
#include "platform/core/Ref.h"
#include "platform/core/TypeRegistry.h"
#include "platform/core/World.h"

namespace {

using Outcome = ScriptedAdvertProvider::Outcome;
constexpr float kFrame = 1.0f / 60.0f;

// A caller as the result and revive screens are: subscribes before showing, unsubscribes in its
// handler, and pays only a Completed video of its own kind.
class Payer : public platform::Component {
public:
    RewardType kind = RewardType::Cash;
    int paid = 0;
    std::vector<RewardVideoResults> heard;
    void Watch() {
        AdsManager::OnRewardedVideoCallBack().Add(this, &Payer::OnVideo);
        if (auto* ads = AdsManager::Instance()) ads->ShowRewardedVideo(kind, 50);
    }
    void OnVideo(RewardVideoResults result, RewardType type, int amount) {
        AdsManager::OnRewardedVideoCallBack().Remove(this, &Payer::OnVideo);
        heard.push_back(result);
        if (result == RewardVideoResults::Completed && type == kind) paid += amount;
    }
};

struct AdsWorld {
    platform::World world;
    AdsManager* ads = nullptr;
    ScriptedAdvertProvider* video = nullptr;

    explicit AdsWorld(Outcome outcome = Outcome::Complete) {
        world.MakeCurrent();
        RegisterGameTypes(platform::TypeRegistry::Get());
        ads = &world.Create("ads").AddComponent<AdsManager>();
        auto p = std::make_unique<ScriptedAdvertProvider>(outcome);
        video = p.get();
        ads->SetProvider(std::move(p));
    }
    Payer& MakePayer(RewardType kind = RewardType::Cash) {
        Payer& p = world.Create("payer").AddComponent<Payer>();
        p.kind = kind;
        return p;
    }
    void Frames(int n) {
        for (int i = 0; i < n; ++i) world.Frame(kFrame);
    }
};

TEST(RewardedVideo, ACompletedVideoPaysOnceThoughTheButtonIsPressedAgain) {
    AdsWorld w;
    w.video->SetHoldOpen(true);
    Payer& payer = w.MakePayer();
    std::vector<RewardVideoResults> all;
    AdsManager::OnRewardedVideoCallBack().Add(
        nullptr, "all", [&](RewardVideoResults r, RewardType, int) { all.push_back(r); });
    payer.Watch();
    ASSERT_TRUE(w.ads->showingVideo());
    // Presses while the video shows neither show another nor subscribe twice.
    payer.Watch();
    payer.Watch();
    EXPECT_EQ(w.video->shows(), 1);
    w.video->Finish();
    w.Frames(1);
    EXPECT_FALSE(w.ads->showingVideo());
    EXPECT_EQ(payer.paid, 50);
    EXPECT_EQ(all, std::vector<RewardVideoResults>{RewardVideoResults::Completed});
    // Nothing more comes in later frames.
    w.Frames(5);
    EXPECT_EQ(payer.paid, 50);
    EXPECT_EQ(all.size(), 1u);
}

TEST(RewardedVideo, AServiceThatSaysRewardEarnedTwiceStillPaysOnce) {
    // A service reporting from its own thread may repeat itself; the listener is the one place
    // that hears it, so a repeat is the manager's to drop.
    class Chatty : public AdvertProvider {
    public:
        bool IsRewardedVideoLoaded() override { return true; }
        void RequestRewardedVideo() override {}
        void ShowRewardedVideo() override {
            auto l = listener();
            l->RewardEarned();
            l->RewardEarned();
            l->Closed();
            l->Closed();
        }
    };
    AdsWorld w;
    w.ads->SetProvider(std::make_unique<Chatty>());
    int raises = 0;
    AdsManager::OnRewardedVideoCallBack().Add(nullptr, "count",
                                              [&](RewardVideoResults, RewardType, int) { ++raises; });
    w.ads->ShowRewardedVideo(RewardType::Gold, 5);
    w.Frames(2);
    EXPECT_EQ(raises, 1);
}

TEST(RewardedVideo, StaleSubscribersDoNotPayTwice) {
    AdsWorld w;
    // An owner destroyed without unsubscribing, and a live one subscribed twice.
    Payer& gone = w.MakePayer();
    AdsManager::OnRewardedVideoCallBack().Add(&gone, &Payer::OnVideo);
    w.world.Destroy(gone.gameObject());
    w.Frames(1);
    Payer& payer = w.MakePayer();
    AdsManager::OnRewardedVideoCallBack().Add(&payer, &Payer::OnVideo);
    payer.Watch();
    w.Frames(1);
    EXPECT_EQ(payer.paid, 50);
    EXPECT_EQ(payer.heard.size(), 1u);
}

TEST(RewardedVideo, ASkippedOrFailedVideoRaisesItsResultAndPaysNothing) {
    struct Case {
        Outcome outcome;
        RewardVideoResults result;
    };
    for (Case c : {Case{Outcome::Skip, RewardVideoResults::Skipped},
                   Case{Outcome::Fail, RewardVideoResults::Failed}}) {
        AdsWorld w(c.outcome);
        Payer& payer = w.MakePayer(RewardType::Grenades);
        payer.Watch();
        w.Frames(1);
        EXPECT_EQ(payer.heard, std::vector<RewardVideoResults>{c.result});
        EXPECT_EQ(payer.paid, 0);
        EXPECT_FALSE(w.ads->showingVideo());
        // The handler left, so a later completed video pays only whoever watches it.
        EXPECT_FALSE(AdsManager::OnRewardedVideoCallBack().HasSubscribers());
        w.video->SetNext(Outcome::Complete);
        payer.Watch();
        w.Frames(1);
        EXPECT_EQ(payer.paid, 50);
    }
}

TEST(RewardedVideo, AStaleSubscriberOfAnotherKindIsNotPaid) {
    AdsWorld w;
    Payer& revive = w.MakePayer(RewardType::Cash);
    AdsManager::OnRewardedVideoCallBack().Add(&revive, &Payer::OnVideo);  // left from an earlier screen
    Payer& doubler = w.MakePayer(RewardType::Gold);
    doubler.Watch();
    w.Frames(1);
    EXPECT_EQ(doubler.paid, 50);
    EXPECT_EQ(revive.paid, 0);
}

TEST(RewardedVideo, NotLoadedMeansNoVideoAndNoEvent) {
    AdsWorld w(Outcome::NotLoaded);
    EXPECT_FALSE(w.ads->HasRewardedVideo());
    EXPECT_EQ(w.video->requests(), 1);  // asking is what asks the service to load one
    Payer& payer = w.MakePayer();
    payer.Watch();
    w.Frames(3);
    EXPECT_EQ(w.video->shows(), 0);
    EXPECT_TRUE(payer.heard.empty());
    EXPECT_FALSE(w.ads->showingVideo());
    EXPECT_EQ(w.world.time().timeScale, 1.0f);

    // No provider at all: the same.
    w.ads->SetProvider(nullptr);
    EXPECT_FALSE(w.ads->HasRewardedVideo());
    w.ads->ShowRewardedVideo(RewardType::Cash, 1);
    w.Frames(1);
    EXPECT_TRUE(payer.heard.empty());
}

TEST(RewardedVideo, TimeAndAudioAreSuspendedWhileItShowsAndRestoredExactly) {
    struct Case {
        float scale;
        bool paused;
    };
    for (Case c : {Case{1.0f, false}, Case{0.0f, true}, Case{0.5f, false}, Case{1.0f, true}}) {
        AdsWorld w;
        auto& audio =
            w.world.AddSystem<platform::AudioSystem>(platform::AudioBackendKind::Null, "/nonexistent");
        w.world.time().timeScale = c.scale;
        audio.SetPaused(c.paused);
        w.video->SetHoldOpen(true);
        w.ads->ShowRewardedVideo(RewardType::Coins, 1);
        EXPECT_EQ(w.world.time().timeScale, 0.0f);
        EXPECT_TRUE(audio.paused());
        const double before = w.world.time().time;
        w.Frames(30);
        EXPECT_EQ(w.world.time().time, before);  // no game time passes under the video
        w.video->Finish();
        w.Frames(1);
        EXPECT_EQ(w.world.time().timeScale, c.scale);
        EXPECT_EQ(audio.paused(), c.paused);
    }
}

TEST(AdsManagerLife, OneManagerSurvivesTheSceneChange) {
    AdsWorld w;
    w.Frames(1);
    EXPECT_EQ(AdsManager::Instance(), w.ads);
    // The next scene brings its own copy, which gives way.
    w.world.UnloadScene();
    // Held by a Ref: the copy is gone (freed) by the end of the frame.
    platform::Ref<AdsManager> copy = &w.world.Create("ads copy").AddComponent<AdsManager>();
    w.Frames(1);
    EXPECT_EQ(AdsManager::Instance(), w.ads);
    EXPECT_TRUE(!copy || copy->IsDestroying());
    EXPECT_EQ(w.world.FindObjectsOfType<AdsManager>().size(), 1u);
    // The survivor still shows videos.
    Payer& payer = w.MakePayer();
    payer.Watch();
    w.Frames(1);
    EXPECT_EQ(payer.paid, 50);
}

TEST(AdsManagerLife, TheInterstitialAndBannerCallsAreAcceptedAndDoNothing) {
    AdsWorld w;
    for (const char* placement : {"OnLoading", "OnHomeButton", "OnNextButton", "OnReplayButton",
                                  "OnGamePause", "OnGameFail", "OnGameComplete", "OnMoreGames",
                                  "OnExitScreen", "OnSettingsScreen", "ShowBannerTop", "HideBannerTop"})
        EXPECT_TRUE(w.ads->gameObject().SendMessage(placement)) << placement;
    AdsManager::SetEvent("Anything {}");
    EXPECT_EQ(w.world.time().timeScale, 1.0f);
    EXPECT_FALSE(w.ads->showingVideo());
}

}  // namespace
