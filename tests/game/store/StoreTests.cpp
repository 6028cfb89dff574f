// The weapon store built in code on a small world with the game's own catalogue: buying reusable
// items once, refilling consumables per press, the no-cash panel when short, the upgrade rows and
// their pop-up, and a purchase that survives a kill of the process right after its frame.
#include <gtest/gtest.h>
#include <sys/wait.h>
#include <unistd.h>

#include <csignal>
#include <cstdio>
#include <string>

#include "game/GameTypes.h"
#include "game/core/Generic.h"
#include "game/inventory/Details.h"
#include "game/inventory/InventoryDetail.h"
#include "game/store/InventoryStore.h"
#include "game/store/InventoryUpgrade.h"
#include "game/store/ItemGroupHandler.h"
#include "game/store/ItemModels.h"
#include "game/store/StoreItem.h"
#include "game/ui/GameBox.h"
#include "platform/core/TypeRegistry.h"
#include "platform/core/World.h"
#include "platform/store/Prefs.h"
#include "platform/store/Store.h"
#include "platform/store/StoreSystem.h"
#include "platform/ui/Button.h"
#include "platform/ui/Image.h"
#include "platform/ui/RectTransform.h"
#include "platform/ui/Text.h"
#include "tests/support/TempDir.h"

using namespace Orvane;
using Orvane::Enum::InventoryGroup;
using Orvane::Enum::InventoryType;
using Orvane::Inventory::Details;
using Orvane::Inventory::InventoryUpgrade;
using Orvane::Store::InventoryStore;
using Orvane::Store::ItemGroupHandler;
using Orvane::Store::ItemModels;

namespace {

// More rows than the two tracks used in one of the tests, so that rows left over have to be
// hidden.
constexpr int kRows = 4;

// A store with a weapon tab and a survival tab, four upgrade rows on the weapon tab, a model for the
// revolver on the turntable, a no-cash panel and a pop-up box for the rows.
struct StoreWorld {
    // Declared first, and so destroyed last. The pointers below are borrowed from it and own
    // nothing.
    platform::World world;
    Generic* generic = nullptr;
    InventoryStore* store = nullptr;
    ItemModels* models = nullptr;
    GameBox* box = nullptr;
    platform::GameObject* noCash = nullptr;
    platform::GameObject* revolverModel = nullptr;
    // In the same order as the store's own handler list, so one index serves both this array and
    // OpenWeaponPanel.
    ItemGroupHandler* tabs[2] = {};

    // Takes ownership of the profile. The default lives in memory, which gives each test a fresh
    // one; the kill test passes one opened from a file. The store system is added before Generic
    // is created, so the saved data is there when the game state starts.
    explicit StoreWorld(std::unique_ptr<platform::Store> profile = platform::Store::OpenInMemory()) {
        world.MakeCurrent();
        RegisterGameTypes(platform::TypeRegistry::Get());
        world.AddSystem<platform::StoreSystem>(std::move(profile));
        generic = &world.Create("state").AddComponent<Generic>();
    }
    void Frames(int n) {
        for (int i = 0; i < n; ++i) world.Frame(1.0f / 60.0f);
    }
    // A null parent makes a root object. The rectangle is added here, so everything built through
    // this helper can take part in UI layout.
    platform::GameObject& Object(const std::string& name, platform::GameObject* parent = nullptr) {
        platform::GameObject& o = world.Create(name, parent ? &parent->transform() : nullptr);
        o.AddComponent<platform::RectTransform>();
        return o;
    }
    platform::Text& TextObject(const std::string& name, platform::GameObject* parent = nullptr) {
        return Object(name, parent).AddComponent<platform::Text>();
    }
    platform::Image& ImageObject(const std::string& name, platform::GameObject* parent = nullptr) {
        return Object(name, parent).AddComponent<platform::Image>();
    }
    // Returns the live catalogue record, so a test can change it before Build and the store then
    // works on the changed one.
    Details& Record(InventoryType t) { return *generic->ivDetail->getCurrentDetail(t); }
    // Generic::SetCash takes a difference, not a new balance. To reach 250 from 1000 this passes
    // -750.
    void SetCash(int cash) { generic->SetCash(cash - generic->Cash()); }
    platform::GameObject& ButtonObject(const std::string& name, platform::GameObject* parent) {
        platform::GameObject& o = Object(name, parent);
        o.AddComponent<platform::Image>();
        o.AddComponent<platform::Button>();
        return o;
    }
    // Wires by hand the fields that a scene file would fill. `rows` adds the upgrade rows. The box
    // must exist already, because each row is given its pointer here.
    ItemGroupHandler& Tab(const std::string& name, InventoryGroup group, platform::GameObject& root,
                          bool rows) {
        platform::GameObject& t = Object(name, &root);
        auto& h = t.AddComponent<ItemGroupHandler>();
        h.ivGroup = group;
        h.nameText = &TextObject(name + "Name", &t);
        h.detailText = &TextObject(name + "Detail", &t);
        // The count's title and number share this parent, so both can be shown or hidden by
        // switching one object; the tabs test looks at that parent.
        platform::GameObject& count = Object(name + "Count", &t);
        h.amountTitleText = &TextObject(name + "AmountTitle", &count);
        h.amounText = &TextObject(name + "Amount", &count);
        h.addItemPriceText = &TextObject(name + "AddPrice", &t);
        h.addAmountText = &TextObject(name + "AddAmount", &t);
        h.cashPrice = &TextObject(name + "CashPrice", &t);
        h.addItemButton = &ButtonObject(name + "Refill", &t);
        h.buyViaCash = &ButtonObject(name + "Buy", &t);
        h.selectedText = &Object(name + "Owned", &t);
        h.canvasGroup = &Object(name + "List", &t);
        if (rows)
            for (int i = 0; i < kRows; ++i) {
                platform::GameObject& r = Object(name + "Row" + std::to_string(i), &t);
                auto& row = r.AddComponent<InventoryUpgrade>();
                row.upgradeButton = &ButtonObject(name + "RowButton" + std::to_string(i), &r);
                row._TiteText = &TextObject(name + "RowTitle" + std::to_string(i), &r);
                row._ValueText = &TextObject(name + "RowValue" + std::to_string(i), &r);
                row._Filler = &ImageObject(name + "RowFill" + std::to_string(i), &r);
                row.gameBox = box;
                h.ivUpgradeList.emplace_back(&row);
            }
        return h;
    }
    // Builds the box first, since the rows need it, then the store with its models and tabs, and
    // activates the store last. Records and cash that should be there at opening must be set
    // before this call.
    InventoryStore& Build() {
        box = &Object("box").AddComponent<GameBox>();
        platform::GameObject& root = Object("store");
        // Kept inactive while its fields are filled, so the store does not come up half wired. The
        // SetActive at the end is its first opening.
        root.SetActive(false);
        store = &root.AddComponent<InventoryStore>();
        store->totalCash = &TextObject("storeCash", &root);
        noCash = &Object("noCash", &root);
        platform::GameObject& m = Object("models");
        models = &m.AddComponent<ItemModels>();
        revolverModel = &Object("revolverModel", &m);
        // Hidden from the start, so seeing it active later proves that choosing the revolver
        // turned it on.
        revolverModel->SetActive(false);
        // One model for the whole catalogue: the revolver is the case with a model, and any other
        // record the case without.
        models->groups.push_back(
            {"weapons", InventoryGroup::Weapon, {{"revolver", InventoryType::Revolver, revolverModel}}});
        store->itemModels = models;
        store->noCashPanel = noCash;
        tabs[0] = &Tab("weapons", InventoryGroup::Weapon, root, true);
        tabs[1] = &Tab("survival", InventoryGroup::Survival, root, false);
        store->itemGroupHandlers = {tabs[0], tabs[1]};
        root.SetActive(true);
        Frames(1);
        return *store;
    }
    // Chooses the record of `type` on its tab, as a click on its cell does.
    ItemGroupHandler& Choose(InventoryType type) {
        // A tab builds its cells the first time it is opened.
        for (int t = 0; t < 2; ++t) {
            // The tabs are opened in order until one has the record, and the frame lets a newly
            // opened tab build its cells. The tab that has it is left open. A record found on
            // neither tab adds a failure and returns the weapon tab.
            store->OpenWeaponPanel(t);
            Frames(1);
            for (auto& cell : tabs[t]->items())
                if (cell && cell->type() == type) {
                    // Calls the cell's handler directly. There is no pointer in this world; clicks
                    // through the screen are played in the tests on the real menu scene.
                    cell->OnItemClick();
                    return *tabs[t];
                }
        }
        ADD_FAILURE() << "no cell for " << platform::EnumName(type);
        return *tabs[0];
    }
    // Invokes the handler whether or not the button is showing. That is how a second click can
    // reach a buy button that the first one has just hidden, and how an owned item can be pressed
    // again.
    static void Press(const platform::Ref<platform::GameObject>& button) {
        button->GetComponent<platform::Button>()->onClick.Invoke();
    }
};

TEST(Store, PurchasesChargeOnceForReusableItemsAndPerPressForRefillsAndNothingWhenShort) {
    enum class How { Buy, Refill };
    // One row holds the state before, the presses, and the state expected after them.
    // `amountAdded` is the change over all presses, not per press.
    struct Case {
        const char* what;
        InventoryType type;
        bool ownedBefore;
        int cash;
        How how;
        int presses;
        int cashAfter;
        float amountAdded;
        bool noCash;
    };
    // The double click pays once: 2000 - 600 = 1400, with one revolver added. The second short
    // refill pays once as well, 150 - 100 = 50 with 3 drinks added, and its other press raises the
    // panel and takes nothing.
    const Case cases[] = {
        // The revolver costs 600 and gives one.
        {"balance equal to the price", InventoryType::Revolver, false, 600, How::Buy, 1, 0, 1, false},
        {"double click on buy", InventoryType::Revolver, false, 2000, How::Buy, 2, 1400, 1, false},
        {"already owned", InventoryType::Revolver, true, 1000, How::Buy, 1, 1000, 0, false},
        {"one short", InventoryType::Revolver, false, 599, How::Buy, 1, 599, 0, true},
        // Energy drinks refill 3 for 100 a press.
        {"two refills", InventoryType::Drinks, false, 250, How::Refill, 2, 50, 6, false},
        {"refill while short", InventoryType::Drinks, false, 99, How::Refill, 1, 99, 0, true},
        {"second refill short", InventoryType::Drinks, false, 150, How::Refill, 2, 50, 3, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // A new world with a new in-memory profile for every case, so ownership and cash do not
        // leak from one to the next.
        StoreWorld w;
        Details& d = w.Record(c.type);
        // Set before Build, so the tab comes up already knowing whether the item is owned.
        d.purchased = c.ownedBefore;
        w.SetCash(c.cash);
        w.Build();
        ItemGroupHandler& tab = w.Choose(c.type);
        // Compares addresses, so `d` is known to be the record the buttons act on and not an equal
        // copy.
        ASSERT_EQ(tab.currentDetail(), &d);
        const float amountBefore = d.amount;
        for (int i = 0; i < c.presses; ++i)
            StoreWorld::Press(c.how == How::Buy ? tab.buyViaCash : tab.addItemButton);
        EXPECT_EQ(w.generic->Cash(), c.cashAfter);
        EXPECT_FLOAT_EQ(d.amount, amountBefore + c.amountAdded);
        EXPECT_EQ(w.noCash->activeSelf(), c.noCash);
        EXPECT_EQ(w.models->gameObject().activeSelf(), !c.noCash)
            << "the models hide behind the no-cash panel";
        if (c.how == How::Buy) {
            // Having exactly the price is enough: 600 buys the revolver and 599 does not.
            const bool owned = c.ownedBefore || c.cash >= d.priceInCash;
            EXPECT_EQ(d.purchased, owned);
            EXPECT_EQ(tab.selectedText->activeSelf(), owned) << "owned mark";
            EXPECT_EQ(tab.buyViaCash->activeSelf(), !owned) << "buy button";
        }
        if (!c.noCash) {
            // The balance is shown with at least two digits, so the case that ends on 0 expects
            // "00".
            char shown[16];
            std::snprintf(shown, sizeof shown, "%02d", c.cashAfter);
            EXPECT_EQ(w.store->totalCash->text(), shown);
        }
    }
}

TEST(Store, TabsShowTheirGroupAndOpeningAgainStartsOnTheFirstTabKeepingEachTabsChoice) {
    StoreWorld w;
    w.Build();
    ASSERT_TRUE(w.tabs[0]->gameObject().activeSelf());
    EXPECT_FALSE(w.tabs[1]->gameObject().activeSelf());
    for (int t = 0; t < 2; ++t)
        for (auto& cell : w.tabs[t]->items()) {
            ASSERT_TRUE(cell);
            EXPECT_EQ(cell->myDetail()->uiGroup, t == 0 ? InventoryGroup::Weapon : InventoryGroup::Survival);
        }
    // The first record of a tab is chosen when it is built: the pistol, owned from the start.
    EXPECT_EQ(w.tabs[0]->currentDetail()->type, InventoryType::Pistol);
    EXPECT_TRUE(w.tabs[0]->selectedText->activeSelf());
    EXPECT_FALSE(w.tabs[0]->addItemButton->activeSelf()) << "no refill for a reusable item";
    // A consumable shows its refill and count, not the one-time buy.
    ItemGroupHandler& survival = w.Choose(InventoryType::Drinks);
    EXPECT_TRUE(survival.addItemButton->activeSelf());
    EXPECT_FALSE(survival.buyViaCash->activeSelf());
    EXPECT_TRUE(survival.amountTitleText->transform().parent()->gameObject().activeSelf());
    EXPECT_EQ(survival.addItemPriceText->text(), "100");
    // The refill size is padded to two digits, so 3 shows as "03"; the price of 100 already has
    // enough digits and is unchanged.
    EXPECT_EQ(survival.addAmountText->text(), "03");
    // The revolver's model turns on the turntable; a record without a model shows none.
    w.Choose(InventoryType::Revolver);
    EXPECT_TRUE(w.revolverModel->activeSelf());
    w.Choose(InventoryType::MP5);
    EXPECT_FALSE(w.revolverModel->activeSelf());
    // The reference is emptied as well as the model hidden, so the turntable keeps no hold on the
    // model shown before.
    EXPECT_FALSE(w.models->currentModel);
    // Leave on the survival tab; opening the store again opens the weapons, and the survival tab
    // still has the drinks chosen.
    w.Choose(InventoryType::Drinks);
    // Closing and opening are just the object's switch; the cells and each tab's choice have to
    // survive it.
    w.store->gameObject().SetActive(false);
    w.store->gameObject().SetActive(true);
    w.Frames(1);
    EXPECT_EQ(w.store->selectedWeaponPanel, 0);
    EXPECT_TRUE(w.tabs[0]->gameObject().activeSelf());
    EXPECT_FALSE(w.tabs[1]->gameObject().activeSelf());
    EXPECT_EQ(w.tabs[1]->currentDetail()->type, InventoryType::Drinks);
    // The default of -1 separates a stored 0 from a key that was never written.
    EXPECT_EQ(platform::Prefs::GetInt("FirstTime", -1), 0);
}

TEST(Store, UpgradeRowsFollowTheRecordsTracks) {
    StoreWorld w;
    Details& revolver = w.Record(InventoryType::Revolver);
    // Cut to two tracks before the store is built, which leaves two of the four rows without one.
    revolver.upgradeList.resize(2);
    w.Build();
    // One character per row in list order, so a failure prints the whole pattern, for example
    // "1000" against "1100".
    auto rowsShown = [&] {
        std::string s;
        for (auto& r : w.tabs[0]->ivUpgradeList) s += r->gameObject().activeSelf() ? '1' : '0';
        return s;
    };
    w.Choose(InventoryType::Revolver);
    EXPECT_EQ(rowsShown(), "1100");
    // A record without upgrades after one with tracks hides every row.
    w.Record(InventoryType::MP5).IsUpgrade = false;
    // The revolver was chosen just before and left two rows on, so this also checks that choosing
    // a record clears what the last one showed.
    w.Choose(InventoryType::MP5);
    EXPECT_EQ(rowsShown(), "0000");
}

TEST(Store, AnUpgradeStepIsPricedAndValuedByItsTrackAndOnePressPaysOnce) {
    StoreWorld w;
    Details& revolver = w.Record(InventoryType::Revolver);
    Details::Upgrade& track = revolver.upgradeList[0];
    // Cleared first so that no catalogue value is left in the track; the numbers in this test then
    // depend on the fields set here alone. With them the prices run 100, 200, 300 and the steps
    // add 5, then 10.
    track = {};
    track.type = Enum::InventoryUpgradeType::Damage;
    track.Value = 20;
    track.InitialPrice = 100;
    track.Factor = 1;
    track.StartValue = 5;
    track.Index = 0;
    w.Build();
    w.Choose(InventoryType::Revolver);
    InventoryUpgrade& row = *w.tabs[0]->ivUpgradeList[0];
    EXPECT_EQ(row._TiteText->text(), "Damage");
    EXPECT_EQ(row._ValueText->text(), "20");
    // The bar is filled on a scale of 100: a value of 20 gives 0.2.
    EXPECT_FLOAT_EQ(row._Filler->fillAmount(), 0.2f);

    // `cash` is put in place before the step and not carried over from the last one. `level` is
    // the expected track index after it, which stays the same when the money is short.
    struct Step {
        int cash;
        int cashAfter;
        float value;
        int level;
        bool stillOpen;
    };
    // 100 for the first step (20 → 25), 200 for the second (25 → 35); short: the box stays open.
    const Step steps[] = {{1000, 900, 25, 1, false}, {150, 150, 25, 1, true}, {200, 0, 35, 2, false}};
    for (const Step& s : steps) {
        SCOPED_TRACE(s.cash);
        // Replaces what the step before left, so 900 becomes 150 and the second upgrade, at 200,
        // is out of reach.
        w.SetCash(s.cash);
        // A double click on the row opens the box once and subscribes once.
        StoreWorld::Press(row.upgradeButton);
        StoreWorld::Press(row.upgradeButton);
        EXPECT_TRUE(w.box->visible());
        // The event is static and shared by every box, so a subscription left by an earlier press
        // or step would raise this count. Two subscribers would pay twice for one confirmation.
        EXPECT_EQ(GameBox::PositiveClick().Count(), 1);
        w.box->PositiveButtonCallBack();
        EXPECT_EQ(w.generic->Cash(), s.cashAfter);
        EXPECT_FLOAT_EQ(track.Value, s.value);
        EXPECT_EQ(track.Index, s.level);
        // The level is stored under the item's name joined to the track's type. After the short
        // step it must still be 1, so a refused upgrade writes no new level.
        EXPECT_EQ(platform::Prefs::GetInt("RevolverDamage", 0), s.level);
        EXPECT_EQ(w.box->visible(), s.stillOpen);
        if (s.stillOpen) {
            EXPECT_EQ(w.box->shown().Detail,
                      "You have not enough cash . watch video to upgrade  your cash =150  and upgrade price "
                      "is :200");
            // The box has to be closed by hand here, because the next step expects to open it anew
            // with a single subscriber.
            w.box->NegativeButtonCallBack();  // "watch video" only closes
            EXPECT_FALSE(w.box->visible());
        }
        EXPECT_EQ(GameBox::PositiveClick().Count(), 0) << "nothing left subscribed once closed";
    }
    EXPECT_EQ(row._ValueText->text(), "35");
    // The price of the step after the last one bought, at index 2: the next in the run after 100
    // and 200.
    EXPECT_EQ(track.getUpgradePrice(), 300);
}

// Shared by the child that spends it and the parent that works out the balance it should find.
constexpr int kStartCash = 1000;

// The child: buys the revolver in the store on the profile at `db`, lets the frame end, and is
// killed before any orderly close. Never returns.
[[noreturn]] void BuyAndDie(const std::filesystem::path& db) {
    auto opened = platform::Store::Open(db);
    // Status 3 marks a profile that did not open. _exit skips the exit handlers and stream
    // flushing inherited from the parent's test run.
    if (!opened.store) _exit(3);
    StoreWorld w(std::move(opened.store));
    w.Build();
    w.SetCash(kStartCash);
    w.Frames(1);
    ItemGroupHandler& tab = w.Choose(InventoryType::Revolver);
    StoreWorld::Press(tab.buyViaCash);
    // The one frame the purchase gets. Whatever has to reach the disk must be written by the end
    // of it.
    w.Frames(1);
    // SIGKILL cannot be caught, so no destructor, exit handler or closing of the database runs.
    // The _exit after it is reached only if raising the signal failed.
    std::raise(SIGKILL);
    _exit(4);
}

TEST(Store, APurchaseAndItsDebitSurviveAKillRightAfterTheirFrame) {
    testsupport::TempDir dir("orvane-store");
    const std::filesystem::path db = dir.path() / "profile.db";
    // Empties the output buffers before the fork, so the child does not inherit unwritten text
    // that could be printed twice.
    std::fflush(nullptr);
    const pid_t child = fork();
    ASSERT_GE(child, 0);
    // The child must not come back from this call, or it would go on running the rest of the tests
    // beside the parent.
    if (child == 0) BuyAndDie(db);
    int status = 0;
    // A wait interrupted by a signal is tried again; any other error ends the loop and leaves the
    // check below to fail.
    while (waitpid(child, &status, 0) < 0 && errno == EINTR) {
    }
    // The child must have died by SIGKILL. A status of 3 or 4, or a crash by another signal, means
    // the purchase was not tested and is reported here.
    ASSERT_TRUE(WIFSIGNALED(status) && WTERMSIG(status) == SIGKILL) << "status " << status;
    // The next run loads what the killed one bought.
    StoreWorld w(platform::Store::Open(db).store);
    Details& revolver = w.Record(InventoryType::Revolver);
    EXPECT_TRUE(revolver.purchased);
    // Item and debit are checked together, since keeping one without the other would give a free
    // weapon or lose the money. At a price of 600 the balance is 400.
    EXPECT_EQ(w.generic->Cash(), kStartCash - revolver.priceInCash);
}

}  // namespace
