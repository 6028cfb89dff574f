#pragma once
// The menu's daily loot store: a row of day cards ("Day 1" ...) showing how far the player has come
// through the sequence, a box that opens once per calendar day (GameClock, local time) and deals that
// day's item cards, the collect button that adds each card's pick-up amount to the catalogue, a few
// random catalogue items shown as hints, and, while today's box is spent, a hint line with a timer.
// The box is stored as spent when it opens; cards dealt and not collected are paid when the screen is
// left or the game shuts down, so nothing dealt is lost and nothing is paid twice. Beside it, the
// button to the crate screen.
#include <memory>
#include <string>
#include <vector>

#include "game/common/Enum.h"
#include "platform/core/Component.h"
#include "platform/core/GameObject.h"
#include "platform/core/Ref.h"
#include "platform/core/Routine.h"
#include "platform/ui/EventHandlers.h"

namespace platform {
class Fields;
class Image;
class Text;
}  // namespace platform

namespace Orvane::Inventory {

class InventoryDetail;

// One card: a day card, a hint card or a dealt item card.
class LootsItem : public platform::Component {
public:
    // A catalogue record's card: its name, "amountTitle : pickAmount", its icon; blank without one.
    void ShowDetail(Enum::InventoryType type);
    void ShowDetail(const std::string& title, const std::string& description, const std::string& icon);
    // A day card's press: that day's hints (and the open button on the current day).
    void OnButtonClick();
    // The collected look of a day card: overlay shown, the card no longer responds.
    void Collected();
    void OnEnable() override;
    void Describe(platform::Fields& f) override;

    platform::Ref<platform::Text> Title, Amount;
    platform::Ref<platform::Image> Icon;
    platform::Ref<platform::GameObject> collect;  // the "collected" overlay
    Enum::InventoryType ivDetail = Enum::InventoryType::None;
    int dayNo = 0;  // a day card's day number; 0 for other cards
};

class LootsStore : public platform::Component {
public:
    struct Day {
        std::string Name;      // card title
        int NO = 1;            // the day's number, its place in `days` + 1
        std::string mainIcon;  // picture name
        bool isCollected = false;
        std::vector<Enum::InventoryType> types;  // dealt that day, in order
        platform::Ref<LootsItem> mainItem;       // its card, run time
        void Describe(platform::Fields& f);
    };
    struct Loots {
        bool IsAvailable = false;
        int CurrentIndex = 0;
        int mainClickID = 0;
        platform::Ref<platform::GameObject> OpenButton;
        std::string mainItem = "ui/menu/LootDayCard";  // day card template
        platform::Ref<platform::GameObject> mainGroup;
        std::string hintItem = "ui/menu/LootCard";  // hint card template
        platform::Ref<platform::GameObject> hintGroup;
        int hintMax = 5;
        std::vector<platform::Ref<LootsItem>> mainItemsList, hintItemsList;
        std::vector<Day> days;
        void Describe(platform::Fields& f);
    };

    static LootsStore* Instance();

    void Check();
    void Open();
    void Show();
    void CollectItems();
    void References();
    void ShowMainItem();
    void ShowHintsItem();
    void OnMainItemClick(int index);
    // Today's key: "Loots_" + the local day of the year (1..366).
    static std::string TodayKey();
    // "01 : 05 : 09" for an hour, five minutes and nine seconds.
    static std::string TimerText(long long seconds);

    // Escape inside the screen: the crate screen first; false when there was nothing to close.
    bool OnCancel();
    void OpenCrates();
    void CloseCrates();
    // The dealt cards not collected yet (paid on leaving).
    bool hasUncollected() const { return pending_; }
    const std::vector<platform::Ref<LootsItem>>& dealt() const { return itemsList; }

    void Awake() override;
    void Start() override;
    void OnEnable() override;
    void OnDisable() override;
    void OnDestroy() override;
    void Update() override;
    void Describe(platform::Fields& f) override;

    Loots loots;
    const Day* currentDay = nullptr;
    platform::Ref<platform::GameObject> lootsBox, boxLid, boxBurst;
    std::vector<platform::Ref<platform::GameObject>> outObjects;  // hidden while the box is out
    std::string itemTemplate = "ui/menu/LootCard";                // dealt card template
    platform::Ref<platform::GameObject> groupObject, startPoint;
    std::vector<platform::Ref<platform::GameObject>> endPoint;
    std::vector<platform::Ref<LootsItem>> itemsList;
    platform::Ref<platform::GameObject> Collect, NextTimeHint;
    platform::Ref<platform::Text> timer;
    platform::Ref<platform::GameObject> cratesButton, cratesPanel, cratesBack;
    std::string lootDayString = "LootsDay";
    std::string lootsString;

    static constexpr float kOpenDelay = 1.5f;  // seconds from the open button to the deal
    static constexpr float kCardTime = 0.25f;  // seconds each card takes to fly
    static constexpr float kResetWait = 1.0f;  // seconds the collected cards stay before returning

private:
    platform::Routine CardAnimation();
    platform::Routine ResetLoots();
    // Pays the dealt cards once and writes the catalogue at once.
    void Pay();
    void ClearDeal();
    void BoxIdle();
    void SetOut(bool out);
    void FocusFirst();
    platform::GameObject* MakeCard(const std::string& templ, platform::GameObject* parent,
                                   const std::string& name);

    // The catalogue today's cards are paid into, held from the deal so a shutdown that has already
    // taken the game state down still pays them.
    std::shared_ptr<InventoryDetail> catalogue_;
    std::vector<Enum::InventoryType> dealtTypes_;
    long long checkSeconds_ = 0;  // the check moment, seconds since the epoch
    bool pending_ = false;        // dealt and not yet collected
    bool started_ = false;
    int deal_ = 0;  // counts deals, so an old routine never touches a new one
};

// On each button of the screen: Escape closes the crate screen's prize list, its reward screen, then
// the crate screen itself, before the menu backs out of the loot store.
class LootsCancel : public platform::Component, public platform::ICancelHandler {
public:
    void OnCancel() override;
    void Describe(platform::Fields&) override {}
};

}  // namespace Orvane::Inventory
