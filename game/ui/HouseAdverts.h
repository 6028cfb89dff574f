#pragma once
// The game's own interstitials and banners, shown by the house advert provider when no advert
// service is there: each advertises one of the game's modes or the store.
//
// HouseInterstitial is a full-screen card that closes at once: its close button (focused), a
// click anywhere, Escape or the pad's back button. While it shows the game reads no input.
// HouseBanner is a slim strip at the top or bottom edge, or the medium rectangle; it takes no
// pointer, so the screen under it works as before.
#include <memory>
#include <string>

#include "game/services/AdvertProvider.h"
#include "platform/core/Component.h"
#include "platform/core/Ref.h"

namespace platform {
class Button;
class Image;
class Text;
class VirtualInput;
class World;
}  // namespace platform

class HouseInterstitial : public platform::Component {
public:
    static constexpr int kSortOrder = 1000;  // above every screen of the game
    static constexpr int kAdverts = 3;       // the modes and the store, shown in turn

    HouseInterstitial();
    ~HouseInterstitial() override;

    // Builds the card as a root object of its own, showing house advert `advert` (taken modulo
    // kAdverts).
    static HouseInterstitial* Open(platform::World& world, std::weak_ptr<AdvertListener> listener,
                                   int advert);

    void Close();
    const std::string& title() const;
    platform::Button* closeButton() const { return closeButton_.get(); }

    void Awake() override;
    void Update() override;
    void OnDestroy() override;
    int ExecutionOrder() const override { return -1000; }

private:
    void Build(int advert);
    void GiveInputBack();

    std::weak_ptr<AdvertListener> listener_;
    bool closed_ = false;
    std::unique_ptr<platform::VirtualInput> blankInput_;
    platform::VirtualInput* gameInput_ = nullptr;
    platform::Ref<platform::Button> closeButton_;
    platform::Ref<platform::Image> closeRing_;
    platform::Ref<platform::Text> title_;
    float shown_ = 0;  // seconds, unscaled
};

class HouseBanner : public platform::Component {
public:
    static constexpr int kSortOrder = 900;  // over the screens, under full-screen adverts

    // Builds the banner of that slot as a root object of its own.
    static HouseBanner* Open(platform::World& world, BannerSlot slot);
    BannerSlot slot() const { return slot_; }

private:
    void Build();
    BannerSlot slot_ = BannerSlot::Bottom;
};
