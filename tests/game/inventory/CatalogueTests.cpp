// The item catalogue: what a profile loads, what a save writes, upgrade prices and levels across
// restarts, write-through in the frame's commit (also when the process is killed), the content
// check of the data checker, and the icon pictures the catalogue names.
#include <gtest/gtest.h>
#include <sqlite3.h>
#include <stdlib.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cmath>
#include <filesystem>
#include <fstream>
#include <limits>
#include <memory>
#include <optional>
#include <set>
#include <string>
#include <vector>

#include "game/core/Generic.h"
#include "game/inventory/CatalogueChecks.h"
#include "game/inventory/InventoryDetail.h"
#include "game/inventory/ItemEntry.h"
#include "platform/app/DataChecker.h"
#include "platform/core/World.h"
#include "platform/data/DataPaths.h"
#include "platform/store/Store.h"
#include "platform/store/StoreSystem.h"
#include "platform/ui/UITextures.h"
#include "tests/support/ReportingChild.h"
#include "tests/support/TempDir.h"

namespace {

namespace fs = std::filesystem;
using Orvane::Inventory::Details;
using Orvane::Inventory::InventoryDetail;
using Group = Orvane::Enum::InventoryGroup;
using Kind = Orvane::Enum::InventoryUpgradeType;
using Type = Orvane::Enum::InventoryType;

// Named for the module, so a leftover folder says whose it is.
struct TempDir : testsupport::TempDir {
    TempDir() : testsupport::TempDir("orvane-catalogue") {}
};

// Name and amount title are more than labels, because together they make the profile keys. A
// record named "Item" with the title "Rounds" is stored under "ItemPurcahsed" and "ItemRounds", in
// exactly that spelling. Fields not set here keep the defaults of Details.
Details Record(std::string name, Type type, Group group, std::string amountTitle, float amount,
               float pickAmount, bool isDefault = false) {
    Details d;
    d.name = std::move(name);
    d.type = type;
    d.uiGroup = group;
    d.amountTitle = std::move(amountTitle);
    d.amount = amount;
    d.pickAmount = pickAmount;
    d.IsDefault = isDefault;
    return d;
}

// `index` is the level the track already stands at. It drives both formulas, the price of the next
// level and the size of the next step.
Details::Upgrade Track(Kind kind, float value, float step, int initialPrice = 100, float factor = 1,
                       int index = 0) {
    Details::Upgrade u;
    u.type = kind;
    u.Value = value;
    // Despite its name, StartValue holds the size of a step, and the current value lives in Value.
    u.StartValue = step;
    u.InitialPrice = initialPrice;
    u.Factor = factor;
    u.Index = index;
    return u;
}

// Opens a store on a real file, for tests that need it to survive a world or a process. A failed
// open is reported here with the store's own error text.
std::unique_ptr<platform::Store> OpenFile(const fs::path& path) {
    auto r = platform::Store::Open(path);
    EXPECT_TRUE(r) << r.error;
    return std::move(r.store);
}

// The profile rules of a catalogue load, one record at a time.
struct LoadCase {
    const char* what;
    Group group;
    bool isDefault;
    float amount;      // the catalogue's starting count
    float pickAmount;  // the catalogue's refill
    // Empty means that the key is absent from the profile, which is a different case from a stored
    // 0.
    std::optional<int> storedOwned;
    std::optional<int> storedCount;
    bool purchased;
    float loadedAmount;
    // Expected to be true when the item is owned or its loaded count is above zero.
    bool picked;
};

TEST(Catalogue_Load, EachRecordFollowsWhatTheProfileHolds) {
    // Ownership comes from the stored key, where only 1 counts, and from the default flag if there
    // is no key. A stored count is taken as it is. Without one, an owned key of 1 gives one
    // refill, truncated, so 2.9 loads as 2. With neither, a weapon starts at 0 even if the
    // catalogue says 5, while a consumable keeps its catalogue count, truncated, so 3.7 loads as
    // 3.
    const LoadCase cases[] = {
        {"fresh profile, default weapon", Group::Weapon, true, 5, 1, {}, {}, true, 0, true},
        {"fresh profile, weapon not owned", Group::Weapon, false, 5, 1, {}, {}, false, 0, false},
        {"fresh profile, consumable keeps its catalogue count, truncated",
         Group::Survival,
         false,
         3.7f,
         1,
         {},
         {},
         false,
         3,
         true},
        {"fresh profile, empty consumable", Group::Explosives, false, 0, 2, {}, {}, false, 0, false},
        {"owned key without count key loads one refill", Group::Weapon, false, 0, 2.9f, 1, {}, true, 2, true},
        {"stored not owned with a count", Group::Survival, false, 1, 1, 0, 7, false, 7, true},
        {"only the value 1 means owned", Group::Weapon, false, 0, 1, 2, 0, false, 0, false},
        {"a stored 0 wins over the default flag", Group::Weapon, true, 0, 1, 0, 0, false, 0, false},
        {"count key without owned key", Group::Weapon, false, 0, 1, {}, 4, false, 4, true},
        {"a negative stored count stays, and does not count as held",
         Group::Survival,
         false,
         3,
         1,
         {},
         -2,
         false,
         -2,
         false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        auto store = platform::Store::OpenInMemory();
        // Only the keys a case names are written, since a missing key is part of what is being
        // tested.
        if (c.storedOwned) store->SetInt("ItemPurcahsed", *c.storedOwned);
        if (c.storedCount) store->SetInt("ItemRounds", *c.storedCount);
        InventoryDetail cat;
        cat.ivList.push_back(
            Record("Item", Type::AK47, c.group, "Rounds", c.amount, c.pickAmount, c.isDefault));
        // The first argument picks the direction: false loads the profile into the records and
        // true saves the records.
        cat.PlayerPref(false, *store);
        const Details& d = cat.ivList[0];
        EXPECT_EQ(d.purchased, c.purchased);
        EXPECT_FLOAT_EQ(d.amount, c.loadedAmount);
        EXPECT_EQ(d.picked, c.picked);
    }
}

// What a save writes is the state of this run, truncated, whatever the profile held before.
struct SaveCase {
    const char* what;
    bool storedBefore;  // the record had been saved in an earlier run
    bool purchased;
    bool isDefault;
    float amount;
    int owned;
    int count;
};

TEST(Catalogue_Save, WritesTheCurrentStateTruncated) {
    // The owned flag is 1 if the item was bought or is a default one. The count is cut toward
    // zero, so 6.99 becomes 6 and -2.5 becomes -2. Values an int cannot hold are settled before
    // the conversion: 1e12 becomes the largest int and NaN becomes 0.
    const SaveCase cases[] = {
        {"first save of an item bought this run", false, true, false, 1, 1, 1},
        {"first save of a default weapon", false, false, true, 0, 1, 0},
        {"first save of a consumable used this run", false, false, false, 3.7f, 0, 3},
        {"later save, bought", true, true, false, 6.99f, 1, 6},
        {"later save, default counts as owned", true, false, true, 0, 1, 0},
        {"negative counts truncate toward zero", true, false, false, -2.5f, 0, -2},
        {"a count beyond the int range saturates", true, false, false, 1e12f, 0,
         std::numeric_limits<int>::max()},
        {"a broken count is stored as 0", true, false, false, std::nanf(""), 0, 0},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        // Both ways of saving must write the same values, so each case runs once through the full
        // save and once through SaveChanged, each time on a new store.
        for (bool full : {true, false}) {
            SCOPED_TRACE(full ? "full save" : "write-through");
            auto store = platform::Store::OpenInMemory();
            if (c.storedBefore) {
                store->SetInt("GunPurcahsed", 0);
                // An old count of 9 that no case expects, so a save that skipped the record would
                // be noticed.
                store->SetInt("GunAmmo", 9);
            }
            InventoryDetail cat;
            cat.ivList.push_back(Record("Gun", Type::M4, Group::Weapon, "Ammo", 0, 1, c.isDefault));
            // Loads first, as the game does, and then changes the record the way play would, so
            // SaveChanged has a loaded state to compare with.
            cat.PlayerPref(false, *store);
            Details& d = cat.ivList[0];
            d.purchased = c.purchased;
            d.amount = c.amount;
            if (full)
                cat.PlayerPref(true, *store);
            else
                cat.SaveChanged(*store);
            // The fallback of -1 keeps a key that was never written apart from a stored 0.
            EXPECT_EQ(store->GetInt("GunPurcahsed", -1), c.owned);
            EXPECT_EQ(store->GetInt("GunAmmo", -1), c.count);
        }
    }
}

TEST(Catalogue_Save, ACountIsShownRoundedAndSavedTruncated) {
    struct Shown {
        float amount;
        const char* text;
    };
    // The text rounds halves away from zero and has at least two digits, so 3.5 gives "04" and
    // -3.5 gives "-04". A value that rounds to zero shows no minus sign: -0.4 gives "00".
    for (auto c : {Shown{3.7f, "04"},
                   {3.5f, "04"},
                   {2.49f, "02"},
                   {0, "00"},
                   {-0.4f, "00"},
                   {7, "07"},
                   {123, "123"},
                   {-3.5f, "-04"}}) {
        SCOPED_TRACE(c.amount);
        EXPECT_EQ(Details::CountText(c.amount), c.text);
    }
    auto store = platform::Store::OpenInMemory();
    InventoryDetail cat;
    cat.ivList.push_back(Record("Drink", Type::Drinks, Group::Survival, "Cans", 0, 1));
    cat.ivList[0].amount = 3.7f;
    EXPECT_EQ(cat.ivList[0].AmountText(), "04");
    cat.PlayerPref(true, *store);
    // Display and save differ on purpose in this test: 3.7 is shown as "04" but stored as 3, so
    // the same item reads "03" after a restart.
    EXPECT_EQ(store->GetInt("DrinkCans", -1), 3);
    InventoryDetail restarted;
    restarted.ivList.push_back(Record("Drink", Type::Drinks, Group::Survival, "Cans", 0, 1));
    restarted.PlayerPref(false, *store);
    EXPECT_EQ(restarted.ivList[0].AmountText(), "03");
}

TEST(Catalogue_Upgrade, PriceAndNextValueFormulas) {
    struct PriceCase {
        int initialPrice;
        float factor;
        int index;
        int price;
    };
    // The price is initialPrice * (1 + factor * index), truncated to an int. For 100, 1.1 and
    // level 3 that is 100 * 4.3 = 430. For 99, 0.3 and level 1 it is 128.7, which becomes 128. A
    // factor of 0 keeps the price flat at every level.
    for (auto c : {PriceCase{100, 1, 0, 100},
                   {100, 1, 1, 200},
                   {100, 1, 2, 300},
                   {100, 1.5f, 1, 250},
                   {100, 1.1f, 3, 430},
                   {150, 0.5f, 2, 300},
                   {100, 0, 7, 100},
                   {99, 0.3f, 1, 128}}) {
        SCOPED_TRACE(testing::Message() << c.initialPrice << " x" << c.factor << " at " << c.index);
        EXPECT_EQ(Track(Kind::Damage, 0, 1, c.initialPrice, c.factor, c.index).getUpgradePrice(), c.price);
    }
    struct NextCase {
        float value, step, factor;
        int index;
        float next;
    };
    // The next value is value + step * factor * (index + 1), so steps grow with the level. From 55
    // with step 1, factor 2 and level 3 it is 55 + 1 * 2 * 4 = 63. A negative step lowers the
    // value: 10 - 0.1 * 0.5 = 9.95.
    for (auto c :
         {NextCase{20, 5, 1, 0, 25}, {25, 5, 1, 1, 35}, {10, -0.1f, 0.5f, 0, 9.95f}, {55, 1, 2, 3, 63}}) {
        SCOPED_TRACE(testing::Message() << c.value << " step " << c.step << " at " << c.index);
        EXPECT_FLOAT_EQ(Track(Kind::Damage, c.value, c.step, 100, c.factor, c.index).NextValue(), c.next);
    }
}

TEST(Catalogue_Upgrade, LevelsSurviveARestart) {
    struct LevelCase {
        const char* what;
        float value0;
        float step;
        float factor;
        // The level written in the catalogue itself, which need not be 0.
        int index0;
        int steps;
        std::vector<float> values;  // after each step
        int nextPrice;              // after the restart
    };
    // In the second case the track starts at level 1, so its steps are 5 * 2 and 5 * 3: 20 becomes
    // 30 and then 45. It ends at level 3, where the price is 100 * (1 + 3) = 400. In the third,
    // the steps of 0.05, 0.10 and 0.15 take 10 down to 9.7, and the price at level 3 is 100 * (1 +
    // 0.5 * 3) = 250.
    const LevelCase cases[] = {
        {"from level 0", 20, 5, 1, 0, 2, {25, 35}, 300},
        {"from a catalogue start of 1", 20, 5, 1, 1, 2, {30, 45}, 400},
        {"with a factor", 10, -0.1f, 0.5f, 0, 3, {9.95f, 9.85f, 9.7f}, 250},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        platform::World world;
        // Upgrade::Next is given no store, so the world has to provide one through its
        // StoreSystem.
        world.AddSystem<platform::StoreSystem>(platform::Store::OpenInMemory());
        platform::Store& store = world.GetSystem<platform::StoreSystem>()->store();
        // Builds the catalogue as it stands before any profile is loaded. A second call therefore
        // plays the part of a restarted game, with only the store in common with the first.
        auto make = [&] {
            auto cat = std::make_unique<InventoryDetail>();
            cat->ivList.push_back(Record("Rifle", Type::AK47, Group::Weapon, "Guns", 0, 1));
            // This track is never upgraded. It comes first in the list, so the Damage track is
            // upgradeList[1] in the checks below.
            cat->ivList[0].upgradeList.push_back(Track(Kind::ClipSize, 8, 1));
            cat->ivList[0].upgradeList.push_back(
                Track(Kind::Damage, c.value0, c.step, 100, c.factor, c.index0));
            return cat;
        };
        auto first = make();
        first->PlayerPref(false, store);
        // Refers into upgradeList, so the list must not grow or shrink while the steps are taken.
        Details::Upgrade& damage = *first->ivList[0].GetUpgrade(Kind::Damage);
        for (int i = 0; i < c.steps; ++i) {
            // The item's type is passed because the level is stored under type and kind, here
            // "AK47Damage", and not under the record's name "Rifle".
            damage.Next(Type::AK47);
            EXPECT_FLOAT_EQ(damage.Value, c.values[static_cast<size_t>(i)]) << "after step " << i + 1;
        }
        // The stored number is the level reached, not the number of steps bought: a start of 1 and
        // two steps store 3.
        EXPECT_EQ(store.GetInt("AK47Damage", -1), c.index0 + c.steps);
        EXPECT_FALSE(store.HasKey("AK47ClipSize")) << "a track that was never upgraded needs no key";

        auto restarted = make();
        restarted->PlayerPref(false, store);
        restarted->PlayerPref(false, store);  // loading twice must not stack the levels
        const Details& d = restarted->ivList[0];
        EXPECT_FLOAT_EQ(d.getUpgardeValue(Kind::Damage), c.values.back());
        EXPECT_FLOAT_EQ(d.getUpgardeValue(Kind::ClipSize), 8);
        // Level and value must both stand where the first run left them, although this catalogue
        // began at index0 and was loaded twice.
        EXPECT_EQ(restarted->ivList[0].upgradeList[1].Index, c.index0 + c.steps);
        EXPECT_EQ(restarted->ivList[0].upgradeList[1].getUpgradePrice(), c.nextPrice);
        EXPECT_FLOAT_EQ(d.getUpgardeValue(Kind::Range), 0) << "a kind the record lacks reads 0";
    }
}

// The write-through: a purchase in a frame (cash debit + owned record) is one transaction.
TEST(Catalogue_WriteThrough, APurchaseAndItsDebitLandInTheSameCommit) {
    // Declared before the world, so it is destroyed after it and the folder is not removed while
    // the store is still open.
    TempDir dir;
    const fs::path db = dir / "profile.db";
    platform::World world;
    world.AddSystem<platform::StoreSystem>(OpenFile(db));
    platform::Store& store = world.GetSystem<platform::StoreSystem>()->store();
    Generic& generic = world.Create("state").AddComponent<Generic>();
    ASSERT_TRUE(generic.ivDetail) << "data/catalogue.json did not load";
    // SetCash adds to the total and does not replace it. A fresh profile holds 100, so this makes
    // 5000, and a negative amount is a debit.
    generic.SetCash(4900);
    world.Frame(0.02f);
    // The starting state has to be fully committed, or the failed commit below would mix it up
    // with the purchase.
    ASSERT_FALSE(store.HasPending());

    Details* rifle = generic.ivDetail->getCurrentDetail(Type::AK47);
    ASSERT_NE(rifle, nullptr);
    ASSERT_FALSE(rifle->purchased);
    const int price = rifle->priceInCash;
    const std::string ownedKey = rifle->PurchaseKey(), countKey = rifle->AmountKey();

    // Another connection holds the write lock, so this frame's commit must fail as a whole.
    sqlite3* other = nullptr;
    ASSERT_EQ(sqlite3_open(db.c_str(), &other), SQLITE_OK);
    ASSERT_EQ(sqlite3_exec(other, "BEGIN IMMEDIATE", nullptr, nullptr, nullptr), SQLITE_OK);
    generic.SetCash(-price);
    rifle->Purchased();
    world.Frame(0.02f);
    // A failed commit keeps its writes pending. The debit and the item wait together for the next
    // frame's attempt.
    EXPECT_TRUE(store.HasPending());
    // Reads through the second connection, so it sees what is in the database file or its own
    // transaction and nothing that the store still holds back. The result is empty if the key has
    // no row.
    auto stored = [&](const std::string& key) {
        sqlite3_stmt* st = nullptr;
        sqlite3_prepare_v2(other, "SELECT value FROM kv WHERE key = ?1", -1, &st, nullptr);
        // The key is bound as a blob. SQLite never finds a blob equal to a text value, so this has
        // to match the way the store writes its keys.
        sqlite3_bind_blob(st, 1, key.data(), static_cast<int>(key.size()), SQLITE_TRANSIENT);
        std::optional<int> v;
        if (sqlite3_step(st) == SQLITE_ROW) v = sqlite3_column_int(st, 0);
        sqlite3_finalize(st);
        return v;
    };
    EXPECT_EQ(stored("GameCash"), 5000) << "the debit landed without its item";
    // A real 0 and not a missing row: the first frame's commit already wrote this record as not
    // owned.
    EXPECT_EQ(stored(ownedKey), 0);
    // Gives up the write lock, so the commit of the next frame can go through.
    sqlite3_exec(other, "ROLLBACK", nullptr, nullptr, nullptr);

    world.Frame(0.02f);
    EXPECT_FALSE(store.HasPending());
    EXPECT_EQ(stored("GameCash"), 5000 - price);
    EXPECT_EQ(stored(ownedKey), 1);
    EXPECT_EQ(stored(countKey), 1);
    sqlite3_close(other);
}

TEST(Catalogue_WriteThrough, OnlyChangedRecordsAreWrittenAndShutdownKeepsTheLastChange) {
    TempDir dir;
    const fs::path db = dir / "profile.db";
    {
        platform::World world;
        world.AddSystem<platform::StoreSystem>(OpenFile(db));
        platform::Store& store = world.GetSystem<platform::StoreSystem>()->store();
        Generic& generic = world.Create("state").AddComponent<Generic>();
        ASSERT_TRUE(generic.ivDetail);
        world.Frame(0.02f);  // the first commit writes every record of a fresh profile
        // SaveChanged returns how many records it wrote. The frame's commit has just saved them
        // all, so a second call finds none that differ.
        EXPECT_EQ(generic.ivDetail->SaveChanged(store), 0) << "nothing changed since the last commit";
        Details* grenades = generic.ivDetail->getCurrentDetail(Type::Grenade);
        ASSERT_NE(grenades, nullptr);
        grenades->amount -= 1;
        // Also marks the new count as saved, which leaves the change on the next line as the only
        // one that the end of the world has to keep.
        EXPECT_EQ(generic.ivDetail->SaveChanged(store), 1) << "only the grenade count changed";
        grenades->amount = 11.6f;  // changed in the last frame, never committed by a frame
    }
    auto reopened = OpenFile(db);
    platform::DataErrors errors;
    // Loads the catalogue directly, without a world or a Generic, so that the reopened file is the
    // only source of profile data.
    auto data = InventoryDetail::LoadFile((platform::DataPaths::Root() / "catalogue.json").string(), errors);
    ASSERT_TRUE(data);
    data->PlayerPref(false, *reopened);
    // The 11.6 was set without another frame, so it got here through the end of the world, and it
    // was truncated to 11 on the way.
    EXPECT_FLOAT_EQ(data->getCurrentDetail(Type::Grenade)->amount, 11);
    EXPECT_TRUE(data->getCurrentDetail(Type::Pistol)->purchased);
}

// A child buys an item and commits the frame, says so, and is killed before any orderly shutdown.
[[noreturn]] void BuyAndWait(const fs::path& db, int reportFd) {
    {
        platform::World world;
        world.AddSystem<platform::StoreSystem>(OpenFile(db));
        Generic& generic = world.Create("state").AddComponent<Generic>();
        if (!generic.ivDetail) _exit(3);
        generic.SetCash(4900);
        world.Frame(0.02f);
        Details* rifle = generic.ivDetail->getCurrentDetail(Type::M4);
        if (!rifle || generic.Cash() < rifle->priceInCash) _exit(4);
        generic.SetCash(-rifle->priceInCash);
        rifle->Purchased();
        world.Frame(0.02f);
        char ok = 1;
        // Sent only after the frame that commits the purchase. The parent kills the child once
        // this byte arrives, so an earlier report could let the kill come before the commit.
        if (write(reportFd, &ok, 1) != 1) _exit(5);
        // pause() returns after a handled signal, so it is called in a loop to keep the process
        // waiting for the kill.
        for (;;) pause();
    }
}

TEST(Catalogue_WriteThrough, AKilledProcessKeepsTheItemItPaidFor) {
    TempDir dir;
    const fs::path db = dir / "profile.db";
    testsupport::ReportingChild child;
    ASSERT_NO_FATAL_FAILURE(child.Start([&](int reportFd) { BuyAndWait(db, reportFd); }));
    char ok = 0;
    // The byte says that the purchase was committed. Without it the child ended early, and the
    // status in the message below shows why.
    bool reported = child.Read(&ok, 1);
    int status = child.Kill();
    ASSERT_TRUE(reported) << "the child stopped before buying, status " << status;
    // Confirms that the child was ended by a signal and did not exit by itself, as an orderly exit
    // would prove nothing here.
    ASSERT_TRUE(WIFSIGNALED(status));

    platform::World world;
    world.AddSystem<platform::StoreSystem>(OpenFile(db));
    Generic& generic = world.Create("state").AddComponent<Generic>();
    ASSERT_TRUE(generic.ivDetail);
    const Details* rifle = generic.ivDetail->getCurrentDetail(Type::M4);
    ASSERT_NE(rifle, nullptr);
    EXPECT_TRUE(rifle->purchased);
    // A purchase comes with one refill, so the count equals pickAmount.
    EXPECT_FLOAT_EQ(rifle->amount, rifle->pickAmount);
    EXPECT_EQ(generic.Cash(), 100 + 4900 - rifle->priceInCash);
}

// A panel entry that records what the catalogue asked of it.
class FakeEntry : public Orvane::Inventory::ItemEntry {
public:
    bool HasButton() const override { return hasButton; }
    void SetInteractable(bool value) override { interactable = value; }
    void UpdateDetail() override { ++redraws; }
    bool hasButton = true;
    bool interactable = false;
    // Counts the calls of UpdateDetail, so a test can tell one redraw from none or from several.
    int redraws = 0;
};

TEST(Catalogue_Entries, PickUseAndDropDriveTheBoundEntry) {
    platform::World world;
    world.AddSystem<platform::StoreSystem>(platform::Store::OpenInMemory());
    platform::GameObject& panel = world.Create("panel");
    // An earlier sibling, which puts the entry at index 1. Without it the entry would sit at index
    // 0 anyway, and the check that a pick moves it to the front would prove nothing.
    world.Create("other", &panel.transform());
    platform::GameObject& entryObject = world.Create("entry", &panel.transform());
    entryObject.SetActive(false);
    FakeEntry& entry = entryObject.AddComponent<FakeEntry>();
    InventoryDetail cat;
    cat.ivList.push_back(Record("Pack", Type::Health, Group::Survival, "Packs", 0, 1));
    cat.ivList.push_back(Record("Bomb", Type::Bomb, Group::Explosives, "Bombs", 0, 1));
    // Only the first record is bound to an entry. The Bomb record has none, and the steps below
    // show where that makes a difference.
    cat.ivList[0].inventoryItem = &entry;

    cat.PickItem(Type::Health, 2);
    EXPECT_FLOAT_EQ(cat.ivList[0].amount, 2);
    EXPECT_TRUE(cat.ivList[0].picked);
    EXPECT_TRUE(entryObject.activeSelf());
    EXPECT_TRUE(entry.interactable);
    EXPECT_EQ(entryObject.transform().GetSiblingIndex(), 0);
    EXPECT_EQ(entry.redraws, 1);

    cat.ivList[0].amount = -1;  // the consumer lowered it past zero
    // UseItem does not subtract: whoever uses the item has lowered the count already. For a record
    // with an entry it lifts a negative count back to 0 and redraws the entry.
    cat.UseItem(Type::Health, 1);
    EXPECT_FLOAT_EQ(cat.ivList[0].amount, 0);
    EXPECT_EQ(entry.redraws, 2);

    cat.ivList[1].amount = -1;  // without an entry the count is left alone
    cat.UseItem(Type::Bomb, 1);
    EXPECT_FLOAT_EQ(cat.ivList[1].amount, -1);
    cat.PickItem(Type::Bomb, 1);  // and a pick-up needs none
    // The pick adds to the count as it stands, so -1 + 1 gives 0.
    EXPECT_FLOAT_EQ(cat.ivList[1].amount, 0);

    cat.DropItem(Type::Health);
    EXPECT_FALSE(cat.ivList[0].picked);
    EXPECT_FALSE(entryObject.activeSelf());
    cat.PickItem(Type::Cash, 5);  // a kind without a record changes nothing
    EXPECT_EQ(cat.getCurrentDetail(Type::Cash), nullptr);
}

// The content check of the data checker.
TEST(Catalogue_Check, StoredKeysMustBeUniqueAndClearOfTheGamesOwnKeys) {
    struct CheckCase {
        const char* what;
        std::vector<Details> records;
        // JSON pointers to the offending fields, in the order the check reports them. An empty
        // list means that no problem is expected.
        std::vector<std::string> pointers;  // where the problems are reported
    };
    auto rifle = Record("Rifle", Type::AK47, Group::Weapon, "Guns", 0, 1);
    auto withTracks = rifle;
    withTracks.upgradeList = {Track(Kind::Damage, 1, 1), Track(Kind::Damage, 1, 1)};
    // What clashes is the joined key and not its parts: "Rifle" + "Guns" and "RifleG" + "uns" both
    // make "RifleGuns". In the same way "Game" + "Cash" makes "GameCash", the key of the cash
    // total. The problem is reported at the later record, whose title or name would have to
    // change.
    const CheckCase cases[] = {
        {"a clean catalogue", {rifle, Record("Pack", Type::Health, Group::Survival, "Packs", 1, 1)}, {}},
        {"two records with one count key",
         {rifle, Record("RifleG", Type::M4, Group::Weapon, "uns", 0, 1)},
         {"/ivList/1/amountTitle"}},
        {"a count key equal to an owned-flag key",
         {rifle, Record("Rifle", Type::M4, Group::Weapon, "Purcahsed", 0, 1)},
         {"/ivList/1/name", "/ivList/1/amountTitle"}},
        {"the cash total",
         {Record("Game", Type::Cash, Group::Gift, "Cash", 0, 1)},
         {"/ivList/0/amountTitle"}},
        {"a mission claim key",
         {Record("Pistol", Type::Pistol, Group::Weapon, "3", 0, 1)},
         {"/ivList/0/amountTitle"}},
        {"a tutorial key",
         {Record("Weapon", Type::Pistol, Group::Weapon, "Tutorail12", 0, 1)},
         {"/ivList/0/amountTitle"}},
        {"two tracks of one kind", {withTracks}, {"/ivList/0/upgradeList/1/type"}},
        {"two records of one kind",
         {rifle, Record("Other", Type::AK47, Group::Weapon, "Guns", 0, 1)},
         {"/ivList/1/type"}},
        {"an empty name", {Record("", Type::Bomb, Group::Explosives, "Bombs", 0, 1)}, {"/ivList/0/name"}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        InventoryDetail cat;
        cat.ivList = c.records;
        platform::DataErrors errors;
        cat.CheckContent("catalogue.json", errors);
        std::vector<std::string> got;
        for (const auto& e : errors) got.push_back(e.pointer);
        // Compares the whole list, so a problem reported too often fails the case just as a
        // missing one does.
        EXPECT_EQ(got, c.pointers);
    }
}

TEST(Catalogue_Check, TheShippedCatalogueIsCleanAndTheCheckerIsRegistered) {
    platform::DataErrors errors;
    Orvane::Inventory::CheckCatalogueFile(platform::DataPaths::Root() / "catalogue.json", errors);
    for (const auto& e : errors) ADD_FAILURE() << e.ToString();

    // A data folder holding only a bad catalogue: the registered rule reports it by pointer.
    TempDir dir;
    // The stream is a temporary that closes at the end of the statement, so the file is complete
    // before the checker reads it. It holds two problems, a negative pickAmount and a name and
    // title that join to "GameCash".
    std::ofstream(dir / "catalogue.json")
        << R"({"ivList": [{"name": "Game", "type": "Cash", "amountTitle": "Cash"},)"
        << R"( {"name": "Pack", "type": "Health", "pickAmount": -1}]})";
    const fs::path realRoot = platform::DataPaths::Root();
    platform::DataPaths::SetRoot(dir.path());
    platform::DataChecker::Register("catalogue.json", Orvane::Inventory::CheckCatalogueFile);
    platform::DataErrors found = platform::DataChecker::CheckAll();
    // The data root is shared by the whole process, so it is set back before the results are
    // checked and later tests find the real folder again.
    platform::DataPaths::SetRoot(realRoot);
    std::vector<std::string> pointers;
    for (const auto& e : found) pointers.push_back(e.pointer);
    EXPECT_EQ(pointers, (std::vector<std::string>{"/ivList/1/pickAmount"}))
        << "a file that does not match the fields is reported before its keys are looked at";
    // Now every field is valid and only the clash with "GameCash" is left, which lets the check of
    // the keys run and report it.
    std::ofstream(dir / "catalogue.json", std::ios::trunc)
        << R"({"ivList": [{"name": "Game", "type": "Cash", "amountTitle": "Cash"}]})";
    platform::DataPaths::SetRoot(dir.path());
    found = platform::DataChecker::CheckAll();
    platform::DataPaths::SetRoot(realRoot);
    pointers.clear();
    for (const auto& e : found) pointers.push_back(e.pointer);
    EXPECT_EQ(pointers, (std::vector<std::string>{"/ivList/0/amountTitle"}));
}

// Every icon the shipped catalogue names loads the way the interface loads it (most are painted by
// tools/icongen at build time): a picture with a transparent background and something drawn on it.
TEST(Catalogue_Icons, EveryIconTheCatalogueNamesLoadsAsAPicture) {
    platform::DataErrors errors;
    const fs::path file = platform::DataPaths::Root() / "catalogue.json";
    auto catalogue = InventoryDetail::LoadFile(file.string(), errors);
    ASSERT_TRUE(catalogue);
    std::set<std::string> names;
    for (const auto& d : catalogue->ivList) {
        names.insert(d.ivSprite);
        for (const auto& u : d.upgradeList) names.insert(u.Icon);
    }
    // An empty name means that no picture was asked for, so it is not looked up.
    names.erase("");
    ASSERT_FALSE(names.empty());
    for (const auto& name : names) {
        SCOPED_TRACE(name);
        const platform::UITexture* picture = platform::UITextures::Get(platform::UITextures::Sprite(name));
        ASSERT_NE(picture, nullptr) << "no loadable picture";
        ASSERT_GT(picture->width, 0);
        // Four bytes for each pixel, with alpha as the fourth. The index arithmetic below depends
        // on this layout.
        ASSERT_EQ(picture->pixels.size(), size_t(picture->width) * size_t(picture->height) * 4);
        size_t drawn = 0;
        // Starts at byte 3 and moves by 4, so it looks at alpha values only and counts the pixels
        // that are not fully transparent.
        for (size_t i = 3; i < picture->pixels.size(); i += 4) drawn += picture->pixels[i] > 0;
        // The size divided by 4 is the number of pixels, and a tenth of that is the least that
        // must be drawn. A picture of 64 by 64 has 4096 pixels and needs more than 409.
        EXPECT_GT(drawn, picture->pixels.size() / 4 / 10) << "less than a tenth of the picture is drawn";
        EXPECT_EQ(picture->pixels[3], 0) << "the top left corner is not transparent";
    }
}

// A hand-made picture in data/textures is found before a generated one of the same name; a name that
// no folder holds is reported where the catalogue spells it, and an empty name (no icon) is allowed.
TEST(Catalogue_Icons, TheCheckerReportsIconsWithNoPicture) {
    const fs::path generated = platform::DataPaths::GeneratedPictures() / "icons/pistol.png";
    ASSERT_TRUE(fs::exists(generated)) << "the build paints the icons into " << generated;
    TempDir dir;
    fs::create_directories(dir / "textures/icons");
    // This name now exists in both folders, while "handmade" exists only in the test's own, so the
    // test covers the order of the search as well as a picture that was never generated.
    fs::copy_file(generated, dir / "textures/icons/pistol.png");
    fs::copy_file(generated, dir / "textures/icons/handmade.png");

    InventoryDetail cat;
    cat.ivList.push_back(Record("Pistol", Type::Pistol, Group::Weapon, "Guns", 0, 1));
    cat.ivList[0].ivSprite = "icons/pistol";
    cat.ivList[0].upgradeList = {Track(Kind::Damage, 20, 1), Track(Kind::Range, 40, 1)};
    // The test folder has no such file. It must be found among the generated pictures, which stay
    // reachable after the data root is moved.
    cat.ivList[0].upgradeList[0].Icon = "icons/up_damage";
    cat.ivList[0].upgradeList[1].Icon = "icons/up_nowhere";
    cat.ivList.push_back(Record("Kit", Type::DefuseKit, Group::Explosives, "Kits", 0, 1));
    cat.ivList[1].ivSprite = "icons/handmade";
    cat.ivList.push_back(Record("Key", Type::LockKey, Group::Survival, "Keys", 0, 1));
    cat.ivList[2].ivSprite = "icons/nowhere";
    // Has no ivSprite, so it must not be reported.
    cat.ivList.push_back(Record("Cash", Type::Cash, Group::Gift, "Bundles", 0, 1));

    const fs::path realRoot = platform::DataPaths::Root();
    platform::DataPaths::SetRoot(dir.path());
    // Asked while the root still points at the test folder, since the answer depends on it.
    const auto pistol = platform::DataPaths::Picture("icons/pistol");
    platform::DataErrors errors;
    Orvane::Inventory::CheckCatalogueIcons(cat, "catalogue.json", errors);
    platform::DataPaths::SetRoot(realRoot);

    EXPECT_EQ(pistol.value_or(""), dir / "textures/icons/pistol.png");
    std::vector<std::string> pointers;
    for (const auto& e : errors) pointers.push_back(e.pointer);
    // Only the two names that neither folder holds are reported, each at the field that spells it:
    // the second upgrade track of the first record, and the sprite of the third.
    EXPECT_EQ(pointers, (std::vector<std::string>{"/ivList/0/upgradeList/1/Icon", "/ivList/2/ivSprite"}));
}

}  // namespace
