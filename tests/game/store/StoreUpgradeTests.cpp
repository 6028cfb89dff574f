// What the store sells reaching the next mission, and what it charges: damage steps bought with the
// store screen's own buttons make the commando's weapon kill a dummy in fewer shots after a restart;
// an owned item, a double click, a short balance; and a purchase killed at any moment of its frame
// is found whole or not at all.
#include <gtest/gtest.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cmath>
#include <filesystem>
#include <memory>
#include <string>
#include <vector>

#include "game/core/GameSession.h"
#include "game/core/Generic.h"
#include "game/inventory/Details.h"
#include "game/inventory/InventoryDetail.h"
#include "game/player/AnimStates.h"
#include "game/player/Health.h"
#include "game/player/InputControl.h"
#include "game/store/InventoryUpgrade.h"
#include "game/store/ItemModels.h"
#include "game/ui/GameBox.h"
#include "game/weapons/Hitmark.h"
#include "game/weapons/IKControl.h"
#include "game/weapons/WeaponControl.h"
#include "game/weapons/WeaponDetail.h"
#include "game/weapons/WeaponInfo.h"
#include "platform/anim/Animator.h"
#include "platform/anim/ClipLibrary.h"
#include "platform/anim/ControllerAsset.h"
#include "platform/physics/BoxCollider.h"
#include "platform/store/Store.h"
#include "platform/store/StoreSystem.h"
#include "platform/ui/Button.h"
#include "platform/ui/Text.h"
#include "tests/support/CommandoWorld.h"
#include "tests/support/ReportingChild.h"
#include "tests/support/StoreScreen.h"
#include "tests/support/TempDir.h"

using Orvane::GameBox;
using Orvane::Enum::InventoryType;
using Orvane::Enum::InventoryUpgradeType;
using Orvane::Inventory::Details;
using testsupport::StoreScreen;

namespace {

std::unique_ptr<platform::Store> OpenProfile(const std::filesystem::path& db) {
    auto opened = platform::Store::Open(db);
    EXPECT_TRUE(opened.store) << opened.error;
    return std::move(opened.store);
}

// The animation parameters the weapons read, set by hand: no clips run.
constexpr const char* kController = R"({"name": "Range",
  "parameters": [{"name": "FireFree", "type": "float"}, {"name": "BZWep", "type": "float"},
                 {"name": "ParkourState", "type": "float"}, {"name": "RIFLE", "type": "bool"},
                 {"name": "SwitchWeapon", "type": "trigger"}, {"name": "Reload", "type": "trigger"},
                 {"name": "ThrowGrenade", "type": "trigger"}],
  "layers": [{"name": "Base", "default": "Idle", "states": [{"name": "Idle"}]}]})";

// The next mission on the same profile: the commando with one weapon of each kind (the game's
// catalogue says which he has on hand), the mission's weapon in hand, and a dummy with `hp` hit
// points six metres ahead. Counts the shots it takes to bring the dummy down.
struct NextMission {
    platform::World world;
    Generic* generic = nullptr;
    platform::Animator* anim = nullptr;
    WeaponControl* control = nullptr;
    Health* dummy = nullptr;

    NextMission(std::unique_ptr<platform::Store> profile, InventoryType missionWeapon, float hp) {
        platform::DataErrors errors;
        testsupport::SetUpCommandoWorld(world, errors);
        world.AddSystem<platform::StoreSystem>(std::move(profile));
        generic = &world.Create("state").AddComponent<Generic>();
        Orvane::GameSession::Current().missionWeapon = missionWeapon;
        platform::GameObject& shooter = world.Create("commando");
        anim = &shooter.AddComponent<platform::Animator>();
        std::string error;
        platform::ClipLibrary clips;
        auto asset = platform::ControllerAsset::Parse(kController, "range.json", clips, error);
        EXPECT_TRUE(asset) << error;
        anim->SetController(asset);
        shooter.AddComponent<AnimStates>();
        shooter.AddComponent<InputControl>();
        shooter.AddComponent<IKControl>();
        control = &shooter.AddComponent<WeaponControl>();
        control->tracers = false;
        for (int i = 0; i <= static_cast<int>(InventoryType::RPG); ++i) {
            platform::GameObject& w = world.Create("weapon" + std::to_string(i), &shooter.transform());
            w.transform().SetLocalPosition({0, 1.4f, 0});
            auto& detail = w.AddComponent<WeaponDetail>();
            detail.ivType = static_cast<InventoryType>(i);
            // The template's own values, which the catalogue's tracks replace.
            auto& info = w.AddComponent<WeaponInfo>();
            info.Damage = 1;
            info.megazine = 3;
            info.reloadDelay = 0.2f;
            info.MaxSpray = 0;
            control->weaponList.push_back(&detail);
        }
        platform::GameObject& target = world.Create("dummy");
        dummy = &target.AddComponent<Health>();
        dummy->health = dummy->maxHealth = hp;
        platform::GameObject& box = world.Create("dummyBody");
        box.transform().SetPosition({0, 1.4f, 6});
        box.AddComponent<platform::BoxCollider>().SetSize(glm::vec3(0.4f));
        auto& mark = box.AddComponent<Hitmark>();
        mark.DamageMultiplier = 1;
        mark.HealthScript = dummy;
        Frames(2, 0);
    }
    void Frames(int n, float fireFree) {
        for (int i = 0; i < n; ++i) {
            anim->SetFloat("FireFree", fireFree);
            anim->SetFloat("BZWep", 0);
            world.Frame(1.0f / 60.0f);
        }
    }
    // Holds the trigger until the dummy is down (or a minute has gone by); the shots it took.
    int ShotsToBringDown() {
        int shots = 0;
        control->ShotTaken.Add(&control->gameObject(), "count", [&](WeaponDetail*) { ++shots; });
        for (int frame = 0; frame < 3600 && dummy->health >= 1; ++frame) Frames(1, 1);
        EXPECT_LT(dummy->health, 1) << "the dummy still stands after " << shots << " shots";
        return shots;
    }
};

// Buys `steps` steps of the chosen record's `kind` track through its store row: the row's button,
// then the pop-up's "purchase".
void BuySteps(StoreScreen& s, Orvane::Store::ItemGroupHandler& tab, InventoryUpgradeType kind, int steps) {
    Orvane::Inventory::InventoryUpgrade* row = nullptr;
    for (const auto& r : tab.ivUpgradeList)
        if (r && r->gameObject().activeInHierarchy() && r->kind == kind) row = r.get();
    ASSERT_TRUE(row) << "no " << platform::EnumName(kind) << " row shown";
    ASSERT_TRUE(row->upgradeButton);
    for (int i = 0; i < steps; ++i) {
        s.Click(*row->upgradeButton);
        s.Click("boxPositive");
    }
}

TEST(StoreUpgrades, DamageStepsBoughtInTheStoreBringADummyDownInFewerShotsNextMission) {
    // The revolver's Damage track in the catalogue: 38, each step k adds 1.9 * k; a step costs 100 * k.
    struct Case {
        int steps;
        float damage;  // after the steps
        int shots;     // to bring 200 hit points down
    };
    const Case cases[] = {{0, 38, 6}, {2, 43.7f, 5}, {4, 57, 4}, {7, 91.2f, 3}};
    constexpr float kDummy = 200;
    for (const Case& c : cases) {
        SCOPED_TRACE("steps " + std::to_string(c.steps));
        testsupport::TempDir dir("orvane-upgrade");
        const std::filesystem::path db = dir / "profile.db";
        const int paid = 100 * c.steps * (c.steps + 1) / 2;
        {
            StoreScreen s(OpenProfile(db));
            ASSERT_TRUE(s.store && s.generic);
            Orvane::Store::ItemGroupHandler& weapons = s.Tab(0);
            auto* cell = s.Cell(weapons, InventoryType::Revolver);
            ASSERT_TRUE(cell);
            Details& revolver = *cell->myDetail();
            const Details::Upgrade* track = revolver.GetUpgrade(InventoryUpgradeType::Damage);
            ASSERT_TRUE(track);
            ASSERT_FLOAT_EQ(track->Value, 38) << "the table follows the catalogue's revolver";
            ASSERT_FLOAT_EQ(track->StartValue * track->Factor, 1.9f);
            s.SetCash(revolver.priceInCash + paid);
            s.Click(cell->gameObject());
            s.Click(*weapons.buyViaCash);
            ASSERT_TRUE(revolver.purchased);
            ASSERT_NO_FATAL_FAILURE(BuySteps(s, weapons, InventoryUpgradeType::Damage, c.steps));
            EXPECT_EQ(s.generic->Cash(), 0) << "each step paid at its price";
            EXPECT_EQ(track->Index, c.steps);
            EXPECT_NEAR(track->Value, c.damage, 1e-3);
        }
        // The next run: the profile loads the levels, the weapon takes them as the mission starts.
        // The mission starts with the pistol in hand; the player draws the revolver.
        NextMission m(OpenProfile(db), InventoryType::Pistol, kDummy);
        ASSERT_TRUE(m.control->CurrentWeapon);
        ASSERT_EQ(m.control->CurrentWeapon->ivType, InventoryType::Pistol);
        m.control->SwitchWeapon(static_cast<int>(InventoryType::Revolver));
        ASSERT_EQ(m.control->CurrentWeapon->ivType, InventoryType::Revolver)
            << "the bought weapon is on hand";
        EXPECT_NEAR(m.control->CurrentInfo()->Damage, c.damage, 1e-3) << "upgraded the moment it is in hand";
        EXPECT_EQ(m.ShotsToBringDown(), c.shots);
        EXPECT_EQ(static_cast<int>(std::ceil(kDummy / c.damage)), c.shots) << "the table's own arithmetic";
    }
}

TEST(StoreUpgrades, ClipAndFireRateStepsReachTheWeaponNextMission) {
    // The revolver's tracks: a clip of 6 that grows by 1 * k at step k, a FireRate of 30 that grows by
    // 0.5 * k; the weapon fires 1 - FireRate / 100 seconds apart.
    struct Case {
        int clipSteps, rateSteps;
        int clip;  // rounds before the first reload
        float secondsApart;
    };
    const Case cases[] = {{0, 0, 6, 0.7f}, {2, 0, 9, 0.7f}, {0, 3, 6, 0.67f}, {3, 2, 12, 0.685f}};
    for (const Case& c : cases) {
        SCOPED_TRACE(std::to_string(c.clipSteps) + " clip and " + std::to_string(c.rateSteps) +
                     " rate steps");
        testsupport::TempDir dir("orvane-upgrade");
        const std::filesystem::path db = dir / "profile.db";
        {
            StoreScreen s(OpenProfile(db));
            ASSERT_TRUE(s.store && s.generic);
            Orvane::Store::ItemGroupHandler& weapons = s.Tab(0);
            auto* cell = s.Cell(weapons, InventoryType::Revolver);
            ASSERT_TRUE(cell);
            ASSERT_FLOAT_EQ(cell->myDetail()->getUpgardeValue(InventoryUpgradeType::ClipSize), 6);
            ASSERT_FLOAT_EQ(cell->myDetail()->getUpgardeValue(InventoryUpgradeType::FireRate), 30);
            s.SetCash(100000);
            s.Click(cell->gameObject());
            s.Click(*weapons.buyViaCash);
            ASSERT_NO_FATAL_FAILURE(BuySteps(s, weapons, InventoryUpgradeType::ClipSize, c.clipSteps));
            ASSERT_NO_FATAL_FAILURE(BuySteps(s, weapons, InventoryUpgradeType::FireRate, c.rateSteps));
        }
        NextMission m(OpenProfile(db), InventoryType::Revolver, 1e6f);
        ASSERT_EQ(m.control->CurrentWeapon->ivType, InventoryType::Revolver);
        WeaponInfo& gun = *m.control->CurrentInfo();
        EXPECT_EQ(gun.Totalammo, c.clip);
        EXPECT_EQ(gun.AmmoLeft, c.clip) << "a full clip of the bought size";
        EXPECT_NEAR(gun.fireRate, c.secondsApart, 1e-4);
        // Holding the trigger empties exactly that clip before the reload starts.
        int shots = 0;
        m.control->ShotTaken.Add(&m.control->gameObject(), "count", [&](WeaponDetail*) { ++shots; });
        for (int frame = 0; frame < 3600 && gun.AmmoLeft > 0; ++frame) m.Frames(1, 1);
        EXPECT_EQ(shots, c.clip);
    }
}

Orvane::Inventory::InventoryUpgrade* DamageRow(Orvane::Store::ItemGroupHandler& tab) {
    for (const auto& r : tab.ivUpgradeList)
        if (r && r->gameObject().activeInHierarchy() && r->kind == InventoryUpgradeType::Damage)
            return r.get();
    return nullptr;
}

GameBox* Box(StoreScreen& s) {
    platform::GameObject* o = s.world.FindById("boxPositive");
    return o ? o->GetComponentInParent<GameBox>() : nullptr;
}

TEST(StoreScreenPurchases, AnOwnedWeaponChargesNothingWhenItsBuyIsPressedAgain) {
    StoreScreen s;
    ASSERT_TRUE(s.store);
    Orvane::Store::ItemGroupHandler& weapons = s.Tab(0);
    s.SetCash(5000);
    // The pistol is owned from the start; the revolver once bought.
    auto* pistol = s.Cell(weapons, InventoryType::Pistol);
    auto* revolver = s.Cell(weapons, InventoryType::Revolver);
    ASSERT_TRUE(pistol && revolver);
    s.Click(revolver->gameObject());
    s.Click(*weapons.buyViaCash);
    const int cash = s.generic->Cash();
    ASSERT_EQ(cash, 5000 - revolver->myDetail()->priceInCash);
    for (auto* cell : {pistol, revolver}) {
        SCOPED_TRACE(cell->myDetail()->name);
        const float amount = cell->myDetail()->amount;
        s.Click(cell->gameObject());
        ASSERT_EQ(weapons.currentDetail(), cell->myDetail());
        EXPECT_TRUE(weapons.selectedText->activeInHierarchy()) << "the owned mark";
        EXPECT_FALSE(weapons.buyViaCash->activeInHierarchy()) << "no buy button";
        // Where the button would be, and the button's own action (a press queued before it hid).
        s.Click(*weapons.selectedText);
        weapons.buyViaCash->GetComponent<platform::Button>()->onClick.Invoke();
        s.Frames(1);
        EXPECT_EQ(s.generic->Cash(), cash);
        EXPECT_FLOAT_EQ(cell->myDetail()->amount, amount);
    }
}

TEST(StoreScreenPurchases, ADoubleClickOnAnUpgradeRowAndOnPurchaseBuysOneStep) {
    StoreScreen s;
    ASSERT_TRUE(s.store);
    Orvane::Store::ItemGroupHandler& weapons = s.Tab(0);
    auto* pistol = s.Cell(weapons, InventoryType::Pistol);
    ASSERT_TRUE(pistol);
    s.Click(pistol->gameObject());
    auto* row = DamageRow(weapons);
    GameBox* box = Box(s);
    ASSERT_TRUE(row && row->upgradeButton && box);
    Details::Upgrade& track = *row->upgradeItem();
    const int price = track.getUpgradePrice();
    ASSERT_FLOAT_EQ(track.Value, 20) << "the catalogue's pistol: 20, one point a step";
    const float next = track.NextValue();
    s.SetCash(price * 3);
    s.Click(*row->upgradeButton);
    s.Click(*row->upgradeButton);
    ASSERT_TRUE(box->visible());
    EXPECT_EQ(GameBox::PositiveClick().Count(), 1) << "the second click subscribes nothing more";
    s.Click("boxPositive");
    s.Click("boxPositive");  // where the closed box was
    EXPECT_EQ(s.generic->Cash(), price * 2);
    EXPECT_EQ(track.Index, 1);
    EXPECT_FLOAT_EQ(track.Value, next);
    EXPECT_FALSE(box->visible());
    EXPECT_EQ(row->_ValueText->text(), "21");
}

TEST(StoreScreenPurchases, AShortBalanceChangesNothingAndSaysWhy) {
    enum class What { Weapon, Refill, Step };
    for (What what : {What::Weapon, What::Refill, What::Step}) {
        SCOPED_TRACE(static_cast<int>(what));
        StoreScreen s;
        ASSERT_TRUE(s.store);
        const int tabIndex = what == What::Refill ? 1 : 0;
        if (tabIndex) s.Click("storeTabSurvival");
        Orvane::Store::ItemGroupHandler& tab = s.Tab(tabIndex);
        auto* cell = s.Cell(tab, what == What::Weapon   ? InventoryType::Revolver
                                 : what == What::Refill ? InventoryType::Health
                                                        : InventoryType::Pistol);
        ASSERT_TRUE(cell);
        Details& d = *cell->myDetail();
        s.Click(cell->gameObject());
        ASSERT_EQ(tab.currentDetail(), &d);
        auto* row = DamageRow(s.Tab(0));
        const int price = what == What::Step ? row->upgradeItem()->getUpgradePrice() : d.priceInCash;
        s.SetCash(price - 1);
        const float amount = d.amount, value = row ? row->upgradeItem()->Value : 0;
        const bool purchased = d.purchased;
        if (what == What::Step) {
            s.Click(*row->upgradeButton);
            s.Click("boxPositive");
            GameBox* box = Box(s);
            ASSERT_TRUE(box);
            EXPECT_TRUE(box->visible()) << "the box stays with the amounts";
            EXPECT_EQ(box->shown().Detail, std::string(Orvane::Inventory::InventoryUpgrade::kNotEnough) +
                                               std::to_string(price - 1) +
                                               Orvane::Inventory::InventoryUpgrade::kPrice +
                                               std::to_string(price));
            EXPECT_EQ(row->upgradeItem()->Index, 0);
            EXPECT_FLOAT_EQ(row->upgradeItem()->Value, value);
        } else {
            s.Click(what == What::Weapon ? *tab.buyViaCash : *tab.addItemButton);
            ASSERT_TRUE(s.store->noCashPanel);
            EXPECT_TRUE(s.store->noCashPanel->activeInHierarchy());
            ASSERT_TRUE(s.store->itemModels);
            EXPECT_FALSE(s.store->itemModels->gameObject().activeSelf()) << "the models hide behind it";
        }
        EXPECT_EQ(s.generic->Cash(), price - 1);
        EXPECT_FLOAT_EQ(d.amount, amount);
        EXPECT_EQ(d.purchased, purchased);
    }
}

TEST(StoreScreenTurntable, ShowsTheChosenWeaponsModelAloneAndNoneForItemsWithoutOne) {
    StoreScreen s;
    ASSERT_TRUE(s.store && s.store->itemModels) << "the store has its turntable";
    platform::GameObject& turntable = s.store->itemModels->gameObject();
    auto shown = [&] {
        std::string names;
        for (platform::Transform* child : turntable.transform().children())
            if (child->gameObject().activeSelf())
                names += (names.empty() ? "" : " ") + child->gameObject().name;
        return turntable.activeInHierarchy() ? names : "(turntable hidden)";
    };
    Orvane::Store::ItemGroupHandler& weapons = s.Tab(0);
    EXPECT_EQ(shown(), "Pistol") << "the first record's model on opening";
    for (InventoryType type : {InventoryType::Revolver, InventoryType::MP5}) {
        auto* cell = s.Cell(weapons, type);
        ASSERT_TRUE(cell);
        s.Click(cell->gameObject());
        EXPECT_EQ(shown(), platform::EnumName(type));
    }
    // The survival items have no models; the weapons tab brings its choice back.
    s.Click("storeTabSurvival");
    EXPECT_EQ(shown(), "");
    s.Click("storeTabWeapons");
    EXPECT_EQ(shown(), "MP5");
    // Hidden behind the no-cash panel, back once it closes.
    s.SetCash(0);
    s.Click(*weapons.buyViaCash);
    EXPECT_EQ(shown(), "(turntable hidden)");
    s.Click("storeNoCashBack");
    EXPECT_EQ(shown(), "MP5");
}

// When the child is killed, counted from its press of "buy" (or its first refill).
enum class KillAt { BeforeTheFrameEnds, AfterTheFrame, WhileRefillingEveryFrame };

struct ChildReport {
    int frames = 0;        // frames ended since the first press
    int presses = 0;       // purchase presses made
    float baseAmount = 0;  // the record's count before them
};

constexpr int kStartCash = 4000;

// The child: the store screen on the profile at `db` with kStartCash stored, then purchases; it tells
// the test after each step and waits to be killed.
void PurchaseAndWait(const std::filesystem::path& db, KillAt when, int fd) {
    StoreScreen s(OpenProfile(db));
    if (!s.store) _exit(3);
    s.SetCash(kStartCash);
    s.Frames(2);
    ChildReport r;
    auto report = [&] {
        if (write(fd, &r, sizeof r) != static_cast<ssize_t>(sizeof r)) _exit(4);
    };
    if (when == KillAt::WhileRefillingEveryFrame) {
        s.Click("storeTabSurvival");
        Orvane::Store::ItemGroupHandler& survival = s.Tab(1);
        auto* pack = s.Cell(survival, InventoryType::Health);
        if (!pack) _exit(5);
        s.Click(pack->gameObject());
        r.baseAmount = pack->myDetail()->amount;
        auto* refill = survival.addItemButton->GetComponent<platform::Button>();
        for (;;) {
            refill->onClick.Invoke();
            ++r.presses;
            s.Frames(1);
            ++r.frames;
            report();
        }
    }
    Orvane::Store::ItemGroupHandler& weapons = s.Tab(0);
    auto* revolver = s.Cell(weapons, InventoryType::Revolver);
    if (!revolver) _exit(5);
    s.Click(revolver->gameObject());
    r.baseAmount = revolver->myDetail()->amount;
    // The press as the pointer's click delivers it, inside a frame.
    weapons.buyViaCash->GetComponent<platform::Button>()->onClick.Invoke();
    r.presses = 1;
    if (when == KillAt::AfterTheFrame) {
        s.Frames(1);
        r.frames = 1;
    }
    report();
    for (;;) pause();
}

TEST(StorePurchases, AKilledGameKeepsAPurchaseAndItsDebitTogetherOrNeither) {
    const KillAt moments[] = {KillAt::BeforeTheFrameEnds, KillAt::AfterTheFrame,
                              KillAt::WhileRefillingEveryFrame};
    for (KillAt when : moments) {
        SCOPED_TRACE(static_cast<int>(when));
        testsupport::TempDir dir("orvane-purchase-kill");
        const std::filesystem::path db = dir / "profile.db";
        ChildReport last;
        {
            testsupport::ReportingChild child;
            ASSERT_NO_FATAL_FAILURE(child.Start([&](int fd) { PurchaseAndWait(db, when, fd); }));
            // The refilling child is killed wherever it is after its fifth frame: in a press, a frame
            // or its commit.
            const int reports = when == KillAt::WhileRefillingEveryFrame ? 5 : 1;
            for (int i = 0; i < reports; ++i) ASSERT_TRUE(child.Read(&last, sizeof last)) << "the child died";
            const int status = child.Kill();
            ASSERT_TRUE(WIFSIGNALED(status) && WTERMSIG(status) == SIGKILL) << "status " << status;
        }
        // The restarted game.
        StoreScreen s(OpenProfile(db));
        ASSERT_TRUE(s.generic && s.generic->ivDetail);
        const int debit = kStartCash - s.generic->Cash();
        if (when == KillAt::WhileRefillingEveryFrame) {
            const Details& pack = *s.generic->ivDetail->getCurrentDetail(InventoryType::Health);
            const int refills =
                static_cast<int>(std::lround((pack.amount - last.baseAmount) / pack.pickAmount));
            EXPECT_GE(refills, last.frames) << "every ended frame's refill is kept";
            EXPECT_FLOAT_EQ(pack.amount, last.baseAmount + static_cast<float>(refills) * pack.pickAmount);
            EXPECT_EQ(debit, refills * pack.priceInCash) << "each kept refill with its debit, and no other";
            continue;
        }
        const Details& revolver = *s.generic->ivDetail->getCurrentDetail(InventoryType::Revolver);
        const bool kept = when == KillAt::AfterTheFrame;
        EXPECT_EQ(revolver.purchased, kept);
        EXPECT_EQ(debit, kept ? revolver.priceInCash : 0);
        EXPECT_FLOAT_EQ(revolver.amount, kept ? last.baseAmount + revolver.pickAmount : last.baseAmount);
    }
}

}  // namespace
