#pragma once
// What the advert manager asks of an advert service, and a scripted service for tests.
//
// A provider shows rewarded videos, interstitials and banners. It reports what happened through the
// one listener the manager hands it: `RewardEarned` when the viewer has earned the reward, then
// `Closed` when the video goes away; or `Failed` when the video could not be shown; and
// `InterstitialClosed` when a full-screen advert goes. Services may report from their own threads:
// the listener only queues, and the manager delivers on the game thread.
#include <memory>
#include <mutex>
#include <vector>

class AdvertListener {
public:
    enum class Signal { RewardEarned, Closed, Failed, InterstitialClosed };

    void RewardEarned() { Post(Signal::RewardEarned); }
    void Closed() { Post(Signal::Closed); }
    void Failed() { Post(Signal::Failed); }
    void InterstitialClosed() { Post(Signal::InterstitialClosed); }

    // The signals posted since the last call, oldest first (game thread).
    std::vector<Signal> Take() {
        std::lock_guard lock(mutex_);
        std::vector<Signal> out;
        out.swap(pending_);
        return out;
    }

private:
    void Post(Signal s) {
        std::lock_guard lock(mutex_);
        pending_.push_back(s);
    }
    std::mutex mutex_;
    std::vector<Signal> pending_;
};

// The named moments of play at which a full-screen advert may show, in the order they are requested.
enum class InterstitialPlacement {
    Loading,
    Home,
    Next,
    Replay,
    Pause,
    GameFail,
    GameComplete,
    MoreGames,
    Exit,
    Settings
};
constexpr int kInterstitialPlacements = 10;
// The banner places: the standard size at the bottom or top edge, the medium rectangle.
enum class BannerSlot { Bottom, Top, Rectangle };

class AdvertProvider {
public:
    virtual ~AdvertProvider() = default;

    // Given once, when the manager takes the provider; held weakly, so a provider's video that
    // outlives the manager reports into nothing.
    void SetListener(std::weak_ptr<AdvertListener> listener) { listener_ = std::move(listener); }

    // Whether a rewarded video is ready to show now.
    virtual bool IsRewardedVideoLoaded() = 0;
    // Asks for a video to be loaded (a no-op when one is or cannot be).
    virtual void RequestRewardedVideo() = 0;
    // Shows the loaded video; the outcome comes through the listener.
    virtual void ShowRewardedVideo() = 0;

    // Interstitials: a service without them never has one loaded.
    virtual bool IsInterstitialLoaded(InterstitialPlacement) { return false; }
    virtual void RequestInterstitial(InterstitialPlacement) {}
    // Shows the loaded advert of that placement; `InterstitialClosed` follows when it goes.
    virtual void ShowInterstitial(InterstitialPlacement) {}

    // Banners: made once when requested, then shown and hidden. False when it could not be made.
    virtual bool RequestBanner(BannerSlot) { return false; }
    virtual void SetBannerVisible(BannerSlot, bool) {}

protected:
    std::shared_ptr<AdvertListener> listener() const { return listener_.lock(); }

private:
    std::weak_ptr<AdvertListener> listener_;
};

// For tests: the next video completes, is skipped, fails to show, or none is loaded. With `holdOpen`
// the video stays up after Show until `Finish()`, so a test can act while it shows.
class ScriptedAdvertProvider : public AdvertProvider {
public:
    enum class Outcome { Complete, Skip, Fail, NotLoaded };

    explicit ScriptedAdvertProvider(Outcome next = Outcome::Complete) : next_(next) {}

    void SetNext(Outcome next) { next_ = next; }
    Outcome next() const { return next_; }
    void SetHoldOpen(bool hold) { holdOpen_ = hold; }
    // Interstitials: loaded or not, and how often each placement was shown. With `holdOpen` an
    // interstitial stays up until `CloseInterstitial()`.
    void SetInterstitialsLoaded(bool loaded) { interstitialsLoaded_ = loaded; }
    int interstitialShows() const { return interstitialShows_; }
    InterstitialPlacement lastInterstitial() const { return lastInterstitial_; }
    bool interstitialOpen() const { return interstitialOpen_; }
    void CloseInterstitial() {
        if (!interstitialOpen_) return;
        interstitialOpen_ = false;
        if (auto l = listener()) l->InterstitialClosed();
    }
    void SetBannersAvailable(bool available) { bannersAvailable_ = available; }
    bool bannerVisible(BannerSlot slot) const { return bannerVisible_[static_cast<int>(slot)]; }
    bool open() const { return open_; }
    int shows() const { return shows_; }
    int requests() const { return requests_; }

    bool IsRewardedVideoLoaded() override { return next_ != Outcome::NotLoaded; }
    void RequestRewardedVideo() override { ++requests_; }
    void ShowRewardedVideo() override {
        ++shows_;
        open_ = true;
        if (!holdOpen_) Finish();
    }
    bool IsInterstitialLoaded(InterstitialPlacement) override { return interstitialsLoaded_; }
    void ShowInterstitial(InterstitialPlacement p) override {
        ++interstitialShows_;
        lastInterstitial_ = p;
        interstitialOpen_ = true;
        if (!holdOpen_) CloseInterstitial();
    }
    bool RequestBanner(BannerSlot) override { return bannersAvailable_; }
    void SetBannerVisible(BannerSlot slot, bool visible) override {
        bannerVisible_[static_cast<int>(slot)] = visible;
    }

    // Ends the open video with the scripted outcome.
    void Finish() {
        if (!open_) return;
        open_ = false;
        auto l = listener();
        if (!l) return;
        switch (next_) {
            case Outcome::Complete:
                l->RewardEarned();
                l->Closed();
                break;
            case Outcome::Skip:
                l->Closed();
                break;
            case Outcome::Fail:
            case Outcome::NotLoaded:
                l->Failed();
                break;
        }
    }

private:
    Outcome next_;
    bool holdOpen_ = false;
    bool open_ = false;
    int shows_ = 0;
    int requests_ = 0;
    bool interstitialsLoaded_ = true;
    int interstitialShows_ = 0;
    InterstitialPlacement lastInterstitial_ = InterstitialPlacement::Loading;
    bool interstitialOpen_ = false;
    bool bannersAvailable_ = true;
    bool bannerVisible_[3] = {false, false, false};
};
