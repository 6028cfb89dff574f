#pragma once
// The game's own rewarded video: a full-screen trailer of Orvane Commando played when no advert
// service is there (and in every local build). It runs ~15 s on unscaled time, so it plays out while
// the game is frozen under it and in headless runs; a close button becomes active after 5 s.
// Reaching the end earns the reward; closing before it (the button, Escape, the pad's back button)
// does not. While it shows the game reads no input: the video swaps in an empty input for the game
// and gives the real one back when it goes.
//
// HouseVideoInstaller sits with the advert manager in its template and makes this the manager's
// provider; it also links the manager's scene changes to the loading screen.
#include <memory>
#include <string>
#include <vector>

#include "game/services/AdvertProvider.h"
#include "game/ui/HouseAdverts.h"
#include "platform/core/Component.h"
#include "platform/core/Ref.h"

namespace platform {
class Button;
class CanvasGroup;
class GameObject;
class Image;
class RectTransform;
class Text;
class VirtualInput;
class World;
}  // namespace platform

class HouseVideo : public platform::Component {
public:
    static constexpr float kLength = 15.0f;     // seconds of video
    static constexpr float kCloseAfter = 5.0f;  // seconds before the close button works
    static constexpr int kSortOrder = 1000;     // above every screen of the game

    HouseVideo();
    ~HouseVideo() override;

    // Builds the video as a root object of its own and starts it.
    static HouseVideo* Open(platform::World& world, std::weak_ptr<AdvertListener> listener);

    // Closes as the close button does: nothing until it is active.
    void Close();
    bool canClose() const { return elapsed_ >= kCloseAfter; }
    float elapsed() const { return elapsed_; }
    // The whole seconds left, as the countdown shows them.
    int secondsLeft() const;
    platform::Button* closeButton() const { return closeButton_.get(); }
    const std::string& countdownText() const;

    void Awake() override;
    void Update() override;
    void OnDestroy() override;
    // Before every other component, so none of them reads the game's input in a video frame.
    int ExecutionOrder() const override { return -1000; }

private:
    void Build();
    void Animate();
    void Finish(bool completed);

    std::weak_ptr<AdvertListener> listener_;
    float elapsed_ = 0;
    bool finished_ = false;
    bool built_ = false;
    // The input the game reads while the video shows: nothing held, nothing bound.
    std::unique_ptr<platform::VirtualInput> blankInput_;
    platform::VirtualInput* gameInput_ = nullptr;

    struct Card {
        platform::Ref<platform::RectTransform> rect;
        platform::Ref<platform::CanvasGroup> group;
        float from = 0, to = 0;  // seconds of the video it shows
    };
    std::vector<Card> cards_;
    platform::Ref<platform::Button> closeButton_;
    platform::Ref<platform::Image> closeRing_;  // the focus ring round the close button
    platform::Ref<platform::Text> closeLabel_;
    platform::Ref<platform::Text> countdown_;
    platform::Ref<platform::Image> progress_;
};

// The advert provider that plays the house video and shows the house interstitials (the game's modes
// and store in turn) and banners: always loaded.
class HouseVideoProvider : public AdvertProvider {
public:
    explicit HouseVideoProvider(platform::World& world) : world_(&world) {}
    bool IsRewardedVideoLoaded() override { return true; }
    void RequestRewardedVideo() override {}
    void ShowRewardedVideo() override;
    HouseVideo* video() const { return video_.get(); }

    bool IsInterstitialLoaded(InterstitialPlacement) override { return true; }
    void ShowInterstitial(InterstitialPlacement placement) override;
    HouseInterstitial* interstitial() const { return interstitial_.get(); }
    // No house banners: the menu and the HUD have no free edge for a strip (it covered the tab bar).
    bool RequestBanner(BannerSlot) override { return false; }
    void SetBannerVisible(BannerSlot slot, bool visible) override;
    HouseBanner* banner(BannerSlot slot) const { return banners_[static_cast<int>(slot)].get(); }

private:
    platform::World* world_;
    platform::Ref<HouseVideo> video_;
    platform::Ref<HouseInterstitial> interstitial_;
    platform::Ref<HouseBanner> banners_[3];
    int nextAdvert_ = 0;
};

// For looking at the video in a window: a scene with this object shows the rewarded video as soon as
// the manager has a provider (no scene of the game carries it).
class HouseVideoPreview : public platform::Component {
public:
    void Update() override;

private:
    bool shown_ = false;
};

class HouseVideoInstaller : public platform::Component {
public:
    void Awake() override;
    void Start() override;
};
