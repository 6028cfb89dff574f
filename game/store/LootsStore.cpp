/*
 * Runs a daily loot box: one deal per calendar day, taken from a fixed sequence of days. Check
 * reads the saved state and decides whether today's box can be opened; Open starts a short delay,
 * Show marks the day as spent and CardAnimation deals the cards. Pay then adds the items to the
 * catalogue, either from the collect button or when the screen is left, and ResetLoots puts the
 * box back. pending_ means dealt but unpaid, and deal_ numbers the deals so that a routine can
 * tell its own is over.
 */
#include "game/store/LootsStore.h"

#include <spdlog/spdlog.h>

#include <algorithm>
#include <chrono>
#include <ctime>

#include "game/core/Generic.h"
#include "game/inventory/Details.h"
#include "game/inventory/InventoryDetail.h"
#include "game/services/AdsManager.h"
#include "game/services/GameClock.h"
#include "game/store/CratesSystem.h"
#include "game/ui/ButtonHook.h"
#include "game/ui/MainMenuController.h"
#include "platform/core/Instance.h"
#include "platform/core/Math.h"
#include "platform/core/World.h"
#include "platform/data/DataError.h"
#include "platform/data/Fields.h"
#include "platform/data/SceneLoader.h"
#include "platform/store/Prefs.h"
#include "platform/ui/Button.h"
#include "platform/ui/Image.h"
#include "platform/ui/RectTransform.h"
#include "platform/ui/Text.h"
#include "platform/ui/Tween.h"

namespace Orvane::Inventory {
namespace {

// Goes through GameClock like the day lookup below, so both follow the same clock.
long long ClockSeconds() {
    return std::chrono::duration_cast<std::chrono::seconds>(GameClock::Now().time_since_epoch()).count();
}

// Local time, so a new loot day begins at the player's own midnight. localtime_r fills the
// caller's struct rather than a shared static one.
std::tm LocalNow() {
    const std::time_t t = std::chrono::system_clock::to_time_t(GameClock::Now());
    std::tm local{};
    localtime_r(&t, &local);
    return local;
}

std::string Two(float n) { return platform::math::PadNumber(n, 2); }

void SetInteractable(platform::GameObject& o, bool on) {
    if (auto* b = o.GetComponent<platform::Button>()) b->SetInteractable(on);
}

}  // namespace

void LootsItem::Describe(platform::Fields& f) {
    f.Field("Title", Title);
    f.Field("Amount", Amount);
    f.Field("Icon", Icon);
    f.Field("collect", collect);
    f.Field("ivDetail", ivDetail);
}

void LootsItem::OnEnable() {
    ButtonHook::Connect(platform::Ref<platform::GameObject>(&gameObject()), this, &LootsItem::OnButtonClick);
}

void LootsItem::ShowDetail(Enum::InventoryType type) {
    ivDetail = type;
    Generic* g = Generic::Instance();
    const Details* d = g && g->ivDetail ? g->ivDetail->getCurrentDetail(type) : nullptr;
    if (!d) return;  // a kind the catalogue lacks: a blank card that adds nothing
    ShowDetail(d->name, d->amountTitle + " : " + Two(d->pickAmount), d->ivSprite);
}

void LootsItem::ShowDetail(const std::string& title, const std::string& description,
                           const std::string& icon) {
    if (Title) Title->SetText(title);
    if (Amount) Amount->SetText(description);
    if (Icon) Icon->sprite = icon;
}

// Only day cards are given a number, in ShowMainItem; a press on a card with zero or less does
// nothing.
void LootsItem::OnButtonClick() {
    if (dayNo <= 0) return;
    if (LootsStore* store = LootsStore::Instance()) store->OnMainItemClick(dayNo);
}

// Shows the mark and disables the card's button, so a collected day can no longer be chosen by a
// press.
void LootsItem::Collected() {
    if (collect) collect->SetActive(true);
    SetInteractable(gameObject(), false);
}

void LootsStore::Day::Describe(platform::Fields& f) {
    f.Field("Name", Name, {.required = true, .doc = "card title"});
    f.Field("NO", NO, {.min = 1, .doc = "the day's number: its place in days + 1"});
    f.Field("mainIcon", mainIcon, {.doc = "picture name"});
    f.Field("types", types, {.doc = "items dealt that day, in order"});
}

void LootsStore::Loots::Describe(platform::Fields& f) {
    f.Field("OpenButton", OpenButton);
    f.Field("mainItem", mainItem, {.doc = "day card template", .assetFolder = "templates"});
    f.Field("mainGroup", mainGroup);
    f.Field("hintItem", hintItem, {.doc = "hint card template", .assetFolder = "templates"});
    f.Field("hintGroup", hintGroup);
    f.Field("hintMax", hintMax, {.min = 0, .doc = "hints shown"});
    f.Field("days", days, {.doc = "the day sequence"});
}

LootsStore* LootsStore::Instance() { return platform::Instance<LootsStore>::Get(); }

void LootsStore::Describe(platform::Fields& f) {
    f.Field("loots", loots);
    f.Field("lootsBox", lootsBox);
    f.Field("boxLid", boxLid);
    f.Field("boxBurst", boxBurst);
    f.Field("outObjects", outObjects, {.doc = "hidden while the box is open"});
    f.Field("itemTemplate", itemTemplate, {.doc = "dealt card template", .assetFolder = "templates"});
    f.Field("groupObject", groupObject);
    f.Field("startPoint", startPoint);
    f.Field("endPoint", endPoint, {.doc = "one target per dealt card, in order"});
    f.Field("Collect", Collect);
    f.Field("NextTimeHint", NextTimeHint);
    f.Field("timer", timer);
    f.Field("cratesButton", cratesButton);
    f.Field("cratesPanel", cratesPanel);
    f.Field("cratesBack", cratesBack);
}

// Registers the handler under the name that Open passes to Invoke.
void LootsStore::Awake() { Handles("Show", &LootsStore::Show); }

// tm_yday counts from 0, so 1 January gives "Loots_1" and 1 February "Loots_32".
std::string LootsStore::TodayKey() { return "Loots_" + std::to_string(LocalNow().tm_yday + 1); }

// 3725 seconds give "01 : 02 : 05". Negative input counts as 0, and hours are not wrapped at a
// day: 90000 gives "25 : 00 : 00".
std::string LootsStore::TimerText(long long seconds) {
    seconds = std::max(0LL, seconds);
    auto two = [](long long v) { return v < 10 ? "0" + std::to_string(v) : std::to_string(v); };
    return two(seconds / 3600) + " : " + two(seconds / 60 % 60) + " : " + two(seconds % 60);
}

void LootsStore::References() {
    ButtonHook::Connect(loots.OpenButton, this, &LootsStore::Open);
    ButtonHook::Connect(Collect, this, &LootsStore::CollectItems);
    ButtonHook::Connect(cratesButton, this, &LootsStore::OpenCrates);
    ButtonHook::Connect(cratesBack, this, &LootsStore::CloseCrates);
}

// Rebuilds the day's state from the saved values. It can be called repeatedly: the day counter
// moves only when today's key doesn't exist yet, so later calls on the same day leave it alone.
void LootsStore::Check() {
    References();
    loots.IsAvailable = false;
    checkSeconds_ = ClockSeconds();
    lootsString = TodayKey();
    if (!platform::Prefs::HasKey(lootsString)) {
        // Under today's key, 0 means the box is still to be opened and 1 that it is spent. The
        // counter starts from -1, so the very first day gets index 0.
        platform::Prefs::SetInt(lootsString, 0);
        platform::Prefs::SetInt(lootDayString, platform::Prefs::GetInt(lootDayString, -1) + 1);
    }
    loots.CurrentIndex = platform::Prefs::GetInt(lootDayString, 0);
    // Stays null once today is spent, which makes Show do nothing.
    currentDay = nullptr;
    if (platform::Prefs::GetInt(lootsString, 0) != 1) {
        loots.IsAvailable = true;
        if (!loots.days.empty()) {
            const bool inRange =
                loots.CurrentIndex >= 0 && loots.CurrentIndex < static_cast<int>(loots.days.size());
            // An index outside the sequence deals the first day's items: with 7 days, index 9
            // takes days[0].
            currentDay = &loots.days[inRange ? static_cast<size_t>(loots.CurrentIndex) : 0];
        }
    }
    for (size_t i = 0; i < loots.days.size(); ++i) {
        Day& d = loots.days[i];
        const int at = static_cast<int>(i);
        // Earlier days count as collected, and today does once it is spent. At index 2 with the
        // box available, days 0 and 1 are collected; after opening, day 2 is as well.
        d.isCollected = loots.CurrentIndex >= at && !(loots.IsAvailable && at == loots.CurrentIndex);
        // On the first call from Start the cards don't exist yet; ShowMainItem then reads
        // isCollected when it makes them.
        if (d.isCollected && d.mainItem) {
            d.mainItem->Collected();
            if (d.mainItem->Title) d.mainItem->Title->SetText("Collected");
        }
    }
    if (loots.OpenButton) loots.OpenButton->SetActive(loots.IsAvailable);
    if (NextTimeHint) NextTimeHint->SetActive(!loots.IsAvailable);
}

// Returns an active card that surely has a LootsItem, or null after logging the reasons and
// destroying whatever was made. Callers stop at the first null, since the next card would use the
// same template.
platform::GameObject* LootsStore::MakeCard(const std::string& templ, platform::GameObject* parent,
                                           const std::string& name) {
    platform::DataErrors errors;
    platform::GameObject* o = platform::SceneLoader::InstantiateTemplate(
        world(), templ, parent ? &parent->transform() : nullptr, errors);
    if (!o || !o->GetComponent<LootsItem>()) {
        spdlog::error("loot store: \"{}\" makes no loot card", templ);
        for (const auto& e : errors) spdlog::error("  {}", e.ToString());
        if (o) world().Destroy(*o);
        return nullptr;
    }
    o->name = name;
    o->transform().SetLocalScale(glm::vec3(1));
    o->SetActive(true);
    return o;
}

// Needs Check to have run first, because title and mark depend on isCollected.
void LootsStore::ShowMainItem() {
    if (!loots.mainGroup) return;
    for (Day& d : loots.days) {
        platform::GameObject* o = MakeCard(loots.mainItem, loots.mainGroup.get(), d.Name);
        if (!o) return;
        LootsItem* card = o->GetComponent<LootsItem>();
        card->ShowDetail(d.isCollected ? std::string("Collected") : d.Name, "Day " + std::to_string(d.NO),
                         d.mainIcon);
        card->dayNo = d.NO;
        // The mark is switched off first whatever the template's state; Collected() turns it on
        // again for past days.
        if (card->collect) card->collect->SetActive(false);
        if (d.isCollected) card->Collected();
        // Check uses this reference later to mark the card once its day is spent.
        d.mainItem = platform::Ref<LootsItem>(card);
        loots.mainItemsList.emplace_back(card);
    }
}

// Makes one hidden card per catalogue record, once. OnMainItemClick later shows a random few of
// them instead of creating new ones.
void LootsStore::ShowHintsItem() {
    Generic* g = Generic::Instance();
    if (!loots.hintGroup || !g || !g->ivDetail) return;
    for (const Details& d : g->ivDetail->ivList) {
        platform::GameObject* o = MakeCard(loots.hintItem, loots.hintGroup.get(), d.name);
        if (!o) return;
        LootsItem* card = o->GetComponent<LootsItem>();
        card->ShowDetail(d.name, d.amountTitle + " : " + Two(d.pickAmount), d.ivSprite);
        if (card->collect) card->collect->SetActive(false);
        // Hint cards are only for looking at, so they don't take presses.
        SetInteractable(*o, false);
        o->SetActive(false);
        loots.hintItemsList.emplace_back(card);
    }
}

// Takes the day's number, which starts at 1, while CurrentIndex starts at 0: day 3 becomes 2. The
// open button shows only for today's card and only while the box is available.
void LootsStore::OnMainItemClick(int index) {
    loots.mainClickID = index - 1;
    if (loots.OpenButton)
        loots.OpenButton->SetActive(loots.mainClickID == loots.CurrentIndex && loots.IsAvailable);
    // Hiding them all first matters for the draw below, which takes a visible card as already
    // drawn.
    for (auto& h : loots.hintItemsList)
        if (h) h->gameObject().SetActive(false);
    // With fewer records than hints, every record shows once.
    const int total = static_cast<int>(loots.hintItemsList.size());
    // The smaller number keeps the draw finite: 4 wanted of 10 shows 4, 4 wanted of 3 shows 3.
    // While fewer than this are shown, a hidden card is still left to find.
    const int wanted = std::min(loots.hintMax, total);
    int shown = 0;
    while (shown < wanted) {
        // Draws at random and tries again on a card already shown, so the hints are all different.
        auto& h = loots.hintItemsList[static_cast<size_t>(world().random().Range(0, total))];
        if (!h || h->gameObject().activeSelf()) {
            if (!h) return;  // a destroyed card would never count: stop rather than spin
            continue;
        }
        h->gameObject().SetActive(true);
        ++shown;
    }
}

// The order matters: Check sets isCollected for the day cards, and the hint cards must exist
// before OnMainItemClick can show some. started_ tells OnEnable that there is something to
// restore.
void LootsStore::Start() {
    started_ = true;
    if (platform::Instance<LootsStore>::Get() == nullptr) platform::Instance<LootsStore>::Set(this);
    if (Collect) Collect->SetActive(false);
    if (cratesPanel) cratesPanel->SetActive(false);
    Check();
    ShowMainItem();
    ShowHintsItem();
    OnMainItemClick(1);
    BoxIdle();
    FocusFirst();
    AdsManager::SetEvent("Loot Store Open");
}

void LootsStore::OnEnable() {
    if (lootsBox) lootsBox->SetActive(true);
    // The first enable comes before Start, when no cards exist yet; Start does the setup itself.
    if (!started_) return;
    // Back on the screen after leaving it mid-way: whatever was dealt has been paid, start over.
    ClearDeal();
    if (Collect) Collect->SetActive(false);
    SetOut(false);
    BoxIdle();
    // Read again on every return, because the day may have changed while the screen was closed.
    Check();
    OnMainItemClick(loots.CurrentIndex + 1);
    FocusFirst();
}

// Prefers the open button and falls back to the crates button. activeInHierarchy also rules out a
// button whose parent is hidden; with neither on show the focus stays where it is.
void LootsStore::FocusFirst() {
    platform::GameObject* target = nullptr;
    if (loots.OpenButton && loots.OpenButton->activeInHierarchy())
        target = loots.OpenButton.get();
    else if (cratesButton && cratesButton->activeInHierarchy())
        target = cratesButton.get();
    if (target)
        if (auto* b = target->GetComponent<platform::Button>()) b->Select();
}

// Leaving during the opening delay cancels the deal before the day is spent, so the box can still
// be opened later. Leaving after the deal pays it at once, since the day is already marked.
void LootsStore::OnDisable() {
    CancelInvoke("Show");
    if (pending_) Pay();
    if (lootsBox) lootsBox->SetActive(false);
}

void LootsStore::OnDestroy() {
    // Pay clears pending_, so a deal already paid in OnDisable isn't paid twice.
    if (pending_) Pay();
    if (platform::Instance<LootsStore>::Get() == this) platform::Instance<LootsStore>::Clear();
}

void LootsStore::Open() {
    // The second test stops a repeated press during the delay from starting another deal. Nothing
    // is saved until Show runs.
    if (!loots.IsAvailable || IsInvoking("Show")) return;
    if (lootsBox) platform::Tween::Scale(*lootsBox, glm::vec3(1.12f), 0.3f).SetEase(platform::Ease::OutBack);
    SetOut(true);
    if (loots.OpenButton) loots.OpenButton->SetActive(false);
    Invoke("Show", kOpenDelay);
}

void LootsStore::Show() {
    // Drops a call that is still waiting, in case Show was reached before the delay ended.
    CancelInvoke("Show");
    if (!currentDay) return;
    loots.IsAvailable = false;
    if (boxLid) {
        platform::Tween::Move(*boxLid, glm::vec3(40, 70, 0), 0.4f).SetEase(platform::Ease::OutBack);
        platform::Tween::RotateBy(*boxLid, glm::vec3(0, 0, -30), 0.4f);
    }
    if (boxBurst) {
        boxBurst->SetActive(true);
        boxBurst->transform().SetLocalScale(glm::vec3(0.2f));
        platform::Tween::Scale(*boxBurst, glm::vec3(1.0f), 0.6f).SetEase(platform::Ease::OutCubic);
    }
    // Spent from now on: what is dealt is paid on collect, on leaving or at shutdown.
    platform::Prefs::SetInt(lootsString, 1);
    // A day without items leaves nothing to pay; CardAnimation then skips the collect button and
    // goes straight to the reset.
    pending_ = !currentDay->types.empty();
    // Pay works from this copy, because Check may point currentDay elsewhere or clear it.
    dealtTypes_ = currentDay->types;
    // Holding the catalogue here lets Pay work without asking Generic again, which may be gone at
    // shutdown.
    if (Generic* g = Generic::Instance()) catalogue_ = g->ivDetail;
    // The previous deal goes first; the routine must not stop itself by its own name.
    ClearDeal();
    // Started after ClearDeal, so the routine reads the new value of deal_.
    StartRoutine("CardAnimation", CardAnimation());
}

platform::Routine LootsStore::CardAnimation() {
    const int deal = deal_;
    // A copy, because the routine is suspended between cards and currentDay can change in the
    // meantime.
    const std::vector<Enum::InventoryType> types =
        currentDay ? currentDay->types : std::vector<Enum::InventoryType>{};
    for (size_t i = 0; i < types.size(); ++i) {
        // Dealt beside the group, so it flies over the rest of the screen.
        platform::Transform* beside = groupObject ? groupObject->transform().parent() : nullptr;
        platform::GameObject* parent = beside ? &beside->gameObject() : nullptr;
        platform::GameObject* o = MakeCard(itemTemplate, parent, std::string(platform::EnumName(types[i])));
        // A card that can't be made ends only the show: the full deal is still paid, as Pay
        // doesn't look at the cards.
        if (!o) break;
        LootsItem* card = o->GetComponent<LootsItem>();
        if (card->collect) card->collect->SetActive(false);
        card->ShowDetail(types[i]);
        o->transform().SetLocalScale(glm::vec3(0.5f));
        auto* rt = o->GetComponent<platform::RectTransform>();
        auto* from = startPoint ? startPoint->GetComponent<platform::RectTransform>() : nullptr;
        if (rt && from) rt->anchoredPosition = from->anchoredPosition;
        // More cards than targets share the last one.
        platform::GameObject* target =
            endPoint.empty() ? nullptr : endPoint[std::min(i, endPoint.size() - 1)].get();
        if (auto* to = target ? target->GetComponent<platform::RectTransform>() : nullptr)
            platform::Tween::Move(*o, glm::vec3(to->anchoredPosition, 0), kCardTime);
        platform::Tween::Scale(*o, glm::vec3(1), kCardTime);
        itemsList.emplace_back(card);
        // Cards are dealt one after another, so five cards take five times kCardTime.
        co_await platform::Wait(kCardTime);
        // ClearDeal may have run during the wait; going on would add cards to a list that belongs
        // to a newer deal.
        if (deal != deal_) co_return;
    }
    if (Collect && pending_) {
        Collect->SetActive(true);
        if (auto* b = Collect->GetComponent<platform::Button>()) b->Select();
    }
    // Reached with nothing to pay when the day had no items or the deal was paid during the
    // animation, so no press on collect is needed to reset the box.
    if (!pending_) StartRoutine("ResetLoots", ResetLoots());
}

// Adds the dealt items to the catalogue. The flag is cleared before anything else, so collecting,
// leaving and shutdown together pay once.
void LootsStore::Pay() {
    if (!pending_) return;
    pending_ = false;
    // Without a catalogue the items are dropped with a warning, and the day stays spent.
    if (!catalogue_) {
        spdlog::warn("loot store: no catalogue to pay today's cards into");
        return;
    }
    // A type dealt twice is added twice: 5 in stock with a pickAmount of 10 becomes 25. Types the
    // catalogue lacks are skipped.
    for (Enum::InventoryType type : dealtTypes_)
        if (Details* d = catalogue_->getCurrentDetail(type)) {
            d->amount += d->pickAmount;
            d->picked = true;
        }
    // Written now, not at the frame end: at shutdown the catalogue may already have let go of the store.
    catalogue_->SaveChanged(platform::Prefs::Get());
    AdsManager::SetEvent("Loot Store Collect");
}

void LootsStore::CollectItems() {
    if (!pending_) return;
    // Paid before the animation, so leaving the screen during it costs the player nothing.
    Pay();
    // Two ping-pong loops take each card up to 1.1 and back to its size.
    for (auto& c : itemsList)
        if (c)
            platform::Tween::Scale(c->gameObject(), glm::vec3(1.1f), 0.15f)
                .SetLoops(2, platform::LoopType::PingPong);
    if (Collect) Collect->SetActive(false);
    StartRoutine("ResetLoots", ResetLoots());
}

// Sends the cards back one by one, then restores the box. The loop may wait while walking
// itemsList because ClearDeal stops this routine before it empties the list.
platform::Routine LootsStore::ResetLoots() {
    co_await platform::Wait(kResetWait);
    auto* from = startPoint ? startPoint->GetComponent<platform::RectTransform>() : nullptr;
    for (auto& c : itemsList) {
        if (!c) continue;
        platform::GameObject& o = c->gameObject();
        if (from) platform::Tween::Move(o, glm::vec3(from->anchoredPosition, 0), kCardTime);
        platform::Tween::Scale(o, glm::vec3(0), kCardTime);
        co_await platform::Wait(kCardTime);
        // Tested again because the card may have been destroyed during the wait. Hidden cards stay
        // in the list until the next ClearDeal.
        if (c) c->gameObject().SetActive(false);
    }
    BoxIdle();
    SetOut(false);
    // Check comes before FocusFirst, which picks its target by the button states set here.
    Check();
    FocusFirst();
}

// Ends the current deal. The routines are stopped before their cards are destroyed, and the new
// number makes a CardAnimation that still resumes return at once.
void LootsStore::ClearDeal() {
    StopRoutine("CardAnimation");
    StopRoutine("ResetLoots");
    ++deal_;
    for (auto& c : itemsList)
        if (c) world().Destroy(c->gameObject());
    itemsList.clear();
}

void LootsStore::BoxIdle() {
    if (lootsBox) {
        // A tween still running would overwrite the scale set next, so it is cancelled first; the
        // same holds for the lid.
        platform::Tween::Cancel(*lootsBox);
        lootsBox->transform().SetLocalScale(glm::vec3(1));
    }
    if (boxLid) {
        platform::Tween::Cancel(*boxLid);
        boxLid->transform().SetLocalEulerAngles(glm::vec3(0));
        if (auto* rt = boxLid->GetComponent<platform::RectTransform>()) rt->anchoredPosition = {0, 0};
    }
    if (boxBurst) boxBurst->SetActive(false);
}

// True hides the surrounding objects while the box is open, false brings them back.
void LootsStore::SetOut(bool out) {
    for (auto& o : outObjects)
        if (o) o->SetActive(!out);
}

void LootsStore::Update() {
    if (loots.IsAvailable || !timer) return;
    timer->SetText(TimerText(ClockSeconds() - checkSeconds_));
}

void LootsStore::OpenCrates() {
    // Refused during the opening delay and while a deal is unpaid, so the panel doesn't cover
    // cards waiting to be collected.
    if (!cratesPanel || pending_ || IsInvoking("Show")) return;
    cratesPanel->SetActive(true);
}

void LootsStore::CloseCrates() {
    if (!cratesPanel || !cratesPanel->activeSelf()) return;
    cratesPanel->SetActive(false);
    // Focus returns to the button that opened the panel, so keyboard control doesn't stay on a
    // hidden one.
    if (cratesButton)
        if (auto* b = cratesButton->GetComponent<platform::Button>()) b->Select();
}

// True means the press was used to close the crates panel; false leaves it to the caller.
bool LootsStore::OnCancel() {
    if (!cratesPanel || !cratesPanel->activeSelf()) return false;
    CloseCrates();
    return true;
}

void LootsCancel::OnCancel() {
    MainMenuController* menu = MainMenuController::Instance();
    Crates::CratesSystem* crates = Crates::CratesSystem::Instance();
    LootsStore* store = LootsStore::Instance();
    // The crates screen is asked first, and only while visible. The short circuit lets one press
    // close one thing: if the crates use it, the store isn't asked.
    const bool used = (crates && crates->gameObject().activeInHierarchy() && crates->OnCancel()) ||
                      (store && store->OnCancel());
    // Otherwise the menu backs out of the screen, as on any other.
    if (used && menu) menu->CancelUsed();
}

}  // namespace Orvane::Inventory
