/*
 * Offers the player an item in return for watching a rewarded video. A Show call picks the
 * catalogue record, ShowAfter waits, WatchVideo fills the view and DialogBox opens it. Button
 * clicks travel from the view back to the offer: the positive one requests a video whose result
 * pays the item and closes the box, the negative one closes it and turns to the cash panel. A
 * pausing offer freezes the time scale, and IsGamePaused, then restoreScale_, carry the duty to
 * set it back to 1.
 */
#include "game/inventory/InstantPurchase.h"

#include <algorithm>

#include <spdlog/spdlog.h>

#include "game/inventory/Details.h"
#include "game/inventory/InventoryDetail.h"
#include "game/inventory/InventorySelected.h"
#include "game/inventory/InventorySystem.h"
#include "game/services/AdsManager.h"
#include "platform/core/GameObject.h"
#include "platform/core/Instance.h"
#include "platform/core/World.h"
#include "platform/data/Fields.h"
#include "platform/input/Input.h"
#include "platform/ui/Button.h"
#include "platform/ui/CanvasGroup.h"
#include "platform/ui/EventSystem.h"
#include "platform/ui/Image.h"
#include "platform/ui/RectTransform.h"
#include "platform/ui/Text.h"
#include "platform/ui/UISystem.h"

namespace Orvane::Inventory {

namespace {

struct OfferEvents {
    platform::Event<Details*> requested;
};
OfferEvents& Events() { return platform::CurrentState<OfferEvents>(); }

constexpr const char* kVideoKey = "instant-offer-video";
constexpr int kVideoReward = 100;  // the amount the video is asked for; the record's pickAmount is paid

void SetText(const platform::Ref<platform::Text>& t, const std::string& s) {
    if (t) t->SetText(s);
}

// Null in a world without a UI system; DialogBox then leaves keyboard focus alone.
platform::EventSystem* UiEvents(platform::World& world) {
    platform::UISystem* ui = world.GetSystem<platform::UISystem>();
    return ui ? &ui->events() : nullptr;
}

}  // namespace

// The view.

void InstantPurchaseItem::Describe(platform::Fields& f) {
    f.Field("title", title);
    f.Field("name", name);
    f.Field("detail", detail);
    f.Field("amount", amount);
    f.Field("icon", icon);
    f.Field("postiveButtonText", postiveButtonText);
    f.Field("negativeButtonText", negativeButtonText);
    f.Field("positiveButton", positiveButton);
    f.Field("negativeButton", negativeButton);
    f.Field("card", card, {.doc = "the part that slides in; the view's own object when unset"});
    f.Field("inSeconds", inSeconds, {.min = 0, .doc = "real seconds of the entrance"});
    f.Field("slide", slide, {.doc = "canvas units the card rises while it enters"});
}

void InstantPurchaseItem::Awake() {
    // An unset button, or an object without a Button component, is skipped, so a view may leave
    // either out.
    auto connect = [this](const platform::Ref<platform::GameObject>& o, void (InstantPurchaseItem::*m)()) {
        if (auto* b = o ? o->GetComponent<platform::Button>() : nullptr) b->onClick.AddListener(this, m);
    };
    connect(positiveButton, &InstantPurchaseItem::PositveButtonClick);
    connect(negativeButton, &InstantPurchaseItem::NegativeButtonClick);
}

void InstantPurchaseItem::Show(const ItemDetail& item) {
    SetText(title, item.title);
    SetText(name, item.name);
    SetText(detail, item.detail);
    SetText(amount, item.amount);
    SetText(postiveButtonText, item.postiveButtonText);
    SetText(negativeButtonText, item.negativeButtonText);
    if (icon) {
        icon->sprite = item.icon;
        // An empty picture name hides the icon object, and a later item with a picture brings it
        // back.
        icon->gameObject().SetActive(!item.icon.empty());
    }
}

// Replaces two texts and leaves the rest of the card standing; the next Show writes both again.
void InstantPurchaseItem::ShowNotice(const std::string& buttonText, const std::string& detailText) {
    SetText(postiveButtonText, buttonText);
    SetText(detail, detailText);
}

void InstantPurchaseItem::PositveButtonClick() {
    if (InstantPurchase* offer = InstantPurchase::Instance()) offer->PostiveButtonClick();
}

void InstantPurchaseItem::NegativeButtonClick() {
    if (InstantPurchase* offer = InstantPurchase::Instance()) offer->NegativeButtonClick();
}

// Starts the entrance on "In"; any other trigger ends it with the card at rest. The fade acts on
// the view's own CanvasGroup, while the movement acts on the card.
void InstantPurchaseItem::SetTrigger(const std::string& trigger) {
    platform::GameObject& moved = card ? *card : gameObject();
    auto* rect = moved.GetComponent<platform::RectTransform>();
    // The rest height is measured once, before the first move. Measuring it again during an
    // entrance would take a lowered position for the rest and let the card sink a little each
    // time.
    if (rect && !restKnown_) {
        cardRestY_ = rect->anchoredPosition.y;
        restKnown_ = true;
    }
    auto* group = gameObject().GetComponent<platform::CanvasGroup>();
    if (trigger == "In" && inSeconds > 0) {
        animTime_ = 0;
        if (group) group->alpha = 0;
        if (rect) rect->anchoredPosition.y = cardRestY_ - slide;
        return;
    }
    // "Out" (or an entrance of no length) puts the card at rest at once: the pop-up hides anyway.
    animTime_ = -1;
    if (group) group->alpha = 1;
    if (rect) rect->anchoredPosition.y = cardRestY_;
}

void InstantPurchaseItem::Update() {
    // A negative animTime_ means that no entrance is running. SetTrigger starts one only when
    // inSeconds is above 0, which the division below depends on.
    if (animTime_ < 0) return;
    // Real time: the entrance plays while the game is frozen under the pop-up.
    animTime_ += world().time().unscaledDeltaTime;
    const float t = std::clamp(animTime_ / inSeconds, 0.0f, 1.0f);
    // Fast at first, slow at the end: halfway through, t is 0.5 and eased is 0.75, so with a slide
    // of 40 the card is 10 units below its rest.
    const float eased = 1 - (1 - t) * (1 - t);
    if (auto* group = gameObject().GetComponent<platform::CanvasGroup>()) group->alpha = eased;
    platform::GameObject& moved = card ? *card : gameObject();
    if (auto* rect = moved.GetComponent<platform::RectTransform>())
        rect->anchoredPosition.y = cardRestY_ - slide * (1 - eased);
    if (t >= 1) animTime_ = -1;
}

// The offer.

InstantPurchase* InstantPurchase::Instance() { return platform::Instance<InstantPurchase>::Get(); }

platform::Event<Details*>& InstantPurchase::Requested() { return Events().requested; }

// An offer closed by the back press still counts as open for the rest of that frame, so code that
// asks later in the frame does not act on the same press.
bool InstantPurchase::AnyOpen() {
    platform::World* w = platform::World::Current();
    if (!w) return false;
    for (InstantPurchase* offer : w->Enabled<InstantPurchase>())
        if (offer->open_ || offer->cancelFrame_ == w->time().frameCount) return true;
    return false;
}

// Subscribers hear the request even when the scene has no offer. The pointer overload called next
// does not raise the event, so one request is announced once.
void InstantPurchase::Show(Details& detail) {
    if (Requested().HasSubscribers()) Requested().Raise(&detail);
    if (InstantPurchase* offer = Instance())
        offer->Show(&detail);
    else
        spdlog::debug("instant offer for \"{}\": no offer in this scene", detail.name);
}

void InstantPurchase::Describe(platform::Fields& f) {
    f.Field("instantItem", instantItem);
    f.Field("animationSpeed", animationSpeed, {.min = 0, .doc = "seconds the closing takes"});
}

void InstantPurchase::Awake() {
    platform::Instance<InstantPurchase>::Set(this);
    if (instantItem) instantItem->gameObject().SetActive(false);
}

void InstantPurchase::Start() {
    PopUpAnimator = instantItem;
    // Only Start stores the catalogue. If none is found yet, a later Show by type searches again.
    if (!ivDetail) ivDetail = Catalogue();
}

// Tries the offer's own catalogue, then the one set on the inventory system, then the system's
// link hook.
InventoryDetail* InstantPurchase::Catalogue() {
    if (ivDetail) return ivDetail;
    InventorySystem* system = InventorySystem::Instance();
    if (!system) return nullptr;
    if (system->inventoryDetail) return system->inventoryDetail;
    return system->link.catalogue ? system->link.catalogue() : nullptr;
}

void InstantPurchase::Show(Details* _detail) {
    // An offer of nothing opens nothing; a pending offer is not cancelled by it.
    if (!_detail) return;
    // Drops an offer still waiting to appear, so the latest request wins.
    StopAllRoutines();
    ivItemDetail = _detail;
    StartRoutine("Show", ShowAfter(0));
}

void InstantPurchase::Show(Enum::InventoryType type, float wait) {
    InventoryDetail* catalogue = Catalogue();
    // Runs before the lookup, so a type without a record also cancels a pending offer, unlike a
    // null record in the overload above.
    StopAllRoutines();
    ivItemDetail = catalogue ? catalogue->getCurrentDetail(type) : nullptr;
    if (!ivItemDetail) {
        spdlog::warn("instant offer: no catalogue record for {}; nothing is offered",
                     platform::EnumName(type));
        return;
    }
    // Announced before the wait, so subscribers may hear of an offer that is replaced before it
    // appears.
    if (Requested().HasSubscribers()) Requested().Raise(ivItemDetail);
    StartRoutine("Show", ShowAfter(std::max(0.0f, wait)));
}

void InstantPurchase::Show(Enum::InventoryType type, float wait, bool isPause) {
    // Read by ShowAfter once its wait is over, so the game keeps running until the box is up.
    IsGamePaused = isPause;
    Show(type, wait);
}

platform::Routine InstantPurchase::ShowAfter(float wait) {
    // A zero wait still lands next frame, also while the game is frozen.
    co_await platform::Wait(wait);
    WatchVideo();
    // WatchVideo can return without opening anything, and freezing then would leave the player
    // with no box to close; hence the test of open_.
    if (IsGamePaused && open_) world().time().timeScale = 0;
}

void InstantPurchase::WatchVideo() {
    Details* d = ivItemDetail;
    if (!d) return;
    // The reward is paid through the inventory system, so it has to exist before anything is
    // promised.
    if (!InventorySystem::Instance()) {
        // Outside gameplay a video could not pay: the offer is not made.
        spdlog::info("instant offer for \"{}\": not in gameplay, nothing is offered", d->name);
        return;
    }
    InstantPurchaseItem::ItemDetail item;
    item.title = "Collect " + d->name;
    item.name = d->name;
    item.detail = d->weaponShortDetails;
    // Shows the whole part of pickAmount: 5 gives "x5".
    item.amount = "x" + std::to_string(Details::StoredCount(d->pickAmount));
    item.icon = d->ivSprite;
    item.postiveButtonText = "Watch Video";
    item.negativeButtonText = "No";
    purchaseType = PurchaseType::WatchVideo;
    StartRoutine("DialogBox", DialogBox(true));
    if (instantItem) instantItem->Show(item);
}

platform::Routine InstantPurchase::DialogBox(bool isActive) {
    platform::EventSystem* events = UiEvents(world());
    if (isActive) {
        // Saved only when the box was shut. An offer replacing an open one would otherwise
        // remember the box's own button as the place to return to.
        if (!open_ && events) focusBefore_ = platform::Ref<platform::GameObject>(events->selected());
        open_ = true;
        // A reset still owed by an earlier offer is dropped, or it would set the clock running
        // behind this one.
        restoreScale_ = false;
        if (instantItem) {
            instantItem->gameObject().SetActive(true);
            if (PopUpAnimator) PopUpAnimator->SetTrigger("In");
            // Keyboard and pad start on "Watch Video".
            if (events && instantItem->positiveObject()) events->SetSelected(instantItem->positiveObject());
        }
        spdlog::info("instant offer: {}", ivItemDetail ? ivItemDetail->name : std::string("?"));
    } else {
        open_ = false;
        if (IsGamePaused) {
            IsGamePaused = false;
            // A video that shows gives back the scale it found (0, ours) when it ends: the 1 we
            // owe is set after it, in Update.
            restoreScale_ = true;
        }
        if (PopUpAnimator) PopUpAnimator->SetTrigger("Out");
        if (instantItem) instantItem->gameObject().SetActive(false);
        if (events) {
            platform::GameObject* back = focusBefore_.get();
            // Focus returns only to an object that is still active; otherwise nothing stays
            // selected.
            events->SetSelected(back && back->activeInHierarchy() ? back : nullptr);
        }
        focusBefore_.reset();
        // Run as part of closing, so that with no video showing the clock restarts without waiting
        // for the next frame's Update.
        Update();
    }
    // Opening and closing have taken full effect by now; the wait only keeps the routine alive for
    // animationSpeed seconds.
    co_await platform::Wait(animationSpeed);
}

void InstantPurchase::Close() { StartRoutine("DialogBox", DialogBox(false)); }

// Pays back the time scale once no video is showing. The flag is cleared first, so the scale is
// written once per closed offer and other code can change it afterwards.
void InstantPurchase::Update() {
    if (!restoreScale_) return;
    AdsManager* ads = AdsManager::Instance();
    if (ads && ads->showingVideo()) return;
    restoreScale_ = false;
    world().time().timeScale = 1;
}

void InstantPurchase::LateUpdate() {
    // Read after the HUD's Update, which leaves the pause screen shut while an offer shows; the
    // back press declines the offer as "No" does.
    if (open_ && platform::Input::GetButtonDown("Cancel")) {
        // Noted before the box closes, so AnyOpen also answers true to whatever
        // NegativeButtonClick calls.
        cancelFrame_ = world().time().frameCount;
        NegativeButtonClick();
    }
}

// Asks for a video and leaves the offer open; closing waits for a completed result. It does
// nothing when the box is shut or no record is set.
void InstantPurchase::PostiveButtonClick() {
    if (!open_ || purchaseType != PurchaseType::WatchVideo || !ivItemDetail) return;
    AdsManager* ads = AdsManager::Instance();
    if (!ads || !ads->HasRewardedVideo()) {
        // No video to watch: say so, ask for nothing, keep the offer.
        if (instantItem) instantItem->ShowNotice(kNoVideoButton, kNoVideo);
        return;
    }
    if (ads->showingVideo()) return;  // that video's one result is still to come
    // At most one subscription exists, however often the button is pressed. It is made before the
    // request, so a result delivered during that call is not missed.
    if (!subscribed_) {
        AdsManager::OnRewardedVideoCallBack().Add(this, kVideoKey,
                                                  [this](RewardVideoResults r, RewardType t, int v) {
                                                      AdsManager_Instance_OnRewardedVideoCallBack(r, t, v);
                                                  });
        subscribed_ = true;
    }
    ads->ShowRewardedVideo(RewardType::InventoryItem, kVideoReward);
}

// Can be called at any time: subscribed_ makes a second call do nothing.
void InstantPurchase::Unsubscribe() {
    if (!subscribed_) return;
    AdsManager::OnRewardedVideoCallBack().Remove(this, kVideoKey);
    subscribed_ = false;
}

void InstantPurchase::AdsManager_Instance_OnRewardedVideoCallBack(RewardVideoResults _result,
                                                                  RewardType _rewardType, int) {
    // Each request listens for one result, whatever it is; another press of the button subscribes
    // again.
    Unsubscribe();
    Details* d = ivItemDetail;
    // A skipped or failed video, or one paying something else, changes nothing: the offer stays.
    if (_result != RewardVideoResults::Completed || _rewardType != RewardType::InventoryItem || !d) return;
    if (!open_) return;  // the offer was closed while the video showed: nothing was on offer
    d->picked = true;
    const Enum::InventoryType type = d->type;
    const float amount = d->pickAmount;
    if (InventorySystem* system = InventorySystem::Instance()) {
        system->OnInventoryItemPick(type, amount);
        // An item applied on pick-up is used right after it is credited, with the same type and
        // amount.
        if (d->isDirectApply) system->DirectUse(type, amount, true);
    }
    spdlog::info("instant offer: \"{}\" collected for a video", d->name);
    Close();
}

void InstantPurchase::NegativeButtonClick() {
    if (!open_) return;
    if (purchaseType != PurchaseType::WatchVideo && purchaseType != PurchaseType::Cash) return;
    Details* d = ivItemDetail;
    // Comes before Close, which starts a routine of its own that this call would otherwise stop.
    StopAllRoutines();
    // A video result that arrives after the refusal no longer reaches the offer and pays nothing.
    Unsubscribe();
    Close();
    // Declined in gameplay: the selected-item panel offers the item for cash instead.
    if (InventorySystem* system = InventorySystem::Instance())
        if (InventorySelected* panel = system->SelectedInventory(); panel && d) panel->BuyCashButton(true);
}

void InstantPurchase::OnDestroy() {
    // The handler captures this object while the event is reached statically, so leaving it
    // subscribed would let a late result call into a destroyed offer.
    Unsubscribe();
    // Leaving the scene with a pausing offer open must not leave the game frozen.
    if (IsGamePaused || restoreScale_) world().time().timeScale = 1;
    // Both flags are cleared together, since either one alone marks a reset still owed: the first
    // while the offer is up, the second after it closed behind a video.
    IsGamePaused = false;
    restoreScale_ = false;
}

}  // namespace Orvane::Inventory
