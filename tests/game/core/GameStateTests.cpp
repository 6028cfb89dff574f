// Game state and persistence: totals that add, mission unlocking, statistics, the data asset and the
// one-per-process game state object.
#include <gtest/gtest.h>

#include <algorithm>
#include <climits>
#include <optional>
#include <string>
#include <vector>

#include "game/core/Generic.h"
#include "platform/core/World.h"
#include "platform/store/Prefs.h"
#include "platform/store/StoreSystem.h"

using Orvane::Enum::GameType;
using Orvane::Statistics::StatsData;
using Orvane::Statistics::Type;
using platform::Prefs;

namespace {

// A world with its own empty in-memory profile store.
struct StoreWorld {
    platform::World world;
    // Prefs is used through static calls that reach this store, so a StoreWorld has to exist
    // before a test reads or writes a key. A new one per case keeps stored values from leaking
    // into the next.
    StoreWorld() { world.AddSystem<platform::StoreSystem>(platform::Store::OpenInMemory()); }
};

// Updates are stored only for types that have a record, so the tests need one of each. The total
// of 20 is the ceiling at which the assault count stops.
Orvane::GameData DataWithAllStats() {
    Orvane::GameData data;
    for (Type t :
         {Type::EnemyKill, Type::BombPlant, Type::BombDefuse, Type::RescueMission, Type::SurvivalTime}) {
        StatsData s;
        s.type = t;
        data.gameStats.push_back(s);
    }
    data.detail.totalMissions = 20;
    return data;
}

}  // namespace

TEST(GameState, EmptyStoreReadsTheDefaults) {
    StoreWorld w;
    Generic& g = w.world.Create("state").AddComponent<Generic>();
    // Replacing the data gives the test known records, independent of what the component loaded
    // for itself.
    g.gameData = DataWithAllStats();
    w.world.Frame(0.02f);  // Start reloads the assault count from the store
    EXPECT_EQ(g.Cash(), 100);
    EXPECT_EQ(g.Xp(), 5);
    EXPECT_EQ(g.GetUnlockMission(true), 1);
    EXPECT_EQ(g.GetUnlockMission(false), 1);
    for (GameType campaign : {GameType::Assualt, GameType::Sniper}) {
        g.gameData.gameType = campaign;
        EXPECT_EQ(g.gameData.UnlockedMission(), 1);
    }
    for (StatsData& s : g.gameData.gameStats) {
        // The 42 is a marker: it has to be overwritten by the stored value, which is 0 for an
        // absent key, or SetValue did not read the store.
        s.current = 42;
        s.SetValue();
        EXPECT_EQ(s.current, 0) << Orvane::Statistics::KeyOf(s.type);
    }
}

TEST(GameState, CashAndXpAddToTheStoredTotal) {
    struct Case {
        const char* key;
        std::optional<int> stored;
        bool readFirst;
        int add;
        int expected;
    };
    // The amount is a change, not a new balance: paying 30 out of the default 100 leaves 70, and
    // adding 10 to INT_MAX - 1 stops at INT_MAX.
    const std::vector<Case> cases = {
        {"GameCash", std::nullopt, true, -30, 70},   // pay with the default 100
        {"GameCash", std::nullopt, false, -30, 70},  // assigning before any read still adds
        {"GameCash", 500, false, 25, 525},
        {"GameCash", INT_MAX - 1, false, 10, INT_MAX},  // saturates instead of wrapping
        {"GameXP", std::nullopt, true, 10, 15},
        {"GameXP", 40, true, 60, 100},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.key) + " +" + std::to_string(c.add));
        StoreWorld w;
        // Stored before the component exists, as in a profile left by an earlier run.
        if (c.stored) Prefs::SetInt(c.key, *c.stored);
        Generic& g = w.world.Create("state").AddComponent<Generic>();
        bool cash = std::string(c.key) == "GameCash";
        // This read fills the cached total. The cases that skip it check that an award still
        // starts from the stored or default amount instead of an unloaded cache.
        if (c.readFirst) (void)(cash ? g.Cash() : g.Xp());
        cash ? g.SetCash(c.add) : g.SetXp(c.add);
        EXPECT_EQ(cash ? g.Cash() : g.Xp(), c.expected);
        // Both the value read back and the stored key are checked, since either could be updated
        // without the other.
        EXPECT_EQ(Prefs::GetInt(c.key, -1), c.expected);
    }
}

TEST(GameState, XpAddsToWhatTheStoreHoldsEvenWhenTheCacheIsStale) {
    // The experience widget rewrites the key at a level-up; an award must add to that, not the cache.
    StoreWorld w;
    Generic& g = w.world.Create("state").AddComponent<Generic>();
    EXPECT_EQ(g.Xp(), 5);
    // Written past the component, so its cached 5 is now out of date. Adding 30 to the cache would
    // give 35; adding to the store gives 30.
    Prefs::SetInt("GameXP", 0);
    g.SetXp(30);
    EXPECT_EQ(g.Xp(), 30);
    EXPECT_EQ(Prefs::GetInt("GameXP", -1), 30);
}

TEST(GameData, MissionCompletedUnlocksOneMissionAtATime) {
    struct Case {
        bool isSniper;
        std::optional<int> stored;  // "UnlockedMission" or "SniperMission" before the win
        int completed;
        int expected;  // the campaign's count afterwards
    };
    // The count goes up by one only when the mission just won equals the current count, that is,
    // the newest one open. Winning 5 with 5 open gives 6, while winning 2 with 4 open leaves 4. An
    // absent key counts as 1.
    const std::vector<Case> cases = {
        {false, std::nullopt, 1, 2},
        {false, 2, 1, 2},     // replaying an older mission changes nothing
        {false, 20, 20, 20},  // the assault count stops at totalMissions
        {false, 5, 5, 6},
        {true, 3, 3, 4},
        {true, 4, 2, 4},
        {true, std::nullopt, 1, 2},
        {true, 10, 10, 11},  // the sniper count has no upper bound
    };
    for (const Case& c : cases) {
        SCOPED_TRACE((c.isSniper ? "sniper " : "assault ") + std::to_string(c.completed));
        StoreWorld w;
        const char* key = c.isSniper ? "SniperMission" : "UnlockedMission";
        if (c.stored) Prefs::SetInt(key, *c.stored);
        Orvane::GameData data = DataWithAllStats();
        data.gameType = c.isSniper ? GameType::Sniper : GameType::Assualt;
        // The assault count is kept in memory, so it has to be loaded from the store before the
        // win is recorded.
        data.SetUnlockedMission();
        data.MissionCompleted(c.completed, c.isSniper);
        EXPECT_EQ(data.UnlockedMission(), c.expected);
        EXPECT_EQ(Prefs::GetInt(key, 1), c.expected);
    }
}

TEST(GameData, UnlockedMissionFollowsTheCampaignBeingPlayed) {
    StoreWorld w;
    Prefs::SetInt("SniperMission", 3);
    Orvane::GameData data;
    // The assault count comes from this field and the sniper count from the store. The different
    // numbers, 7 and 3, show which source was read.
    data.detail.unlockedMission = 7;
    data.gameType = GameType::Sniper;
    EXPECT_EQ(data.UnlockedMission(), 3);
    data.gameType = GameType::Assualt;
    EXPECT_EQ(data.UnlockedMission(), 7);
}

// The argument is the present state and the icon shows what a tap would change it to, so a player
// with sound on sees the "off" icon.
TEST(GameData, SoundIconOffersTheOppositeState) {
    Orvane::GameData data;
    data.detail.SoundOnIcon = "on";
    data.detail.SoundOffIcon = "off";
    EXPECT_EQ(data.getSoundIcon(true), "off");
    EXPECT_EQ(data.getSoundIcon(false), "on");
}

TEST(Statistics, UpdateAddsToTheLifetimeTotal) {
    struct Case {
        std::optional<int> stored;
        std::vector<int> adds;
        int expected;
    };
    // A new run starts with `current` unloaded; the total must still grow from what is stored.
    const std::vector<Case> cases = {
        {std::nullopt, {3, 3}, 6},
        {250, {3}, 253},
        {INT_MAX - 2, {5}, INT_MAX},
    };
    for (const Case& c : cases) {
        StoreWorld w;
        if (c.stored) Prefs::SetInt("EnemyKill", *c.stored);
        Orvane::GameData data = DataWithAllStats();
        // Nothing loads the old total first. The update must do so itself, or 250 plus 3 would be
        // stored as 3.
        for (int a : c.adds) data.UpdateStatistics(Type::EnemyKill, a);
        EXPECT_EQ(Prefs::GetInt("EnemyKill", -1), c.expected);
        // SurvivalTime has a record too, so its missing key shows that only the named statistic is
        // written.
        EXPECT_FALSE(Prefs::HasKey("SurvivalTime"));
    }
}

TEST(Statistics, UpdateTakesOnlyTheFirstRecordOfAType) {
    StoreWorld w;
    Orvane::GameData data;
    StatsData kills;
    kills.type = Type::EnemyKill;
    // Two records of the same type: if both were updated, each would add its 3 and the stored
    // total would be 6.
    data.gameStats = {kills, kills};
    data.UpdateStatistics(Type::EnemyKill, 3);
    EXPECT_EQ(Prefs::GetInt("EnemyKill", -1), 3);
    data.UpdateStatistics(Type::BombDefuse, 2);  // no record: nothing written
    EXPECT_FALSE(Prefs::HasKey("BombDefuse"));
}

TEST(GameState, DataAssetLoadsWithOneRecordPerStatistic) {
    StoreWorld w;
    Generic& g = w.world.Create("state").AddComponent<Generic>();
    const Orvane::GameData& d = g.gameData;
    EXPECT_EQ(d.detail.totalMissions, 20);
    EXPECT_EQ(d.gameType, GameType::Assualt);
    ASSERT_EQ(d.gameStats.size(), 5u);
    std::vector<Type> seen;
    for (const StatsData& s : d.gameStats) {
        EXPECT_FALSE(s.Title.empty());
        EXPECT_FALSE(s.description.empty());
        // The type is looked up before it is added to the list, so a second record of it would be
        // caught. With the size fixed at five, each record must have a type of its own.
        EXPECT_EQ(std::count(seen.begin(), seen.end(), s.type), 0);
        seen.push_back(s.type);
        // Comparing two conditions checks both directions: survival time is shown as time, and no
        // other statistic is.
        EXPECT_EQ(s.textType == Orvane::Statistics::TextType::Time, s.type == Type::SurvivalTime);
    }
    EXPECT_EQ(d.SelectedMission().No, 1);  // nothing picked yet: the default record
}

TEST(GameState, MissingDataAssetKeepsTheDefaults) {
    StoreWorld w;
    Generic& g = w.world.Create("state").AddComponent<Generic>();
    // One name that does not exist, one that climbs out with "..", and one absolute path. All
    // three are refused in the same way, by returning false.
    for (const char* bad : {"no_such_asset", "../gamedata", "/etc/passwd"}) {
        g.gameDataAsset = bad;
        // The component starts with the real asset loaded, which has 20 missions. Clearing it
        // makes the 1 below a true default and not a leftover.
        g.gameData = Orvane::GameData{};
        EXPECT_FALSE(g.LoadGameData()) << bad;
        EXPECT_EQ(g.gameData.detail.totalMissions, 1) << bad;
    }
}

TEST(GameState, FirstGenericKeepsTheRoleAndLaterCopiesRemoveThemselves) {
    for (int run = 0; run < 2; ++run) {  // the role is free again in every new world
        StoreWorld w;
        Prefs::SetInt("UnlockedMission", 4);
        platform::GameObject& first = w.world.Create("first");
        Generic& g = first.AddComponent<Generic>();
        platform::GameObject& second = w.world.Create("second");
        second.AddComponent<Generic>();
        // The frame gives the second copy time to remove itself and the first time to load its
        // unlocked count from the store.
        w.world.Frame(0.02f);
        EXPECT_TRUE(Generic::IsCreated());
        EXPECT_EQ(Generic::Instance(), &g);
        EXPECT_EQ(w.world.Find("second"), nullptr);
        // Being kept is what lets the first object outlive a change of scene, so the role and the
        // state stay together.
        EXPECT_TRUE(w.world.IsKept(first));
        EXPECT_EQ(g.gameData.detail.unlockedMission, 4);
    }
    // The worlds were destroyed with the loop, so the role ends with its world and no pointer to a
    // dead object is left registered.
    EXPECT_FALSE(Generic::IsCreated());
}
