/*
 * Runs the crate screen: choosing a crate, showing what it may hold, opening it and handing the
 * drawn prize to the reward screen. A click reaches Crate::OnClicked, which finds its own place in
 * the screen's list and calls CrateClicked. Open draws the prize, starts the animation and
 * schedules ShowReward, while opening_ blocks other choices and openings until that runs.
 * selectedCrate picks both the crate object and its prize list, but held counts go by crateType,
 * so the crates must be listed in crateType order.
 */
#include "game/store/CratesSystem.h"

#include <spdlog/spdlog.h>

#include "game/core/Generic.h"
#include "game/services/AdsManager.h"
#include "game/store/RewardScreen.h"
#include "game/ui/ButtonHook.h"
#include "game/ui/MainMenuController.h"
#include "platform/core/Instance.h"
#include "platform/core/World.h"
#include "platform/data/DataError.h"
#include "platform/data/DataPaths.h"
#include "platform/data/Fields.h"
#include "platform/data/JsonFields.h"
#include "platform/ui/Button.h"
#include "platform/ui/Image.h"
#include "platform/ui/RectTransform.h"
#include "platform/ui/Text.h"
#include "platform/ui/Tween.h"

namespace Orvane::Crates {
namespace {

constexpr float kSelectTime = 0.3f;  // seconds the chosen crate's button grows
constexpr float kSelectedScale = 1.1f;
constexpr float kPrizeScale = 1.2f;  // the prize's final size over the opened crate
constexpr float kLidLift = 60;       // canvas units the lid flies up
constexpr float kPrizePicture = 96;  // canvas units, one prize picture in a crate's list

}  // namespace

void Crate::Describe(platform::Fields& f) {
    f.Field("button", button);
    f.Field("model", model);
    f.Field("lid", lid);
    f.Field("burst", burst);
    f.Field("itemList", itemList);
    f.Field("heldText", heldText);
    f.Field("defaultPrice", defaultPrice, {.min = 0, .doc = "cash"});
    f.Field("crateType", crateType);
}

void Crate::Start() {
    ButtonHook::Connect(button, this, &Crate::OnClicked);
    SetDetails(static_cast<int>(crateType));
}

// Finds its place by comparing pointers, since selection goes by position in the screen's list; a
// crate not listed there does nothing.
void Crate::OnClicked() {
    CratesSystem* screen = CratesSystem::Instance();
    if (!screen) return;
    for (size_t i = 0; i < screen->crates.size(); ++i)
        if (screen->crates[i].get() == this) screen->CrateClicked(static_cast<int>(i));
}

void Crate::SetDetails(int index) {
    // Fills the list once, as a second pass would add the pictures again. Without an itemList,
    // filled_ stays false and a later call can still fill it.
    if (filled_ || !itemList) return;
    filled_ = true;
    const CratesSystem* screen = CratesSystem::Instance();
    // The screen's own lists come first because Open draws from them, and they may differ from the
    // shared ones.
    const CrateModels& models = screen ? screen->models : CrateModels::Shared();
    for (const PrizeContent& p : models.ListOf(index)) {
        platform::GameObject& o = world().Create(p.name, &itemList->transform());
        auto& rt = o.AddComponent<platform::RectTransform>();
        rt.sizeDelta = {kPrizePicture, kPrizePicture};
        auto& image = o.AddComponent<platform::Image>();
        image.sprite = p.image;
        image.raycastTarget = false;
    }
}

void Crate::Close() {
    if (lid) {
        // Cancelled first, or a lid still in flight would move on after the reset. The angle must
        // return to 0 because PlayOpen turns the lid by a relative amount: otherwise a second
        // opening would end at -50 degrees, not -25.
        platform::Tween::Cancel(*lid);
        lid->transform().SetLocalEulerAngles(glm::vec3(0));
        if (auto* rt = lid->GetComponent<platform::RectTransform>()) rt->anchoredPosition.y = 0;
    }
    if (burst) {
        platform::Tween::Cancel(*burst);
        burst->SetActive(false);
    }
}

void Crate::PlayOpen() {
    if (lid) {
        platform::Tween::Move(*lid, glm::vec3(30, kLidLift, 0), 0.5f).SetEase(platform::Ease::OutBack);
        platform::Tween::RotateBy(*lid, glm::vec3(0, 0, -25), 0.5f).SetEase(platform::Ease::OutBack);
    }
    if (burst) {
        burst->SetActive(true);
        // Set small again for each opening, as the last one grew it to full size.
        burst->transform().SetLocalScale(glm::vec3(0.2f));
        platform::Tween::Scale(*burst, glm::vec3(1.0f), 0.6f).SetEase(platform::Ease::OutCubic);
        // Turns for kRevealTime, the same delay Open gives ShowReward, so the turn lasts until the
        // reward appears.
        platform::Tween::RotateBy(*burst, glm::vec3(0, 0, 90), CratesSystem::kRevealTime);
    }
}

CratesSystem* CratesSystem::Instance() { return platform::Instance<CratesSystem>::Get(); }

void CratesSystem::Describe(platform::Fields& f) {
    f.Field("crates", crates, {.doc = "in screen order"});
    f.Field("infoButton", infoButton);
    f.Field("openButton", openButton);
    f.Field("openingAmountText", openingAmountText);
    f.Field("selectedCrate", selectedCrate, {.min = 0});
    f.Field("rewardScreen", rewardScreen);
    f.Field("rewardItem", rewardItem);
    f.Field("prizeImage", prizeImage);
    f.Field("noCashText", noCashText);
    f.Field("modelsAsset", modelsAsset, {.doc = "the prize lists, data/<name>.json; empty: the lists below"});
    f.Field("models", models);
}

void CratesSystem::Awake() {
    // The first screen to wake takes the slot, and OnDestroy clears it just for the screen that
    // holds it.
    if (platform::Instance<CratesSystem>::Get() == nullptr) platform::Instance<CratesSystem>::Set(this);
    // Lists set through the models field stay in use when modelsAsset is empty or its file fails
    // to load. The name "crates" copies the shared lists instead of reading the file again.
    if (!modelsAsset.empty()) {
        if (modelsAsset == "crates") {
            models = CrateModels::Shared();
        } else if (platform::DataPaths::IsSafeName(modelsAsset)) {
            platform::DataErrors errors;
            auto loaded = CrateModels::LoadFile(
                (platform::DataPaths::Root() / (modelsAsset + ".json")).string(), errors);
            if (loaded) models = *loaded;
            for (const auto& e : errors) spdlog::error("crates: {}", e.ToString());
        }
    }
}

void CratesSystem::Start() {
    ButtonHook::Connect(infoButton, this, &CratesSystem::onInfoButtonClicked);
    ButtonHook::Connect(openButton, this, &CratesSystem::OpenClicked);
    // Open schedules this handler and OnDisable cancels it by name, so the strings must match in
    // all three places.
    Handles("ShowReward", &CratesSystem::ShowReward);
    for (size_t i = 0; i < crates.size(); ++i)
        if (Crate* c = crates[i].get()) {
            if (c->model) c->model->SetActive(static_cast<int>(i) == selectedCrate);
            if (c->itemList) c->itemList->SetActive(false);
        }
    if (Crate* c = Selected(); c && c->button)
        c->button->transform().SetLocalScale(glm::vec3(kSelectedScale));
    RefreshTexts();
}

void CratesSystem::OnEnable() {
    // Held counts can change while the screen is hidden, so the texts are redrawn on each showing.
    RefreshTexts();
    if (Crate* c = Selected()) Focus(c->button);
}

void CratesSystem::OnDisable() {
    // Leaving mid-opening: the prize is already paid, so the reward screen is simply shown next time.
    if (opening_) {
        // The reward is shown now instead of by the timer. This has to come before selectedCrate
        // returns to 0, because ShowReward closes the crate that Selected() gives.
        CancelInvoke("ShowReward");
        ShowReward();
    }
    Reset(selectedCrate);
    selectedCrate = 0;
    if (Crate* c = Selected()) {
        if (c->button) c->button->transform().SetLocalScale(glm::vec3(kSelectedScale));
        if (c->model) c->model->SetActive(true);
    }
}

void CratesSystem::OnDestroy() {
    if (platform::Instance<CratesSystem>::Get() == this) platform::Instance<CratesSystem>::Clear();
}

Crate* CratesSystem::Selected() const {
    if (selectedCrate < 0 || selectedCrate >= static_cast<int>(crates.size())) return nullptr;
    return crates[static_cast<size_t>(selectedCrate)].get();
}

int CratesSystem::Cash() const {
    Generic* g = Generic::Instance();
    return g ? g->Cash() : 0;
}

// With 2 held, the crate shows x2 and the price reads FREE; with none held, the count is blank and
// defaultPrice is shown. Call it after a change to selectedCrate or to a held count.
void CratesSystem::RefreshTexts() {
    for (const auto& ref : crates)
        if (Crate* c = ref.get(); c && c->heldText) {
            const int held = HeldCrates(static_cast<int>(c->crateType));
            c->heldText->SetText(held > 0 ? "x" + std::to_string(held) : "");
        }
    Crate* c = Selected();
    if (!c || !openingAmountText) return;
    openingAmountText->SetText(HeldCrates(static_cast<int>(c->crateType)) > 0
                                   ? std::string("FREE")
                                   : std::to_string(c->defaultPrice));
}

void CratesSystem::Focus(const platform::Ref<platform::GameObject>& o) {
    if (!o || !o->activeInHierarchy()) return;
    if (auto* b = o->GetComponent<platform::Button>()) b->Select();
}

void CratesSystem::CrateClicked(int index) {
    // A change of crate during an opening is refused, since ShowReward closes whichever crate is
    // selected when it runs.
    if (index == selectedCrate || opening_) return;
    if (index < 0 || index >= static_cast<int>(crates.size()) || !crates[static_cast<size_t>(index)]) return;
    // The old crate is reset while selectedCrate still names it, because Reset hides the item list
    // of the selected crate, not of the index it is given.
    if (selectedCrate >= 0) Reset(selectedCrate);
    Crate& c = *crates[static_cast<size_t>(index)];
    if (c.button) {
        platform::Tween::Cancel(*c.button);
        platform::Tween::Scale(*c.button, glm::vec3(kSelectedScale), kSelectTime)
            .SetEase(platform::Ease::InOutBack);
    }
    if (c.model) c.model->SetActive(true);
    selectedCrate = index;
    RefreshTexts();
}

void CratesSystem::Reset(int index) {
    if (index < 0 || index >= static_cast<int>(crates.size())) return;
    if (Crate* c = crates[static_cast<size_t>(index)].get()) {
        if (c->button) {
            platform::Tween::Cancel(*c->button);
            platform::Tween::Scale(*c->button, glm::vec3(1), kSelectTime).SetEase(platform::Ease::InOutBack);
        }
        if (c->model) c->model->SetActive(false);
        c->Close();
    }
    if (Crate* s = Selected(); s && s->itemList) s->itemList->SetActive(false);
}

void CratesSystem::onInfoButtonClicked() {
    Crate* c = Selected();
    if (c && c->itemList) c->itemList->SetActive(!c->itemList->activeSelf());
}

void CratesSystem::OpenClicked() { Open(); }

// Opens the selected crate and returns whether an opening began. A held crate skips the cash test;
// otherwise cash must exceed the price, so at a price of 500 a balance of 500 is refused and 501
// is enough.
bool CratesSystem::Open() {
    Crate* c = Selected();
    if (!c || opening_) return false;
    const auto& list = models.ListOf(selectedCrate);
    if (list.empty()) {
        spdlog::warn("crates: crate {} has no prizes; nothing to open", selectedCrate + 1);
        return false;
    }
    const int kind = static_cast<int>(c->crateType);
    // Read before AddHeldCrate lowers the count, or the last held crate would look like a bought
    // one.
    const bool held = HeldCrates(kind) > 0;
    Generic* g = Generic::Instance();
    // Without a won crate the balance must stay above the price.
    if (!held && (!g || !(c->defaultPrice < Cash()))) {
        if (noCashText) {
            noCashText->SetActive(true);
            Invoke("HideNoCash", 1.5f, [this] {
                if (noCashText) noCashText->SetActive(false);
            });
        }
        return false;
    }
    // The index goes into the list unchecked, so the upper end must be exclusive: 3 prizes give 0,
    // 1 or 2.
    const int index = world().random().Range(0, static_cast<int>(list.size()));
    const PrizeContent& prize = list[static_cast<size_t>(index)];
    // A crate bought at the screen only shows what it holds: the price is not taken and the prize not
    // given (kept as the game has always had it). A crate won from a mystery box is that box's prize
    // reaching the player: it is used up and its prize paid in this frame, so both land in one commit.
    if (held) {
        AddHeldCrate(kind, -1);
        PayPrize(prize);
    }
    lastPrize_ = index;
    lastList_ = selectedCrate;
    opening_ = true;
    // Comes after the payment so that the menu's balance can take in a cash prize.
    if (MainMenuController* menu = MainMenuController::Instance()) menu->updateDollarsText();
    AdsManager::SetEvent("Crate Open " + std::to_string(selectedCrate + 1));

    if (itemListShown()) c->itemList->SetActive(false);
    c->PlayOpen();
    // Filled now and used later, when ShowReward hands this same rewardItem to the reward screen.
    if (rewardItem) {
        rewardItem->SetDetails(prize.name, prize.image);
        rewardItem->prizeType = prize.prize;
    }
    if (prizeImage) {
        prizeImage->sprite = prize.image;
        prizeImage->gameObject().SetActive(true);
        prizeImage->gameObject().transform().SetLocalScale(glm::vec3(0));
        platform::Tween::Scale(prizeImage->gameObject(), glm::vec3(kPrizeScale), kRevealTime)
            .SetEase(platform::Ease::OutBack);
    }
    // The held count may just have dropped: going from 1 to 0 turns FREE back into the price.
    RefreshTexts();
    Invoke("ShowReward", kRevealTime);
    return true;
}

bool CratesSystem::itemListShown() const {
    Crate* c = Selected();
    return c && c->itemList && c->itemList->activeSelf();
}

// Ends an opening, either from the timer or early from OnDisable. opening_ is cleared first, so a
// second call does nothing, and crates can be chosen and opened again even when no reward screen
// is set.
void CratesSystem::ShowReward() {
    if (!opening_) return;
    opening_ = false;
    Crate* c = Selected();
    if (c) {
        if (c->model) c->model->SetActive(false);
        c->Close();
    }
    if (prizeImage) prizeImage->gameObject().SetActive(false);
    if (!rewardScreen || !rewardItem) return;
    rewardScreen->AddItem(*rewardItem);
    rewardScreen->gameObject().SetActive(true);
    rewardScreen->ShowRewardItems();
}

// Backs out one step per call: the reward screen first, then the item list. False means neither
// was open, leaving the cancel to the caller.
bool CratesSystem::OnCancel() {
    if (rewardScreen && rewardScreen->isOpen()) {
        rewardScreen->Close();
        return true;
    }
    if (itemListShown()) {
        Selected()->itemList->SetActive(false);
        return true;
    }
    return false;
}

// Brings back the crate model that ShowReward hid and puts the focus on the open button.
void CratesSystem::RewardClosed() {
    if (Crate* c = Selected()) {
        if (c->model) c->model->SetActive(true);
        Focus(openButton);
    }
}

}  // namespace Orvane::Crates
