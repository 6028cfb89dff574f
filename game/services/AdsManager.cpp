#include "game/services/AdsManager.h"

#include <algorithm>

#include <spdlog/spdlog.h>

#include "platform/audio/AudioSystem.h"
#include "platform/core/GameObject.h"
#include "platform/core/Transform.h"
#include "platform/core/World.h"
#include "platform/data/Fields.h"
#include "platform/data/SceneLoader.h"

namespace {
constexpr size_t kMaxEvents = 1000;

// Kept per world, so each test's world starts with no records, no subscribers and no manager.
struct AdsRecords {
    std::vector<std::string> events;
    int bannerRequests = 0;
};
struct AdsState {
    platform::Ref<AdsManager> instance;
    platform::Event<RewardVideoResults, RewardType, int> rewardedVideo;
};
AdsRecords& Records() { return platform::CurrentState<AdsRecords>(); }
AdsState& State() { return platform::CurrentState<AdsState>(); }

AdsManager::SceneLoadLink& LoadLink() {
    static AdsManager::SceneLoadLink link;
    return link;
}

const char* ResultName(RewardVideoResults r) {
    switch (r) {
        case RewardVideoResults::Completed:
            return "Completed";
        case RewardVideoResults::Skipped:
            return "Skipped";
        case RewardVideoResults::Failed:
            return "Failed";
    }
    return "?";
}

// Adverts that no service shows yet: accepted, logged, nothing else.
void NotWired(const char* what) { spdlog::debug("adverts: {} (no advert service: nothing shown)", what); }
}  // namespace

AdsManager::AdsManager() : listener_(std::make_shared<AdvertListener>()) {}
AdsManager::~AdsManager() = default;

AdsManager* AdsManager::Instance() {
    AdsManager* m = State().instance.get();
    return m && !m->IsDestroying() ? m : nullptr;
}

platform::Event<RewardVideoResults, RewardType, int>& AdsManager::OnRewardedVideoCallBack() {
    return State().rewardedVideo;
}

void AdsManager::Describe(platform::Fields& f) {
    f.Field("Loading", Loading, {.doc = "the loading-screen template"});
}

void AdsManager::Awake() {
    if (Instance() && Instance() != this) {
        // A later scene brought its own copy; the first one keeps the role, its video and its state.
        world().Destroy(gameObject());
        return;
    }
    claimed_ = true;
    State().instance = platform::Ref<AdsManager>(this);
    world().DontDestroyOnLoad(gameObject());
    // Reached by name by the parts that must not depend on this one (the loading screen, the HUD).
    Handles("OnLoading", &AdsManager::OnLoading);
    Handles("OnHomeButton", &AdsManager::OnHomeButton);
    Handles("OnNextButton", &AdsManager::OnNextButton);
    Handles("OnReplayButton", &AdsManager::OnReplayButton);
    Handles("OnGamePause", &AdsManager::OnGamePause);
    Handles("OnGameFail", &AdsManager::OnGameFail);
    Handles("OnGameComplete", &AdsManager::OnGameComplete);
    Handles("OnMoreGames", &AdsManager::OnMoreGames);
    Handles("OnExitScreen", &AdsManager::OnExitScreen);
    Handles("OnSettingsScreen", &AdsManager::OnSettingsScreen);
    Handles("ShowBannerTop", &AdsManager::ShowBannerTop);
    Handles("HideBannerTop", &AdsManager::HideBannerTop);
    Handles("ShowBannerBottom", &AdsManager::ShowBannerBottom);
    Handles("HideBannerBottom", &AdsManager::HideBannerBottom);
    Handles("ShowBannerRectangle", &AdsManager::ShowBannerRectangle);
    Handles("HideBannerRectangle", &AdsManager::HideBannerRectangle);
    // The HUD names its object; the root is looked up among the active objects.
    Handles("SetCanvas", [this](const platform::MessageArg& arg) {
        const std::string name = platform::MessageString(arg);
        platform::GameObject* o = world().Find(name);
        if (!o) {
            spdlog::warn("adverts: no UI root named \"{}\" to put the loading screen under", name);
            return;
        }
        SetCanvas(&o->transform());
    });
}

void AdsManager::OnDestroy() {
    if (!claimed_) return;
    // A video cut short by the end of the run must not leave the game frozen.
    if (suspended_) Resume();
    showing_ = false;
    if (State().instance.get() == this) State().instance.reset();
}

void AdsManager::SetProvider(std::unique_ptr<AdvertProvider> provider) {
    if (provider) provider->SetListener(listener_);
    if (showing_) {
        nextProvider_ = std::move(provider);
        return;
    }
    provider_ = std::move(provider);
}

bool AdsManager::HasRewardedVideo() {
    if (!provider_) return false;
    if (!provider_->IsRewardedVideoLoaded()) provider_->RequestRewardedVideo();
    return provider_->IsRewardedVideoLoaded();
}

void AdsManager::ShowRewardedVideo(RewardType rewardType, int rewardAmount) {
    if (showing_) {
        // A second press while the video is up: that video's one result is still to come.
        spdlog::debug("adverts: a rewarded video already shows; the request is ignored");
        return;
    }
    if (!provider_ || !provider_->IsRewardedVideoLoaded()) {
        spdlog::info("adverts: no rewarded video is loaded");
        return;
    }
    _rewardType = rewardType;
    _rewardValue = rewardAmount;
    showing_ = true;
    rewarded_ = false;
    listener_->Take();  // nothing from an earlier video may count for this one
    Suspend();
    provider_->ShowRewardedVideo();
    // A service that answers at once (or fails at once) is heard in the same frame.
    Deliver();
}

void AdsManager::Update() { Deliver(); }

void AdsManager::Deliver() {
    for (AdvertListener::Signal s : listener_->Take()) {
        if (!showing_) {
            spdlog::warn("adverts: a video signal came while no video shows; ignored");
            continue;
        }
        switch (s) {
            case AdvertListener::Signal::RewardEarned:
                // One video pays once, however often the service says so.
                if (rewarded_) break;
                rewarded_ = true;
                _rewardVideoResults = RewardVideoResults::Completed;
                spdlog::info("adverts: rewarded video completed");
                OnRewardedVideoCallBack().Raise(RewardVideoResults::Completed, _rewardType, _rewardValue);
                break;
            case AdvertListener::Signal::Closed:
                EndVideo(rewarded_ ? RewardVideoResults::Completed : RewardVideoResults::Skipped);
                break;
            case AdvertListener::Signal::Failed:
                EndVideo(rewarded_ ? RewardVideoResults::Completed : RewardVideoResults::Failed);
                break;
        }
        // The callback may have destroyed things; the manager is still here (its object is kept).
    }
}

void AdsManager::EndVideo(RewardVideoResults result) {
    const bool paid = rewarded_;
    showing_ = false;
    rewarded_ = false;
    Resume();
    if (nextProvider_) provider_ = std::move(nextProvider_);
    if (paid) return;  // Completed was raised when the reward was earned
    _rewardVideoResults = result;
    spdlog::info("adverts: rewarded video {}", ResultName(result));
    OnRewardedVideoCallBack().Raise(result, _rewardType, _rewardValue);
}

void AdsManager::Suspend() {
    platform::Time& t = world().time();
    savedTimeScale_ = t.timeScale;
    t.timeScale = 0;
    if (auto* audio = world().GetSystem<platform::AudioSystem>()) {
        savedAudioPaused_ = audio->paused();
        audio->SetPaused(true);
    }
    suspended_ = true;
}

void AdsManager::Resume() {
    if (!suspended_) return;
    suspended_ = false;
    world().time().timeScale = savedTimeScale_;
    if (auto* audio = world().GetSystem<platform::AudioSystem>()) audio->SetPaused(savedAudioPaused_);
}

// Interstitials: no service yet.
void AdsManager::OnLoading() { NotWired("interstitial OnLoading"); }
void AdsManager::OnHomeButton() { NotWired("interstitial OnHomeButton"); }
void AdsManager::OnNextButton() { NotWired("interstitial OnNextButton"); }
void AdsManager::OnReplayButton() { NotWired("interstitial OnReplayButton"); }
void AdsManager::OnGamePause() { NotWired("interstitial OnGamePause"); }
void AdsManager::OnGameFail() { NotWired("interstitial OnGameFail"); }
void AdsManager::OnGameComplete() { NotWired("interstitial OnGameComplete"); }
void AdsManager::OnMoreGames() { NotWired("interstitial OnMoreGames"); }
void AdsManager::OnExitScreen() { NotWired("interstitial OnExitScreen"); }
void AdsManager::OnSettingsScreen() { NotWired("interstitial OnSettingsScreen"); }

void AdsManager::ShowBannerTop() { NotWired("ShowBannerTop"); }
void AdsManager::HideBannerTop() { NotWired("HideBannerTop"); }
void AdsManager::ShowBannerBottom() { NotWired("ShowBannerBottom"); }
void AdsManager::HideBannerBottom() { NotWired("HideBannerBottom"); }
void AdsManager::ShowBannerRectangle() { NotWired("ShowBannerRectangle"); }
void AdsManager::HideBannerRectangle() { NotWired("HideBannerRectangle"); }

void AdsManager::SetCanvas(platform::Transform* parent) {
    CanvasObj = parent ? platform::Ref<platform::Transform>(parent->gameObject().life(), parent)
                       : platform::Ref<platform::Transform>();
}
platform::Transform* AdsManager::GetCanvas() const { return CanvasObj.get(); }

void AdsManager::SetSceneLoadLink(SceneLoadLink link) { LoadLink() = std::move(link); }

bool AdsManager::LoadScene(const std::string& sceneName) { return MakeLoadingScreen(sceneName, -1); }
bool AdsManager::LoadScene(int sceneIndex) { return MakeLoadingScreen(std::string(), sceneIndex); }

bool AdsManager::MakeLoadingScreen(const std::string& sceneName, int sceneIndex) {
    const std::string what = sceneName.empty() ? "#" + std::to_string(sceneIndex) : "\"" + sceneName + "\"";
    if (!LoadLink()) {
        spdlog::error("adverts: no loading screen is linked; scene {} is not loaded", what);
        return false;
    }
    // While the scene's UI root is gone, the loading screen goes under the manager, which is kept.
    platform::Transform* parent = GetCanvas() ? GetCanvas() : &transform();
    platform::DataErrors errors;
    platform::GameObject* screen =
        platform::SceneLoader::InstantiateTemplate(world(), Loading, parent, errors);
    if (!screen) {
        spdlog::error("adverts: the loading screen \"{}\" could not be made; scene {} is not loaded", Loading,
                      what);
        for (const auto& e : errors) spdlog::error("  {}", e.ToString());
        return false;
    }
    if (!LoadLink()(*screen, sceneName, sceneIndex)) {
        world().Destroy(*screen);
        return false;
    }
    return true;
}

void AdsManager::CustomEvent(const std::string& title) {
    std::vector<std::string>& events = Records().events;
    // The title is data, never a format string.
    spdlog::info("analytics: {}", title);
    if (events.size() >= kMaxEvents) events.erase(events.begin());
    events.push_back(title);
}

void AdsManager::SetEvent(const std::string& name) {
    spdlog::debug("analytics: event {} (no analytics service)", name);
}
void AdsManager::SetScreenName(const std::string& name) {
    spdlog::debug("analytics: screen {} (no analytics service)", name);
}

void AdsManager::CheckBanner() {
    ++Records().bannerRequests;
    NotWired("CheckBanner");
}

const std::vector<std::string>& AdsManager::Events() { return Records().events; }
int AdsManager::BannerRequests() { return Records().bannerRequests; }

bool AdsManager::HasEvent(const std::string& title) {
    const std::vector<std::string>& events = Records().events;
    return std::find(events.begin(), events.end(), title) != events.end();
}

void AdsManager::ClearRecords() { Records() = AdsRecords{}; }
