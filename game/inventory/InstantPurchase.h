#pragma once
// The instant offer: when the player reaches for an item the inventory cannot supply (an empty
// consumable, an unowned weapon, no health packs left), a small pop-up shows the item and lets the
// player collect it for watching a rewarded video. Declining it ("No", Escape, the pad's back)
// makes the selected-item panel offer the item for cash instead. A pausing offer freezes the game
// while it shows and always gives time scale 1 back when it closes, by whichever way.
//
// One offer component lives in the gameplay scene (in the HUD); the callers below it reach it
// through the static Show forms, which find it. Only the gameplay scene has one: elsewhere nothing
// opens, since a video there could not pay (the count only grows through the gameplay inventory).
//
// A video pays exactly once: only a Completed result of kind InventoryItem pays; a skipped or
// failed one changes nothing and leaves the offer open; pressing "Watch Video" again while a video
// is on the way asks for nothing more.
#include <string>

#include "game/common/Enum.h"
#include "platform/core/Component.h"
#include "platform/core/Event.h"
#include "platform/core/Ref.h"
#include "platform/core/Routine.h"

enum class RewardVideoResults;
enum class RewardType;

namespace platform {
class GameObject;
class Image;
class Text;
}  // namespace platform

namespace Orvane::Inventory {

class Details;
class InventoryDetail;

// The kind of offer on screen. Only the video offer is ever made; Cash is declined like it.
enum class PurchaseType { None = 0, WatchVideo = 1, Cash = 2, Dialog = 3 };

// The pop-up's view: draws what is offered and forwards its two buttons to the offer. Its "In"
// trigger fades and slides the card in on real time, so it plays while the game is frozen.
class InstantPurchaseItem : public platform::Component {
public:
    struct ItemDetail {
        std::string title, name, detail, amount;
        std::string icon;  // picture name
        std::string postiveButtonText, negativeButtonText;
    };

    void Show(const ItemDetail& item);
    // Swaps the positive button's text and the detail (the video is not available).
    void ShowNotice(const std::string& buttonText, const std::string& detailText);
    void PositveButtonClick();
    void NegativeButtonClick();
    // The pop-up animator's triggers: "In" plays the entrance, "Out" ends it.
    void SetTrigger(const std::string& trigger);
    // The buttons, for the focus.
    platform::GameObject* positiveObject() const { return positiveButton.get(); }
    platform::GameObject* negativeObject() const { return negativeButton.get(); }

    void Awake() override;
    void Update() override;
    void Describe(platform::Fields& f) override;

    platform::Ref<platform::Text> title, name, detail, amount, postiveButtonText, negativeButtonText;
    platform::Ref<platform::Image> icon;
    platform::Ref<platform::GameObject> positiveButton, negativeButton;
    platform::Ref<platform::GameObject> card;  // what slides in
    float inSeconds = 0.25f;                   // real seconds of the entrance
    float slide = 40;                          // canvas units the card rises while it enters

private:
    float animTime_ = -1;  // real seconds into the entrance; < 0 when none plays
    float cardRestY_ = 0;
    bool restKnown_ = false;
};

class InstantPurchase : public platform::Component {
public:
    static constexpr const char* kNoVideoButton = "No Video";
    static constexpr const char* kNoVideo =
        "Rewarded Video is not available for the moment, check your internet connection";

    // The scene's offer, or null (outside gameplay).
    static InstantPurchase* Instance();
    // Offers this record; what the inventory entries, the selected panel and the bomb buttons call.
    // Raises Requested first, whether an offer component is there or not.
    static void Show(Details& detail);
    // The offer was asked for this record; one per world.
    static platform::Event<Details*>& Requested();
    // An offer of the current world is on screen (the pointer is then for it, and it takes the
    // back press), or was closed by a back press this frame.
    static bool AnyOpen();

    void Show(Details* _detail);
    void Show(Enum::InventoryType type, float wait);
    void Show(Enum::InventoryType type, float wait, bool isPause);
    void WatchVideo();
    void PostiveButtonClick();
    void NegativeButtonClick();
    void AdsManager_Instance_OnRewardedVideoCallBack(RewardVideoResults _result, RewardType _rewardType,
                                                     int _valueOfReward);

    bool isOpen() const { return open_; }
    bool waitingForVideo() const { return subscribed_; }

    void Awake() override;
    void Start() override;
    void Update() override;
    void LateUpdate() override;
    void OnDestroy() override;
    void Describe(platform::Fields& f) override;

    platform::Ref<InstantPurchaseItem> instantItem;
    platform::Ref<InstantPurchaseItem> PopUpAnimator;  // taken from instantItem at start
    float animationSpeed = 0.5f;                       // seconds the closing takes
    InventoryDetail* ivDetail = nullptr;               // the catalogue; the game's when unset
    Details* ivItemDetail = nullptr;                   // the record on offer
    PurchaseType purchaseType = PurchaseType::None;
    bool IsGamePaused = false;

private:
    platform::Routine ShowAfter(float wait);
    platform::Routine DialogBox(bool isActive);
    void Close();
    void Unsubscribe();
    InventoryDetail* Catalogue();

    platform::Ref<platform::GameObject> focusBefore_;  // what had the focus before the offer
    bool open_ = false;
    bool subscribed_ = false;
    bool restoreScale_ = false;  // time scale 1 is owed once the video that shows has ended
    int64_t cancelFrame_ = -1;   // the frame a back press closed the offer in
};

}  // namespace Orvane::Inventory

ORVANE_ENUM_NAMES(Orvane::Inventory::PurchaseType, "PurchaseType",
                  {{"None", 0}, {"WatchVideo", 1}, {"Cash", 2}, {"Dialog", 3}});
