// The gameplay inventory: the panel built from the catalogue's groups, the two quick slots and the
// ammunition readout they carry, the required-weapon check at mission start, the panel freezing
// time, pick-ups refreshing counts, the delayed application of picked items, the flying icon, and
// (with the commando, the gameplay controller and the game state) quick slots switching weapons.
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "game/core/Generic.h"
#include "game/gameplay/GameController.h"
#include "game/inventory/Details.h"
#include "game/inventory/InstantPurchase.h"
#include "game/inventory/InventoryDetail.h"
#include "game/inventory/InventoryItem.h"
#include "game/inventory/InventorySystem.h"
#include "game/inventory/PlayerInventoryAction.h"
#include "game/weapons/UIControl.h"
#include "game/weapons/WeaponControl.h"
#include "game/weapons/WeaponInfo.h"
#include "platform/core/GameObject.h"
#include "platform/core/Transform.h"
#include "platform/core/World.h"
#include "platform/data/DataError.h"
#include "platform/data/DataPaths.h"
#include "platform/data/SceneLoader.h"
#include "platform/input/Input.h"
#include "platform/ui/Button.h"
#include "platform/ui/CanvasGroup.h"
#include "platform/ui/Image.h"
#include "platform/ui/RectTransform.h"
#include "platform/ui/Text.h"
#include "tests/support/CommandoWorld.h"
#include "tests/support/GameplayStart.h"

namespace {

using Orvane::Inventory::Details;
using Orvane::Inventory::InstantPurchase;
using Orvane::Inventory::InventoryDetail;
using Orvane::Inventory::InventoryItem;
using Orvane::Inventory::InventorySystem;
using Group = Orvane::Enum::InventoryGroup;
using Type = Orvane::Enum::InventoryType;

// Every simulated frame lasts a sixtieth of a second, so durations in the tests become whole frame
// counts: half a second is 30 frames.
constexpr float kFrame = 1.0f / 60.0f;

// Derives the dependent fields from the arguments. A weapon is picked up one at a time and other
// items two at a time. A record counts as picked when it is owned or has a count, so the health
// pack with 2 is picked without being owned, while the grenade with 0 is neither.
Details Record(std::string name, Type type, Group group, float amount, bool owned, bool reuse = false) {
    Details d;
    d.name = std::move(name);
    d.type = type;
    d.uiGroup = group;
    d.amountTitle = group == Group::Weapon ? "Guns" : "Packs";
    d.amount = amount;
    d.pickAmount = group == Group::Weapon ? 1 : 2;
    d.purchased = owned;
    d.picked = owned || amount > 0;
    d.isReuse = reuse;
    d.ivSprite = "icons/pistol";
    return d;
}

// The weapons and items the tests need: the pistol owned, the rest for sale.
std::vector<Details> SmallCatalogue() {
    // The order is part of the fixture. The entry count test edits index 5 and expects the health
    // pack there, and the required-weapon test relies on the AK47 standing behind the other guns,
    // so that its move to second place can be seen.
    return {Record("Service Pistol", Type::Pistol, Group::Weapon, 0, true, true),
            Record("Compact SMG", Type::MP5, Group::Weapon, 0, false, true),
            Record("Scout Sniper", Type::AWP, Group::Weapon, 0, false, true),
            Record("Carbine", Type::M4, Group::Weapon, 0, false, true),
            Record("Raider Rifle", Type::AK47, Group::Weapon, 0, false, true),
            Record("Health Pack", Type::Health, Group::Survival, 2, false),
            Record("Grenade", Type::Grenade, Group::Explosives, 0, false),
            Record("Cash", Type::Cash, Group::Survival, 0, false),
            Record("Gift Box", Type::Foods, Group::Gift, 1, false)};
}

// A gameplay scene's inventory without the layers above it: the hooks record what they are asked.
struct Bench {
    // Builds the scene in the order the system needs: catalogue and HUD objects first, then the
    // system, then its links and listeners, and last one frame. The links have to be in place
    // before that frame, because the tests read what was recorded during start-up, such as the
    // primary in currents, straight after construction.
    explicit Bench(std::vector<Details> records, bool sniper = false, Type gun = Type::Pistol) : gun(gun) {
        platform::DataErrors errors;
        testsupport::SetUpCommandoWorld(world, errors);
        catalogue = std::make_shared<InventoryDetail>();
        catalogue->ivList = std::move(records);
        // The tests look objects up by id and not by name, so both are set. A changed id makes
        // FindById miss the object even though its name still matches.
        platform::GameObject& slots = world.Create("Quick Slots");
        slots.id = "quickSlots";
        slots.AddComponent<platform::RectTransform>();
        platform::GameObject& icon = world.Create("Flying Icon");
        icon.id = "inventoryFlyingIcon";
        icon.AddComponent<platform::RectTransform>();
        icon.AddComponent<platform::Image>();
        platform::GameObject& button = world.Create("Inventory Button");
        button.id = "inventoryButton";
        button.AddComponent<platform::RectTransform>();
        button.AddComponent<platform::Button>();

        system = &world.Create("Inventory").AddComponent<InventorySystem>();
        InventorySystem::Link& l = system->link;
        // This hook and most of those below capture this, so a Bench has to stay at the address
        // where it was built. Copying or moving it would leave the hooks pointing at the old
        // object.
        l.catalogue = [this] { return catalogue.get(); };
        // Captured by value because sniper is a constructor parameter and is gone by the time
        // later frames call the hook.
        l.isSniper = [sniper] { return sniper; };
        // The constructor parameter has the same name as the member. Going through this reads the
        // member, which lives as long as the Bench.
        l.missionGun = [this] { return this->gun; };
        l.setCurrent = [this](Type t) { currents.push_back(t); };
        l.bindAmmo = [this](platform::Text* ammo, platform::Text* magazine) {
            boundAmmo = ammo;
            boundMagazine = magazine;
            ++binds;
        };
        l.inventoryMode = [this](bool on) { modes.push_back(on); };
        l.cash = [this] { return cash; };
        l.addCash = [this](int n) { cash += n; };
        l.messageBox = [this](Type t, const std::string&, const std::string& detail) {
            boxes.push_back(t);
            boxDetail = detail;
        };
        // Use and offer requests travel through static events and not through link, so the Bench
        // listens to both. A quick use can then be told apart by which of the two lists grew.
        InstantPurchase::Requested().Add(system, "offers", [this](Details* d) { offers.push_back(d->type); });
        InventorySystem::ItemUse().Add(system, "uses", [this](Type t, float a) { uses.push_back({t, a}); });
        // Set-up errors become test failures but do not stop the constructor, so the test body
        // still runs after them.
        for (auto& e : errors) ADD_FAILURE() << e.ToString();
        world.Frame(kFrame);
    }

    // Dereferences the lookup without a check, so it may be asked only for types in the bench's
    // catalogue. SmallCatalogue has no RPG and no Knife, for example.
    Details& Rec(Type t) { return *catalogue->getCurrentDetail(t); }
    // Finds a live slot by type, or null. Slots whose object is already being destroyed are
    // skipped, so a replaced weapon is not found even in the same frame in which it was removed.
    InventoryItem* Slot(Type t) {
        for (auto& s : system->quickItemList)
            if (s && !s->gameObject().IsDestroying() && s->getType() == t) return s.get();
        return nullptr;
    }
    std::vector<Type> SlotTypes() {
        std::vector<Type> out;
        for (auto& s : system->quickItemList)
            if (s && !s->gameObject().IsDestroying()) out.push_back(s->getType());
        return out;
    }
    // Lists child names in hierarchy order, which is the order the tests compare. Unlike SlotTypes
    // it does not leave out objects being destroyed, so a frame should run between removing a slot
    // and counting children. An unknown id gives an empty list, the same as an object without
    // children.
    std::vector<std::string> Children(const char* id) {
        std::vector<std::string> out;
        platform::GameObject* o = world.FindById(id);
        if (!o) return out;
        for (platform::Transform* c : o->transform().children()) out.push_back(c->gameObject().name);
        return out;
    }
    // Adding one half before the cast rounds to the nearest frame. 0.2 s is 12 frames; if the
    // division came out a hair under 12, plain truncation would run 11.
    void Seconds(float s) {
        for (int i = 0; i < static_cast<int>(s / kFrame + 0.5f); ++i) world.Frame(kFrame);
    }

    // Declared first and therefore destroyed last: the bench gives up its catalogue, whose records
    // refer to entries in this world, while the world still exists.
    platform::World world;
    std::shared_ptr<InventoryDetail> catalogue;
    InventorySystem* system = nullptr;
    Type gun;
    std::vector<Type> currents, boxes, offers;
    std::vector<std::pair<Type, float>> uses;
    std::vector<bool> modes;
    std::string boxDetail;
    platform::Text* boundAmmo = nullptr;
    platform::Text* boundMagazine = nullptr;
    int binds = 0;
    // A non-zero starting balance shows that picked cash is added and does not overwrite: 100 plus
    // 250 must read 350.
    int cash = 100;
};

// An entry without a dim group counts as fully opaque, so the caller can compare one number for
// owned and unowned weapons alike.
float EntryAlpha(InventoryItem& entry) { return entry.dimGroup ? entry.dimGroup->alpha : 1.0f; }

TEST(InventoryPanel, ListsEveryGroupOfTheGameCatalogueButGiftsWithOwnedFirearmsFirst) {
    platform::DataErrors errors;
    auto file = InventoryDetail::LoadFile((platform::DataPaths::Root() / "catalogue.json").string(), errors);
    ASSERT_TRUE(file) << (errors.empty() ? "" : errors[0].ToString());
    // As a fresh profile loads it: owned = the catalogue's default flag.
    for (Details& d : file->ivList) {
        d.purchased = d.IsDefault;
        d.picked = d.purchased || (d.uiGroup != Group::Weapon && d.amount > 0);
    }
    // The records are copied into the bench. From here on the test reads the bench's own
    // catalogue, since that is where the system stores the inventoryItem references.
    Bench b(file->ivList);
    const InventoryDetail& cat = *b.catalogue;
    for (auto [group, id] : {std::pair{Group::Weapon, "inventoryGroupWeapon"},
                             {Group::Survival, "inventoryGroupSurvival"},
                             {Group::Explosives, "inventoryGroupExplosives"}}) {
        // Works out the expected order from the data: weapons that are not owned go to the second
        // list, everything else to the first, and both keep catalogue order. For survival items
        // and explosives the second list stays empty, so the plain catalogue order is expected.
        std::vector<std::string> owned, others;
        for (const Details& d : cat.ivList)
            if (d.uiGroup == group)
                (group == Group::Weapon && !(d.purchased || d.IsDefault) ? others : owned)
                    .push_back(platform::EnumName(d.type));
        owned.insert(owned.end(), others.begin(), others.end());
        EXPECT_EQ(b.Children(id), owned) << id;
    }
    int gifts = 0;
    for (const Details& d : cat.ivList) {
        if (d.uiGroup == Group::Gift) {
            ++gifts;
            EXPECT_FALSE(d.inventoryItem) << d.name << ": gifts get no entry";
            continue;
        }
        auto* entry = dynamic_cast<InventoryItem*>(d.inventoryItem.get());
        ASSERT_NE(entry, nullptr) << d.name;
        EXPECT_EQ(entry->itemDetail.titleText->text(), d.name);
        if (d.uiGroup == Group::Weapon) {
            // IsDefault can stand for ownership here because the loop at the top set purchased
            // from it. Unowned weapons are listed but dimmed to 0.2.
            EXPECT_FLOAT_EQ(EntryAlpha(*entry), d.IsDefault ? 1.0f : 0.2f) << d.name;
        }
    }
    // Without a gift in the data, the checks that gifts are left out would pass without testing
    // anything.
    EXPECT_GT(gifts, 0) << "the game catalogue has a gift to leave out";
    EXPECT_EQ(b.system->playerInventoryItems.size(), cat.ivList.size() - static_cast<size_t>(gifts));
}

// One stored amount and what its entry should show. The text is null where the count is hidden,
// and the text comparison is then skipped.
struct CountCase {
    float amount;
    bool shown;
    const char* text;
};

// The cases sit on the edges: -1 hides both the count and its title, 0 is still shown as "00", and
// 3.7 rounds up to "04" where truncation would give "03".
TEST(InventoryPanel, EntryCountIsShownRoundedWithTwoDigitsAndHiddenBelowZero) {
    for (CountCase c :
         {CountCase{-1, false, nullptr}, {0, true, "00"}, {3.7f, true, "04"}, {12, true, "12"}}) {
        std::vector<Details> records = SmallCatalogue();
        // The amount is set before the Bench is built, so the entry already starts out with the
        // value under test.
        records[5].amount = c.amount;  // the health pack
        Bench b(records);
        auto* entry = dynamic_cast<InventoryItem*>(b.Rec(Type::Health).inventoryItem.get());
        ASSERT_NE(entry, nullptr);
        EXPECT_EQ(entry->GetAmountText()->gameObject().activeSelf(), c.shown) << c.amount;
        EXPECT_EQ(entry->GetAmountTitleText()->gameObject().activeSelf(), c.shown) << c.amount;
        if (c.text) {
            EXPECT_EQ(entry->GetAmountText()->text(), c.text) << c.amount;
        }
    }
}

// Runs once per game type: the SMG is the primary in a normal mission and the AWP in a sniper
// mission. Only the primary reaches setCurrent; the pistol is slotted without being selected.
TEST(QuickSlots, StartWithTheSecondaryAndTheGameTypesPrimaryWhichBecomesCurrent) {
    for (auto [sniper, primary] : {std::pair{false, Type::MP5}, {true, Type::AWP}}) {
        Bench b(SmallCatalogue(), sniper);
        EXPECT_EQ(b.SlotTypes(), (std::vector<Type>{Type::Pistol, primary}));
        EXPECT_EQ(b.currents, std::vector<Type>{primary});
        ASSERT_NE(b.Slot(primary), nullptr);
        // The check compares pointers, not text: the readout must have been handed the very Text
        // object that belongs to the primary's slot.
        EXPECT_EQ(b.boundAmmo, b.Slot(primary)->GetAmountText())
            << "the readout writes into the current slot";
        EXPECT_EQ(b.boundMagazine, b.Slot(primary)->GetAmountTitleText());
        // The list of slots and the HUD differ in order: quickItemList holds the pistol first,
        // while the primary is the first child on screen.
        EXPECT_EQ(b.Slot(Type::Pistol)->GetAmountTitleText()->text(), "1");
        // The primary shows first on screen.
        EXPECT_EQ(b.Children("quickSlots").front(), platform::EnumName(primary));
    }
}

TEST(QuickSlots, UsingASlottedWeaponOnlyRebindsAndAThirdReplacesTheSecondAndBecomesCurrent) {
    Bench b(SmallCatalogue());
    auto marked = [&b](Type t) { return b.Slot(t)->currentMark->activeSelf(); };
    EXPECT_TRUE(marked(Type::MP5));
    EXPECT_FALSE(marked(Type::Pistol));
    // Using a weapon that already has a slot moves the ammunition binding and the mark but sends
    // nothing through setCurrent, so currents still holds just the MP5 from start-up.
    b.system->OnInventoryItemUse(Type::Pistol, 1);
    EXPECT_EQ(b.currents, std::vector<Type>{Type::MP5}) << "a slotted weapon does not become iv_Type";
    EXPECT_EQ(b.boundAmmo, b.Slot(Type::Pistol)->GetAmountText());
    EXPECT_TRUE(marked(Type::Pistol)) << "the slot of the weapon in hand is marked";
    EXPECT_FALSE(marked(Type::MP5));
    EXPECT_EQ(b.SlotTypes(), (std::vector<Type>{Type::Pistol, Type::MP5}));

    // The M4 has no slot, so it takes the second one from the MP5, keeps the pistol in the first,
    // and this time is reported through setCurrent.
    b.system->OnInventoryItemUse(Type::M4, 1);
    // The replaced slot's object needs a frame to leave the hierarchy. SlotTypes would already
    // skip it, but the child count further down would not.
    b.world.Frame(kFrame);
    EXPECT_EQ(b.SlotTypes(), (std::vector<Type>{Type::Pistol, Type::M4}));
    EXPECT_EQ(b.currents.back(), Type::M4);
    EXPECT_EQ(b.boundAmmo, b.Slot(Type::M4)->GetAmountText());
    EXPECT_EQ(b.Children("quickSlots").size(), 2u) << "the replaced slot is gone from the HUD";
    // Items that are not weapons do not touch the slots.
    b.system->OnInventoryItemUse(Type::Health, 1);
    EXPECT_EQ(b.SlotTypes(), (std::vector<Type>{Type::Pistol, Type::M4}));
}

TEST(QuickSlots, ReadoutFollowsALiveSlotWhenItsSlotIsReplacedOrDestroyed) {
    {
        // A slot put in unselected replaces the current one the readout writes into.
        Bench b(SmallCatalogue());
        // The MP5 slot holds the readout when the AK47 pushes it out. Because the AK47 comes in
        // unselected, the readout has to go to the pistol and not to the newcomer. Otherwise it
        // would go on writing into a text that is being removed.
        b.system->SetQuickInventory(Type::AK47, false);
        ASSERT_NE(b.Slot(Type::Pistol), nullptr);
        // Checked before any frame runs, so the rebinding has to happen within the
        // SetQuickInventory call itself.
        EXPECT_EQ(b.boundAmmo, b.Slot(Type::Pistol)->GetAmountText()) << "not the removed MP5 slot";
        b.world.Frame(kFrame);
        EXPECT_EQ(b.system->AmmoSlot(), b.Slot(Type::Pistol));
    }
    {
        // Destroyed from outside.
        Bench b(SmallCatalogue());
        b.world.Destroy(b.Slot(Type::MP5)->gameObject());
        // Nothing tells the inventory about this destruction through a call, so two frames are
        // given for it to notice the dead slot and rebind.
        b.Seconds(2 * kFrame);
        ASSERT_NE(b.Slot(Type::Pistol), nullptr);
        EXPECT_EQ(b.boundAmmo, b.Slot(Type::Pistol)->GetAmountText());
    }
}

// The state of a record at the moment its slot is used, and whether the item should be used or
// offered for sale.
struct QuickUseCase {
    const char* what;
    float amount;
    bool purchased, picked, reuse;
    bool used;  // else offered
};

// The rule behind the table: a count above zero is enough for a consumable, while a reusable item
// needs to be purchased or picked and may have a count of 0. Being purchased does not help a
// consumable with nothing left, as the last case shows.
TEST(QuickSlots, QuickUseUsesACountOrAnOwnedReusableItemAndOffersTheRest) {
    for (QuickUseCase c : {QuickUseCase{"owned pistol, stored count 0", 0, true, false, true, true},
                           {"picked reusable", 0, false, true, true, true},
                           {"reusable not at hand", 0, false, false, true, false},
                           {"consumable with a count", 2, false, true, false, true},
                           {"consumable used up", 0, true, false, false, false}}) {
        Bench b(SmallCatalogue());
        Details& pistol = b.Rec(Type::Pistol);
        pistol.amount = c.amount;
        pistol.purchased = c.purchased;
        pistol.picked = c.picked;
        pistol.isReuse = c.reuse;
        b.Slot(Type::Pistol)->QuickUse();
        // Both lists are checked, so a use that also raises an offer, or does nothing at all,
        // fails as well.
        EXPECT_EQ(b.uses.size(), c.used ? 1u : 0u) << c.what;
        EXPECT_EQ(b.offers.size(), c.used ? 0u : 1u) << c.what;
    }
}

TEST(RequiredWeapon, OwnedGoesIntoAQuickSlotUnownedIsMarkedAskedForAndSlottedOnceBought) {
    {
        Bench b(SmallCatalogue(), false, Type::Pistol);
        b.system->SetQuickInventory(Type::M4, true);
        b.system->PurchaseRequired();
        EXPECT_EQ(b.SlotTypes(), (std::vector<Type>{Type::Pistol, Type::M4})) << "already slotted";
        EXPECT_TRUE(b.boxes.empty());
        EXPECT_FALSE(b.world.FindById("inventoryPurchaseHint")->activeSelf());
    }
    {
        // The mission asks for a gun that is in the catalogue but neither owned nor slotted, which
        // is the case that leads to the marker and the message box.
        Bench b(SmallCatalogue(), false, Type::AK47);
        b.system->PurchaseRequired();
        platform::GameObject* marker = b.world.FindById("inventoryPurchaseHint");
        ASSERT_NE(marker, nullptr);
        EXPECT_TRUE(marker->activeSelf());
        // The marker is moved under the weapon's own panel entry, so the test checks its parent as
        // well as its visibility.
        EXPECT_EQ(marker->transform().parent(), &b.Rec(Type::AK47).inventoryItem->transform());
        EXPECT_EQ(b.boxes, std::vector<Type>{Type::AK47});
        EXPECT_EQ(b.boxDetail, "Purchase Item to complete this Mission ");
        // The AK47 starts fifth in the weapon group. Being required lifts it over the other
        // unowned guns to index 1, still behind the owned pistol.
        EXPECT_EQ(b.Children("inventoryGroupWeapon")[1], "AK47") << "right after the owned pistol";

        // The store sets the flag and the amount, then tells the inventory.
        b.Rec(Type::AK47).Purchased();
        b.system->OnInventoryPurchase(Type::AK47, 1);
        b.world.Frame(kFrame);
        EXPECT_FALSE(marker->activeSelf());
        EXPECT_EQ(b.SlotTypes(), (std::vector<Type>{Type::Pistol, Type::AK47}));
        // The AK47 has taken the slot of the MP5, yet currents still holds only the start-up
        // entry, since buying a required weapon must not draw it.
        EXPECT_EQ(b.currents, std::vector<Type>{Type::MP5}) << "slotted, not selected";
        EXPECT_EQ(b.boxes.size(), 1u);
    }
    {
        // The mission's weapon is the slotted secondary while the primary is drawn: the readout
        // stays on the primary's slot.
        Bench b(SmallCatalogue(), false, Type::Pistol);
        b.system->PurchaseRequired();
        EXPECT_EQ(b.SlotTypes(), (std::vector<Type>{Type::Pistol, Type::MP5}));
        EXPECT_EQ(b.boundAmmo, b.Slot(Type::MP5)->GetAmountText());
    }
    {
        // The mission's weapon has no entry at all: nothing to act on.
        Bench b(SmallCatalogue(), false, Type::RPG);
        b.system->PurchaseRequired();
        EXPECT_TRUE(b.boxes.empty());
        EXPECT_EQ(b.SlotTypes(), (std::vector<Type>{Type::Pistol, Type::MP5}));
    }
}

TEST(InventoryPanel, OpenFreezesTimeAndClosingByEitherKeySetsScaleOne) {
    Bench b(SmallCatalogue());
    EXPECT_FALSE(b.system->IsShown());
    // Button state is set through static calls and outlives a single frame, so each press is
    // paired with a release. A button left down could disturb the next step or a later test.
    platform::Input::PressButton("Inventory");
    b.world.Frame(kFrame);
    platform::Input::ReleaseButton("Inventory");
    EXPECT_TRUE(b.system->IsShown());
    EXPECT_EQ(b.world.time().timeScale, 0.0f);
    EXPECT_EQ(b.modes, std::vector<bool>{true});
    // The frames run on with their full length while the panel is open and only the scaled game
    // time stops, so the two times can be compared for exact equality.
    const double frozen = b.world.time().time;
    b.Seconds(0.5f);
    EXPECT_EQ(b.world.time().time, frozen) << "game time stands still while the panel is open";

    platform::Input::PressButton("Cancel");
    b.world.Frame(kFrame);
    platform::Input::ReleaseButton("Cancel");
    EXPECT_FALSE(b.system->IsShown());
    EXPECT_EQ(b.world.time().timeScale, 1.0f);
    EXPECT_EQ(b.modes, (std::vector<bool>{true, false}));

    // Someone slowed time before the panel opened; closing still gives scale 1.
    b.world.time().timeScale = 0.5f;
    b.system->ShowPlayerInventory();
    b.world.Frame(kFrame);
    platform::Input::PressButton("Inventory");
    b.world.Frame(kFrame);
    platform::Input::ReleaseButton("Inventory");
    EXPECT_FALSE(b.system->IsShown());
    EXPECT_EQ(b.world.time().timeScale, 1.0f);
}

TEST(InventoryPanel, DoesNotOpenOverAnotherPauseOrWhenThePlayIsNotOnFoot) {
    Bench b(SmallCatalogue());
    bool onFoot = false;
    // Replaces the link after start-up and captures a local flag by reference, so the test can
    // change the answer between presses without installing a new hook.
    b.system->link.canOpen = [&onFoot] { return onFoot; };
    // One frame sees the button down and a second sees it up, so the next call counts as a new
    // press and not as a button still held.
    auto press = [&b] {
        platform::Input::PressButton("Inventory");
        b.world.Frame(kFrame);
        platform::Input::ReleaseButton("Inventory");
        b.world.Frame(kFrame);
    };
    press();
    EXPECT_FALSE(b.system->IsShown()) << "the opening or the result holds the screen";
    onFoot = true;
    // A scale of 0 while the panel is closed means something else holds the game still. The
    // inventory must not open, because closing it would set the scale to 1 and end the other
    // pause.
    b.world.time().timeScale = 0;  // the pause screen froze the game
    press();
    EXPECT_FALSE(b.system->IsShown());
    EXPECT_EQ(b.world.time().timeScale, 0.0f) << "the pause keeps its freeze";
    b.world.time().timeScale = 1;
    press();
    EXPECT_TRUE(b.system->IsShown());
    // The panel's own "Use" uses the entry last selected.
    auto* pistol = dynamic_cast<InventoryItem*>(b.Rec(Type::Pistol).inventoryItem.get());
    ASSERT_NE(pistol, nullptr);
    // Selecting moves the selector under the entry and remembers it for UseSelected. Both work
    // while the open panel keeps time at zero.
    pistol->Select();
    EXPECT_TRUE(b.world.FindById("inventorySelector")->activeSelf());
    EXPECT_EQ(b.world.FindById("inventorySelector")->transform().parent(), &pistol->transform());
    b.system->UseSelected();
    ASSERT_EQ(b.uses.size(), 1u);
    EXPECT_EQ(b.uses[0].first, Type::Pistol);
    press();
    EXPECT_FALSE(b.system->IsShown());
}

// A pick adds to the stored count, so 2 and 2 show "04". Cash goes to two places: the balance
// rises from 100 to 350, while the record, which started at 0, holds just the 250 picked.
TEST(ItemPick, RefreshesThePackCountAndCreditsCashToBalanceAndRecord) {
    Bench b(SmallCatalogue());
    auto* health = dynamic_cast<InventoryItem*>(b.Rec(Type::Health).inventoryItem.get());
    ASSERT_NE(health, nullptr);
    EXPECT_EQ(health->GetAmountText()->text(), "02");
    b.system->OnInventoryItemPick(Type::Health, 2);
    EXPECT_EQ(health->GetAmountText()->text(), "04");
    EXPECT_FLOAT_EQ(b.Rec(Type::Health).amount, 4);

    b.system->OnInventoryItemPick(Type::Cash, 250);
    EXPECT_EQ(b.cash, 350);
    EXPECT_FLOAT_EQ(b.Rec(Type::Cash).amount, 250);
    EXPECT_TRUE(b.Rec(Type::Cash).picked);
    EXPECT_EQ(b.world.FindById("inventoryCash")->GetComponent<platform::Text>()->text(), "350");
}

// On the game clock the health pack is requested at 0 and due at 1.0 s, the grenade at 0.5 and due
// at 1.5. Nothing has landed at 0.9, and only the health pack at 1.1. The two seconds with the
// panel open do not count, and 0.6 s more brings the clock to 1.7, past the grenade's time.
TEST(ItemPick, EachDelayedApplicationLandsAfterItsOwnSecondOfGameTime) {
    Bench b(SmallCatalogue());
    b.system->DirectUse(Type::Health, 2, false);
    b.Seconds(0.5f);
    b.system->DirectUse(Type::Grenade, 1, true);
    b.Seconds(0.4f);
    EXPECT_TRUE(b.uses.empty());
    b.Seconds(0.2f);
    ASSERT_EQ(b.uses.size(), 1u);
    EXPECT_EQ(b.uses[0], (std::pair{Type::Health, 2.0f}));
    b.system->ShowPlayerInventory();
    b.Seconds(2);
    EXPECT_EQ(b.uses.size(), 1u) << "the panel freezes the delay";
    // The same call closes the panel again, which lets the game clock and the waiting grenade run
    // on.
    b.system->ShowPlayerInventory();
    b.Seconds(0.6f);
    ASSERT_EQ(b.uses.size(), 2u);
    // With the last argument of DirectUse true, the listener receives 0 and not the amount of 1
    // that was passed in.
    EXPECT_EQ(b.uses[1], (std::pair{Type::Grenade, 0.0f})) << "only an update";
}

TEST(FlyingIcon, StopsOnceItsFlightIsDoneEvenWhenTheEndIsNeverMetExactly) {
    Bench b(SmallCatalogue());
    platform::GameObject* icon = b.world.FindById("inventoryFlyingIcon");
    // Uneven fractions make it unlikely that stepping lands on the target exactly, so a stop that
    // waited for equality could fly on for ever. The flight must still be running at 0.1 s and be
    // over by 0.3 s.
    b.system->IconAnimation(glm::vec2(0.1f, 0.3f), glm::vec2(1000.7f, 12.9f), Type::Health);
    EXPECT_TRUE(icon->activeSelf());
    EXPECT_TRUE(b.system->IsIconFlying());
    b.Seconds(0.1f);
    EXPECT_TRUE(b.system->IsIconFlying());
    b.Seconds(0.2f);
    EXPECT_FALSE(b.system->IsIconFlying());
    EXPECT_FALSE(icon->activeSelf());
    const glm::vec2 at = icon->GetComponent<platform::RectTransform>()->anchoredPosition;
    // The finished icon must rest at the target to within a thousandth, so ending the flight may
    // not leave it short.
    EXPECT_NEAR(at.x, 1000.7f, 1e-3);
    EXPECT_NEAR(at.y, 12.9f, 1e-3);
    // A type without a record flies nothing.
    b.system->IconAnimation(glm::vec2(0), glm::vec2(5), Type::Knife);
    EXPECT_FALSE(b.system->IsIconFlying());
}

// The real commando with its weapons, the gameplay controller and the game state (with the game's
// catalogue), as the gameplay scene has them, plus a quick-slot container.
struct Mission {
    // Unlike Bench, this fills in no links and adds no recording hooks, so the inventory has to
    // work with the real controller and game state. The inventory, player and controller are made
    // inside one load batch, and mainPlayer is set before the batch ends.
    Mission() {
        platform::DataErrors errors;
        testsupport::SetUpCommandoWorld(world, errors);
        testsupport::OpenGameplayStart(world, {});
        world.BeginLoadBatch();
        platform::GameObject& slots = world.Create("Quick Slots");
        slots.id = "quickSlots";
        slots.AddComponent<platform::RectTransform>();
        inventory = &world.Create("Inventory").AddComponent<InventorySystem>();
        player = platform::SceneLoader::InstantiateTemplate(world, "Player", nullptr, errors);
        // The template can fail to load. The constructor then goes on with a null player, and the
        // test has to check the pointer before using it.
        if (player) player->AddComponent<Orvane::Inventory::PlayerInventoryAction>();
        auto& gc = world.Create("GameController").AddComponent<Orvane::GameController>();
        gc.mainPlayer = player;
        controller = &gc;
        world.EndLoadBatch();
        for (auto& e : errors) ADD_FAILURE() << e.ToString();
        // Ten frames let start-up finish, so that the primary is already in hand when the test
        // begins.
        for (int i = 0; i < 10; ++i) world.Frame(kFrame);
    }
    platform::World world;
    InventorySystem* inventory = nullptr;
    platform::GameObject* player = nullptr;
    Orvane::GameController* controller = nullptr;
};

TEST(QuickSlots, SwitchTheCommandosWeaponAndCarryItsAmmunition) {
    Mission m;
    ASSERT_NE(m.player, nullptr);
    auto* weapons = m.player->GetComponent<WeaponControl>();
    auto* readout = m.player->GetComponent<UIControl>();
    ASSERT_NE(weapons, nullptr);
    ASSERT_NE(readout, nullptr);
    EXPECT_EQ(m.controller->iv_Type, Type::MP5);
    EXPECT_EQ(weapons->WeaponIndex, static_cast<int>(Type::MP5)) << "the mission starts with the primary";

    InventoryItem* pistol = nullptr;
    InventoryItem* smg = nullptr;
    // There are just two slots at this point, so whichever is not the pistol must be the SMG. The
    // null checks that follow catch a missing one.
    for (auto& s : m.inventory->quickItemList) (s->getType() == Type::Pistol ? pistol : smg) = s.get();
    ASSERT_NE(pistol, nullptr);
    ASSERT_NE(smg, nullptr);
    // The slot's two texts carry the live ammunition: rounds left in the count and the magazine
    // value in the title.
    EXPECT_EQ(smg->GetAmountText()->text(), std::to_string(weapons->CurrentInfo()->AmmoLeft));
    EXPECT_EQ(smg->GetAmountTitleText()->text(), std::to_string(weapons->CurrentInfo()->megazine));

    pistol->QuickUse();  // the owned pistol: stored with a count of 0, reusable
    for (int i = 0; i < 3; ++i) m.world.Frame(kFrame);
    EXPECT_EQ(weapons->WeaponIndex, static_cast<int>(Type::Pistol));
    EXPECT_EQ(readout->Ammo.get(), pistol->GetAmountText());
    ASSERT_NE(weapons->CurrentInfo(), nullptr);
    EXPECT_EQ(pistol->GetAmountText()->text(), std::to_string(weapons->CurrentInfo()->AmmoLeft));

    // The SMG is only lent for the mission: its slot offers it until it is bought.
    smg->QuickUse();
    for (int i = 0; i < 3; ++i) m.world.Frame(kFrame);
    EXPECT_EQ(weapons->WeaponIndex, static_cast<int>(Type::Pistol));
    Generic::Instance()->ivDetail->getCurrentDetail(Type::MP5)->Purchased();
    smg->QuickUse();
    for (int i = 0; i < 3; ++i) m.world.Frame(kFrame);
    EXPECT_EQ(weapons->WeaponIndex, static_cast<int>(Type::MP5));
    EXPECT_EQ(readout->Ammo.get(), smg->GetAmountText());
}

}  // namespace
