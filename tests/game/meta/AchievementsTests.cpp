// Achievements: tiers take progress in catalogue order and keep their overflow, rewards pay once,
// the progress file reads back what the game wrote, bad files are refused and kept aside, and an
// interrupted save leaves the previous file whole.
#include <gtest/gtest.h>

#include <fstream>
#include <iterator>
#include <random>
#include <vector>

#include "game/GameTypes.h"
#include "game/meta/AchievementsFile.h"
#include "game/meta/AchievementsManager.h"
#include "platform/core/TypeRegistry.h"
#include "platform/core/World.h"
#include "tests/support/TempDir.h"

namespace {

using namespace Orvane::Achievements;
namespace fs = std::filesystem;

// Only the kind and the goal are required. The reward defaults to 100 and the progress to 0, so
// tests that restart with default entries can tell loaded values from the catalogue's own.
ItemData Entry(Type type, int max, int reward = 100, int current = 0) {
    ItemData d;
    d.Title = "entry";
    d.type = type;
    d.max = max;
    d.valueOfReward = reward;
    d.values.current = current;
    return d;
}

// A screen that remembers what the manager last showed on it.
class ScreenProbe : public AchievementsScreen {
public:
    void ShowCompleted(int no) override { completed = no; }
    void ShowCollected(int no, int max) override {
        collected = no;
        collectedMax = max;
    }
    // The fields start at -1, a value no count can take, so a screen that was never updated cannot
    // be mistaken for one showing zero.
    int completed = -1;
    int collected = -1;
    int collectedMax = -1;
};

struct Game {
    platform::World world;
    AchievementsManager* manager = nullptr;

    // Does by hand what a game start needs, in order: the world is made current and the types are
    // registered before the manager is created, and the folder and catalogue are set before Load,
    // which lays the saved progress over the catalogue's values. Building a second Game on the
    // same folder therefore acts as a restart.
    Game(const fs::path& folder, std::vector<ItemData> catalogue) {
        world.MakeCurrent();
        RegisterGameTypes(platform::TypeRegistry::Get());
        manager = &world.Create("achievements").AddComponent<AchievementsManager>();
        manager->folder = folder;
        manager->data.gameAchievements = std::move(catalogue);
        manager->Load();
    }
    std::vector<int> Currents() const {
        std::vector<int> out;
        for (const auto& e : manager->data.gameAchievements) out.push_back(e.values.current);
        return out;
    }
};

// A missing file yields an empty vector and no error, so a caller that needs the file to exist has
// to check for that.
std::vector<uint8_t> FileBytes(const fs::path& p) {
    std::ifstream in(p, std::ios::binary);
    return {std::istreambuf_iterator<char>(in), {}};
}
void WriteBytes(const fs::path& p, const std::vector<uint8_t>& bytes) {
    // The stream is a temporary and closes at the end of this statement, so the bytes are in the
    // file before the caller builds a Game on it.
    std::ofstream(p, std::ios::binary)
        .write(reinterpret_cast<const char*>(bytes.data()), static_cast<std::streamsize>(bytes.size()));
}

// A report goes to the first entry of its kind still below its goal, and the whole amount stays
// there. With 9 of 10, a report of 3 gives 12 and leaves the second tier at 4; only the next
// report raises that to 5.
TEST(AchievementsTiers, TheFirstUnfinishedEntryOfAKindTakesTheProgressAndKeepsItsOverflow) {
    struct Case {
        const char* what;
        std::vector<int> startCurrents;  // EnemyKill 10, EnemyKill 50, BombPlant 5
        std::vector<std::pair<Type, int>> reports;
        std::vector<int> wantCurrents;
        // Counts entries that a report carried over their goal. The case that starts with two full
        // tiers expects 0, because nothing was finished during the test.
        int wantCompleted;
    };
    const Case cases[] = {
        {"ten kills fill the first tier", {0, 0, 0}, {{Type::EnemyKill, 1}}, {1, 0, 0}, 0},
        {"kill ten finishes the first tier", {9, 0, 0}, {{Type::EnemyKill, 1}}, {10, 0, 0}, 1},
        {"kill eleven starts the second tier",
         {9, 0, 0},
         {{Type::EnemyKill, 1}, {Type::EnemyKill, 1}},
         {10, 1, 0},
         1},
        {"overflow stays on its tier", {9, 4, 0}, {{Type::EnemyKill, 3}}, {12, 4, 0}, 1},
        {"the next tier starts from its own value",
         {9, 4, 0},
         {{Type::EnemyKill, 3}, {Type::EnemyKill, 1}},
         {12, 5, 0},
         1},
        {"other kinds are untouched", {0, 0, 4}, {{Type::BombPlant, 1}}, {0, 0, 5}, 1},
        {"a kind without entries changes nothing", {3, 0, 0}, {{Type::HeadShot, 1}}, {3, 0, 0}, 0},
        {"all tiers finished: nothing more", {10, 50, 0}, {{Type::EnemyKill, 1}}, {10, 50, 0}, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        testsupport::TempDir dir("achieve");
        Game g(dir.path(), {Entry(Type::EnemyKill, 10, 100, c.startCurrents[0]),
                            Entry(Type::EnemyKill, 50, 100, c.startCurrents[1]),
                            Entry(Type::BombPlant, 5, 100, c.startCurrents[2])});
        for (auto [kind, amount] : c.reports) g.manager->UpdateAchievements(kind, amount);
        EXPECT_EQ(g.Currents(), c.wantCurrents);
        EXPECT_EQ(g.manager->CompletedCount(), c.wantCompleted);
        // Saved exactly when a report found an entry.
        const bool changed = c.wantCurrents != c.startCurrents;
        // A report that finds no open entry must not create a file, as with a head shot in a
        // catalogue without one or a kill when both tiers are full.
        EXPECT_EQ(fs::exists(g.manager->FilePath()), changed);
    }
}

TEST(AchievementsTiers, KillsFromTheShippedCatalogueFillItsFirstKillTierThenTheNext) {
    testsupport::TempDir dir("achieve");
    Game g(dir.path(), AchievementsData::Shared().gameAchievements);
    const auto& list = g.manager->data.gameAchievements;
    ASSERT_FALSE(list.empty());
    // Points into the manager's live list and not into a copy, so the values read after the
    // reports are the updated ones.
    auto first =
        std::find_if(list.begin(), list.end(), [](const ItemData& e) { return e.type == Type::EnemyKill; });
    ASSERT_NE(first, list.end());
    // One kill more than the first tier needs. That tier stops exactly at its goal because the
    // kills come singly, and the extra one goes to the next tier, so progress over the whole kind
    // is the goal plus one.
    for (int i = 0; i < first->max + 1; ++i) g.manager->UpdateAchievements(Type::EnemyKill, 1);
    EXPECT_EQ(first->values.current, first->max);
    EXPECT_EQ(g.manager->progress(Type::EnemyKill), first->max + 1);
    EXPECT_EQ(g.manager->CompletedCount(), 1);
}

TEST(AchievementsRewards, AFinishedEntryPaysItsXpOnceAndMovesBetweenTheCounts) {
    testsupport::TempDir dir("achieve");
    // One entry is past its goal with 12 of 10 and one is short with 2 of 5, so only the first may
    // pay.
    Game g(dir.path(), {Entry(Type::EnemyKill, 10, 100, 12), Entry(Type::BombPlant, 5, 250, 2)});
    ScreenProbe& screen = g.world.Create("screen").AddComponent<ScreenProbe>();
    g.manager->ShowStartDetail(&screen);
    EXPECT_EQ(screen.completed, 1);
    EXPECT_EQ(screen.collected, 0);
    EXPECT_EQ(screen.collectedMax, 2);

    EXPECT_EQ(g.manager->Collect(1), 0) << "an unfinished entry pays nothing";
    // Collecting also refreshes the screen passed to ShowStartDetail: the entry leaves the
    // completed count and joins the collected one, without a second call to show it.
    EXPECT_EQ(g.manager->Collect(0), 100);
    EXPECT_EQ(screen.completed, 0);
    EXPECT_EQ(screen.collected, 1);
    EXPECT_EQ(g.manager->Collect(0), 0) << "a collected entry pays once";
    EXPECT_EQ(g.manager->Collect(7), 0) << "no such entry";
    EXPECT_EQ(g.manager->CompletedCount(), 0);
    EXPECT_EQ(g.manager->CollectedCount(), 1);

    // The collection is saved: a restart neither pays again nor forgets it.
    Game again(dir.path(), {Entry(Type::EnemyKill, 10), Entry(Type::BombPlant, 5, 250)});
    EXPECT_TRUE(again.manager->data.gameAchievements[0].values.isRewadCollect);
    EXPECT_EQ(again.manager->Collect(0), 0);
}

TEST(AchievementsFile, WhatTheGameWritesReadsBackEqual) {
    // A fixed seed repeats the same values on every run, so a failure can be reproduced.
    std::mt19937 rng(7);
    // The sizes include both ends of the allowed range, an empty list and the largest record count
    // the format accepts.
    for (size_t n : {size_t{0}, size_t{1}, size_t{2}, size_t{22}, ProgressFile::kMaxRecords}) {
        SCOPED_TRACE(n);
        std::vector<ItemValue> values(n);
        for (auto& v : values) {
            v.current = static_cast<int32_t>(rng() % 100000);
            v.isCompleted = rng() % 2;
            v.isRewadCollect = rng() % 2;
        }
        std::string error;
        auto back = ProgressFile::Decode(ProgressFile::Encode(values), error);
        ASSERT_TRUE(back) << error;
        EXPECT_EQ(*back, values);
    }
}

TEST(AchievementsFile, ProgressSurvivesARestartAndNewCatalogueEntriesKeepTheirOwnValues) {
    testsupport::TempDir dir("achieve");
    {
        Game g(dir.path(), {Entry(Type::EnemyKill, 10), Entry(Type::BombPlant, 5)});
        // Twelve single kills against a goal of 10: the last two find no open entry of their kind
        // and are dropped, which is why 10 and not 12 is expected after the restart.
        for (int i = 0; i < 12; ++i) g.manager->UpdateAchievements(Type::EnemyKill, 1);
        // Displayed changes the flag in memory. The bomb report that follows is what writes it to
        // disk, so the order of these two calls matters.
        g.manager->Displayed(0);  // the row's flag, stored by the next save
        g.manager->UpdateAchievements(Type::BombPlant, 1);
    }
    const auto path = dir.path().string() + "//achievements.dat";
    ASSERT_TRUE(fs::exists(path));
    // The file holds two records and the catalogue now has three entries. The first two take their
    // saved values by position, and the third keeps its own 2.
    Game g(dir.path(),
           {Entry(Type::EnemyKill, 10), Entry(Type::BombPlant, 5), Entry(Type::Survive, 5, 100, 2)});
    EXPECT_EQ(g.Currents(), (std::vector<int>{10, 1, 2}));
    EXPECT_TRUE(g.manager->data.gameAchievements[0].values.isCompleted);
    EXPECT_FALSE(g.manager->data.gameAchievements[1].values.isCompleted);
}

// Three records with differing flags: finished, untouched, and finished with its reward collected.
// The damage tests depend on there being exactly three.
std::vector<uint8_t> SampleFile() {
    return ProgressFile::Encode(
        std::vector<ItemValue>{{12, true, false}, {3, false, false}, {5, true, true}});
}

TEST(AchievementsFile, EveryTruncationAndByteFlipIsRefusedOrReadWithoutHarm) {
    const auto good = SampleFile();
    std::string error;
    // Covers every proper prefix, including the empty one. Each must be refused, so a reader that
    // returned the records it had managed to read would fail.
    for (size_t len = 0; len < good.size(); ++len) {
        std::vector<uint8_t> cut(good.begin(), good.begin() + static_cast<std::ptrdiff_t>(len));
        EXPECT_FALSE(ProgressFile::Decode(cut, error)) << "truncated to " << len;
    }
    auto longer = good;
    longer.push_back(0);
    EXPECT_FALSE(ProgressFile::Decode(longer, error)) << "bytes after the end";
    // Every single-byte change either is refused or reads three records (a value byte changed).
    for (size_t i = 0; i < good.size(); ++i) {
        // The masks flip the lowest bit, the highest bit and all eight, which turns a byte into a
        // near neighbour, a value with its top bit changed, and its complement.
        for (uint8_t x : {uint8_t{0x01}, uint8_t{0x80}, uint8_t{0xff}}) {
            auto bent = good;
            bent[i] ^= x;
            auto r = ProgressFile::Decode(bent, error);
            if (r) {
                EXPECT_EQ(r->size(), 3u) << "byte " << i;
            }
        }
    }
}

// Offsets inside the sample: the list size and the array length follow the list's class record.
size_t Find(const std::vector<uint8_t>& bytes, const std::vector<uint8_t>& needle) {
    auto it = std::search(bytes.begin(), bytes.end(), needle.begin(), needle.end());
    return it == bytes.end() ? bytes.size() : static_cast<size_t>(it - bytes.begin());
}

TEST(AchievementsFile, BadFilesAreRefusedAndTheGameStartsFreshWithTheBadFileKeptAside) {
    struct Case {
        const char* what;
        std::vector<uint8_t> bytes;
    };
    auto good = SampleFile();
    auto truncated =
        std::vector<uint8_t>(good.begin(), good.begin() + static_cast<std::ptrdiff_t>(good.size() / 2));
    // The array record: type 7, id 3, single, rank 1, then the length.
    auto oversized = good;
    // The pattern is ten bytes long, so the four-byte array length begins at array + 10.
    size_t array = Find(oversized, {7, 3, 0, 0, 0, 0, 1, 0, 0, 0});
    EXPECT_LT(array, oversized.size());
    for (int k = 0; k < 4; ++k) oversized[array + 10 + static_cast<size_t>(k)] = 0xff;
    // Lengths are stored low byte first, so index 13 is the top byte. Making it 0x7f turns the
    // length into 0x7fffffff, the largest positive 32-bit value; with 0xff it would be read as -1,
    // a different kind of error.
    oversized[array + 13] = 0x7f;  // a length of two thousand million
    auto hugeButConsistent = good;
    size_t sizeAt = Find(hugeButConsistent, {9, 3, 0, 0, 0});
    EXPECT_LT(sizeAt, hugeButConsistent.size());
    // Both the list size and the array length are changed, so the file cannot be refused merely
    // because they disagree. The bytes 00 10 00 00 read low byte first give 0x1000, or 4096. The
    // offset found in the oversized copy also holds here, as both began as the same bytes.
    for (size_t at : {sizeAt + 5, array + 10}) {
        hugeButConsistent[at] = 0x00;
        hugeButConsistent[at + 1] = 0x10;  // 4096 records, far more than the bytes left
        hugeButConsistent[at + 2] = 0x00;
        hugeButConsistent[at + 3] = 0x00;
    }
    auto wrongRecord = good;
    wrongRecord[17] = 5;  // a class record where the library record belongs
    std::vector<uint8_t> noise(300);
    std::mt19937 rng(11);
    for (auto& b : noise) b = static_cast<uint8_t>(rng());
    const Case cases[] = {
        {"empty", {}},
        {"truncated", truncated},
        {"oversized count", oversized},
        {"count beyond the bytes left, lengths matching", hugeButConsistent},
        {"wrong record type", wrongRecord},
        {"random bytes", noise},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        testsupport::TempDir dir("achieve");
        const fs::path file = dir.path() / "achievements.dat";
        WriteBytes(file, c.bytes);
        // The first entry starts at 1 so that keeping the catalogue's values can be told apart
        // from resetting everything to zero.
        Game g(dir.path(), {Entry(Type::EnemyKill, 10, 100, 1), Entry(Type::BombPlant, 5)});
        EXPECT_EQ(g.Currents(), (std::vector<int>{1, 0})) << "the catalogue's own values";
        // The bad file must be moved and not copied, which leaves the normal name free for the
        // next save.
        EXPECT_FALSE(fs::exists(file));
        auto aside = file;
        aside += ".bad";
        ASSERT_TRUE(fs::exists(aside));
        EXPECT_EQ(FileBytes(aside), c.bytes) << "kept as it was";
        // The next save writes a fresh, readable file.
        g.manager->UpdateAchievements(Type::BombPlant, 1);
        auto read = ProgressFile::Read(file);
        ASSERT_EQ(read.status, ProgressFile::ReadStatus::Ok) << read.error;
        EXPECT_EQ(read.values.size(), 2u);
    }
}

TEST(AchievementsFile, AWriteInterruptedBeforeTheRenameLeavesTheOldFileIntact) {
    testsupport::TempDir dir("achieve");
    Game g(dir.path(), {Entry(Type::EnemyKill, 10)});
    g.manager->UpdateAchievements(Type::EnemyKill, 1);
    const fs::path file = dir.path() / "achievements.dat";
    const auto before = FileBytes(file);
    ASSERT_FALSE(before.empty());

    // Returning false from this hook stops the save after the new data is written and before it
    // takes the real file's name, as a crash at that point would.
    g.manager->beforeRename = [] { return false; };
    g.manager->UpdateAchievements(Type::EnemyKill, 1);
    EXPECT_EQ(FileBytes(file), before);

    // The first game counts two kills in memory, but only one reached the file, so the restart
    // reads 1. The new manager has no hook set, so its own save goes through and the third game
    // reads 2.
    Game restarted(dir.path(), {Entry(Type::EnemyKill, 10)});
    EXPECT_EQ(restarted.Currents(), std::vector<int>{1});
    // A later save replaces the leftover temporary file and lands.
    restarted.manager->UpdateAchievements(Type::EnemyKill, 1);
    Game third(dir.path(), {Entry(Type::EnemyKill, 10)});
    EXPECT_EQ(third.Currents(), std::vector<int>{2});
}

}  // namespace
