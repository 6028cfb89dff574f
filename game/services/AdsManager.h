#pragma once
// The game's one gateway to adverts and analytics. One manager lives for the whole run: the first
// one made claims the role and survives scene loads, a later copy destroys itself.
//
// Rewarded videos: callers subscribe to OnRewardedVideoCallBack, call ShowRewardedVideo, and pay
// only when the result is Completed. Each shown video raises exactly one result (Completed, Skipped
// or Failed) on the game thread; a video that is not loaded raises nothing. While a video shows,
// game time and audio are suspended, as they are on a phone, and restored afterwards.
//
// Interstitials, banners and the analytics service are not wired to a service yet: their calls are
// accepted and logged at debug level. Analytics events are kept in a list (the last 1000) that tests
// and the debug overlay read; banner requests are counted.
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "game/services/AdvertProvider.h"
#include "platform/core/Component.h"
#include "platform/core/Event.h"
#include "platform/core/Ref.h"

namespace platform {
class GameObject;
class Transform;
}  // namespace platform

enum class RewardType { Cash = 0, Gold = 1, Coins = 2, Grenades = 3, InventoryItem = 4 };
enum class RewardVideoResults { Completed = 0, Skipped = 1, Failed = 2 };

class AdsManager : public platform::Component {
public:
    AdsManager();
    ~AdsManager() override;

    // The manager of the run, or null when there is none (a scene started on its own): callers check.
    static AdsManager* Instance();

    // Rewarded videos.
    bool HasRewardedVideo();
    void ShowRewardedVideo(RewardType rewardType, int rewardAmount);
    static platform::Event<RewardVideoResults, RewardType, int>& OnRewardedVideoCallBack();
    // A full-screen video is up.
    bool showingVideo() const { return showing_; }

    // The advert service the manager talks to; none means no video is ever loaded. A provider set
    // while a video shows replaces it only once that video has ended.
    void SetProvider(std::unique_ptr<AdvertProvider> provider);
    AdvertProvider* provider() const { return provider_.get(); }

    // Interstitial placements.
    void OnLoading();
    void OnHomeButton();
    void OnNextButton();
    void OnReplayButton();
    void OnGamePause();
    void OnGameFail();
    void OnGameComplete();
    void OnMoreGames();
    void OnExitScreen();
    void OnSettingsScreen();

    // Banners.
    void ShowBannerTop();
    void HideBannerTop();
    void ShowBannerBottom();
    void HideBannerBottom();
    void ShowBannerRectangle();
    void HideBannerRectangle();

    // The current scene's UI root, under which the loading screen goes (the HUD and the main menu
    // set it when they start). Held weakly: reads null once that scene is gone.
    void SetCanvas(platform::Transform* parent);
    platform::Transform* GetCanvas() const;
    // Loads a scene through the loading screen, put under the UI root (or, while there is none, under
    // the manager's own object). False (logged) when the loading screen could not be made or refused.
    bool LoadScene(const std::string& sceneName);
    bool LoadScene(int sceneIndex);
    // How the loading screen made from the template is told to load: set by the layer that owns the
    // loading screen (this one is below it). Returns whether the load began.
    using SceneLoadLink = std::function<bool(platform::GameObject& loadingScreen,
                                             const std::string& sceneName, int sceneIndex)>;
    static void SetSceneLoadLink(SceneLoadLink link);

    // Analytics.
    static void CustomEvent(const std::string& title);
    static void SetEvent(const std::string& name);
    static void SetScreenName(const std::string& name);
    // Asks for the top banner.
    static void CheckBanner();

    static const std::vector<std::string>& Events();
    static bool HasEvent(const std::string& title);
    static int BannerRequests();
    static void ClearRecords();

    void Awake() override;
    void Update() override;
    void OnDestroy() override;
    void Describe(platform::Fields& f) override;

    std::string Loading = "ui/LoadingPanel";  // the loading-screen template

    RewardType _rewardType = RewardType::Cash;
    int _rewardValue = 0;
    RewardVideoResults _rewardVideoResults = RewardVideoResults::Failed;

private:
    void Deliver();
    void EndVideo(RewardVideoResults result);
    void Suspend();
    void Resume();
    bool MakeLoadingScreen(const std::string& sceneName, int sceneIndex);

    bool claimed_ = false;
    std::shared_ptr<AdvertListener> listener_;  // made once; every provider reports through it
    std::unique_ptr<AdvertProvider> provider_;
    std::unique_ptr<AdvertProvider> nextProvider_;  // waiting for the video that shows to end
    bool showing_ = false;
    bool rewarded_ = false;  // the video that shows has already paid
    // What the video suspended, put back exactly as it was.
    float savedTimeScale_ = 1;
    bool savedAudioPaused_ = false;
    bool suspended_ = false;
    platform::Ref<platform::Transform> CanvasObj;
};
