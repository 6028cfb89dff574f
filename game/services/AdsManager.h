#pragma once
// The game's one gateway to adverts and analytics. One manager lives for the whole run: the first
// one made claims the role and survives scene loads, a later copy destroys itself.
//
// Rewarded videos: callers subscribe to OnRewardedVideoCallBack, call ShowRewardedVideo, and pay
// only when the result is Completed. Each shown video raises exactly one result (Completed, Skipped
// or Failed) on the game thread; a video that is not loaded raises nothing. While a video shows,
// game time and audio are suspended, as they are on a phone, and restored afterwards.
//
// Interstitials show at the named placements through the provider, at most one per
// `interstitialGapMinutes` of the game clock (the profile setting kInterstitialGapKey overrides the
// field) and never while gameplay action runs; game time and audio are suspended under them too.
// Banners are requested once when the provider is set and then only shown and hidden.
//
// Analytics: every event goes to the rotating event log in the profile folder (AnalyticsLog) and to
// a list of the last 1000 titles that tests and the debug overlay read; banner requests are counted.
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
class World;
}  // namespace platform

enum class RewardType { Cash = 0, Gold = 1, Coins = 2, Grenades = 3, InventoryItem = 4 };
enum class RewardVideoResults { Completed = 0, Skipped = 1, Failed = 2 };

class DialogBox;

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

    // Interstitial placements: each shows the placement's advert when one is loaded and allowed.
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

    // Whether the placement's advert is loaded (asking the provider to load it when it is not).
    bool HasInterstitial(InterstitialPlacement placement);
    // Shows the placement's advert unless it is not loaded, one showed less than the gap ago, a video
    // or another interstitial is up, or gameplay action runs. Returns whether it was shown.
    bool ShowInterstitial(InterstitialPlacement placement);
    bool showingInterstitial() const { return showingInterstitial_; }
    // The gap between two interstitials in use now, in minutes (the setting, else the field).
    float InterstitialGap() const;
    static constexpr const char* kInterstitialGapKey = "Settings.InterstitialMinutes";
    // When the last interstitial showed, as seconds since the epoch on the game clock (kept in the
    // profile, so a restart does not reset the gap).
    static constexpr const char* kLastInterstitialKey = "Adverts.LastInterstitial";
    static constexpr float kMinGapMinutes = 1, kMaxGapMinutes = 60;
    // Whether a person plays this run (the windowed game says so): only then do interstitials show
    // and the questions of a fresh profile come up. Headless runs, bots and tests have nobody to
    // close them.
    static void SetPlayerPresent(platform::World& world, bool on);
    // Whether gameplay action runs now (set by the layer that knows the mission; none: never).
    using ActionCheck = std::function<bool()>;
    static void SetActionCheck(ActionCheck check);
    // The running mission's number, for CustomEvent (set by the same layer; none: the last seen).
    using LevelSource = std::function<int()>;
    static void SetLevelSource(LevelSource source);

    // Banners.
    void ShowBannerTop();
    void HideBannerTop();
    void ShowBannerBottom();
    void HideBannerBottom();
    void ShowBannerRectangle();
    void HideBannerRectangle();
    bool bannerVisible(BannerSlot slot) const { return banners_[static_cast<int>(slot)].visible; }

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

    // Pop-ups, put on the current UI root (skipped, logged, while there is none). Each answer is
    // stored in the profile at once.
    DialogBox* ShowPopUp(const std::string& popUpName, const std::string& heading,
                         const std::string& positiveButtonText, const std::string& negativeButtonText,
                         const std::string& instruction, const std::string& image);
    DialogBox* ShowRateUsPopUp();
    DialogBox* ShowIPPermissionPopUp();
    DialogBox* ShowAgePopUp();
    DialogBox* AskConsent() { return ShowAgePopUp(); }
    void ShowConsentPopup();
    static void SetConsent(bool consent);
    static void IPPermissionResult(bool permission);
    // What the pop-up buttons do, by the pop-up's name.
    void OnPopUpAnswer(const std::string& popUpName, bool positive);
    // On a fresh profile: the age question, then the IP question, each asked once for good (an
    // answer of either kind counts). Called when the main menu starts; off with askConsentAtStart.
    void AskOnceAtStart();
    static constexpr const char* kConsentAskedKey = "ConsentAsked";
    std::string rateUsLink = "https://orvane.example/store/orvane-commando";  // the game's store page
    bool askConsentAtStart = true;

    // Analytics. CustomEvent logs "UnknownQOVEX_Level_" + the mission number ("00") + "_" + title.
    static void CustomEvent(const std::string& title);
    static void SetEvent(const std::string& name);
    static void SetScreenName(const std::string& name);
    // Asks for the top banner.
    static void CheckBanner();

    static const std::vector<std::string>& Events();
    static bool HasEvent(const std::string& title);
    static int BannerRequests();
    static void ClearRecords();
    // Where the event log is written: by default the profile folder (beside the store); an empty
    // path with no store on disk writes no log.
    static void SetAnalyticsFolder(const std::string& folder);
    static std::string AnalyticsFolder();

    void Awake() override;
    void Start() override;
    void Update() override;
    void OnDestroy() override;
    void Describe(platform::Fields& f) override;

    std::string Loading = "ui/LoadingPanel";  // the loading-screen template
    float interstitialGapMinutes = 3;         // minutes between two interstitials, 1..60
    int level = 0;                            // the mission number last seen

    RewardType _rewardType = RewardType::Cash;
    int _rewardValue = 0;
    RewardVideoResults _rewardVideoResults = RewardVideoResults::Failed;

private:
    void Deliver();
    void EndVideo(RewardVideoResults result);
    void Suspend(bool freezeTime = true);
    void Resume();
    bool MakeLoadingScreen(const std::string& sceneName, int sceneIndex);
    void RequestAll();
    void SetBanner(BannerSlot slot, bool visible);
    void Placement(InterstitialPlacement placement, const char* name);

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
    bool frozeTime_ = false;
    bool askingAtStart_ = false;
    bool showingInterstitial_ = false;
    InterstitialPlacement adServed = InterstitialPlacement::Loading;
    struct Banner {
        bool created = false;
        bool visible = false;
    };
    Banner banners_[3];
    platform::Ref<platform::Transform> CanvasObj;
};
