#pragma once
// The store's "not enough cash" panel: it covers the store screen and offers 100 cash for a rewarded
// video. The cash arrives through the main menu's flying amount (credited when it reaches the
// counter); the panel closes itself a second after a paid video.
#include <string>

#include "platform/core/Component.h"
#include "platform/core/GameObject.h"
#include "platform/core/Ref.h"

namespace platform {
class Text;
}

enum class RewardVideoResults;
enum class RewardType;

namespace Orvane {

class NoCashPanel : public platform::Component {
public:
    static constexpr const char* kOffer = "Watch video to get 100 cash";
    static constexpr const char* kNoVideo =
        "Rewarded Video is not available for the moment, check your internet connection";

    void Awake() override;
    void OnEnable() override;
    void OnDestroy() override;
    void Describe(platform::Fields& f) override;

    void BackButtonPress();
    void WatchVideoPress();
    void DisablePanel();
    bool subscribed() const { return subscribed_; }

    platform::Ref<platform::GameObject> backBtn;
    platform::Ref<platform::GameObject> watchVideoBtn;
    platform::Ref<platform::Text> details;
    platform::Ref<platform::GameObject> currentScreen;  // the store screen it covers, optional
    platform::Ref<platform::GameObject> itemModels;     // the store's 3D item models, optional

private:
    void OnVideo(RewardVideoResults result, RewardType type, int amount);
    void ShowCovered(bool shown);
    bool subscribed_ = false;
};

}  // namespace Orvane
