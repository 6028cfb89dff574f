/*
 * Shows one full-screen advert at a time, keeps banners and pop-ups, and logs analytics events. A
 * show call checks its conditions, empties the shared listener, suspends the game and calls the
 * provider; the provider's signals then wait in the listener until Deliver, run in Update and
 * right after a show, turns them into results and resumes the game. Records, subscribers and the
 * manager reference belong to the world, so the static analytics calls work without a manager. A
 * provider must be set before an advert can show, and a UI root before a pop-up can.
 */
#include "game/services/AdsManager.h"

#include <algorithm>
#include <cmath>
#include <cstdio>

#include <spdlog/spdlog.h>

#include "game/services/AnalyticsLog.h"
#include "game/services/DialogBox.h"
#include "game/services/GameClock.h"
#include "game/services/LinkOpener.h"
#include "platform/audio/AudioSystem.h"
#include "platform/core/GameObject.h"
#include "platform/core/Transform.h"
#include "platform/core/World.h"
#include "platform/data/Fields.h"
#include "platform/data/SceneLoader.h"
#include "platform/store/Prefs.h"

namespace {
constexpr size_t kMaxEvents = 1000;

// Kept per world, so each test's world starts with no records, no subscribers and no manager.
struct AdsRecords {
    std::vector<std::string> events;
    int bannerRequests = 0;
    int level = 0;  // the mission number last seen, for CustomEvent outside gameplay
    // Kept here and not in the manager, so SetPlayerPresent works on a world whose manager is not
    // made yet.
    bool playerPresent = false;
    // Tells a folder set to an empty path, which turns the log off, from one that was not set,
    // where the store's folder is used.
    bool folderSet = false;
    std::string folder;
    std::unique_ptr<Orvane::AnalyticsLog> log;
    bool logResolved = false;
};
// The event belongs to the world, not to the manager: callers can subscribe before a manager
// wakes, and their subscriptions outlast it.
struct AdsState {
    platform::Ref<AdsManager> instance;
    platform::Event<RewardVideoResults, RewardType, int> rewardedVideo;
};
AdsRecords& Records() { return platform::CurrentState<AdsRecords>(); }
AdsState& State() { return platform::CurrentState<AdsState>(); }

// The three links are function statics, made at first use and shared by all worlds. A new world
// does not clear them; setting an empty function does.
AdsManager::SceneLoadLink& LoadLink() {
    static AdsManager::SceneLoadLink link;
    return link;
}
AdsManager::ActionCheck& ActionLink() {
    static AdsManager::ActionCheck check;
    return check;
}
AdsManager::LevelSource& LevelLink() {
    static AdsManager::LevelSource source;
    return source;
}

// Opens the log at the first event and remembers the outcome, even when there is no folder. A
// store that appears after that first event therefore changes nothing until SetAnalyticsFolder
// clears logResolved. Returns null when no log is kept.
Orvane::AnalyticsLog* Log() {
    AdsRecords& r = Records();
    if (!r.logResolved) {
        r.logResolved = true;
        const std::string folder = AdsManager::AnalyticsFolder();
        if (!folder.empty())
            r.log = std::make_unique<Orvane::AnalyticsLog>(Orvane::AnalyticsLog::Def{folder});
    }
    return r.log.get();
}

// Stamps the event with the game clock; without a log the event is dropped silently.
void Record(const std::string& name, const Orvane::AnalyticsLog::Fields& fields = {}) {
    if (Orvane::AnalyticsLog* log = Log()) log->Write(name, fields, Orvane::GameClock::Now());
}

// The enum's value is the index here, so the names must stay in the enum's order. They also go
// into the interstitial_shown event, so renaming one changes the logged data.
const char* PlacementName(InterstitialPlacement p) {
    static const char* names[kInterstitialPlacements] = {"Loading", "Home",     "Next",         "Replay",
                                                         "Pause",   "GameFail", "GameComplete", "MoreGames",
                                                         "Exit",    "Settings"};
    const int i = static_cast<int>(p);
    return i >= 0 && i < kInterstitialPlacements ? names[i] : "?";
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

}  // namespace

// The listener exists from construction on, so SetProvider can hand it out even before Awake.
AdsManager::AdsManager() : listener_(std::make_shared<AdvertListener>()) {}
AdsManager::~AdsManager() = default;

// A manager already being destroyed counts as none, which also lets a new one claim the role in
// Awake during that time.
AdsManager* AdsManager::Instance() {
    AdsManager* m = State().instance.get();
    return m && !m->IsDestroying() ? m : nullptr;
}

platform::Event<RewardVideoResults, RewardType, int>& AdsManager::OnRewardedVideoCallBack() {
    return State().rewardedVideo;
}

void AdsManager::Describe(platform::Fields& f) {
    f.Field("Loading", Loading, {.doc = "the loading-screen template"});
    f.Field("rateUsLink", rateUsLink, {.doc = "the game's page in the app store"});
    f.Field("askConsentAtStart", askConsentAtStart,
            {.doc = "ask the age and IP questions once on a fresh profile"});
    f.Field("interstitialGapMinutes", interstitialGapMinutes,
            {.min = kMinGapMinutes, .max = kMaxGapMinutes, .doc = "minutes between two interstitials"});
}

void AdsManager::Awake() {
    if (Instance() && Instance() != this) {
        // A later scene brought its own copy; the first one keeps the role, its video and its state.
        world().Destroy(gameObject());
        return;
    }
    // Marks the holder of the role. A rejected copy leaves Awake before this, so its Start logs no
    // login and its OnDestroy touches neither the game's time nor the instance.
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
        // When the name is not found, the root set earlier stays in use.
        platform::GameObject* o = world().Find(name);
        if (!o) {
            spdlog::warn("adverts: no UI root named \"{}\" to put the loading screen under", name);
            return;
        }
        SetCanvas(&o->transform());
    });
}

void AdsManager::Start() {
    if (!claimed_) return;
    // The analytics service's start: one login event per run.
    Record("login", {{"method", "house"}});
}

void AdsManager::OnDestroy() {
    if (!claimed_) return;
    // A video cut short by the end of the run must not leave the game frozen.
    if (suspended_) Resume();
    showing_ = false;
    // Another manager may have claimed the role once this one began to be destroyed; its claim
    // must not be wiped.
    if (State().instance.get() == this) State().instance.reset();
}

// The listener is attached before the provider is stored, so one that has to wait is already
// connected when it takes over. Replacing the current provider in the middle of a show would
// destroy the object running the advert, and with it the source of the closing signal that resumes
// the game.
void AdsManager::SetProvider(std::unique_ptr<AdvertProvider> provider) {
    if (provider) provider->SetListener(listener_);
    if (showing_ || showingInterstitial_) {
        nextProvider_ = std::move(provider);
        return;
    }
    provider_ = std::move(provider);
    RequestAll();
}

// Starts afresh with the current provider. The banner flags described the previous provider's
// banners, so they are cleared; a banner that was visible before the change stays hidden until a
// screen asks for it again.
void AdsManager::RequestAll() {
    for (Banner& b : banners_) b = Banner{};
    if (!provider_) return;
    // Banners are made hidden; a screen asks for one when it wants it.
    for (BannerSlot slot : {BannerSlot::Bottom, BannerSlot::Top, BannerSlot::Rectangle}) {
        Banner& b = banners_[static_cast<int>(slot)];
        // A refusal is remembered in created, and SetBanner then ignores the slot.
        b.created = provider_->RequestBanner(slot);
        if (b.created) provider_->SetBannerVisible(slot, false);
    }
    // The rewarded video is asked for by the first HasRewardedVideo, as after every show.
    for (int i = 0; i < kInterstitialPlacements; ++i)
        provider_->RequestInterstitial(static_cast<InterstitialPlacement>(i));
}

// Asks and then checks again, because a provider may load at once. Otherwise this returns false
// now and a later call can return true, so callers may poll it.
bool AdsManager::HasRewardedVideo() {
    if (!provider_) return false;
    if (!provider_->IsRewardedVideoLoaded()) provider_->RequestRewardedVideo();
    return provider_->IsRewardedVideoLoaded();
}

// Does not request a video itself: a caller goes through HasRewardedVideo first. The type and
// amount are stored because the result may come many frames later and is raised with them.
void AdsManager::ShowRewardedVideo(RewardType rewardType, int rewardAmount) {
    if (showing_ || showingInterstitial_) {
        // A second press while the video is up: that video's one result is still to come.
        spdlog::debug("adverts: a full-screen advert already shows; the video request is ignored");
        return;
    }
    if (!provider_ || !provider_->IsRewardedVideoLoaded()) {
        spdlog::info("adverts: no rewarded video is loaded");
        return;
    }
    _rewardType = rewardType;
    _rewardValue = rewardAmount;
    // Must be set before Deliver runs below, which discards video signals while no video shows.
    showing_ = true;
    rewarded_ = false;
    listener_->Take();  // nothing from an earlier video may count for this one
    Suspend();
    provider_->ShowRewardedVideo();
    // A service that answers at once (or fails at once) is heard in the same frame.
    Deliver();
}

void AdsManager::Update() { Deliver(); }

// Acts on queued signals after the provider's own call has returned, so a provider can be replaced
// here without being destroyed inside its own function. For one video, RewardEarned, RewardEarned,
// Closed raises a single Completed at the first signal; Closed alone raises Skipped, and Failed
// alone raises Failed.
void AdsManager::Deliver() {
    for (AdvertListener::Signal s : listener_->Take()) {
        if (s == AdvertListener::Signal::InterstitialClosed) {
            // A stray close must not reach Resume: with a video up, it would unfreeze the game
            // underneath.
            if (!showingInterstitial_) continue;
            showingInterstitial_ = false;
            Resume();
            if (nextProvider_) {
                provider_ = std::move(nextProvider_);
                RequestAll();
            } else if (provider_) {
                // The shown advert is used up, so just its placement is loaded again; a new
                // provider, as above, needs all of them.
                provider_->RequestInterstitial(adServed);
            }
            continue;
        }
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
                // A failure after the reward was earned does not take it back: EndVideo then
                // cleans up and raises nothing.
                EndVideo(rewarded_ ? RewardVideoResults::Completed : RewardVideoResults::Failed);
                break;
            // Already handled before the switch, so this case is not reached.
            case AdvertListener::Signal::InterstitialClosed:
                break;
        }
        // The callback may have destroyed things; the manager is still here (its object is kept).
    }
}

// Clears the flags, resumes the game and swaps in a waiting provider before raising the result, so
// a subscriber sees the game running and may start another video from its callback. The paid flag
// is copied first because rewarded_ is cleared here.
void AdsManager::EndVideo(RewardVideoResults result) {
    const bool paid = rewarded_;
    showing_ = false;
    rewarded_ = false;
    Resume();
    if (nextProvider_) {
        provider_ = std::move(nextProvider_);
        RequestAll();
    }
    if (paid) return;  // Completed was raised when the reward was earned
    _rewardVideoResults = result;
    spdlog::info("adverts: rewarded video {}", ResultName(result));
    OnRewardedVideoCallBack().Raise(result, _rewardType, _rewardValue);
}

// Must not be called twice without a Resume between: the second call would save the frozen values,
// and the game would stay at time scale 0. The show functions ensure this by refusing while an
// advert is up. A game at scale 0.5 goes to 0 and comes back at 0.5.
void AdsManager::Suspend(bool freezeTime) {
    platform::Time& t = world().time();
    frozeTime_ = freezeTime;
    if (freezeTime) {
        savedTimeScale_ = t.timeScale;
        t.timeScale = 0;
    }
    if (auto* audio = world().GetSystem<platform::AudioSystem>()) {
        savedAudioPaused_ = audio->paused();
        audio->SetPaused(true);
    }
    suspended_ = true;
}

// A second call does nothing, so OnDestroy and the end of an advert can both reach it. After an
// interstitial the time scale is left alone: if the pause screen set it to 0 meanwhile, it stays
// 0.
void AdsManager::Resume() {
    if (!suspended_) return;
    suspended_ = false;
    if (frozeTime_) world().time().timeScale = savedTimeScale_;
    if (auto* audio = world().GetSystem<platform::AudioSystem>()) audio->SetPaused(savedAudioPaused_);
}

bool AdsManager::HasInterstitial(InterstitialPlacement placement) {
    if (!provider_) return false;
    if (!provider_->IsInterstitialLoaded(placement)) provider_->RequestInterstitial(placement);
    return provider_->IsInterstitialLoaded(placement);
}

// A valid stored value wins: 10 gives 10. A stored 0.5 or 90 is ignored in favour of the field,
// which is clamped, so a field of 90 gives 60.
float AdsManager::InterstitialGap() const {
    float minutes = interstitialGapMinutes;
    if (platform::Prefs::HasKey(kInterstitialGapKey)) {
        const float stored = platform::Prefs::GetFloat(kInterstitialGapKey, -1);
        if (std::isfinite(stored) && stored >= kMinGapMinutes && stored <= kMaxGapMinutes) {
            minutes = stored;
        } else {
            // The gap is worked out at each attempt to show, so the warning is limited to one per
            // process.
            static bool warned = false;
            if (!warned)
                spdlog::warn("adverts: the stored interstitial gap is not 1..60 minutes; {} is used",
                             minutes);
            warned = true;
        }
    }
    // Clamping would let a NaN through, and comparisons with it are false, so the gap would no
    // longer hold anything back.
    if (!std::isfinite(minutes)) return 3;
    return std::clamp(minutes, kMinGapMinutes, kMaxGapMinutes);
}

// Checks run from cheap to costly, with the provider asked last, so a refused attempt does not
// make it load anything. True means the show was started, even if the closing signal was already
// handled before the return.
bool AdsManager::ShowInterstitial(InterstitialPlacement placement) {
    const char* name = PlacementName(placement);
    if (showing_ || showingInterstitial_) {
        spdlog::debug("adverts: interstitial {} skipped: a full-screen advert shows", name);
        return false;
    }
    if (!Records().playerPresent) {
        spdlog::debug("adverts: interstitial {} skipped: nobody plays this run to close it", name);
        return false;
    }
    // With no link set, action counts as not running.
    if (ActionLink() && ActionLink()()) {
        spdlog::debug("adverts: interstitial {} skipped: gameplay action runs", name);
        return false;
    }
    using namespace std::chrono;
    const double now = duration<double>(Orvane::GameClock::Now().time_since_epoch()).count();
    double lastShown = 0;
    {
        // The time is kept as text: a float near 1.7 billion seconds moves in steps of 128 s, too
        // coarse for a gap of minutes. Empty text, trailing characters or a non-finite number
        // leave lastShown at 0, which means no advert was shown yet.
        const std::string text = platform::Prefs::GetString(kLastInterstitialKey, "");
        char* endp = nullptr;
        const double v = text.empty() ? 0 : std::strtod(text.c_str(), &endp);
        if (!text.empty() && endp && *endp == 0 && std::isfinite(v)) lastShown = v;
    }
    char stamp[32];
    // A clock set back before the last advert: the gap counts from now, so no advert is owed for a
    // day and none is locked out for one either.
    if (lastShown > now) {
        // With 1000 stored and the clock now at 400, 400 is stored and this attempt is skipped;
        // with a 3-minute gap the next advert is allowed from 580.
        std::snprintf(stamp, sizeof stamp, "%.3f", now);
        platform::Prefs::SetString(kLastInterstitialKey, stamp);
        lastShown = now;
    }
    const double since = now - lastShown;
    // With a 3-minute gap, 179 s since the last advert is refused and 180 s is allowed.
    if (lastShown > 0 && since < InterstitialGap() * 60.0) {
        spdlog::debug("adverts: interstitial {} skipped: the last one was {:.0f} s ago", name, since);
        return false;
    }
    if (!HasInterstitial(placement)) {
        spdlog::debug("adverts: interstitial {} is not loaded", name);
        return false;
    }
    std::snprintf(stamp, sizeof stamp, "%.3f", now);
    platform::Prefs::SetString(kLastInterstitialKey, stamp);
    // Deliver reads this on closing to know which placement to load again.
    adServed = placement;
    showingInterstitial_ = true;
    listener_->Take();
    // Interstitials come only outside the action, where the screens under them set the time scale
    // themselves (the pause screen freezes right after its placement): only the sound is held.
    Suspend(false);
    spdlog::info("adverts: interstitial {}", name);
    Record("interstitial_shown", {{"placement", name}});
    provider_->ShowInterstitial(placement);
    Deliver();
    return true;
}

// The result is dropped on purpose of the callers' flow: a screen goes on whether or not an advert
// showed. The name serves the debug log alone.
void AdsManager::Placement(InterstitialPlacement placement, const char* name) {
    spdlog::debug("adverts: placement {}", name);
    ShowInterstitial(placement);
}

void AdsManager::OnLoading() { Placement(InterstitialPlacement::Loading, "OnLoading"); }
void AdsManager::OnHomeButton() { Placement(InterstitialPlacement::Home, "OnHomeButton"); }
void AdsManager::OnNextButton() { Placement(InterstitialPlacement::Next, "OnNextButton"); }
void AdsManager::OnReplayButton() { Placement(InterstitialPlacement::Replay, "OnReplayButton"); }
void AdsManager::OnGamePause() { Placement(InterstitialPlacement::Pause, "OnGamePause"); }
void AdsManager::OnGameFail() { Placement(InterstitialPlacement::GameFail, "OnGameFail"); }
void AdsManager::OnGameComplete() { Placement(InterstitialPlacement::GameComplete, "OnGameComplete"); }
void AdsManager::OnMoreGames() { Placement(InterstitialPlacement::MoreGames, "OnMoreGames"); }
void AdsManager::OnExitScreen() { Placement(InterstitialPlacement::Exit, "OnExitScreen"); }
void AdsManager::OnSettingsScreen() { Placement(InterstitialPlacement::Settings, "OnSettingsScreen"); }

// Takes the world as an argument, where Records() uses the current one.
void AdsManager::SetPlayerPresent(platform::World& world, bool on) {
    world.State<AdsRecords>().playerPresent = on;
}

void AdsManager::SetActionCheck(ActionCheck check) { ActionLink() = std::move(check); }
void AdsManager::SetLevelSource(LevelSource source) { LevelLink() = std::move(source); }

// The flag changes only together with a call to the provider, so bannerVisible does not report a
// banner that could not be made.
void AdsManager::SetBanner(BannerSlot slot, bool visible) {
    Banner& b = banners_[static_cast<int>(slot)];
    // A banner that was never made stays as it is.
    if (!b.created || !provider_) return;
    b.visible = visible;
    provider_->SetBannerVisible(slot, visible);
}

// Top and bottom exclude each other, and the old one is hidden first so the two are not up
// together. The rectangle is independent of both.
void AdsManager::ShowBannerTop() {
    SetBanner(BannerSlot::Bottom, false);
    SetBanner(BannerSlot::Top, true);
}
void AdsManager::HideBannerTop() { SetBanner(BannerSlot::Top, false); }
void AdsManager::ShowBannerBottom() {
    SetBanner(BannerSlot::Top, false);
    SetBanner(BannerSlot::Bottom, true);
}
void AdsManager::HideBannerBottom() { SetBanner(BannerSlot::Bottom, false); }
void AdsManager::ShowBannerRectangle() { SetBanner(BannerSlot::Rectangle, true); }
void AdsManager::HideBannerRectangle() { SetBanner(BannerSlot::Rectangle, false); }

// The reference is tied to the life of the parent's object, so it reads null after that object is
// gone. A null parent clears it.
void AdsManager::SetCanvas(platform::Transform* parent) {
    CanvasObj = parent ? platform::Ref<platform::Transform>(parent->gameObject().life(), parent)
                       : platform::Ref<platform::Transform>();
}
platform::Transform* AdsManager::GetCanvas() const { return CanvasObj.get(); }

void AdsManager::SetSceneLoadLink(SceneLoadLink link) { LoadLink() = std::move(link); }

// An empty name means the scene is chosen by index; an index of -1 goes with a name.
bool AdsManager::LoadScene(const std::string& sceneName) { return MakeLoadingScreen(sceneName, -1); }
bool AdsManager::LoadScene(int sceneIndex) { return MakeLoadingScreen(std::string(), sceneIndex); }

bool AdsManager::MakeLoadingScreen(const std::string& sceneName, int sceneIndex) {
    // For log lines only: index 3 reads as #3, and a name appears in quotes.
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
        // A refused screen would otherwise stay over the UI, and under the manager it would even
        // survive scene changes.
        world().Destroy(*screen);
        return false;
    }
    return true;
}

// A level source that returns 0 or less leaves the last mission number in use, so a menu event
// after mission 7 still carries 07. Title "Start" is then logged as UnknownQOVEX_Level_07_Start.
void AdsManager::CustomEvent(const std::string& title) {
    AdsRecords& r = Records();
    if (LevelLink()) {
        if (const int n = LevelLink()(); n > 0) r.level = n;
    }
    char prefix[48];
    // The clamp limits the number to six digits, so the prefix takes at most 27 of the 48 bytes
    // with its terminator. Two digits are a minimum: 7 gives 07 and 123 stays 123.
    std::snprintf(prefix, sizeof prefix, "UnknownQOVEX_Level_%02d_", std::clamp(r.level, 0, 999999));
    const std::string name = prefix + title;
    // The title is data, never a format string.
    spdlog::info("analytics: {}", name);
    std::vector<std::string>& events = r.events;
    // At 1000 titles the oldest goes first. The list holds the bare title, which HasEvent compares
    // exactly, while the log gets the prefixed name.
    if (events.size() >= kMaxEvents) events.erase(events.begin());
    events.push_back(title);
    Record(name);
}

// Goes to the log alone; Events and HasEvent do not see it, nor the screen views below.
void AdsManager::SetEvent(const std::string& name) {
    spdlog::debug("analytics: event {}", name);
    Record(name);
}
void AdsManager::SetScreenName(const std::string& name) {
    spdlog::debug("analytics: screen {}", name);
    Record("screen_view", {{"screen_name", name}, {"screen_class", "Active"}});
}

void AdsManager::CheckBanner() {
    // Counted even when there is no manager to show the banner.
    ++Records().bannerRequests;
    if (AdsManager* ads = Instance()) ads->ShowBannerTop();
}

const std::vector<std::string>& AdsManager::Events() { return Records().events; }
int AdsManager::BannerRequests() { return Records().bannerRequests; }

bool AdsManager::HasEvent(const std::string& title) {
    const std::vector<std::string>& events = Records().events;
    return std::find(events.begin(), events.end(), title) != events.end();
}

// Keeps the player flag, the analytics folder and the open log.
void AdsManager::ClearRecords() {
    AdsRecords& r = Records();
    r.events.clear();
    r.bannerRequests = 0;
    r.level = 0;
}

// Drops the open log, so the next event opens one in the new folder. An empty folder stops
// logging, since it is not replaced by the store's.
void AdsManager::SetAnalyticsFolder(const std::string& folder) {
    AdsRecords& r = Records();
    r.folderSet = true;
    r.folder = folder;
    r.log.reset();
    r.logResolved = false;
}

// A store at profile/save.dat gives the folder profile. A store without a path gives an empty
// result, and then no log is kept.
std::string AdsManager::AnalyticsFolder() {
    AdsRecords& r = Records();
    if (r.folderSet) return r.folder;
    if (platform::World* w = platform::World::Current())
        if (auto* stores = w->GetSystem<platform::StoreSystem>()) {
            const auto& path = stores->store().path();
            if (!path.empty()) return path.parent_path().string();
        }
    return {};
}

DialogBox* AdsManager::ShowPopUp(const std::string& popUpName, const std::string& heading,
                                 const std::string& positiveButtonText, const std::string& negativeButtonText,
                                 const std::string& instruction, const std::string& image) {
    platform::Transform* canvas = GetCanvas();
    if (!canvas) {
        spdlog::info("adverts: no UI root; the pop-up \"{}\" is not shown", popUpName);
        return nullptr;
    }
    DialogBox* box = DialogBox::Create(*canvas, popUpName);
    // The texts pick the form: an instruction without a negative button takes the one-button form,
    // no instruction takes the short form, and both together, as in the rating question, take the
    // full one.
    if (negativeButtonText.empty() && !instruction.empty())
        box->SetPopUpDetails(popUpName, heading, positiveButtonText, instruction, image);
    else if (instruction.empty())
        box->SetPopUpDetails(popUpName, heading, positiveButtonText, image);
    else
        box->SetPopUpDetails(popUpName, heading, positiveButtonText, negativeButtonText, instruction, image,
                             std::string());
    // The box may be answered after the manager is gone; the weak reference then drops the answer.
    platform::Ref<AdsManager> self(this);
    box->SetAnswer([self](const std::string& name, bool positive) {
        if (AdsManager* ads = self.get()) ads->OnPopUpAnswer(name, positive);
    });
    return box;
}

DialogBox* AdsManager::ShowRateUsPopUp() {
    // Only a Yes is stored, so after a No the question can come up again.
    if (platform::Prefs::GetString("RateUsClicked", "") == "true") return nullptr;
    return ShowPopUp("RateUsPopUp", "Will you Rate Us?", "Yes", "No",
                     "You might have liked our game, tap on YES and give us a review.", "");
}

DialogBox* AdsManager::ShowIPPermissionPopUp() {
    // Only a stored Yes blocks this pop-up. After a No it can still be opened directly, while
    // AskOnceAtStart goes by PermissionGranted and does not repeat it.
    if (platform::Prefs::GetString("IPPermission", "") == "true") return nullptr;
    return ShowPopUp("IPPermission", "User Permissions..!", "Yes", "No",
                     "We are collecting your ip address for analytics purpose, Do you want us to allow this?",
                     "");
}

DialogBox* AdsManager::ShowAgePopUp() {
    return ShowPopUp("AgePopUp", "Age Verification", "Yes", "No", "Are you under 16?", "");
}

void AdsManager::ShowConsentPopup() {}

// ConsentReceived says that an answer came, not which one. UserConsent is written with a capital
// letter, unlike the other flags, and stored strings are compared exactly.
void AdsManager::SetConsent(bool consent) {
    platform::Prefs::SetString("UserConsent", consent ? "True" : "False");
    platform::Prefs::SetString("ConsentReceived", "true");
}

// PermissionGranted is set for a No as well: it marks the question as answered, and IPPermission
// holds the answer.
void AdsManager::IPPermissionResult(bool permission) {
    platform::Prefs::SetString("IPPermission", permission ? "true" : "false");
    platform::Prefs::SetString("PermissionGranted", "true");
}

// The names must match those the Show functions pass to ShowPopUp; an unknown name is ignored.
void AdsManager::OnPopUpAnswer(const std::string& popUpName, bool positive) {
    if (popUpName == "RateUsPopUp") {
        if (positive) {
            Orvane::LinkOpener::Open(rateUsLink);
            platform::Prefs::SetString("RateUsClicked", "true");
        }
    } else if (popUpName == "AgePopUp") {
        // Stored for either answer, so the age question does not return at the next start even if
        // no consent value was written.
        platform::Prefs::SetString(kConsentAskedKey, "true");
        if (positive)
            SetConsent(false);
        else
            ShowConsentPopup();
        // The questions of a fresh profile come one after the other.
        if (askingAtStart_) {
            // Cleared first, so an age pop-up opened later by AskConsent does not bring up the IP
            // question.
            askingAtStart_ = false;
            if (platform::Prefs::GetString("PermissionGranted", "") != "true") ShowIPPermissionPopUp();
        }
    } else if (popUpName == "Consent") {
        SetConsent(positive);
    } else if (popUpName == "IPPermission") {
        IPPermissionResult(positive);
    }
}

void AdsManager::AskOnceAtStart() {
    if (!askConsentAtStart || !Records().playerPresent || DialogBox::AnyOpen()) return;
    const bool ageAsked = platform::Prefs::GetString(kConsentAskedKey, "") == "true" ||
                          platform::Prefs::GetString("ConsentReceived", "") == "true";
    if (!ageAsked) {
        // Without a UI root no pop-up is made and nothing is stored, so a later call asks again.
        askingAtStart_ = ShowAgePopUp() != nullptr;
        return;
    }
    // Reached when the age question was answered earlier but the IP question was not, for example
    // when the run ended between the two.
    if (platform::Prefs::GetString("PermissionGranted", "") != "true") ShowIPPermissionPopUp();
}
